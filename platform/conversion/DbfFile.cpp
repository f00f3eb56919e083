#include "platform/conversion/DbfFile.h"

#include "base/PlusSign.h"
#include "base/StrFormat.h"
#include "base/Utf8.h"
#include "platform/conversion/ByteReader.h"
#include "platform/CodePages.h"
#include "platform/conversion/OexDates.h"
#include "platform/spreadsheet/WorkbookReader.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace zav {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t HeaderSize = 32;
constexpr std::size_t DescriptorSize = 32;
constexpr int MaxNumberWidth = 19;
constexpr int MaxRecordBytes = 4000;
constexpr std::size_t MaxNameLength = 10;

std::string DamagedText(const std::string &fileName)
{
    return Format("The file %s is damaged or is no dBase file.", fs::path(fileName).filename().string());
}

std::string TrimBlanks(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// How the table's texts are to be read, by its language-driver byte. A
// file with driver 0 is taken as UTF-8 when its text is valid UTF-8
// (LibreOffice writes UTF-8 so), else as Windows-1252.
struct TDbfTextCoding {
    bool utf8Allowed = false;
    TCodePage page = cpWindows1252;

    std::string Decode(const std::string &bytes) const { return DecodeStart(bytes, bytes.size()); }

    // The start of the text that a cell keeps: a code page gives at least
    // one byte of UTF-8 a character, so no more than `keep` bytes need be
    // decoded, however long the text.
    std::string DecodeStart(const std::string &bytes, std::size_t keep) const
    {
        if (utf8Allowed && IsValidUtf8(bytes))
            return bytes;
        // A character of several bytes (Shift-JIS, GBK) that a cut at
        // `keep` would split is decoded whole.
        return CodePageToUtf8(std::string_view(bytes).substr(0, keep + 3), page);
    }
};

// The code page of each language driver that names one; the others read
// as a driver of 0 does.
struct TDriverPage {
    uint8_t driver;
    TCodePage page;
};

constexpr TDriverPage DriverPages[] = {
    {0x01, 437},   {0x02, 850},   {0x03, 1252},  {0x04, 10000}, {0x08, 865},   {0x09, 437},   {0x0A, 850},
    {0x0B, 437},   {0x0D, 437},   {0x0E, 850},   {0x0F, 437},   {0x10, 850},   {0x11, 437},   {0x12, 850},
    {0x13, 932},   {0x14, 850},   {0x15, 437},   {0x16, 850},   {0x17, 865},   {0x18, 437},   {0x19, 437},
    {0x1A, 850},   {0x1B, 437},   {0x1C, 863},   {0x1D, 850},   {0x1F, 852},   {0x22, 852},   {0x23, 852},
    {0x24, 860},   {0x25, 850},   {0x26, 866},   {0x37, 850},   {0x40, 852},   {0x4D, 936},   {0x4E, 949},
    {0x4F, 950},   {0x50, 874},   {0x57, 1252},  {0x58, 1252},  {0x59, 1252},  {0x64, 852},   {0x65, 866},
    {0x66, 865},   {0x67, 861},   {0x6A, 737},   {0x6B, 857},   {0x6C, 863},   {0x78, 950},   {0x79, 949},
    {0x7A, 936},   {0x7B, 932},   {0x7C, 874},   {0x7D, 1255},  {0x7E, 1256},  {0x86, 737},   {0x87, 852},
    {0x88, 857},   {0x96, 10007}, {0x97, 10029}, {0xC8, 1250},  {0xC9, 1251},  {0xCA, 1254},  {0xCB, 1253},
    {0xCC, 1257},
};

TDbfTextCoding CodingOfDriver(uint8_t driver)
{
    for (const TDriverPage &entry : DriverPages)
        if (entry.driver == driver)
            return {false, entry.page};
    return {true, cpWindows1252};
}

enum TMemoKind { mkNone, mkDBase3, mkDBase4, mkFoxPro };

TMemoKind MemoKindOfVersion(uint8_t version)
{
    switch (version) {
    case 0x83:
        return mkDBase3;
    case 0x8B:
    case 0x8E:
        return mkDBase4;
    case 0xF5:
    case 0x30:
    case 0x31:
    case 0x32:
        return mkFoxPro;
    default:
        return mkNone;
    }
}

// The memo file beside the table, whatever the case of its extension.
std::string FindMemoFile(const std::string &tableName, TMemoKind kind)
{
    if (kind == mkNone)
        return {};
    const std::string lower = kind == mkFoxPro ? ".fpt" : ".dbt";
    const std::string upper = kind == mkFoxPro ? ".FPT" : ".DBT";
    for (const auto &extension : {lower, upper}) {
        const auto candidate = fs::path(tableName).replace_extension(extension);
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec))
            return candidate.string();
    }
    return {};
}

