#include "platform/spreadsheet/WorkbookWriter.h"

#include "base/ColumnLetters.h"
#include "base/StrFormat.h"
#include "base/Utf8.h"
#include "platform/spreadsheet/ZipMemory.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace zav {

namespace {

// The longest text a workbook cell holds.
constexpr size_t MaxCellText = 32767;
// Sizes and offsets a zip holds without its 64-bit extension lie below
// this.
constexpr uint64_t ZipSizeLimit = 0xFFFFFFFFu;
// The deflate level of every part: what the usual office programs use.
constexpr int ZipLevel = 6;
// The bytes of sheet XML gathered before they go to the zip in one write:
// few writes, and the text of a million rows never held whole.
constexpr size_t SheetXmlBatch = size_t{1} << 20;

[[noreturn]] void TooLarge()
{
    throw EWorkbookError("The workbook is too large for an .xlsx file (4 GB).");
}

[[noreturn]] void NotWritten()
{
    throw EWorkbookError("The workbook could not be written.");
}

// The zip as minizip's file, in memory: minizip writes a part's header,
// packs the part as its text arrives and goes back to fill in the sizes.
struct TMemoryZip {
    std::string Bytes;
    uint64_t Position = 0;
    bool TooLarge = false;
    uint64_t Size() const { return Bytes.size(); }
};

voidpf ZCALLBACK OpenMemoryZip(voidpf opaque, const void *, int)
{
    return opaque;
}

uLong ZCALLBACK ReadMemoryZip(voidpf, voidpf, void *, uLong)
{
    return 0;
}

uLong ZCALLBACK WriteMemoryZip(voidpf, voidpf stream, const void *buffer, uLong size)
{
    auto *zip = static_cast<TMemoryZip *>(stream);
    if (zip->Position + size >= ZipSizeLimit) {
        zip->TooLarge = true;
        return 0;
    }
    const char *bytes = static_cast<const char *>(buffer);
    if (zip->Position == zip->Bytes.size())
        zip->Bytes.append(bytes, size);
    else
        zip->Bytes.replace(static_cast<size_t>(zip->Position), size, bytes, size);
    zip->Position += size;
    return size;
}

int ZCALLBACK CloseMemoryZip(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK ErrorOfMemoryZip(voidpf, voidpf stream)
{
    return static_cast<TMemoryZip *>(stream)->TooLarge ? 1 : 0;
}

// A zip built in memory by minizip: each part is packed with deflate as
// its text arrives, so a large sheet is never held unpacked.
class TZipBuilder {
public:
    TZipBuilder()
    {
        zlib_filefunc64_def functions{OpenMemoryZip,
                                      ReadMemoryZip,
                                      WriteMemoryZip,
                                      TellInMemory<TMemoryZip>,
                                      SeekInMemory<TMemoryZip>,
                                      CloseMemoryZip,
                                      ErrorOfMemoryZip,
                                      &m_file};
        m_zip = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &functions);
        if (!m_zip)
            NotWritten();
    }
    ~TZipBuilder()
    {
        if (m_zip)
            zipClose(m_zip, nullptr);
    }
    TZipBuilder(const TZipBuilder &) = delete;
    TZipBuilder &operator=(const TZipBuilder &) = delete;

    void Begin(const std::string &name)
    {
        // Every part is dated 1 January 1980, so that a workbook gives the
        // same bytes whenever it is written.
        zip_fileinfo info{};
        info.tmz_date.tm_mday = 1;
        info.tmz_date.tm_year = 1980;
        constexpr uLong MadeByVersion = 20;
        constexpr uLong Utf8Names = 0x0800;
        m_partSize = 0;
        Check(zipOpenNewFileInZip4_64(m_zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      ZipLevel, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                      MadeByVersion, Utf8Names, 0));
    }

    void Write(std::string_view text)
    {
        m_partSize += text.size();
        if (m_partSize >= ZipSizeLimit)
            TooLarge();
        Check(zipWriteInFileInZip(m_zip, text.data(), static_cast<unsigned>(text.size())));
    }

    void End() { Check(zipCloseFileInZip(m_zip)); }

    void Add(const std::string &name, std::string_view text)
    {
        Begin(name);
        Write(text);
        End();
    }

    std::string Finish()
    {
        const int result = zipClose(m_zip, nullptr);
        m_zip = nullptr;
        Check(result);
        return std::move(m_file.Bytes);
    }

private:
    void Check(int result) const
    {
        if (m_file.TooLarge)
            TooLarge();
        if (result != ZIP_OK)
            NotWritten();
    }

    TMemoryZip m_file;
    zipFile m_zip = nullptr;
    uint64_t m_partSize = 0;
};

const char *const MainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char *const RelationNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char *const XmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

void AppendHex4(std::string &out, unsigned value)
{
    static const char digits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        out.push_back(digits[(value >> shift) & 0xF]);
}

// Characters XML cannot hold, and the carriage return, which XML would
// read as a line feed.
bool NeedsEscape(char c)
{
    return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n';
}

// An underscore that would start an escape as written: "_xHHHH" before an
// underscore, or before a character whose own escape starts with one.
bool StartsEscape(std::string_view text, size_t i)
{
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

std::string CellReference(int32_t row, uint16_t col)
{
    return ColumnLetters(int64_t{col} + 1) + std::to_string(row + 1);
}

// The style of each number shape: the cell formats of styles.xml.
int StyleOf(TNumberShape shape)
{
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

std::string CellXml(const TSheet &sheet, int32_t row, const TCell &cell)
{
    const std::string at = "<c r=\"" + CellReference(row, cell.Col) + "\"";
    switch (cell.Kind) {
    case TCellKind::Number: {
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
        return at + " t=\"b\"><v>" + (cell.Number != 0 ? "1" : "0") + "</v></c>";
    case TCellKind::Text:
    case TCellKind::Error:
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
    return std::trunc((chars * 7 + 5) / 7 * 256) / 256;
}

void WriteSheet(TZipBuilder &zip, const std::string &part, const TSheet &sheet)
{
    zip.Begin(part);
    zip.Write(std::string(XmlDeclaration) + "<worksheet xmlns=\"" + MainNamespace + "\" xmlns:r=\"" +
              RelationNamespace + "\">");
    const std::vector<double> &widths = sheet.ColWidths();
    std::string cols;
    for (size_t col = 0; col < widths.size(); ++col)
        if (widths[col] > 0)
            cols += Format("<col min=\"%d\" max=\"%d\" width=\"%s\" customWidth=\"1\"/>", static_cast<int>(col + 1),
                           static_cast<int>(col + 1), ShortestNumberText(StoredWidth(widths[col])));
    if (!cols.empty())
        zip.Write("<cols>" + cols + "</cols>");
    zip.Write("<sheetData>");
    std::string rows;
    for (const TSheet::TRow &row : sheet.Rows()) {
        rows += "<row r=\"" + std::to_string(row.Index + 1) + "\">";
        for (const TCell &cell : row.Cells)
            rows += CellXml(sheet, row.Index, cell);
        rows += "</row>";
        if (rows.size() > SheetXmlBatch) {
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
    TWorkbook placeholder;
    const TWorkbook &book = workbook.SheetCount() > 0 ? workbook : (placeholder.AddSheet("Sheet1"), placeholder);
    std::string sheets, relations, overrides;
    for (size_t i = 0; i < book.SheetCount(); ++i) {
        const std::string n = std::to_string(i + 1);
        sheets += "<sheet name=\"" + XmlText(book.SheetName(i)) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        relations += "<Relationship Id=\"rId" + n + "\" Type=\"" + RelationNamespace +
                     "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        overrides += "<Override PartName=\"/xl/worksheets/sheet" + n +
                     ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    }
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
