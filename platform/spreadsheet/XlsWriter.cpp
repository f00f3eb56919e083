/*
 * Serialises a workbook into a BIFF8 stream and has it wrapped as a compound file. XlsBytes
 * renders the sheets first, since writing a text cell adds it to the shared string table that all
 * sheets use, and the table is stored ahead of them. Globals then writes the fonts, the cell
 * formats, one entry per sheet and the finished table. Sheet positions are known only once the
 * globals are complete, so they go in as zeros and are patched while the sheets are appended.
 */
#include "platform/spreadsheet/ByteOrder.h"
#include "platform/spreadsheet/CompoundFile.h"
#include "platform/spreadsheet/WorkbookWriter.h"

#include "base/Utf8.h"

#include <algorithm>
#include <unordered_map>

namespace zav {

namespace {

// Record types of the BIFF8 workbook stream we write.
enum : unsigned {
    rtEof = 0x000A,
    rtCodePage = 0x0042,
    rtDateMode = 0x0022,
    rtWindow1 = 0x003D,
    rtFont = 0x0031,
    rtXf = 0x00E0,
    rtStyle = 0x0293,
    rtBoundSheet = 0x0085,
    rtSst = 0x00FC,
    rtContinue = 0x003C,
    rtColInfo = 0x007D,
    rtDimensions = 0x0200,
    rtNumber = 0x0203,
    rtLabelSst = 0x00FD,
    rtBoolErr = 0x0205,
    rtWindow2 = 0x023E,
    rtBof = 0x0809,
};

// The most data one record carries.
constexpr size_t MaxRecordData = 8224;
// Applied when the shared strings are written, not when they are indexed, so texts that differ
// only beyond the cut keep separate entries.
constexpr size_t MaxCellText = 32767;

// Cell formats: 15 the default, then the date, time and date-time ones.
constexpr unsigned XfGeneral = 15, XfDate = 16, XfTime = 17, XfDateTime = 18;

// Writes the four-byte header (type, then data length) and the data. Nothing is split here: the
// caller keeps data within MaxRecordData.
void Record(std::string &out, unsigned type, const std::string &data)
{
    Put16(out, type);
    Put16(out, static_cast<unsigned>(data.size()));
    out += data;
}

std::string Bof(unsigned kind)
{
    std::string d;
    Put16(d, 0x0600);
    Put16(d, kind);
    Put16(d, 0x0DBB);
    Put16(d, 0x07CC);
    Put32(d, 0);
    Put32(d, 6);
    return d;
}

std::u16string Utf16(const std::string &text)
{
    std::u16string units;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        // Beyond 16 bits a character becomes a surrogate pair: U+1F600 leaves 0xF600 after the
        // subtraction, giving 0xD83D and 0xDE00.
        if (c >= 0x10000) {
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    return units;
}

// True when each unit fits in one byte, which also holds for an empty text.
bool Compressible(const std::u16string &units)
{
    return std::all_of(units.begin(), units.end(), [](char16_t c) { return c < 0x100; });
}

// Writes the units from `from` up to but excluding `to`, without length or flags, so that a string
// can be continued in another record. Pass wide as false only for Compressible text.
void PutChars(std::string &out, const std::u16string &units, size_t from, size_t to, bool wide)
{
    for (size_t i = from; i < to; ++i)
        wide ? Put16(out, units[i]) : Put8(out, units[i]);
}

// A sheet name: one-byte length, flags, characters.
std::string ShortString(const std::string &text)
{
    const std::u16string units = Utf16(text);
    const bool wide = !Compressible(units);
    std::string d;
    // The length counts UTF-16 units, not bytes or code points.
    Put8(d, static_cast<unsigned>(units.size()));
    Put8(d, wide ? 1 : 0);
    PutChars(d, units, 0, units.size(), wide);
    return d;
}

std::string FontRecord()
{
    std::string d;
    Put16(d, 200); // 10 points
    Put16(d, 0);
    Put16(d, 0x7FFF);
    Put16(d, 400);
    Put16(d, 0);
    Put8(d, 0);
    Put8(d, 0);
    Put8(d, 0);
    Put8(d, 0);
    d += ShortString("Arial");
    return d;
}

// Builds either a style entry or a cell format; Globals writes the style entries first, so the
// cell formats are numbered after them.
std::string XfRecord(unsigned format, bool style)
{
    std::string d;
    Put16(d, 0);
    Put16(d, format);
    Put16(d, style ? 0xFFF5 : 0x0001);
    Put8(d, 0x20);
    Put8(d, 0);
    Put8(d, 0);
    Put8(d, style ? 0xF4 : (format ? 0x04 : 0));
    Put32(d, 0);
    Put32(d, 0);
    Put16(d, 0x20C0);
    return d;
}

// The shared strings in records of at most MaxRecordData bytes: a string
// that does not fit goes on in a CONTINUE record, whose first byte says
// again whether its characters are one or two bytes wide.
class TSstBuilder {
public:
    // Returns the text's position in the table and counts the use: "a", "b", "a" give 0, 1, 0,
    // with a total of 3 and 2 distinct strings.
    uint32_t Index(const std::string &text)
    {
        ++m_total;
        const auto [at, added] = m_index.try_emplace(text, static_cast<uint32_t>(m_strings.size()));
        if (added)
            m_strings.push_back(&at->first);
        return at->second;
    }

    void Write(std::string &out) const
    {
        std::string data;
        Put32(data, m_total);
        Put32(data, static_cast<uint32_t>(m_strings.size()));
        unsigned type = rtSst;
        // The first record goes out as SST, and each one after it as CONTINUE.
        auto flush = [&] {
            Record(out, type, data);
            data.clear();
            type = rtContinue;
        };
        for (const std::string *text : m_strings) {
            std::u16string units = Utf16(Utf8Prefix(*text, MaxCellText));
            const bool wide = !Compressible(units);
            // The three bytes of length and width flag must not be split between records, so a
            // record with fewer than four bytes left is closed first.
            if (data.size() + 4 > MaxRecordData)
                flush();
            Put16(data, static_cast<unsigned>(units.size()));
            Put8(data, wide ? 1 : 0);
            const size_t width = wide ? 2 : 1;
            size_t done = 0;
            for (;;) {
                // Rounding down keeps a two-byte character whole: after 11 bytes, 8213 remain,
                // which hold 4106 wide characters and leave one byte unused.
                const size_t room = (MaxRecordData - data.size()) / width;
                const size_t take = std::min(room, units.size() - done);
                PutChars(data, units, done, done + take, wide);
                done += take;
                if (done == units.size())
                    break;
                flush();
                Put8(data, wide ? 1 : 0);
            }
        }
        // Written even when no text was indexed; the record then holds just the two zero counts.
        Record(out, type, data);
    }

private:
    std::unordered_map<std::string, uint32_t> m_index;
    // Points at the keys of m_index, which stay in place when the map grows. A copied builder
    // would still point into the original's map.
    std::vector<const std::string *> m_strings;
    uint32_t m_total = 0;
};

unsigned XfOf(TNumberShape shape)
{
    switch (shape) {
    case TNumberShape::Date:
        return XfDate;
    case TNumberShape::Time:
        return XfTime;
    case TNumberShape::DateTime:
        return XfDateTime;
    case TNumberShape::General:
        break;
    }
    return XfGeneral;
}

std::string CellHeader(int32_t row, const TCell &cell, unsigned xf)
{
    std::string d;
    Put16(d, static_cast<unsigned>(row));
    Put16(d, cell.Col);
    Put16(d, xf);
    return d;
}

// Errors are stored as their text, like ordinary strings, and empty cells produce no record.
void WriteCell(std::string &out, const TSheet &sheet, int32_t row, const TCell &cell, TSstBuilder &sst)
{
    std::string d;
    switch (cell.Kind) {
    case TCellKind::Number:
        d = CellHeader(row, cell, XfOf(cell.Shape));
        PutDouble(d, IsDateShape(cell.Shape) ? DateToSerial(cell.Number) : cell.Number);
        Record(out, rtNumber, d);
        break;
    case TCellKind::Boolean:
        d = CellHeader(row, cell, XfGeneral);
        Put8(d, cell.Number != 0 ? 1 : 0);
        Put8(d, 0);
        Record(out, rtBoolErr, d);
        break;
    case TCellKind::Text:
    case TCellKind::Error:
        d = CellHeader(row, cell, XfGeneral);
        Put32(d, sst.Index(std::string(sheet.TextOf(cell))));
        Record(out, rtLabelSst, d);
        break;
    case TCellKind::Empty:
        break;
    }
}

// Also adds the sheet's texts to sst, so every sheet must pass through here before Globals writes
// the table.
std::string SheetStream(const TSheet &sheet, bool first, TSstBuilder &sst)
{
    std::string out;
    Record(out, rtBof, Bof(0x0010));
    const std::vector<double> &widths = sheet.ColWidths();
    for (size_t col = 0; col < widths.size() && col < 256; ++col) {
        if (widths[col] <= 0)
            continue;
        std::string d;
        Put16(d, static_cast<unsigned>(col));
        Put16(d, static_cast<unsigned>(col));
        // Widths are in 1/256 of a character: 8.5 becomes 2176. The cap of 255 gives at most
        // 65280, which still fits the 16-bit field.
        Put16(d, static_cast<unsigned>(std::min(widths[col], 255.0) * 256));
        Put16(d, XfGeneral);
        Put16(d, 0);
        Put16(d, 0);
        Record(out, rtColInfo, d);
    }
    std::string dim;
    Put32(dim, sheet.IsEmpty() ? 0 : static_cast<uint32_t>(sheet.FirstRow()));
    // The end bounds are one past the last used row and column: rows 0 to 9 are written as 0 and
    // 10.
    Put32(dim, sheet.IsEmpty() ? 0 : static_cast<uint32_t>(sheet.LastRow() + 1));
    Put16(dim, sheet.IsEmpty() ? 0 : static_cast<unsigned>(sheet.FirstCol()));
    Put16(dim, sheet.IsEmpty() ? 0 : static_cast<unsigned>(sheet.LastCol() + 1));
    Put16(dim, 0);
    Record(out, rtDimensions, dim);
    for (int32_t row = 0; row < sheet.RowSpan(); ++row)
        for (const TCell &cell : sheet.RowCells(row))
            WriteCell(out, sheet, row, cell, sst);
    std::string window;
    Put16(window, first ? 0x06B6 : 0x04B6);
    Put16(window, 0);
    Put16(window, 0);
    Put32(window, 0x40);
    Put16(window, 0);
    Put16(window, 0);
    Put32(window, 0);
    Record(out, rtWindow2, window);
    Record(out, rtEof, {});
    return out;
}

std::string Globals(const TWorkbook &workbook, const TSstBuilder &sst, std::vector<size_t> &sheetOffsetAt)
{
    std::string out;
    Record(out, rtBof, Bof(0x0005));
    std::string d;
    Put16(d, 1200);
    Record(out, rtCodePage, d);
    d.clear();
    for (const unsigned v : {0u, 0u, 0x4000u, 0x2000u, 0x38u, 0u, 0u, 1u, 0x258u})
        Put16(d, v);
    Record(out, rtWindow1, d);
    d.clear();
    Put16(d, 0);
    Record(out, rtDateMode, d);
    for (int i = 0; i < 5; ++i) // font 4 is never used, as the format wants
        Record(out, rtFont, FontRecord());
    for (int i = 0; i < 15; ++i)
        Record(out, rtXf, XfRecord(0, true));
    // These follow the 15 style entries and so get indexes 15 to 18; their order must match
    // XfGeneral, XfDate, XfTime and XfDateTime.
    for (const unsigned format : {0u, 14u, 21u, 22u})
        Record(out, rtXf, XfRecord(format, false));
    d.clear();
    Put16(d, 0x8000);
    Put8(d, 0);
    Put8(d, 0xFF);
    Record(out, rtStyle, d);
    for (size_t i = 0; i < workbook.SheetCount(); ++i) {
        d.clear();
        Put32(d, 0);
        Put16(d, 0);
        d += ShortString(workbook.Sheet(i).Name());
        // Taken before the record is appended: skipping its four-byte header gives the place of
        // the zero offset that XlsBytes overwrites.
        sheetOffsetAt.push_back(out.size() + 4);
        Record(out, rtBoundSheet, d);
    }
    sst.Write(out);
    Record(out, rtEof, {});
    return out;
}

} // namespace

std::string XlsBytes(const TWorkbook &workbook)
{
    TWorkbook placeholder;
    // A workbook without sheets is written with one empty sheet; the comma expression adds it and
    // then yields placeholder.
    const TWorkbook &book = workbook.SheetCount() > 0 ? workbook : (placeholder.AddSheet("Sheet1"), placeholder);
    TSstBuilder sst;
    std::vector<std::string> sheets;
    for (size_t i = 0; i < book.SheetCount(); ++i)
        sheets.push_back(SheetStream(book.Sheet(i), i == 0, sst));
    std::vector<size_t> offsetAt;
    std::string stream = Globals(book, sst, offsetAt);
    for (size_t i = 0; i < sheets.size(); ++i) {
        // The stream's current size is where this sheet will begin, so the patch comes before the
        // append. With 3000 bytes of globals and a first sheet of 500, the offsets are 3000 and
        // 3500.
        Set32(stream, offsetAt[i], static_cast<uint32_t>(stream.size()));
        stream += sheets[i];
    }
    return CompoundFileBytes(std::move(stream));
}

} // namespace zav