// Memo texts read from the memo file, block by block. A memo ends at its
// terminator or at the length its block declares, found without reading
// the bytes between; and no more of it is copied than a cell's text can
// keep (OexMaxTextBytes, after blanks are trimmed and the code page
// decoded), so that records naming one long memo again and again cost
// no more than records of their own. Terminators are indexed by stretches
// of the file, not by its blocks, so that a header giving blocks of a
// byte or two costs what one of the usual 512 does.
class TMemoFile {
public:
    TMemoFile(const std::string &fileName, TMemoKind kind) : m_kind(kind)
    {
        if (fileName.empty())
            return;
        m_bytes = ReadWholeFile(fileName);
        TByteReader header(m_bytes, "damaged memo file");
        try {
            if (kind == mkFoxPro) {
                header.Seek(6);
                m_blockSize = static_cast<uint32_t>(header.U8() << 8);
                m_blockSize |= header.U8();
            } else if (kind == mkDBase4) {
                header.Seek(20);
                m_blockSize = header.U16();
            }
        } catch (const EOexError &) {
            m_bytes.clear();
        }
        if (m_blockSize == 0)
            m_blockSize = 512;
        FindTerminators();
    }

    // The text of the memo at the block; empty when there is none or the
    // memo file does not hold it. A memo whose length runs past the end
    // of the file is damaged (pastEnd): what follows it is other memos,
    // never its own text.
    std::string Text(uint64_t block, bool &pastEnd) const
    {
        pastEnd = false;
        const uint64_t start = block * m_blockSize;
        if (block == 0 || start >= m_bytes.size())
            return {};
        const std::size_t remaining = m_bytes.size() - static_cast<std::size_t>(start);
        const char *p = m_bytes.data() + start;
        if (m_kind == mkFoxPro)
            return remaining < 8 ? std::string() : Declared(p + 8, Big32(p + 4), remaining - 8, pastEnd);
        if (m_kind == mkDBase4 && remaining >= 8 && static_cast<unsigned char>(p[0]) == 0xFF &&
            static_cast<unsigned char>(p[1]) == 0xFF) {
            const uint32_t length = Little32(p + 4);
            return Declared(p + 8, length < 8 ? 0 : length - 8, remaining - 8, pastEnd);
        }
        const auto at = static_cast<std::size_t>(start);
        return Take(p, TerminatorFrom(at) - at, remaining);
    }

private:
    static constexpr std::size_t MemoTextLimit = 16 * OexMaxTextBytes;
    static constexpr std::size_t Stretch = 512;

    // For every stretch, where the first terminator at or after its start
    // lies (the file's end when none does): one pass from the back.
    void FindTerminators()
    {
        const std::size_t last = m_bytes.size() / Stretch;
        m_terminatorAt.assign(last + 2, m_bytes.size());
        for (std::size_t s = last + 1; s-- > 0;) {
            const std::size_t found = std::string_view(m_bytes).substr(s * Stretch, Stretch).find('\x1A');
            m_terminatorAt[s] = found != std::string_view::npos ? s * Stretch + found : m_terminatorAt[s + 1];
        }
    }

    // The first terminator at or after the position, or the file's end.
    std::size_t TerminatorFrom(std::size_t position) const
    {
        const std::size_t stretch = position / Stretch;
        const std::size_t found =
            std::string_view(m_bytes).substr(position, (stretch + 1) * Stretch - position).find('\x1A');
        return found != std::string_view::npos ? position + found : m_terminatorAt[stretch + 1];
    }

    // A memo of the length its block declares.
    static std::string Declared(const char *p, std::size_t length, std::size_t remaining, bool &pastEnd)
    {
        pastEnd = length > remaining;
        return pastEnd ? std::string() : Take(p, length, remaining);
    }

