#include "platform/spreadsheet/WorkbookWriter.h"

#include "foundation/StrFormat.h"
#include "platform/Utf8.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace zav {

namespace {

namespace fs = std::filesystem;

// The longest text a workbook cell holds.
constexpr size_t MaxCellText = 32767;

// A file name of our own in the temporary folder, removed when done.
class TTempName {
public:
    TTempName()
    {
        std::string pattern = (fs::temp_directory_path() / "~PlxXXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0)
            throw EWorkbookError("Cannot create a temporary file for the workbook.");
        ::close(fd);
        m_name = pattern;
    }
    ~TTempName()
    {
        std::error_code ignored;
        fs::remove(m_name, ignored);
    }
    TTempName(const TTempName &) = delete;
    TTempName &operator=(const TTempName &) = delete;
    const std::string &Name() const { return m_name; }

private:
    std::string m_name;
};

void Check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        throw EWorkbookError(Format("The workbook could not be written (%s).", lxw_strerror(error)));
}

struct TShapeFormats {
    lxw_format *Date, *Time, *DateTime;

    lxw_format *For(TNumberShape shape) const
    {
        switch (shape) {
        case TNumberShape::Date:
            return Date;
        case TNumberShape::Time:
            return Time;
        case TNumberShape::DateTime:
            return DateTime;
        case TNumberShape::General:
            break;
        }
        return nullptr;
    }
};

lxw_format *NumberFormat(lxw_workbook *book, uint8_t index)
{
    lxw_format *format = workbook_add_format(book);
    format_set_num_format_index(format, index);
    return format;
}

void WriteCell(lxw_worksheet *ws, const TSheet &sheet, int32_t row, const TCell &cell, const TShapeFormats &formats)
{
    const auto r = static_cast<lxw_row_t>(row);
    const auto c = static_cast<lxw_col_t>(cell.Col);
    switch (cell.Kind) {
    case TCellKind::Number:
        Check(worksheet_write_number(ws, r, c, IsDateShape(cell.Shape) ? DateToSerial(cell.Number) : cell.Number,
                                     formats.For(cell.Shape)));
        break;
    case TCellKind::Boolean:
        Check(worksheet_write_boolean(ws, r, c, cell.Number != 0, nullptr));
        break;
    case TCellKind::Text:
    case TCellKind::Error: {
        const std::string text = Utf8Prefix(std::string(sheet.TextOf(cell)), MaxCellText);
        Check(worksheet_write_string(ws, r, c, text.c_str(), nullptr));
        break;
    }
    case TCellKind::Empty:
        break;
    }
}

void WriteSheet(lxw_workbook *book, const TSheet &sheet, const TShapeFormats &formats)
{
    lxw_worksheet *ws = workbook_add_worksheet(book, sheet.Name().c_str());
    if (!ws)
        throw EWorkbookError(Format("The sheet name \"%s\" cannot be used in a workbook.", sheet.Name()));
    const std::vector<double> &widths = sheet.ColWidths();
    for (size_t col = 0; col < widths.size(); ++col)
        if (widths[col] > 0)
            Check(worksheet_set_column(ws, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), widths[col],
                                       nullptr));
    for (int32_t row = 0; row < sheet.RowSpan(); ++row)
        for (const TCell &cell : sheet.RowCells(row))
            WriteCell(ws, sheet, row, cell, formats);
}

} // namespace

std::string XlsxBytes(const TWorkbook &workbook)
{
    TTempName temp;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(temp.Name().c_str(), &options);
    if (!book)
        throw EWorkbookError("The workbook could not be created.");
    try {
        const TShapeFormats formats{NumberFormat(book, 14), NumberFormat(book, 21), NumberFormat(book, 22)};
        for (size_t i = 0; i < workbook.SheetCount(); ++i)
            WriteSheet(book, workbook.Sheet(i), formats);
        if (workbook.SheetCount() == 0)
            workbook_add_worksheet(book, nullptr);
    } catch (...) {
        workbook_close(book);
        throw;
    }
    Check(workbook_close(book));
    std::ifstream in(temp.Name(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        throw EWorkbookError("The workbook could not be written.");
    return bytes;
}

} // namespace zav
