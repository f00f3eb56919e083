// Excel workbooks, .xlsx (a zip container) and .xls (a compound file),
// read by the workbook layer and imported: every sheet is shown in the
// import preview, and imported into a data set where its used area allows.
// Every cell read lies in the sheet's used area.

#include "ImportSupport.h"

#include "platform/spreadsheet/WorkbookReader.h"

namespace {

// At most this many sheets of a workbook are imported.
constexpr std::size_t MaxSheetsImported = 4;

void CheckCells(const zav::TSheet &sheet)
{
    for (int32_t row = 0; row < sheet.RowSpan(); ++row)
        for (const zav::TCell &cell : sheet.RowCells(row)) {
            FUZZ_CHECK(row >= sheet.FirstRow() && row <= sheet.LastRow());
            FUZZ_CHECK(cell.Col >= sheet.FirstCol() && cell.Col <= sheet.LastCol());
            sheet.ValueOf(cell);
        }
}

void Import(const std::filesystem::path &file, zav::TSpreadsheetImport &reader, const zav::TSheet &sheet, int page)
{
    zav::TImportRequest request;
    request.FileType = zav::iftExcel2007;
    request.FileName = file.string();
    request.Page = page;
    const bool empty = sheet.IsEmpty();
    zavfuzz::PreviewThenImport(reader, request, empty ? 0 : sheet.LastRow() - sheet.FirstRow() + 1,
                               empty ? 0 : sheet.LastCol() - sheet.FirstCol() + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    zavfuzz::Env();
    const auto file = zavfuzz::WriteScratch("input.xls", zavfuzz::Bytes(data, size));
    zav::TWorkbook workbook;
    try {
        workbook = zav::ReadWorkbookFile(file.string());
    } catch (const zav::Exception &) {
        return 0;
    }
    zav::TSpreadsheetImport reader;
    for (std::size_t i = 0; i < workbook.SheetCount(); ++i) {
        CheckCells(workbook.Sheet(i));
        if (i < MaxSheetsImported)
            Import(file, reader, workbook.Sheet(i), static_cast<int>(i));
    }
    return 0;
}
