/*
 * Turns worksheet bytes into a TOexSheet and a TOexOutTable into worksheet bytes, both as a run of
 * records: a 16-bit type, a 16-bit body length, then the body. ReadLotusSheet loads the whole file
 * and hands it to a TLotusReader, which settles the version first, because the layout of labels
 * depends on it, and then stores the cells record by record. WriteLotusSheet has a TLotusWriter
 * append its records to one string, noting altered texts in the losses. Both classes keep their
 * state in members, so one object serves one file.
 */
#include "platform/conversion/LotusFile.h"

#include "base/StrFormat.h"
#include "platform/conversion/ByteReader.h"
#include "platform/CodePages.h"
#include "platform/spreadsheet/WorkbookReader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>

namespace zav {

namespace {

namespace fs = std::filesystem;

// The range and column width records are written but passed over on reading, since the sheet finds
// its extent from its cells.
enum TLotusRecord : uint16_t {
    lrBOF = 0x00,
    lrEOF = 0x01,
    lrRange = 0x06,
    lrColumnWidth = 0x08,
    lrInteger = 0x0D,
    lrNumber = 0x0E,
    lrLabel = 0x0F,
    lrFormula = 0x10,
    lrString = 0x33,
};

// All four are accepted on reading; lvWk1 is not written, as Version() gives lvWks for Lotus
// files.
enum TLotusVersion : uint16_t {
    lvWks = 0x0404,
    lvSymphony = 0x0405,
    lvWk1 = 0x0406,
    lvQuattro = 0x5120,
};

// Format byte: bits 4 to 6 the kind, 7 the special kind whose low bits
// name it; specials 2, 3, 4, 9 and 10 are the dates D1 to D5, 7, 8, 11 and
// 12 the times D6 to D9.
constexpr uint8_t FormatDateD4 = 0x79;
// Every format of the family has columns A to IV.
constexpr uint16_t MaxColumns = 256;
constexpr uint8_t FormatTimeD8 = 0x7B;
constexpr uint8_t FormatDefault = 0xFF;

// Bit 7 is masked out, so 0xF9 counts as 0x79: special kind, low bits 9, a date. 0x02 has no
// special kind and is a number, and so is 0xFF, whose low bits 15 are no date or time.
int KindOfFormat(uint8_t format)
{
    if ((format & 0x70) != 0x70)
        return okNumber;
    switch (format & 0x0F) {
    case 2:
    case 3:
    case 4:
    case 9:
    case 10:
        return okDate;
    case 7:
    case 8:
    case 11:
    case 12:
        return okTime;
    default:
        return okNumber;
    }
}

// Worksheet serial days count 1 January 1900 as day 1 and hold a 29
// February 1900; from 1 March 1900 on they equal the program's days.
double DaysFromSerial(double serial)
{
    // Serial 1 (1 January 1900) becomes day 2. Serial 60, the 29 February that never was, becomes
    // 61 and so falls together with 1 March.
    return serial < 61 ? serial + 1 : serial;
}

double SerialFromDays(double days)
{
    // The reverse shift: day 60 (28 February 1900) gives serial 59 and day 61 gives 61, so no
    // whole day is written as serial 60.
    return days < 61 ? days - 1 : days;
}

} // namespace

std::string DamagedWorksheetText(const std::string &fileName)
{
    return Format("The file %s is damaged or is no worksheet file.", fs::path(fileName).filename().string());
}

namespace {

std::string RefusedVersionText(uint16_t version)
{
    const char *name = version == 0x1001 ? "Quattro Pro for Windows" : "Lotus 1-2-3 release 3 or later";
    return Format("This file was saved by %s, whose files cannot be read here. Save it in Excel format or as "
                  "comma- or tab-delimited text and import that file.",
                  name);
}

class TLotusReader {
public:
    TLotusReader(const std::string &fileName, const std::string &bytes)
        : m_in(bytes, DamagedWorksheetText(fileName))
    {
    }

