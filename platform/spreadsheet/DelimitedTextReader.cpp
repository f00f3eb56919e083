#include "platform/spreadsheet/WorkbookReader.h"

#include "base/StrFormat.h"
#include "platform/spreadsheet/CellText.h"
#include "platform/spreadsheet/TextCoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zav {

namespace {

// The first read of a text's head; each further one reads four times as much.
constexpr size_t HeadChunk = 1 << 16;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common field of a number column, digits with at most one decimal
// separator and a leading minus, read without the general rules: digits
// that fit in 53 bits divided by a power of ten that a double holds
// exactly give the correctly rounded value, the one the general rules
// give. Reads from p on as far as the number goes and gives the place
// after it, or none when what is there is no such number (it then
// takes the general rules).
const char *ReadPlainDecimal(const char *p, const char *const end, char separator, double &value)
{
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    uint64_t digits = 0;
    auto readDigits = [&] {
        const char *const first = p;
        for (unsigned digit; p != end && (digit = static_cast<unsigned>(*p - '0')) < 10; ++p)
            digits = digits * 10 + digit;
        return p - first;
    };
    auto count = readDigits();
    std::ptrdiff_t decimals = 0;
    if (p != end && *p == separator) {
        ++p;
        decimals = readDigits();
        count += decimals;
    }
    if (count == 0 || count > 19 || digits > (uint64_t{1} << 53) || decimals >= std::ssize(ExactPowersOfTen))
        return nullptr;
    value = static_cast<double>(digits);
    if (decimals > 0)
        value /= ExactPowersOfTen[decimals];
    if (negative)
        value = -value;
    return p;
}

// The whole field as a plain decimal (ReadPlainDecimal).
bool ParsePlainDecimal(std::string_view field, char separator, double &value)
{
    const char *const end = field.data() + field.size();
    return ReadPlainDecimal(field.data(), end, separator, value) == end;
}

// The percentage read once the reading has come a mebibyte further.
void ReportEachMebibyte(const TReadProgress &progress, size_t at, size_t size, size_t &nextReport)
{
    if (!progress || at < nextReport)
        return;
    progress(static_cast<int>(100.0 * static_cast<double>(at) / static_cast<double>(size)));
    nextReport = at + (1 << 20);
}

// Splits text into the rows and cells of a sheet, or only measures the
// area its cells would take.
class TTextSplitter {
public:
    explicit TTextSplitter(const TTextReadOptions &options)
        : m_options(options), m_decimalComma(options.DecimalComma && options.Delimiter != ','),
          m_separator(m_decimalComma ? ',' : '.')
    {
        for (const char c : {options.BlankRuns ? ' ' : options.Delimiter, '\r', '\n'})
            m_endsField[static_cast<unsigned char>(c)] = true;
        if (options.BlankRuns)
            m_endsField['\t'] = true;
        m_readNumbersAlong = options.WideDelimiter.empty();
        for (const char c : {'-', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', m_separator})
            m_readNumbersAlong = m_readNumbersAlong && !m_endsField[static_cast<unsigned char>(c)];
    }

    // Back to the start of the text.
    void Restart()
    {
        m_position = 0;
        m_row = 0;
    }

    // The used area of the whole text, which a split into a sheet would
    // give; the next split starts at the text's start.
    TUsedArea Measure(std::string_view text, const TReadProgress &progress)
    {
        TUsedArea area;
        Restart();
        // Rows come in order and the cells of a row from left to right,
        // so the first cell of a row is its leftmost.
        auto addCell = [&area](int32_t row, int32_t col) {
            if (area.LastRow != row) {
                if (area.FirstRow < 0)
                    area.FirstRow = row;
                area.LastRow = row;
                area.FirstCol = area.FirstCol < 0 ? col : std::min(area.FirstCol, col);
            }
            area.LastCol = std::max(area.LastCol, col);
        };
        auto store = [&addCell](int32_t row, int32_t col, std::string_view, const double *) { addCell(row, col); };
#if defined(__SSE2__)
        MeasureUnquotedLines(text, progress, addCell, store);
#endif
        Scan(text, progress, 0, store);
        Restart();
        return area;
    }

    // Splits the text into rows of the sheet from where the last split
    // stopped, at most maxLines of them (0: all); true when it stopped for
    // maxLines with text left over.
    bool Split(TSheet &sheet, std::string_view text, const TReadProgress &progress, int32_t maxLines = 0)
    {
        return Scan(text, progress, maxLines,
                    [&](int32_t row, int32_t col, std::string_view field, const double *number) {
            double value = 0;
            if (number)
                sheet.SetNumber(row, col, *number);
            else if (ParsePlainDecimal(field, m_separator, value) || ParseNumberField(field, m_decimalComma, value))
                sheet.SetNumber(row, col, value);
            else
                sheet.SetText(row, col, field);
        });
    }

private:
    // Hands every field that is not empty to store(row, col, field,
    // number), number being its value when it was read as a plain decimal
    // on the way (else none).
    template <typename TStore>
    bool Scan(std::string_view text, const TReadProgress &progress, int32_t maxLines, TStore &&store)
    {
        size_t &i = m_position;
        int32_t &row = m_row;
        size_t nextReport = i + (1 << 20);
        auto storeField = [&](int32_t col, std::string_view field, const double *number = nullptr) {
            if (field.empty())
                return;
            if (col >= XlsxLimits.Cols)
                throw EWorkbookError("A line of the text has more fields than a sheet can hold.");
            store(row, col, field, number);
        };
        const char *const textEnd = text.data() + text.size();
        double number = 0;
        for (int32_t lines = 0; i < text.size(); ++lines) {
            if (lines == maxLines && maxLines > 0)
                return true;
            int32_t col = 0;
            bool lineEnd = false;
            if (m_options.BlankRuns)
                while (i < text.size() && IsBlank(text[i]))
                    ++i;
            while (!lineEnd) {
                // A quoted part is unquoted into m_quoted; what follows its
                // closing quote up to the field's end belongs to the field too.
                const bool quoted = i < text.size() && text[i] == '"';
                if (quoted) {
                    m_quoted.clear();
                    for (++i; i < text.size(); ++i) {
                        if (text[i] == '"') {
                            if (i + 1 < text.size() && text[i + 1] == '"') {
                                m_quoted.push_back('"');
                                ++i;
                                continue;
                            }
                            ++i;
                            break;
                        }
                        m_quoted.push_back(text[i]);
                    }
                }
                const size_t start = i;
                // Most fields of a number column are plain decimals, read
                // as the field's end is sought.
                const char *const plainEnd =
                    quoted || !m_readNumbersAlong ? nullptr
                                                  : ReadPlainDecimal(text.data() + i, textEnd, m_separator, number);
                const bool plain =
                    plainEnd && (plainEnd == textEnd || m_endsField[static_cast<unsigned char>(*plainEnd)]);
                if (plain)
                    i = static_cast<size_t>(plainEnd - text.data());
                i = UnquotedEnd(text, i);
                const std::string_view rest = text.substr(start, i - start);
                if (quoted) {
                    m_quoted.append(rest);
                    storeField(col, m_quoted);
                } else {
                    storeField(col, rest, plain ? &number : nullptr);
                }
                ++col;
                if (m_options.BlankRuns) {
                    while (i < text.size() && IsBlank(text[i]))
                        ++i;
                    if (i < text.size() && text[i] != '\r' && text[i] != '\n')
                        continue;
                } else if (const size_t length = DelimiterLength(text, i); length > 0) {
                    i += length;
                    continue;
                }
                if (i < text.size() && text[i] == '\r')
                    ++i;
                if (i < text.size() && text[i] == '\n')
                    ++i;
                lineEnd = true;
            }
            ++row;
            if (row >= XlsxLimits.Rows && i < text.size())
                throw EWorkbookError("The text has more lines than a sheet can hold.");
            ReportEachMebibyte(progress, i, text.size(), nextReport);
        }
        return false;
    }

    // Where the unquoted part of a field that goes on at text[i] ends: at a
    // line end or the delimiter. The first byte of a wide delimiter that
    // is not the whole of it belongs to the field.
    size_t UnquotedEnd(std::string_view text, size_t i) const
    {
        for (;; ++i) {
            while (i < text.size() && !m_endsField[static_cast<unsigned char>(text[i])])
                ++i;
            if (m_options.WideDelimiter.empty() || i == text.size() || text[i] != m_options.Delimiter ||
                DelimiterLength(text, i) > 0)
                return i;
        }
    }

    // The bytes of the delimiter at text[i], 0 when it is not there.
    size_t DelimiterLength(std::string_view text, size_t i) const
    {
        if (i >= text.size() || text[i] != m_options.Delimiter)
            return 0;
        if (m_options.WideDelimiter.empty())
            return 1;
        return text.substr(i).starts_with(m_options.WideDelimiter) ? m_options.WideDelimiter.size() : 0;
    }

#if defined(__SSE2__)
    // The bytes of 64 in a row that are the delimiter, a quote, a carriage
    // return or a line feed, one bit each.
    struct TChunkBytes {
        uint64_t Delimiters = 0, Quotes = 0, Returns = 0, Feeds = 0;

        TChunkBytes(const char *p, char delimiter)
        {
            for (int part = 0; part < 4; ++part) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * part));
                auto mask = [&](char c) {
                    const int bits = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)));
                    return uint64_t{static_cast<uint16_t>(bits)} << (16 * part);
                };
                Delimiters |= mask(delimiter);
                Quotes |= mask('"');
                Returns |= mask('\r');
                Feeds |= mask('\n');
            }
        }
    };

    // Measures the lines from the split position on, 64 bytes at a time,
    // up to the text's last 64 bytes, as long as they hold no quote and
    // end in a line feed (after a carriage return or not); each line
    // adds its leftmost and rightmost field that is not empty. Lines the
    // quick way cannot take go through Scan. Leaves the split position
    // at the start of the first line not measured.
    template <typename TAddCell, typename TStore>
    void MeasureUnquotedLines(std::string_view text, const TReadProgress &progress, TAddCell &&addCell,
                              TStore &&store)
    {
        const char delimiter = m_options.Delimiter;
        if (m_options.BlankRuns || !m_options.WideDelimiter.empty() || delimiter == '"' || delimiter == '\r' ||
            delimiter == '\n')
            return;
        size_t lineStart = m_position;
        int32_t &row = m_row;
        int64_t delimiters = 0; // in the line so far
        size_t nextReport = lineStart + (1 << 20);
        auto endLine = [&](size_t feed) {
            size_t end = feed;
            if (end > lineStart && text[end - 1] == '\r')
                --end;
            size_t first = lineStart, last = end;
            while (first < end && text[first] == delimiter)
                ++first;
            while (last > first && text[last - 1] == delimiter)
                --last;
            if (first < last) {
                const int64_t leading = static_cast<int64_t>(first - lineStart);
                const int64_t trailing = static_cast<int64_t>(end - last);
                if (delimiters - trailing >= XlsxLimits.Cols)
                    throw EWorkbookError("A line of the text has more fields than a sheet can hold.");
                addCell(row, static_cast<int32_t>(leading));
                addCell(row, static_cast<int32_t>(delimiters - trailing));
            }
            ++row;
            lineStart = feed + 1;
            delimiters = 0;
            if (row >= XlsxLimits.Rows && lineStart < text.size())
                throw EWorkbookError("The text has more lines than a sheet can hold.");
        };
        for (size_t chunk = lineStart; chunk + 64 <= text.size();) {
            ReportEachMebibyte(progress, chunk, text.size(), nextReport);
            const TChunkBytes bytes(text.data() + chunk, delimiter);
            // A carriage return is a line end of its own unless a line feed follows.
            const bool lastIsLoneReturn =
                (bytes.Returns >> 63) != 0 && (chunk + 64 == text.size() || text[chunk + 64] != '\n');
            if (bytes.Quotes != 0 || (bytes.Returns & ~(bytes.Feeds >> 1) & ~(uint64_t{1} << 63)) != 0 ||
                lastIsLoneReturn) {
                m_position = lineStart;
                while (m_position < chunk + 64 && m_position < text.size())
                    Scan(text, {}, 1, store);
                chunk = lineStart = m_position;
                delimiters = 0;
                continue;
            }
            // The bytes of the line being measured.
            uint64_t lineBits = lineStart > chunk ? ~uint64_t{0} << (lineStart - chunk) : ~uint64_t{0};
            for (uint64_t feeds = bytes.Feeds; feeds != 0; feeds &= feeds - 1) {
                const int at = std::countr_zero(feeds);
                delimiters += std::popcount(bytes.Delimiters & lineBits & ((uint64_t{1} << at) - 1));
                endLine(chunk + static_cast<size_t>(at));
                lineBits = at == 63 ? 0 : ~uint64_t{0} << (at + 1);
            }
            delimiters += std::popcount(bytes.Delimiters & lineBits);
            chunk += 64;
        }
        m_position = lineStart;
    }