    static std::string Take(const char *p, std::size_t length, std::size_t remaining)
    {
        return std::string(p, std::min({length, remaining, MemoTextLimit}));
    }

    static uint32_t Little32(const char *p)
    {
        const auto *u = reinterpret_cast<const unsigned char *>(p);
        return u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<uint32_t>(u[3]) << 24);
    }

    static uint32_t Big32(const char *p)
    {
        const auto *u = reinterpret_cast<const unsigned char *>(p);
        return (static_cast<uint32_t>(u[0]) << 24) | (u[1] << 16) | (u[2] << 8) | u[3];
    }

    TMemoKind m_kind;
    std::string m_bytes;
    uint32_t m_blockSize = 512;
    std::vector<std::size_t> m_terminatorAt;
};

struct TDbfColumn {
    char type = 'C';
    std::size_t offset = 0;
    std::size_t length = 0;
    // Visual FoxPro keeps a memo's block number in a field of 4 bytes as
    // a binary integer, whose bytes may be any, blanks among them; dBase
    // and FoxPro before it write 10 digits.
    bool binaryBlock = false;
};

// The field types read: text, numbers written in digits, dates, logicals
// and memos; then the binary ones of Visual FoxPro and of the tables
// whose descriptors dBase 7 types share, each of the width it always has:
// integers and autoincrements of 4 bytes, currency, doubles, date-times
// and timestamps of 8.
bool IsReadType(char type, std::size_t width, uint8_t version)
{
    switch (type) {
    case 'C':
    case 'N':
    case 'F':
    case 'D':
    case 'L':
    case 'M':
    case 'V':
        return true;
    case 'I':
    case '+':
        return width == 4;
    case 'B':
        // dBase IV keeps binary memos under B; Visual FoxPro doubles.
        return width == 8 && version >= 0x30 && version <= 0x32;
    case 'Y':
    case 'O':
    case 'T':
    case '@':
        return width == 8;
    default:
        return false;
    }
}

// The kind of a field type that is not read, as the warning names it.
std::string UnreadKind(char type)
{
    switch (type) {
    case 'G':
        return "OLE object";
    case 'P':
        return "picture";
    case 'B':
        return "binary memo";
    case 'W':
    case 'Q':
        return "binary data";
    default:
        return Format("type %c", type);
    }
}

// The table's fixed header and its field descriptors, checked against the
// file's size; a dBase II file or a damaged header raises EOexError.
class TDbfLayout {
public:
    explicit TDbfLayout(const std::string &fileName) : m_fileName(fileName)
    {
        const std::string header = ReadHeader();
        TByteReader in(header, DamagedText(fileName));
        version = in.U8();
        if (version == 0x02)
            throw EOexError(Format("The file %s is a dBase II file, which this program cannot read.",
                                   fs::path(fileName).filename().string()));
        in.Skip(3);
        recordCount = in.U32();
        headerSize = in.U16();
        recordSize = in.U16();
        in.Seek(29);
        coding = CodingOfDriver(in.U8());
        if (headerSize < HeaderSize + 1 || recordSize < 1)
            in.Damaged();
        ReadDescriptors(header);
        CheckRecordsFit();
    }

    // Beyond what reading needs, the header is whole as the dBase and
    // FoxPro programs write it: a version they give, descriptors of known
    // types ending in their terminator, and records exactly as long as
    // the deletion flag and the fields. Text or bytes of another kind
    // never come so far.
    bool AsWritten() const
    {
        static constexpr uint8_t Versions[] = {0x03, 0x30, 0x31, 0x32, 0x43, 0x63, 0x7B,
                                               0x83, 0x8B, 0x8E, 0xCB, 0xF5, 0xFB};
        return std::find(std::begin(Versions), std::end(Versions), version) != std::end(Versions) && m_terminated &&
               m_typesKnown && !columns.empty() && 1 + m_fieldBytes == recordSize;
    }