    // Call it once for each reader, as the sheet is moved out at the end. A file that stops
    // without an end record still yields the cells read so far; bytes after an end record are
    // ignored.
    TOexSheet Read()
    {
        ReadBOF();
        while (!m_in.AtEnd()) {
            const uint16_t type = m_in.U16();
            const uint16_t length = m_in.U16();
            m_in.Need(length);
            const std::size_t next = m_in.Position() + length;
            if (type == lrEOF)
                break;
            ReadRecord(type, length);
            // The next record is found from the stated length, not from what ReadRecord consumed,
            // which may be nothing for a passed-over type or only the value of a formula.
            m_in.Seek(next);
        }
        return std::move(m_sheet);
    }

private:
    void ReadBOF()
    {
        if (m_in.Remaining() >= 8 && m_in.Bytes(8) == std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
            throw EOexError(RefusedVersionText(0x1001));
        // The comparison above may have read eight bytes, so the version record is read from the
        // start again.
        m_in.Seek(0);
        if (m_in.U16() != lrBOF)
            m_in.Damaged();
        const uint16_t length = m_in.U16();
        m_in.Need(length);
        const std::size_t next = m_in.Position() + length;
        if (length < 2)
            m_in.Damaged();
        m_version = m_in.U16();
        switch (m_version) {
        case lvWks:
        case lvSymphony:
        case lvWk1:
        case lvQuattro:
            break;
        default:
            if (m_version >= 0x1000 && m_version <= 0x10FF)
                throw EOexError(RefusedVersionText(m_version));
            m_in.Damaged();
        }
        // The record may hold more than the two version bytes; the rest is skipped.
        m_in.Seek(next);
    }

    void ReadRecord(uint16_t type, uint16_t length)
    {
        switch (type) {
        case lrInteger:
        case lrNumber:
        case lrLabel:
        case lrFormula:
        case lrString:
            break;
        default:
            return;
        }
        // Format byte, column and row take five bytes, which each cell record must have before its
        // value.
        if (length < 5)
            m_in.Damaged();
        const uint8_t format = m_in.U8();
        const uint16_t column = m_in.U16();
        const uint16_t row = m_in.U16();
        if (column >= MaxColumns)
            m_in.Damaged();
        const std::size_t rest = length - 5u;
        switch (type) {
        case lrInteger:
            m_in.Need(2);
            StoreNumber(row, column, format, m_in.I16());
            break;
        case lrNumber:
        // A formula record begins like a number record, with its stored result; what follows the
        // eight bytes is left unread.
        case lrFormula:
            m_in.Need(8);
            StoreNumber(row, column, format, m_in.F64());
            break;
        case lrLabel:
            StoreText(row, column, LabelText(m_in.Bytes(rest)));
            break;
        default:
            StoreText(row, column, PlainText(m_in.Bytes(rest)));
            break;
        }
    }

    void StoreNumber(uint16_t row, uint16_t column, uint8_t format, double value)
    {
        if (!std::isfinite(value))
            return; // ERR and NA
        const int kind = KindOfFormat(format);
        // The format alone tells a date from a number: value 59 is stored as day 60 under format
        // 0x79 but as 59 under 0x02. A time keeps only its fraction, so 2.75 becomes 0.75.
        if (kind == okDate)
            value = DaysFromSerial(value);
        else if (kind == okTime)
            value -= std::floor(value);
        m_sheet.Set(row, column, {kind, value, {}});
    }

    void StoreText(uint16_t row, uint16_t column, const std::string &bytes)
    {
        if (bytes.empty())
            return;
        m_sheet.Set(row, column, {okText, 0, CodePageToUtf8(bytes, cpDos437)});
    }

    // Without a zero byte, find gives npos and the whole string is kept.
    static std::string PlainText(const std::string &bytes) { return bytes.substr(0, bytes.find('\0')); }

    // A label is its alignment prefix and its text; Quattro puts a length
    // byte between the two, Lotus ends the text with a zero byte.
    std::string LabelText(const std::string &bytes) const
    {
        if (bytes.empty())
            return {};
        // The second byte is taken as a length only if the text it measures ends the record or is
        // followed by a zero byte. With prefix, 5, "Total" and a zero, size 8, byte 7 is the zero
        // and "Total" is returned. Otherwise the label is read the Lotus way, from its second
        // byte.
        if (m_version == lvQuattro && bytes.size() >= 2) {
            const std::size_t length = static_cast<unsigned char>(bytes[1]);
            if (length + 2 <= bytes.size() && (length + 2 == bytes.size() || bytes[length + 2] == '\0'))
                return PlainText(bytes.substr(2, length));
        }
        return PlainText(bytes.substr(1));
    }

    TByteReader m_in;
    uint16_t m_version = 0;
    TOexSheet m_sheet;
};

// ---- writing ----

class TLotusWriter {
public:
    explicit TLotusWriter(int fileType) : m_fileType(fileType) {}

