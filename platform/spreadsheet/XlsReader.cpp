#include "platform/spreadsheet/WorkbookReader.h"

#include "base/Utf8.h"
#include "platform/CodePages.h"
#include "platform/spreadsheet/ByteOrder.h"
#include "platform/spreadsheet/CompoundFile.h"
#include "platform/spreadsheet/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace zav {

namespace {

enum : uint16_t {
    rtFormula = 0x0006,
    rtArray = 0x0221,
    rtTable = 0x0236,
    rtSharedFormula = 0x04BC,
    rtEof = 0x000A,
    rtDateMode = 0x0022,
    rtFilePass = 0x002F,
    rtContinue = 0x003C,
    rtCodePage = 0x0042,
    rtBoundSheet = 0x0085,
    rtMulRk = 0x00BD,
    rtXf = 0x00E0,
    rtSst = 0x00FC,
    rtLabelSst = 0x00FD,
    rtRString = 0x00D6,
    rtNumber = 0x0203,
    rtLabel = 0x0204,
    rtBoolErr = 0x0205,
    rtString = 0x0207,
    rtRk = 0x027E,
    rtFormat = 0x041E,
    rtFormatBiff4 = 0x001E,
    rtBof = 0x0809,
};

[[noreturn]] void Damaged()
{
    throw EWorkbookError("The Excel workbook is damaged.");
}

struct TRecord {
    uint16_t Type = 0;
    std::string_view Data;
    size_t Offset = 0; // of the record header in the stream
};

class TRecordReader {
public:
    explicit TRecordReader(std::string_view stream, size_t at = 0) : m_stream(stream), m_pos(at) {}

    bool Next(TRecord &record)
    {
        if (m_pos + 4 > m_stream.size())
            return false;
        record.Offset = m_pos;
        record.Type = Get16(m_stream, m_pos);
        const uint16_t length = Get16(m_stream, m_pos + 2);
        if (m_pos + 4 + length > m_stream.size())
            Damaged();
        record.Data = m_stream.substr(m_pos + 4, length);
        m_pos += 4 + static_cast<size_t>(length);
        return true;
    }

    // The type of the record that follows, 0 at the end.
    uint16_t PeekType() const { return m_pos + 4 <= m_stream.size() ? Get16(m_stream, m_pos) : 0; }

private:
    std::string_view m_stream;
    size_t m_pos;
};

std::string Utf16ToUtf8(const std::u16string &units)
{
    std::u32string points;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        points.push_back(c);
    }
    return U32ToUtf8(points);
}

// Reads across a record and the CONTINUE records after it, which BIFF
// writes wherever a record's data pass its limit of 8,224 bytes: the
// shared strings, a formula's text result, a cell's text. A string's
// characters that go on in the next record are preceded there by a new
// flags byte (BIFF8). A lenient reader keeps what a record that ends too
// early gives; a strict one finds the stream damaged.
class TContinuedReader {
public:
    TContinuedReader(std::string_view first, TRecordReader &records, bool lenient = false)
        : m_data(first), m_records(records), m_lenient(lenient)
    {
    }

    bool AtEnd()
    {
        while (m_pos >= m_data.size()) {
            if (!NextPart())
                return true;
        }
        return false;
    }

    uint32_t Read(size_t n)
    {
        uint32_t value = 0;
        for (size_t i = 0; i < n; ++i)
            value |= static_cast<uint32_t>(Byte()) << (8 * i);
        return value;
    }

    void Skip(uint64_t n)
    {
        while (n > 0) {
            if (m_pos >= m_data.size() && !NextPart()) {
                if (m_lenient)
                    return;
                Damaged();
            }
            const size_t take = static_cast<size_t>(std::min<uint64_t>(n, m_data.size() - m_pos));
            m_pos += take;
            n -= take;
        }
    }