    uint8_t version = 0;
    uint64_t fileSize = 0;
    uint64_t recordCount = 0;
    std::size_t headerSize = 0;
    std::size_t recordSize = 0;
    TDbfTextCoding coding;
    std::vector<TDbfColumn> columns;
    std::vector<TOexField> fields;
    // The fields of types not read, by name and kind.
    std::vector<std::string> skipped;

private:
    // The fixed header and the field descriptors, at most the header size
    // the file gives.
    std::string ReadHeader()
    {
        std::ifstream in(m_fileName, std::ios::binary);
        if (!in)
            throw EOexError(Format("Cannot open file %s.", m_fileName));
        in.seekg(0, std::ios::end);
        fileSize = static_cast<uint64_t>(in.tellg());
        in.seekg(0);
        std::string header(static_cast<std::size_t>(std::min<uint64_t>(fileSize, 65536 + HeaderSize)), '\0');
        in.read(header.data(), static_cast<std::streamsize>(header.size()));
        return header;
    }

    void ReadDescriptors(const std::string &header)
    {
        TByteReader in(header, DamagedText(m_fileName));
        in.Need(headerSize);
        std::size_t offset = 1;
        for (std::size_t pos = HeaderSize; pos + 1 <= headerSize; pos += DescriptorSize) {
            in.Seek(pos);
            if (in.U8() == 0x0D) {
                m_terminated = true;
                break;
            }
            if (pos + DescriptorSize > headerSize)
                in.Damaged();
            in.Seek(pos);
            std::string name = in.Bytes(11);
            name = name.substr(0, name.find('\0'));
            const char type = static_cast<char>(std::toupper(static_cast<unsigned char>(in.U8())));
            in.Skip(4);
            const std::size_t length = in.U8();
            const int decimals = in.U8();
            const std::size_t width = type == 'C' ? length | (static_cast<std::size_t>(decimals) << 8) : length;
            if (offset + width > recordSize)
                in.Damaged();
            // A field of no bytes holds nothing in any record: it makes no
            // column, so that a table's cells never outnumber the bytes of
            // its records.
            // Visual FoxPro's hidden field of null flags is no user's field.
            if (width > 0 && IsReadType(type, width, version)) {
                columns.push_back({type, offset, width, type == 'M' && width == 4});
                fields.push_back({TrimBlanks(coding.Decode(name)), KindOfType(type), static_cast<int>(width),
                                  type == 'C' || type == 'V' ? 0 : decimals});
            } else if (width > 0 && type != '0') {
                skipped.push_back(Format("%s (%s)", TrimBlanks(coding.Decode(name)), UnreadKind(type)));
            }
            // Besides those read, the types the dBase and FoxPro programs
            // write (FoxPro's hidden null flags among them).
            m_typesKnown = m_typesKnown && std::string_view("CNFDLMBGPYTIV@O+0").find(type) != std::string_view::npos;
            offset += width;
        }
        m_fieldBytes = offset - 1;
    }

    void CheckRecordsFit() const
    {
        const uint64_t needed = headerSize + recordCount * recordSize;
        if (needed > fileSize || recordCount > static_cast<uint64_t>(INT32_MAX))
            throw EOexError(DamagedText(m_fileName));
    }

    static int KindOfType(char type)
    {
        switch (type) {
        case 'N':
        case 'F':
        case 'I':
        case '+':
        case 'B':
        case 'Y':
        case 'O':
            return okNumber;
        case 'D':
        case 'T':
        case '@':
            return okDate;
        default:
            return okText;
        }
    }

    std::string m_fileName;
    bool m_terminated = false;
    bool m_typesKnown = true;
    std::size_t m_fieldBytes = 0;
};

class TDbfReader : public TOexTableReader {
public:
    explicit TDbfReader(const std::string &fileName) : m_fileName(fileName), m_layout(fileName)
    {
        m_fields = m_layout.fields;
        const TMemoKind memoKind = MemoKindOfVersion(m_layout.version);
        m_memoFile = FindMemoFile(fileName, memoKind);
        m_memo = std::make_unique<TMemoFile>(m_memoFile, memoKind);
        m_file.open(fileName, std::ios::binary);
        m_file.seekg(static_cast<std::streamoff>(m_layout.headerSize));
        m_record.resize(m_layout.recordSize);
    }

    int32_t RecordCount() const override { return static_cast<int32_t>(m_layout.recordCount); }

    TOexOmissions Omissions() const override
    {
        return {m_layout.skipped, m_cutMemos, fs::path(m_memoFile).filename().string()};
    }