    std::string Write(const TOexOutTable &table, TOexLosses &losses)
    {
        // The max keeps a table without columns from wrapping 0 - 1 round to column 65535.
        const auto lastColumn = static_cast<uint16_t>(std::max<std::size_t>(table.columns.size(), 1) - 1);
        Record(lrBOF, U16(Version()));
        // First column and row, then last column and row. The names take row 0, so the last row
        // equals the number of records.
        Record(lrRange, U16(0) + U16(0) + U16(lastColumn) + U16(static_cast<uint16_t>(table.records)));
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            // The width is stored in a single byte, which the clamp keeps in range.
            const int width = std::clamp(table.columns[c].field.width, 1, 240);
            Record(lrColumnWidth, U16(static_cast<uint16_t>(c)) + static_cast<char>(width));
        }
        // Names are fitted to 240 bytes rather than to the field's width, so a narrow field does
        // not cut its own name.
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            Label(static_cast<uint16_t>(c), 0, table.columns[c].field.name, 240, table.columns[c].field.name, losses);
        for (int32_t r = 0; r < table.records; ++r) {
            for (std::size_t c = 0; c < table.columns.size(); ++c)
                Cell(table.columns[c], static_cast<uint16_t>(c), r, losses);
            // The progress callback may raise, which abandons the bytes built so far.
            table.RecordWritten(r + 1);
        }
        Record(lrEOF, {});
        return m_out;
    }

private:
    uint16_t Version() const
    {
        switch (m_fileType) {
        case oftSymphony:
            return lvSymphony;
        case oftQuattro:
            return lvQuattro;
        default:
            return lvWks;
        }
    }

    // Low byte first whatever the machine's own order: 0x0406 becomes 06 04.
    static std::string U16(uint16_t value)
    {
        return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    }

    static std::string F64(double value)
    {
        // Shifting the bit pattern writes the low byte first on any machine; 1.0 ends in F0 3F.
        const auto bits = std::bit_cast<uint64_t>(value);
        std::string out(8, '\0');
        for (int i = 0; i < 8; ++i)
            out[static_cast<std::size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
        return out;
    }

    // The length field has 16 bits, so a body must stay below 65,536 bytes; the longest label body
    // is 248.
    void Record(uint16_t type, const std::string &body)
    {
        m_out += U16(type) + U16(static_cast<uint16_t>(body.size())) + body;
    }

    // The same five bytes that ReadRecord takes apart, in the same order.
    static std::string CellHeader(uint8_t format, uint16_t column, uint16_t row)
    {
        return static_cast<char>(format) + U16(column) + U16(row);
    }

    // A text cell of the field named `field` (the names row's cells are
    // their own field's).
    void Label(uint16_t column, uint16_t row, const std::string &text, int width, const std::string &field,
               TOexLosses &losses)
    {
        if (text.empty())
            return;
        // Fitting comes before the length byte is written, so that byte counts code page bytes,
        // not UTF-8 ones, and at 240 or less it fits.
        const std::string bytes =
            FittedText(text, cpDos437, static_cast<std::size_t>(std::clamp(width, 1, 240)), field, losses);
        std::string body = CellHeader(FormatDefault, column, row) + '\'';
        if (m_fileType == oftQuattro)
            body += static_cast<char>(bytes.size());
        body += bytes;
        body += '\0';
        Record(lrLabel, body);
    }

    void Cell(const TOexOutColumn &column, uint16_t c, int32_t r, TOexLosses &losses)
    {
        // Record 0 goes to row 1, below the names. Within the 32,767 cases of OexFormatLimits the
        // row fits a signed 16-bit number.
        const auto row = static_cast<uint16_t>(r + 1);
        const auto i = static_cast<std::size_t>(r);
        if (column.field.kind == okText) {
            Label(c, row, column.texts[i], column.field.width, column.field.name, losses);
            return;
        }
        const double value = column.numbers[i];
        // No record is written, so the cell reads back as absent and not as zero.
        if (IsMissingNumber(value))
            return;
        switch (column.field.kind) {
        case okDate:
            // The serial keeps the time of day as its fraction.
            Record(lrNumber, CellHeader(FormatDateD4, c, row) + F64(SerialFromDays(value)));
            break;
        case okTime:
            Record(lrNumber, CellHeader(FormatTimeD8, c, row) + F64(value - std::floor(value)));
            break;
        default: {
            // An ordinary number format has the decimals in its low four bits: 2 gives 0x02. More
            // than 15 would spill into the kind bits. The value itself is written unrounded.
            const auto decimals = static_cast<uint8_t>(std::clamp(column.field.decimals, 0, 15));
            Record(lrNumber, CellHeader(decimals, c, row) + F64(value));
            break;
        }
        }
    }

    int m_fileType;
    std::string m_out;
};

} // namespace

TOexSheet ReadLotusSheet(const std::string &fileName)
{
    const std::string bytes = ReadWholeFile(fileName);
    return TLotusReader(fileName, bytes).Read();
}

std::string WriteLotusSheet(const TOexOutTable &table, int fileType, TOexLosses &losses)
{
    return TLotusWriter(fileType).Write(table, losses);
}

} // namespace zav
