#include "platform/spreadsheet/TextCoding.h"

#include "base/StrFormat.h"
#include "base/Utf8.h"

#include <algorithm>
#include <fstream>

namespace zav {

namespace {

constexpr std::string_view Utf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view Utf16BigEndianMark = "\xFE\xFF";
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// The pieces in which a file's coding is tallied.
constexpr size_t TallyBlock = 1 << 20;

// A last byte that makes no whole unit is no character, but never
// dropped: it stands as U+FFFD.
std::string Utf16Text(std::string_view bytes, bool bigEndian)
{
    std::u32string points;
    points.reserve(bytes.size() / 2);
    auto unit = [&](size_t at) {
        const auto a = static_cast<uint8_t>(bytes[at]), b = static_cast<uint8_t>(bytes[at + 1]);
        return static_cast<char32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        points.push_back(c);
    }
    if (bytes.size() % 2 == 1)
        points.push_back(0xFFFD);
    return U32ToUtf8(points);
}

// The bytes of a text's start looked at for the zeros of UTF-16.
constexpr size_t ZeroSample = 4096;

// UTF-16 without a byte-order mark, by its zeros: a text of UTF-8 or
// Windows-1252 holds none, while one of UTF-16 in a Latin script has a
// zero in nearly every unit, always the same half of it (the high byte).
// Its start is UTF-16 when at least half of its units have a zero in one
// half and hardly any in the other.
bool CodingByZeros(std::string_view bytes, TTextCoding &coding)
{
    const std::string_view sample = bytes.substr(0, ZeroSample);
    size_t zerosFirst = 0, zerosSecond = 0;
    const size_t units = sample.size() / 2;
    for (size_t i = 0; i < units; ++i) {
        zerosFirst += sample[2 * i] == '\0' ? 1 : 0;
        zerosSecond += sample[2 * i + 1] == '\0' ? 1 : 0;
    }
    if (units == 0)
        return false;
    if (2 * zerosSecond >= units && 8 * zerosFirst <= zerosSecond)
        coding = TTextCoding::Utf16LittleEndian;
    else if (2 * zerosFirst >= units && 8 * zerosSecond <= zerosFirst)
        coding = TTextCoding::Utf16BigEndian;
    else
        return false;
    return true;
}

// The coding a byte-order mark of UTF-16 names, if the text begins with
// one, or its zeros show.
bool CodingByMark(std::string_view bytes, TTextCoding &coding)
{
    if (bytes.starts_with(Utf16LittleEndianMark))
        coding = TTextCoding::Utf16LittleEndian;
    else if (bytes.starts_with(Utf16BigEndianMark))
        coding = TTextCoding::Utf16BigEndian;
    else
        return CodingByZeros(bytes, coding);
    return true;
}

TTextCoding CodingByTally(const TUtf8Tally &tally, bool utf8Mark)
{
    if (tally.StrayBytes == 0)
        return TTextCoding::Utf8;
    if (tally.ReadsAsUtf8(utf8Mark))
        return TTextCoding::Utf8WithStrayBytes;
    return TTextCoding::Windows1252;
}

std::string_view WithoutMark(std::string_view bytes, std::string_view mark)
{
    return bytes.starts_with(mark) ? bytes.substr(mark.size()) : bytes;
}

} // namespace

TTextCoding TextCodingOf(std::string_view bytes)
{
    TTextCoding coding;
    if (CodingByMark(bytes, coding))
        return coding;
    TUtf8Tally tally;
    tally.Add(bytes, true);
    return CodingByTally(tally, bytes.starts_with(Utf8Mark));
}

TTextCoding TextCodingOfFile(const std::string &fileName, const TReadProgress &progress)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw EWorkbookError(Format("Cannot open file %s", fileName));
    in.seekg(0, std::ios::end);
    const auto size = static_cast<uint64_t>(std::max<std::streamoff>(in.tellg(), 0));
    in.seekg(0);
    TUtf8Tally tally;
    bool utf8Mark = false;
    std::string block;
    for (uint64_t done = 0;; done += TallyBlock) {
        // A character cut by the last block's end starts this one. A file
        // smaller than a block takes a buffer of its size, not a whole
        // block: the preview and the import each tally it once.
        const size_t carried = block.size();
        const size_t wanted = static_cast<size_t>(std::min<uint64_t>(TallyBlock, size - std::min(done, size)));
        block.resize(carried + wanted);
        in.read(block.data() + carried, static_cast<std::streamsize>(wanted));
        if (in.bad())
            throw EWorkbookError(Format("Cannot open file %s", fileName));
        const auto got = static_cast<size_t>(in.gcount());
        block.resize(carried + got);
        if (done == 0) {
            TTextCoding coding;
            if (CodingByMark(block, coding))
                return coding;
            utf8Mark = block.starts_with(Utf8Mark);
        }
        const bool last = got < TallyBlock;
        const size_t taken = tally.Add(block, last);
        if (last)
            break;
        block.erase(0, taken);
        if (progress && size > 0)
            progress(static_cast<int>(100 * std::min(1.0, static_cast<double>(done + TallyBlock) / size)));
    }
    return CodingByTally(tally, utf8Mark);
}

TDecodedText::TDecodedText(std::string_view bytes, TTextCoding coding)
{
    switch (coding) {
    case TTextCoding::Utf16LittleEndian:
        m_converted = Utf16Text(WithoutMark(bytes, Utf16LittleEndianMark), false);
        break;
    case TTextCoding::Utf16BigEndian:
        m_converted = Utf16Text(WithoutMark(bytes, Utf16BigEndianMark), true);
        break;
    case TTextCoding::Windows1252:
        m_converted = Windows1252ToUtf8(bytes);
        break;
    case TTextCoding::Utf8:
    case TTextCoding::Utf8WithStrayBytes:
        bytes = WithoutMark(bytes, Utf8Mark);
        // The start of a text may hold none of its stray bytes.
        if (coding == TTextCoding::Utf8 || IsValidUtf8(bytes)) {
            m_text = bytes;
            return;
        }
        m_converted = Utf8WithStrayBytes(bytes);
        break;
    }
    m_text = m_converted;
}

} // namespace zav