    int ReadRecord(std::vector<TOexValue> &values) override
    {
        if (m_next >= m_layout.recordCount)
            return oexEnd;
        ++m_next;
        if (!m_file.read(m_record.data(), static_cast<std::streamsize>(m_record.size())))
            throw EOexError(DamagedText(m_fileName));
        if (m_record[0] == '*')
            return oexPassedOver;
        const std::vector<TDbfColumn> &columns = m_layout.columns;
        values.assign(columns.size(), TOexValue{});
        for (std::size_t i = 0; i < columns.size(); ++i)
            values[i] = FieldValue(columns[i]);
        return oexOK;
    }

private:
    TOexValue FieldValue(const TDbfColumn &column)
    {
        const std::string bytes(m_record.data() + column.offset, column.length);
        if (column.binaryBlock)
            return MemoValue(BinaryBlock(bytes));
        switch (column.type) {
        case 'I':
        case '+':
            return {okNumber, static_cast<double>(static_cast<int32_t>(Little(bytes, 0, 4))), {}};
        case 'Y':
            return {okNumber, static_cast<double>(static_cast<int64_t>(Little(bytes, 0, 8))) / 10000, {}};
        case 'B':
        case 'O':
            return DoubleValue(std::bit_cast<double>(Little(bytes, 0, 8)));
        case 'T':
        case '@':
            return DateTimeValue(bytes);
        default:
            break;
        }
        const std::string raw = TrimBlanks(bytes);
        if (raw.empty())
            return {};
        switch (column.type) {
        case 'N':
        case 'F':
            return NumberValue(raw);
        case 'D':
            return DateValue(raw);
        case 'L':
            return LogicalValue(raw);
        case 'M':
            return MemoValue(DecimalBlock(raw));
        default:
            return {okText, 0, m_layout.coding.Decode(raw)};
        }
    }

    static uint64_t Little(const std::string &bytes, std::size_t at, std::size_t count)
    {
        uint64_t value = 0;
        for (std::size_t i = count; i-- > 0;)
            value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        return value;
    }

    static TOexValue DoubleValue(double value)
    {
        if (!std::isfinite(value))
            return {};
        return {okNumber, value, {}};
    }

    // A Julian day number and the milliseconds since its midnight; day 0
    // (or blanks) is no value.
    static TOexValue DateTimeValue(const std::string &bytes)
    {
        constexpr double JulianDayOfDayZero = 2415019; // 30 December 1899
        if (bytes.find_first_not_of(std::string_view(" \0", 2)) == std::string::npos)
            return {};
        const auto day = static_cast<double>(Little(bytes, 0, 4));
        const auto milliseconds = static_cast<double>(Little(bytes, 4, 4));
        if (day == 0)
            return {};
        return {okDate, day - JulianDayOfDayZero + milliseconds / 86400000.0, {}};
    }

    static TOexValue NumberValue(const std::string &raw)
    {
        double value = 0;
        const std::string_view digits = WithoutPlusSign(raw);
        const char *end = digits.data() + digits.size();
        const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
        if (ec != std::errc() || ptr != end || !std::isfinite(value))
            return {};
        return {okNumber, value, {}};
    }

    static TOexValue DateValue(const std::string &raw)
    {
        if (raw.size() != 8 || raw.find_first_not_of("0123456789") != std::string::npos)
            return {};
        TOexDateParts parts;
        parts.year = std::stoi(raw.substr(0, 4));
        parts.month0 = std::stoi(raw.substr(4, 2)) - 1;
        parts.day = std::stoi(raw.substr(6, 2));
        try {
            return {okDate, EncodeOexDate(parts), {}};
        } catch (const std::exception &) {
            return {};
        }
    }

    static TOexValue LogicalValue(const std::string &raw)
    {
        switch (raw[0]) {
        case 'T':
        case 't':
        case 'Y':
        case 'y':
            return {okText, 0, TruthText(true)};
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            return {okText, 0, TruthText(false)};
        default:
            return {};
        }
    }

    // A block number written in digits; 0 (no memo) for anything else.
    static uint64_t DecimalBlock(const std::string &raw)
    {
        uint64_t block = 0;
        if (raw.find_first_not_of("0123456789") == std::string::npos)
            std::from_chars(raw.data(), raw.data() + raw.size(), block);
        return block;
    }

