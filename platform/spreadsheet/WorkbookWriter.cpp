#include "platform/spreadsheet/WorkbookWriter.h"

#include "base/StrFormat.h"
#include "platform/AtomicFile.h"

#include <limits>

namespace zav {

namespace {

std::string FieldText(const TSheet &sheet, const TCell &cell)
{
    switch (cell.Kind) {
    case TCellKind::Number:
        return ShortestNumberText(cell.Number);
    case TCellKind::Boolean:
        return cell.Number != 0 ? "TRUE" : "FALSE";
    case TCellKind::Text:
    case TCellKind::Error:
        return std::string(sheet.TextOf(cell));
    case TCellKind::Empty:
        break;
    }
    return {};
}

} // namespace

std::string DelimitedField(std::string_view text, char delimiter)
{
    // A field that begins with a byte-order mark is quoted too: at the
    // start of the text, readers take an unquoted one for the file's own
    // mark.
    if (text.find_first_of(std::string{delimiter, '"', '\r', '\n'}) == std::string_view::npos &&
        !text.starts_with("\xEF\xBB\xBF"))
        return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted.push_back('"');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

const char *WorkbookFormatName(TWorkbookFormat format)
{
    switch (format) {
    case TWorkbookFormat::Xls:
        return "Excel 97";
    case TWorkbookFormat::Xlsx:
        return "Excel 2007/10";
    case TWorkbookFormat::CommaText:
        return "Comma-delimited text";
    case TWorkbookFormat::TabText:
        return "Tab-delimited text";
    }
    return "";
}

TSheetLimits WorkbookFormatLimits(TWorkbookFormat format)
{
    switch (format) {
    case TWorkbookFormat::Xls:
        return XlsLimits;
    case TWorkbookFormat::Xlsx:
        return XlsxLimits;
    case TWorkbookFormat::CommaText:
    case TWorkbookFormat::TabText:
        break;
    }
    return {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()};
}

void CheckWorkbookFits(const TWorkbook &workbook, TWorkbookFormat format)
{
    const TSheetLimits limits = WorkbookFormatLimits(format);
    for (size_t i = 0; i < workbook.SheetCount(); ++i) {
        const TSheet &sheet = workbook.Sheet(i);
        if (sheet.LastRow() >= limits.Rows || sheet.LastCol() >= limits.Cols)
            throw EWorkbookError(Format("%s files hold at most %d rows and %d columns.",
                                        WorkbookFormatName(format), limits.Rows, limits.Cols));
    }
}

std::string DelimitedTextBytes(const TSheet &sheet, char delimiter)
{
    std::string bytes;
    if (sheet.IsEmpty())
        return bytes;
    for (int32_t row = 0; row <= sheet.LastRow(); ++row) {
        int32_t col = 0;
        for (const TCell &cell : sheet.RowCells(row)) {
            for (; col < cell.Col; ++col)
                bytes.push_back(delimiter);
            bytes += DelimitedField(FieldText(sheet, cell), delimiter);
        }
        for (; col < sheet.LastCol(); ++col)
            bytes.push_back(delimiter);
        bytes += "\r\n";
    }
    return bytes;
}

void WriteWorkbook(const TWorkbook &workbook, const std::string &fileName, TWorkbookFormat format)
{
    CheckWorkbookFits(workbook, format);
    std::string bytes;
    switch (format) {
    case TWorkbookFormat::Xls:
        bytes = XlsBytes(workbook);
        break;
    case TWorkbookFormat::Xlsx:
        bytes = XlsxBytes(workbook);
        break;
    case TWorkbookFormat::CommaText:
    case TWorkbookFormat::TabText:
        if (workbook.SheetCount() > 0)
            bytes = DelimitedTextBytes(workbook.Sheet(0), format == TWorkbookFormat::CommaText ? ',' : '\t');
        break;
    }
    WriteFileAtomically(fileName, bytes, false);
}

} // namespace zav