#endif

    const TTextReadOptions &m_options;
    const bool m_decimalComma;
    const char m_separator;
    // No minus, digit or decimal separator ends a field, so a field that
    // begins as a plain decimal can be read as one while its end is sought.
    bool m_readNumbersAlong = false;
    std::string m_quoted;
    // The bytes that end an unquoted field.
    std::array<bool, 256> m_endsField{};
    size_t m_position = 0;
    int32_t m_row = 0;
};

// Room for the rows and cells of the whole text as its head foretells
// them, a little more rather than less: room never written costs no
// memory, while growing copies what was read.
void ReserveByHead(TSheet &sheet, std::string_view text, const TTextReadOptions &options)
{
    const std::string_view head = text.substr(0, HeadChunk);
    const auto lines = std::count(head.begin(), head.end(), '\n') + 1;
    const auto fields = lines + std::count(head.begin(), head.end(), options.BlankRuns ? ' ' : options.Delimiter);
    const double scale = 1.0625 * static_cast<double>(text.size()) / static_cast<double>(std::max<size_t>(head.size(), 1));
    sheet.ReserveRows(static_cast<int32_t>(std::min(static_cast<double>(lines) * scale + 1, double(XlsxLimits.Rows))));
    sheet.ReserveCells(static_cast<size_t>(std::min(static_cast<double>(fields) * scale + 1, static_cast<double>(text.size()) / 2 + 1)));
}

} // namespace