    static uint64_t BinaryBlock(const std::string &bytes)
    {
        uint64_t block = 0;
        for (std::size_t i = bytes.size(); i-- > 0;)
            block = (block << 8) | static_cast<unsigned char>(bytes[i]);
        return block;
    }

    TOexValue MemoValue(uint64_t block)
    {
        bool pastEnd = false;
        const std::string text = TrimBlanks(m_memo->Text(block, pastEnd));
        m_cutMemos += pastEnd ? 1 : 0;
        if (text.empty())
            return {};
        return {okText, 0, m_layout.coding.DecodeStart(text, OexMaxTextBytes)};
    }

    std::string m_fileName;
    TDbfLayout m_layout;
    std::string m_memoFile;
    std::unique_ptr<TMemoFile> m_memo;
    int64_t m_cutMemos = 0;
    std::ifstream m_file;
    std::string m_record;
    uint64_t m_next = 0;
};

// ---- writing ----

std::string NumberText(double value, int decimals)
{
    // A fixed-point number of up to 15 decimals and any magnitude a double
    // holds fits 330 characters.
    char buffer[330];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

// The value's last digits digits, zeros in front, at p.
void PutDigits(char *p, int value, int digits)
{
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        p[i] = static_cast<char>('0' + value % 10);
}

// "hh:mm:ss" at p.
void PutTime(char *p, double value)
{
    const TOexDateParts parts = DecodeOexDate(value - std::floor(value));
    PutDigits(p, parts.hour, 2);
    p[2] = ':';
    PutDigits(p + 3, parts.minute, 2);
    p[5] = ':';
    PutDigits(p + 6, parts.second, 2);
}

// "yyyymmdd" at p.
void PutDate(char *p, double value)
{
    const TOexDateParts parts = DecodeOexDate(value);
    PutDigits(p, parts.year, 4);
    PutDigits(p + 4, parts.month0 + 1, 2);
    PutDigits(p + 6, parts.day, 2);
}

struct TDbfOutField {
    std::string name;
    char type = 'C';
    int width = 1;
    int decimals = 0;
};

constexpr int MaxDecimals = 15;

bool ReadsBackAs(const std::string &text, double value)
{
    double back = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
    return ec == std::errc() && back == value;
}

// The value's text with the decimals reads back as the value: at once when
// the value is a whole number of units of the last decimal (whole degrees,
// quarters), whose text is then exact; otherwise by reading the text.
bool DecimalsHold(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    if (std::fma(value, scale, -scaled) == 0 && scaled == std::nearbyint(scaled) && std::fabs(scaled) < 0x1p53)
        return true;
    return ReadsBackAs(NumberText(value, decimals), value);
}

// A number field wide enough for every value, with the decimals the
// values need (at least those asked for) as far as the width allows: the
// values are written whole, and those that still had to be rounded are
// counted.
TDbfOutField NumberField(const TOexOutColumn &column, const std::string &name, int32_t records, TOexLosses &losses)
{
    const TOexField &field = column.field;
    // A text that reads back as its value does so with more decimals too,
    // so the decimals only ever grow from value to value. The longest text
    // is that of the largest value or of the most negative one (or of a
    // negative zero, which keeps its sign).
    int decimals = std::clamp(field.decimals, 0, MaxDecimals);
    std::vector<double> widest;
    bool beyondDecimals = false;
    for (int32_t r = 0; r < records; ++r) {
        const double value = column.numbers[static_cast<std::size_t>(r)];
        if (IsMissingNumber(value))
            continue;
        while (decimals < MaxDecimals && !DecimalsHold(value, decimals))
            ++decimals;
        beyondDecimals = beyondDecimals || (decimals == MaxDecimals && !DecimalsHold(value, decimals));
        if (widest.empty())
            widest = {value, value, 0.0};
        widest[0] = std::min(widest[0], value);
        widest[1] = std::max(widest[1], value);
        if (value == 0 && std::signbit(value))
            widest[2] = -0.0;
    }
    const auto longest = [&](int d) {
        std::size_t length = 0;
        for (const double value : widest)
            length = std::max(length, NumberText(value, d).size());
        return static_cast<int>(length);
    };
    const int needed = decimals;
    int length = longest(decimals);
    while (decimals > 0 && length > MaxNumberWidth)
        length = longest(--decimals);
    // Every value is written whole unless it needs more decimals than a
    // field holds or the width took decimals away.
    const bool check = beyondDecimals || decimals < needed || length > MaxNumberWidth;
    for (int32_t r = 0; check && r < records; ++r) {
        const double value = column.numbers[static_cast<std::size_t>(r)];
        if (IsMissingNumber(value))
            continue;
        const std::string text = NumberText(value, decimals);
        const auto length = static_cast<int>(text.size());
        if (length > MaxNumberWidth)
            throw EOexError(Format("Variable %s, case %d: the value %s needs %d characters; a dBase number "
                                   "field holds at most %d.",
                                   field.name, r + 1, ShortestNumberText(value), length, MaxNumberWidth));
        if (!ReadsBackAs(text, value))
            losses.roundedNumbers.Add(field.name);
    }
    const int width = std::max(std::clamp(field.width, 1, MaxNumberWidth), length);
    return {name, 'N', width, std::min(decimals, std::max(0, width - 2))};
}

TDbfOutField OutField(const TOexOutColumn &column, const std::string &name, int32_t records, TOexLosses &losses)
{
    const TOexField &field = column.field;
    switch (field.kind) {
    case okDate:
        return {name, 'D', 8, 0};
    case okTime:
        return {name, 'C', 8, 0};
    case okNumber:
        return NumberField(column, name, records, losses);
    default:
        return {name, 'C', std::clamp(field.width, 1, 254), 0};
    }
}

void PutU16(std::string &out, std::size_t pos, uint32_t value)
{
    out[pos] = static_cast<char>(value & 0xFF);
    out[pos + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void PutU32(std::string &out, std::size_t pos, uint32_t value)
{
    PutU16(out, pos, value & 0xFFFF);
    PutU16(out, pos + 2, value >> 16);
}

std::string HeaderBytes(const std::vector<TDbfOutField> &fields, int32_t records, int recordSize)
{
    const std::size_t headerSize = HeaderSize + DescriptorSize * fields.size() + 1;
    std::string out(headerSize, '\0');
    out[0] = 0x03;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    out[1] = static_cast<char>(local.tm_year % 256);
    out[2] = static_cast<char>(local.tm_mon + 1);
    out[3] = static_cast<char>(local.tm_mday);
    PutU32(out, 4, static_cast<uint32_t>(records));
    PutU16(out, 8, static_cast<uint32_t>(headerSize));
    PutU16(out, 10, static_cast<uint32_t>(recordSize));
    out[29] = 0x03;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t pos = HeaderSize + DescriptorSize * i;
        out.replace(pos, fields[i].name.size(), fields[i].name);
        out[pos + 11] = fields[i].type;
        out[pos + 16] = static_cast<char>(fields[i].width);
        out[pos + 17] = static_cast<char>(fields[i].decimals);
    }
    out[headerSize - 1] = 0x0D;
    return out;
}

// Writes case r of the column into its field at p, which holds blanks:
// texts, dates and times from the left, numbers to the right.
void PutField(char *p, const TOexOutColumn &column, const TDbfOutField &field, int32_t r, TOexLosses &losses)
{
    const auto width = static_cast<std::size_t>(field.width);
    if (column.field.kind == okText) {
        const std::string text =
            FittedText(column.texts[static_cast<std::size_t>(r)], cpWindows1252, width, column.field.name, losses);
        std::memcpy(p, text.data(), text.size());
        return;
    }
    const double value = column.numbers[static_cast<std::size_t>(r)];
    if (IsMissingNumber(value))
        return;
    if (column.field.kind == okDate) {
        PutDate(p, value);
    } else if (column.field.kind == okTime) {
        PutTime(p, value);
    } else {
        char buffer[330];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, field.decimals).ptr;
        const auto length = static_cast<std::size_t>(end - buffer);
        std::memcpy(p + width - length, buffer, length);
    }
}

} // namespace