    // A BIFF8 string with a 16-bit length.
    std::string String()
    {
        const uint32_t count = Read(2);
        uint8_t flags = static_cast<uint8_t>(Read(1));
        const uint32_t runs = flags & 0x08 ? Read(2) : 0;
        const uint32_t extended = flags & 0x04 ? Read(4) : 0;
        std::u16string units;
        while (units.size() < count) {
            if (m_pos >= m_data.size()) {
                if (!NextPart()) {
                    if (m_lenient)
                        break;
                    Damaged();
                }
                flags = static_cast<uint8_t>(Byte());
            }
            const size_t width = flags & 0x01 ? 2 : 1;
            const size_t available = (m_data.size() - m_pos) / width;
            if (available == 0) {
                if (m_lenient)
                    break;
                Damaged();
            }
            const size_t take = std::min<size_t>(available, count - units.size());
            for (size_t i = 0; i < take; ++i, m_pos += width)
                units.push_back(width == 2 ? Get16(m_data, m_pos) : static_cast<uint8_t>(m_data[m_pos]));
        }
        Skip(uint64_t{runs} * 4 + extended);
        return Utf16ToUtf8(units);
    }

    // A BIFF5 string of bytes with a 16-bit length: its bytes go on in the
    // next record as they are.
    std::string ByteString()
    {
        const uint32_t count = Read(2);
        std::string bytes;
        while (bytes.size() < count) {
            if (m_pos >= m_data.size() && !NextPart()) {
                if (m_lenient)
                    break;
                Damaged();
            }
            const size_t take = std::min<size_t>(m_data.size() - m_pos, count - bytes.size());
            bytes.append(m_data.substr(m_pos, take));
            m_pos += take;
        }
        return bytes;
    }

private:
    unsigned Byte()
    {
        if (m_pos >= m_data.size() && !NextPart())
            Damaged();
        return static_cast<uint8_t>(m_data[m_pos++]);
    }

    bool NextPart()
    {
        if (m_records.PeekType() != rtContinue)
            return false;
        TRecord record;
        m_records.Next(record);
        m_data = record.Data;
        m_pos = 0;
        return true;
    }

    std::string_view m_data;
    size_t m_pos = 0;
    TRecordReader &m_records;
    bool m_lenient;
};

struct TSheetEntry {
    std::string Name;
    uint32_t Offset;
};

class TBiffReader {
public:
    explicit TBiffReader(std::string_view stream) : m_stream(stream) {}

    // The workbook's sheets, each read from the stream when it is first
    // asked for; entries at the same offset share one read. The reader
    // must live as long as the workbook.
    TWorkbook Read(const std::shared_ptr<const TBiffReader> &self)
    {
        ReadGlobals();
        TWorkbook workbook;
        for (const TSheetEntry &entry : m_sheets)
            workbook.AddSheetFrom(entry.Name, std::to_string(entry.Offset),
                                  [self, offset = entry.Offset](TSheet &sheet) { self->ReadSheet(sheet, offset); });
        return workbook;
    }

private:
    void ReadGlobals()
    {
        TRecordReader records(m_stream);
        TRecord record;
        if (!records.Next(record) || record.Type != rtBof || record.Data.size() < 4)
            throw EWorkbookError("The file is not an Excel workbook of a kind that can be read.");
        const uint16_t version = Get16(record.Data, 0);
        if (version != 0x0600 && version != 0x0500)
            throw EWorkbookError("The file is not an Excel workbook of a kind that can be read.");
        m_biff8 = version == 0x0600;
        while (records.Next(record) && record.Type != rtEof) {
            const std::string_view d = record.Data;
            switch (record.Type) {
            case rtFilePass:
                throw EWorkbookError("The workbook is protected by a password and cannot be read.");
            case rtCodePage:
                Need(d, 2);
                m_codePage = Get16(d, 0);
                break;
            case rtDateMode:
                Need(d, 2);
                m_date1904 = Get16(d, 0) == 1;
                break;
            case rtFormat:
            case rtFormatBiff4:
                ReadFormat(d);
                break;
            case rtXf:
                Need(d, 4);
                m_xfFormats.push_back(Get16(d, 2));
                break;
            case rtBoundSheet:
                ReadBoundSheet(d);
                break;
            case rtSst: {
                Need(d, 8);
                TContinuedReader reader(d.substr(8), records);
                const uint32_t unique = Get32(d, 4);
                m_sst.reserve(std::min<size_t>(unique, m_stream.size() / 3));
                for (uint32_t i = 0; i < unique && !reader.AtEnd(); ++i)
                    m_sst.push_back(reader.String());
                break;
            }
            default:
                break;
            }
        }
    }

    static void Need(std::string_view d, size_t n)
    {
        if (d.size() < n)
            Damaged();
    }

