/*
 * Turns a workbook into the bytes of an .xlsx file, a zip of XML parts held in memory. XlsxBytes
 * builds the small parts as whole strings, then hands each sheet to WriteSheet, which passes the
 * rows as XML to the zip builder in chunks. The builder has one part open at a time: Begin, then
 * Write as often as needed, then End, with Finish once after the last part. Sheet numbers,
 * relationship ids and part names follow from the same index, so the parts that name each other
 * must change together. A number the format cannot hold, or a zip past 4 GB, throws
 * EWorkbookError.
 */
#include "platform/spreadsheet/WorkbookWriter.h"

#include "base/ColumnLetters.h"
#include "base/StrFormat.h"
#include "base/Utf8.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace zav {

namespace {

// The longest text a workbook cell holds.
constexpr size_t MaxCellText = 32767;
// A zip without its 64-bit extension holds parts and offsets below 4 GB.
constexpr uint64_t MaxZipSize = 0xFFFFFFFFu;

[[noreturn]] void TooLarge()
{
    throw EWorkbookError("The workbook is too large for an .xlsx file (4 GB).");
}

// Zip fields are little-endian, so the low byte goes first: 0x0800 is written as 00 08.
void Put16(std::string &out, uint32_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// Takes 64 bits so that a size or offset past the limit arrives whole and is refused here, not cut
// to its low half.
void Put32(std::string &out, uint64_t value)
{
    if (value > MaxZipSize)
        TooLarge();
    Put16(out, static_cast<uint32_t>(value & 0xFFFF));
    Put16(out, static_cast<uint32_t>(value >> 16));
}

// A zip built in memory: each part is packed with deflate as its text
// arrives, so a large sheet is never held unpacked.
class TZipBuilder {
public:
    // One deflate state packs every part, made afresh for each: a
    // workbook's many small parts do not each allocate its buffers, and
    // a part cut short by an error leaves nothing behind.
    TZipBuilder()
    {
        // The negative window size asks zlib for a raw deflate stream without its own header and
        // checksum, which is what a zip entry holds; the zip's records carry the CRC instead.
        if (deflateInit2(&m_stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw EWorkbookError("The workbook could not be written.");
    }
    ~TZipBuilder() { deflateEnd(&m_stream); }
    // Copying the z_stream struct would not duplicate the zlib state behind it, so a builder stays
    // where it was made.
    TZipBuilder(const TZipBuilder &) = delete;
    TZipBuilder &operator=(const TZipBuilder &) = delete;

    // Writes the local header with zero sizes and checksum, only to hold its place until End knows
    // the real values.
    void Begin(const std::string &name)
    {
        m_name = name;
        // With m_dataStart at the current end, Fields gives a packed size of 0 for the placeholder
        // header. It moves past the header once that is written.
        m_start = m_dataStart = m_bytes.size();
        m_crc = crc32(0, nullptr, 0);
        m_size = 0;
        deflateReset(&m_stream);
        m_bytes += LocalHeader();
        m_dataStart = m_bytes.size();
    }

    void Write(std::string_view text)
    {
        // The zip format wants the checksum and the full size of the unpacked text, so both are
        // taken before packing. They add up over all Write calls of a part.
        m_crc = crc32_z(m_crc, reinterpret_cast<const Bytef *>(text.data()), text.size());
        m_size += text.size();
        Deflate(text, Z_NO_FLUSH);
    }

    void End()
    {
        // The last packed bytes must be out before the header is rebuilt, since Fields takes the
        // packed size from the length of m_bytes. The new header is as long as the placeholder,
        // because its fields have fixed widths and the name is the same, so the packed data stays
        // in place.
        Deflate({}, Z_FINISH);
        // The sizes and checksum are known now: the header gets them.
        m_bytes.replace(m_start, m_dataStart - m_start, LocalHeader());
        // The directory record repeats the header's fields and adds where that header starts.
        // Records gather in m_central because the directory follows the last part.
        m_central += "PK\x01\x02";
        Put16(m_central, 20);
        m_central += Fields();
        Put16(m_central, 0); // comment
        Put16(m_central, 0); // disk
        Put16(m_central, 0); // internal attributes
        Put32(m_central, 0); // external attributes
        Put32(m_central, m_start);
        m_central += m_name;
        ++m_count;
    }

    void Add(const std::string &name, std::string_view text)
    {
        Begin(name);
        Write(text);
        End();
    }

    // Appends the directory and the end record that locates it. The bytes are moved out, so the
    // builder is spent afterwards.
    std::string Finish()
    {
        // Taken before the directory is appended, as the end record needs the offset where the
        // directory begins.
        const size_t centralStart = m_bytes.size();
        m_bytes += m_central;
        m_bytes += "PK\x05\x06";
        // Two 16-bit disk numbers, both zero, written as one 32-bit value.
        Put32(m_bytes, 0); // disk numbers
        // The format asks for the count of entries on this disk and then in total; with a single
        // disk they are equal.
        Put16(m_bytes, m_count);
        Put16(m_bytes, m_count);
        Put32(m_bytes, m_central.size());
        Put32(m_bytes, centralStart);
        // Length of the archive comment, which is empty.
        Put16(m_bytes, 0);
        return std::move(m_bytes);
    }

private:
    std::string LocalHeader() const { return "PK\x03\x04" + Fields() + m_name; }

    // The fields local header and central record share, from the version
    // needed to the extra field's length.
    std::string Fields() const
    {
        std::string f;
        Put16(f, 20);     // version needed
        Put16(f, 0x0800); // names in UTF-8
        Put16(f, Z_DEFLATED);
        Put16(f, 0);      // time
        Put16(f, 0x21);   // date: 1 January 1980
        Put32(f, m_crc);
        // Packed size: whatever was appended after the header. It holds only while this part is
        // the last thing in m_bytes.
        Put32(f, m_bytes.size() - m_dataStart);
        Put32(f, m_size);
        Put16(f, static_cast<uint32_t>(m_name.size()));
        Put16(f, 0);
        return f;
    }

    void Deflate(std::string_view text, int flush)
    {
        // zlib declares next_in without const by default, but deflate only reads from it.
        m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
        m_stream.avail_in = static_cast<uInt>(text.size());
        char out[1 << 16];
        int result = Z_OK;
        // A full output buffer may mean that more is pending, so the loop goes on until zlib
        // leaves room. When finishing, it also waits for Z_STREAM_END, without which the part
        // would be cut short.
        do {
            m_stream.next_out = reinterpret_cast<Bytef *>(out);
            m_stream.avail_out = sizeof out;
            result = deflate(&m_stream, flush);
            // Z_BUF_ERROR is let through: it only says that no progress was possible, as when the
            // text is empty or the round before filled the buffer exactly.
            if (result == Z_STREAM_ERROR)
                throw EWorkbookError("The workbook could not be written.");
            m_bytes.append(out, sizeof out - m_stream.avail_out);
        } while (m_stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
        // Checked on each call, so an oversized workbook stops while it is being packed and not
        // only at Finish.
        if (m_bytes.size() > MaxZipSize)
            TooLarge();
    }

    // The zip so far, the directory records waiting for Finish, and the name of the open part.
    std::string m_bytes, m_central, m_name;
    // Where the open part's local header begins, and where its packed data begins.
    size_t m_start = 0, m_dataStart = 0;
    uLong m_crc = 0;
    // Unpacked size of the open part, in 64 bits so that Put32 can see when it passes the limit.
    uint64_t m_size = 0;
    uint32_t m_count = 0;
    z_stream m_stream{};
};

const char *const MainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Also the stem of the relationship types: /worksheet, /styles and /officeDocument are appended to
// it.
const char *const RelationNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char *const XmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

void AppendHex4(std::string &out, unsigned value)
{
    static const char digits[] = "0123456789ABCDEF";
    // Highest digit first, with leading zeros kept: 0x5F gives 005F.
    for (int shift = 12; shift >= 0; shift -= 4)
        out.push_back(digits[(value >> shift) & 0xF]);
}

// Characters XML cannot hold, and the carriage return, which XML would
// read as a line feed.
bool NeedsEscape(char c)
{
    // Where char is signed, bytes from 0x80 up are negative; without the cast every byte of a
    // non-ASCII character would count as a control.
    return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n';
}

// An underscore that would start an escape as written: "_xHHHH" before an
// underscore, or before a character whose own escape starts with one.
bool StartsEscape(std::string_view text, size_t i)
{
    // Example: _x0041_ typed in a cell has 7 characters, so at index 0 the length test 6 < 7
    // passes and the text is written as _x005F_x0041_. If _x0041 is followed by the control
    // character 1, that one becomes _x0001_, and its underscore would complete _x0041_ as an
    // escape.
    return i + 6 < text.size() && text[i] == '_' && text[i + 1] == 'x' &&
           (text[i + 6] == '_' || NeedsEscape(text[i + 6])) &&
           text.substr(i + 2, 4).find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

// Text for XML: the characters XML reserves as entities; characters XML
// cannot hold (controls other than tab and line feed, and the carriage
// return, which XML would read as a line feed) as _xHHHH_; and an
// underscore that would start such an escape as _x005F_, so that every
// text reads back as it was.
std::string XmlText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            // Needed because sheet names go through here into a quoted attribute.
            out += "&quot;";
        } else if (NeedsEscape(c) || StartsEscape(text, i)) {
            out += "_x";
            AppendHex4(out, u);
            out += "_";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Both arguments count from 0 while references count from 1: row 0, column 0 is A1. The column is
// widened before 1 is added.
std::string CellReference(int32_t row, uint16_t col)
{
    return ColumnLetters(int64_t{col} + 1) + std::to_string(row + 1);
}

// The style of each number shape: the cell formats of styles.xml.
int StyleOf(TNumberShape shape)
{
    // The results are positions in the cellXfs list of StylesXml, so the two must be changed
    // together.
    switch (shape) {
    case TNumberShape::Date:
        return 1;
    case TNumberShape::Time:
        return 2;
    case TNumberShape::DateTime:
        return 3;
    case TNumberShape::General:
        break;
    }
    return 0;
}

// Cells refer to the cellXfs entries by position: entry 0 is general, and 1 to 3 carry the
// built-in formats 14, 21 and 22 for date, time, and date with time. A new entry belongs at the
// end, with the count raised.
const char *const StylesXml =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/>"
    "</fill></fills><borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"4\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"21\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"22\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";

// One cell as XML, or an empty string for an empty cell, which the sheet then simply leaves out.
std::string CellXml(const TSheet &sheet, int32_t row, const TCell &cell)
{
    const std::string at = "<c r=\"" + CellReference(row, cell.Col) + "\"";
    switch (cell.Kind) {
    case TCellKind::Number: {
        // Dates become workbook serial numbers before the check below, so a conversion that yields
        // no finite number is refused as well.
        const double number = IsDateShape(cell.Shape) ? DateToSerial(cell.Number) : cell.Number;
        const std::string text = ShortestNumberText(number);
        if (!std::isfinite(number))
            throw EWorkbookError(Format("The workbook could not be written: the cell %s holds %s, which a workbook "
                                        "cannot hold.",
                                        CellReference(row, cell.Col), text));
        const int style = StyleOf(cell.Shape);
        return at + (style > 0 ? " s=\"" + std::to_string(style) + "\"" : std::string()) + "><v>" + text + "</v></c>";
    }
    case TCellKind::Boolean:
        // Any number other than zero counts as true.
        return at + " t=\"b\"><v>" + (cell.Number != 0 ? "1" : "0") + "</v></c>";
    case TCellKind::Text:
    case TCellKind::Error:
        // Text is stored in the cell itself, so no shared string part is needed, and errors are
        // written as plain text too. The cut comes before XmlText so that it cannot split an
        // entity or an escape. The preserve attribute keeps spaces at either end.
        return at + " t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
               XmlText(Utf8Prefix(std::string(sheet.TextOf(cell)), MaxCellText)) + "</t></is></c>";
    case TCellKind::Empty:
        break;
    }
    return {};
}

// A column width as the format stores it: characters of the default
// font's digit (7 pixels) and the cell's padding of 5 pixels, in 1/256.
double StoredWidth(double chars)
{
    // Example: 10 characters give 75 pixels; 75 / 7 * 256 is 2742.86, cut to 2742, and 2742 / 256
    // is 10.7109375.
    return std::trunc((chars * 7 + 5) / 7 * 256) / 256;
}

void WriteSheet(TZipBuilder &zip, const std::string &part, const TSheet &sheet)
{
    zip.Begin(part);
    zip.Write(std::string(XmlDeclaration) + "<worksheet xmlns=\"" + MainNamespace + "\" xmlns:r=\"" +
              RelationNamespace + "\">");
    const std::vector<double> &widths = sheet.ColWidths();
    std::string cols;
    // A width of zero or less gets no entry, so the column keeps the default width. If none is
    // left, the cols element is omitted altogether.
    for (size_t col = 0; col < widths.size(); ++col)
        if (widths[col] > 0)
            cols += Format("<col min=\"%d\" max=\"%d\" width=\"%s\" customWidth=\"1\"/>", static_cast<int>(col + 1),
                           static_cast<int>(col + 1), ShortestNumberText(StoredWidth(widths[col])));
    // The format requires cols to come before sheetData.
    if (!cols.empty())
        zip.Write("<cols>" + cols + "</cols>");
    zip.Write("<sheetData>");
    std::string rows;
    for (const TSheet::TRow &row : sheet.Rows()) {
        rows += "<row r=\"" + std::to_string(row.Index + 1) + "\">";
        for (const TCell &cell : row.Cells)
            rows += CellXml(sheet, row.Index, cell);
        rows += "</row>";
        // Rows are handed over in chunks of about 1 MiB, which spares a deflate call per cell and
        // limits the unpacked text in memory. The test runs after a whole row, so a chunk may
        // exceed the mark by up to one row.
        if (rows.size() > (1 << 20)) {
            zip.Write(rows);
            rows.clear();
        }
    }
    zip.Write(rows + "</sheetData></worksheet>");
    zip.End();
}

} // namespace

std::string XlsxBytes(const TWorkbook &workbook)
{
    // An .xlsx file needs at least one sheet, so a workbook without sheets is written with one
    // empty Sheet1. It is declared out here because book may refer to it until the end.
    TWorkbook placeholder;
    const TWorkbook &book = workbook.SheetCount() > 0 ? workbook : (placeholder.AddSheet("Sheet1"), placeholder);
    std::string sheets, relations, overrides;
    for (size_t i = 0; i < book.SheetCount(); ++i) {
        // Sheet i gets number i + 1 in its id, its relationship and its part name; the loop that
        // writes the sheets below must number them alike.
        const std::string n = std::to_string(i + 1);
        sheets += "<sheet name=\"" + XmlText(book.SheetName(i)) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        relations += "<Relationship Id=\"rId" + n + "\" Type=\"" + RelationNamespace +
                     "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        overrides += "<Override PartName=\"/xl/worksheets/sheet" + n +
                     ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    }
    // The styles take the first relationship id after the sheets: with three sheets, rId1 to rId3
    // are theirs and styles are rId4.
    const std::string styles = std::to_string(book.SheetCount() + 1);
    relations += "<Relationship Id=\"rId" + styles + "\" Type=\"" + RelationNamespace +
                 "/styles\" Target=\"styles.xml\"/>";

    TZipBuilder zip;
    zip.Add("[Content_Types].xml",
            std::string(XmlDeclaration) +
                "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                "<Override PartName=\"/xl/workbook.xml\" "
                "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                "<Override PartName=\"/xl/styles.xml\" "
                "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>" +
                overrides + "</Types>");
    zip.Add("_rels/.rels", std::string(XmlDeclaration) +
                               "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                               "<Relationship Id=\"rId1\" Type=\"" + RelationNamespace +
                               "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    zip.Add("xl/workbook.xml", std::string(XmlDeclaration) + "<workbook xmlns=\"" + MainNamespace + "\" xmlns:r=\"" +
                                   RelationNamespace + "\"><sheets>" + sheets + "</sheets></workbook>");
    zip.Add("xl/_rels/workbook.xml.rels",
            std::string(XmlDeclaration) +
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + relations +
                "</Relationships>");
    zip.Add("xl/styles.xml", std::string(XmlDeclaration) + StylesXml);
    for (size_t i = 0; i < book.SheetCount(); ++i)
        WriteSheet(zip, "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", book.Sheet(i));
    return zip.Finish();
}

} // namespace zav