TWorkbook ParseDelimitedText(std::string_view bytes, const TTextReadOptions &options, const TReadProgress &progress)
{
    TWorkbook workbook;
    TSheet &sheet = workbook.AddSheet(DelimitedTextSheetName);
    const TDecodedText decoded(bytes, TextCodingOf(bytes));
    const std::string_view text = decoded.Text();
    ReserveByHead(sheet, text, options);
    TTextSplitter(options).Split(sheet, text, progress);
    if (progress)
        progress(100);
    return workbook;
}

TWorkbook ReadDelimitedTextHead(const std::string &fileName, const TTextReadOptions &options, int32_t lines,
                                bool &more, const TReadProgress &progress)
{
    const TTextCoding coding = TextCodingOfFile(fileName, progress);
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw EWorkbookError(Format("Cannot open file %s", fileName));
    // A read that would pass the file's end takes a buffer of the file's
    // length and a byte more, which meets the end.
    std::error_code unknown;
    const uintmax_t length = std::filesystem::file_size(fileName, unknown);
    const size_t fits = unknown ? std::numeric_limits<size_t>::max() : static_cast<size_t>(length) + 1;
    std::string bytes;
    for (size_t wanted = HeadChunk;; wanted *= 4) {
        const size_t had = bytes.size();
        bytes.resize(had < fits ? std::min(wanted, fits) : wanted);
        in.read(bytes.data() + had, static_cast<std::streamsize>(bytes.size() - had));
        bytes.resize(had + static_cast<size_t>(in.gcount()));
        if (in.bad())
            throw EWorkbookError(Format("Cannot open file %s", fileName));
        const bool whole = in.eof();
        // Only whole lines are decoded: a cut through a character would
        // make stray bytes of it.
        const size_t end = whole ? bytes.size() : bytes.find_last_of('\n');
        if (end == std::string::npos)
            continue;
        TWorkbook workbook;
        TSheet &sheet = workbook.AddSheet(DelimitedTextSheetName);
        const TDecodedText decoded(std::string_view(bytes).substr(0, end), coding);
        more = TTextSplitter(options).Split(sheet, decoded.Text(), {}, lines);
        // A quoted field may run past the last line end read: then the
        // lines are complete only once the split stopped short of it.
        if (more || whole)
            return workbook;
    }
}