    // A BIFF8 string with a 16-bit (or 8-bit) length, or a BIFF5 byte string
    // in the workbook's code page.
    std::string Text(std::string_view d, size_t at, size_t lengthBytes) const
    {
        Need(d, at + lengthBytes);
        const size_t count = lengthBytes == 2 ? Get16(d, at) : static_cast<uint8_t>(d[at]);
        at += lengthBytes;
        if (!m_biff8) {
            Need(d, at + count);
            return CodePageText(d.substr(at, count));
        }
        Need(d, at + 1);
        const uint8_t flags = static_cast<uint8_t>(d[at++]);
        if (flags & 0x08)
            at += 2;
        if (flags & 0x04)
            at += 4;
        const size_t width = flags & 0x01 ? 2 : 1;
        const size_t available = at <= d.size() ? (d.size() - at) / width : 0;
        std::u16string units;
        for (size_t i = 0; i < std::min(count, available); ++i)
            units.push_back(width == 2 ? Get16(d, at + 2 * i) : static_cast<uint8_t>(d[at + i]));
        return Utf16ToUtf8(units);
    }

    std::string CodePageText(std::string_view bytes) const { return CodePageToUtf8(bytes, m_codePage); }

    // The text of a cell record from `at` on (a 16-bit length, then the
    // characters), read on into the CONTINUE records after it.
    std::string CellText(std::string_view d, size_t at, TRecordReader &records) const
    {
        Need(d, at + 2);
        TContinuedReader reader(d.substr(at), records, true);
        return m_biff8 ? reader.String() : CodePageText(reader.ByteString());
    }

    void ReadFormat(std::string_view d)
    {
        Need(d, 3);
        const uint16_t id = Get16(d, 0);
        m_formats[id] = FormatCodeShape(Text(d, 2, m_biff8 ? 2 : 1));
    }

    void ReadBoundSheet(std::string_view d)
    {
        Need(d, 7);
        const uint32_t offset = Get32(d, 0);
        const uint8_t kind = static_cast<uint8_t>(d[5]);
        if (kind != 0)
            return; // charts, macros and dialogs hold no cells
        m_sheets.push_back({Text(d, 6, 1), offset});
    }

    TNumberShape ShapeOf(uint16_t xf) const
    {
        if (xf >= m_xfFormats.size())
            return TNumberShape::General;
        const uint16_t format = m_xfFormats[xf];
        const auto custom = m_formats.find(format);
        return custom != m_formats.end() ? custom->second : BuiltinFormatShape(format);
    }

    // A number that is no finite value (infinity, not a number) is a cell
    // the sheet notes as unreadable and leaves empty.
    void SetNumber(TSheet &sheet, uint16_t row, uint16_t col, uint16_t xf, double value) const
    {
        if (!std::isfinite(value)) {
            sheet.NoteUnreadableValue();
            return;
        }
        const TNumberShape shape = ShapeOf(xf);
        if (IsDateShape(shape))
            value = m_date1904 ? value + Date1904Offset : SerialToDate(value);
        sheet.SetNumber(row, col, value, shape);
    }

    static double RkValue(uint32_t rk)
    {
        double value;
        if (rk & 0x02) {
            value = static_cast<double>(static_cast<int32_t>(rk) >> 2);
        } else {
            const uint64_t bits = static_cast<uint64_t>(rk & 0xFFFFFFFC) << 32;
            std::memcpy(&value, &bits, sizeof value);
        }
        return rk & 0x01 ? value / 100 : value;
    }

    static const char *ErrorText(uint8_t code)
    {
        switch (code) {
        case 0x00: return "#NULL!";
        case 0x07: return "#DIV/0!";
        case 0x0F: return "#VALUE!";
        case 0x17: return "#REF!";
        case 0x1D: return "#NAME?";
        case 0x24: return "#NUM!";
        default: return "#N/A";
        }
    }

    void ReadSheet(TSheet &sheet, uint32_t offset) const
    {
        if (offset >= m_stream.size())
            Damaged();
        TRecordReader records(m_stream, offset);
        TRecord record;
        if (!records.Next(record) || record.Type != rtBof)
            Damaged();
        int depth = 1;
        while (depth > 0 && records.Next(record)) {
            const std::string_view d = record.Data;
            if (record.Type == rtBof) {
                ++depth; // an embedded chart
                continue;
            }
            if (record.Type == rtEof) {
                --depth;
                continue;
            }
            if (depth > 1)
                continue;
            ReadCellRecord(sheet, record.Type, d, records);
        }
    }