std::unique_ptr<TOexTableReader> OpenDbfTable(const std::string &fileName)
{
    return std::make_unique<TDbfReader>(fileName);
}

bool IsDbfTable(const std::string &fileName)
{
    try {
        return TDbfLayout(fileName).AsWritten();
    } catch (const EOexError &) {
        return false;
    }
}

bool IsDBase2Table(std::string_view head)
{
    constexpr std::size_t FirstField = 8, FieldBytes = 16, MostFields = 32, NameBytes = 11;
    if (head.size() < FirstField + FieldBytes || static_cast<unsigned char>(head[0]) != 0x02)
        return false;
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(head[at]); };
    const std::size_t recordSize = byte(6) | std::size_t{byte(7)} << 8;
    std::size_t fieldBytes = 0;
    for (std::size_t field = 0; field <= MostFields; ++field) {
        const std::size_t at = FirstField + field * FieldBytes;
        if (at < head.size() && byte(at) == 0x0D)
            return field > 0 && fieldBytes + 1 == recordSize;
        if (field == MostFields || at + FieldBytes > head.size())
            return false;
        const std::string_view name = head.substr(at, NameBytes);
        const std::size_t end = std::min(name.find('\0'), name.size());
        const bool named = end > 0 && std::isupper(byte(at)) &&
                           std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(end),
                                       [](char c) { return std::isupper(static_cast<unsigned char>(c)) ||
                                                           std::isdigit(static_cast<unsigned char>(c)) || c == '_'; }) &&
                           name.find_first_not_of('\0', end) == std::string_view::npos;
        if (!named || std::string_view("CNLDM").find(head[at + NameBytes]) == std::string_view::npos ||
            byte(at + NameBytes + 1) == 0)
            return false;
        fieldBytes += byte(at + NameBytes + 1);
    }
    return false;
}