struct TDelimitedTextLines::TState {
    TState(const std::string &fileName, const TTextReadOptions &options, const TReadProgress &progress)
        : Options(options), Bytes(ReadLargeFile(fileName)), Decoded(WholeText(), TextCodingOf(WholeText())),
          Splitter(Options), Area(Splitter.Measure(Decoded.Text(), progress))
    {
    }

    std::string_view WholeText() const { return {Bytes.data(), Bytes.size()}; }

    const TTextReadOptions Options;
    const TLargeVector<char> Bytes;
    const TDecodedText Decoded;
    TTextSplitter Splitter;
    TUsedArea Area;
};

TDelimitedTextLines::TDelimitedTextLines(const std::string &fileName, const TTextReadOptions &options,
                                         const TReadProgress &progress)
    : m_state(std::make_unique<TState>(fileName, options, progress))
{
}

TDelimitedTextLines::~TDelimitedTextLines() = default;

const TUsedArea &TDelimitedTextLines::Area() const
{
    return m_state->Area;
}

bool TDelimitedTextLines::ReadLines(TSheet &sheet, int32_t lines)
{
    sheet.Clear();
    return m_state->Splitter.Split(sheet, m_state->Decoded.Text(), {}, lines);
}

void TDelimitedTextLines::Restart()
{
    m_state->Splitter.Restart();
}

std::string FirstTextLine(const std::string &fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    const TDecodedText decoded(head, TextCodingOf(head));
    const std::string_view text = decoded.Text();
    return std::string(text.substr(0, text.find_first_of("\r\n")));
}

} // namespace zav