    void ReadCellRecord(TSheet &sheet, uint16_t type, std::string_view d, TRecordReader &records) const
    {
        switch (type) {
        case rtNumber:
            Need(d, 14);
            SetNumber(sheet, Get16(d, 0), Get16(d, 2), Get16(d, 4), GetDouble(d, 6));
            break;
        case rtRk:
            Need(d, 10);
            SetNumber(sheet, Get16(d, 0), Get16(d, 2), Get16(d, 4), RkValue(Get32(d, 6)));
            break;
        case rtMulRk: {
            Need(d, 6);
            const uint16_t row = Get16(d, 0), first = Get16(d, 2);
            const size_t count = (d.size() - 6) / 6;
            for (size_t i = 0; i < count; ++i)
                SetNumber(sheet, row, static_cast<uint16_t>(first + i), Get16(d, 4 + 6 * i),
                          RkValue(Get32(d, 6 + 6 * i)));
            break;
        }
        case rtLabel:
        case rtRString:
            Need(d, 8);
            sheet.SetText(Get16(d, 0), Get16(d, 2), CellText(d, 6, records));
            break;
        case rtLabelSst: {
            Need(d, 10);
            const uint32_t index = Get32(d, 6);
            if (index >= m_sst.size())
                Damaged();
            sheet.SetText(Get16(d, 0), Get16(d, 2), m_sst[index]);
            break;
        }
        case rtBoolErr:
            Need(d, 8);
            if (d[7] == 0)
                sheet.SetBoolean(Get16(d, 0), Get16(d, 2), d[6] != 0);
            else
                sheet.SetError(Get16(d, 0), Get16(d, 2), ErrorText(static_cast<uint8_t>(d[6])));
            break;
        case rtFormula:
            ReadFormula(sheet, d, records);
            break;
        default:
            break;
        }
    }

    // Records of the formula itself that may stand between it and the
    // STRING record of its text result.
    static bool IsFormulaPart(uint16_t type)
    {
        return type == rtSharedFormula || type == rtArray || type == rtTable;
    }

    // The formula's saved result: a number, a boolean, an error, an empty
    // text or a text in the STRING record that follows. A text result
    // whose STRING record is missing is a lost cell; the records after
    // the formula are cells of their own.
    void ReadFormula(TSheet &sheet, std::string_view d, TRecordReader &records) const
    {
        Need(d, 14);
        const uint16_t row = Get16(d, 0), col = Get16(d, 2);
        if (Get16(d, 12) != 0xFFFF) {
            SetNumber(sheet, row, col, Get16(d, 4), GetDouble(d, 6));
            return;
        }
        switch (static_cast<uint8_t>(d[6])) {
        case 0: {
            TRecord next;
            while (IsFormulaPart(records.PeekType()))
                records.Next(next);
            if (records.PeekType() != rtString) {
                sheet.NoteLostCell(row, col);
                break;
            }
            records.Next(next);
            // A formula's empty text result is no value.
            if (std::string text = CellText(next.Data, 0, records); !text.empty())
                sheet.SetText(row, col, text);
            break;
        }
        case 1:
            sheet.SetBoolean(row, col, d[8] != 0);
            break;
        case 2:
            sheet.SetError(row, col, ErrorText(static_cast<uint8_t>(d[8])));
            break;
        default:
            break; // an empty text: no value
        }
    }

    std::string_view m_stream;
    bool m_biff8 = true;
    bool m_date1904 = false;
    uint16_t m_codePage = 1252;
    std::vector<uint16_t> m_xfFormats;
    std::map<uint16_t, TNumberShape> m_formats;
    std::vector<TSheetEntry> m_sheets;
    std::vector<std::string> m_sst;
};

} // namespace

// The workbook stream and its reader, kept for the sheets read later.
struct TBiffBook {
    explicit TBiffBook(std::string stream) : Stream(std::move(stream)) {}
    const std::string Stream;
    TBiffReader Reader{Stream};
};

TWorkbook ReadXlsBytes(std::string_view bytes, const TReadProgress &progress)
{
    auto book = std::make_shared<TBiffBook>(ReadWorkbookStream(bytes));
    TWorkbook workbook = book->Reader.Read(std::shared_ptr<const TBiffReader>(book, &book->Reader));
    if (progress)
        progress(100);
    return workbook;
}

} // namespace zav