std::vector<std::string> DbfFieldNames(const std::vector<std::string> &names)
{
    std::vector<std::string> result;
    std::set<std::string> taken;
    for (const auto &name : names) {
        std::string base;
        for (const char c : name) {
            const auto u = static_cast<unsigned char>(c);
            if ((u & 0xC0) == 0x80)
                continue; // the rest of a character already replaced
            base.push_back(std::isalnum(u) && u < 0x80 ? static_cast<char>(std::toupper(u)) : '_');
        }
        if (base.empty())
            base = "FIELD";
        base = base.substr(0, MaxNameLength);
        std::string candidate = base;
        for (int n = 2; taken.count(candidate) != 0; ++n) {
            const std::string suffix = Format("_%d", n);
            candidate = base.substr(0, MaxNameLength - suffix.size()) + suffix;
        }
        taken.insert(candidate);
        result.push_back(candidate);
    }
    return result;
}

std::string WriteDbfTable(const TOexOutTable &table, TOexLosses &losses)
{
    std::vector<std::string> names;
    for (const auto &column : table.columns)
        names.push_back(column.field.name);
    const std::vector<std::string> dbfNames = DbfFieldNames(names);
    std::vector<TDbfOutField> fields;
    int recordSize = 1;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        fields.push_back(OutField(table.columns[i], dbfNames[i], table.records, losses));
        recordSize += fields.back().width;
        // A date field holds the day alone.
        if (fields.back().type == 'D' && ColumnHoldsTimes(table.columns[i], table.records))
            losses.timesDropped.push_back(table.columns[i].field.name);
        // Every field name is written in capitals: only a name that
        // differs beyond them was changed.
        if (dbfNames[i] != UpperCaseAscii(names[i]))
            losses.renamed.emplace_back(names[i], dbfNames[i]);
    }
    if (recordSize > MaxRecordBytes)
        throw EOexError(Format("dBase III records hold at most %d bytes; these variables need %d.", MaxRecordBytes,
                               recordSize));
    std::string out = HeaderBytes(fields, table.records, recordSize);
    const std::size_t headerSize = out.size();
    out.reserve(headerSize + static_cast<std::size_t>(recordSize) * static_cast<std::size_t>(table.records) + 1);
    // Each record is made in a blank buffer (not deleted), its fields put
    // in place, and appended: the file's bytes are touched once.
    std::string record(static_cast<std::size_t>(recordSize), ' ');
    for (int32_t r = 0; r < table.records; ++r) {
        std::fill(record.begin(), record.end(), ' ');
        char *p = record.data() + 1;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            PutField(p, table.columns[i], fields[i], r, losses);
            p += fields[i].width;
        }
        out += record;
        table.RecordWritten(r + 1);
    }
    out.push_back('\x1A');
    return out;
}

} // namespace zav
