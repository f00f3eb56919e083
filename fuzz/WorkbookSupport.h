#pragma once

// What the workbook targets share: a workbook file read by the workbook
// layer, each sheet read as the import preview shows it, its cells
// checked against its used area, and the first sheets shown in the
// preview and imported where their used area allows.

#include "ImportSupport.h"

#include "platform/spreadsheet/WorkbookReader.h"
#include "platform/spreadsheet/WorkbookWriter.h"

#include <cmath>

namespace zavfuzz {

// At most this many sheets of a workbook are imported.
constexpr std::size_t MaxSheetsImported = 4;

inline void CheckCells(const zav::TSheet &sheet)
{
    for (const zav::TSheet::TRow &row : sheet.Rows())
        for (const zav::TCell &cell : row.Cells) {
            FUZZ_CHECK(row.Index >= sheet.FirstRow() && row.Index <= sheet.LastRow());
            FUZZ_CHECK(cell.Col >= sheet.FirstCol() && cell.Col <= sheet.LastCol());
            sheet.ValueOf(cell);
        }
}

// Sheets of up to this many cells are written by the program's own .xlsx
// and .xls writers and read back.
constexpr std::size_t MaxCellsRoundTripped = 1 << 16;

// The cell as the workbook writers keep it: error codes become texts.
inline zav::TCellValue Kept(zav::TCellValue value)
{
    if (value.Kind == zav::TCellKind::Error)
        value.Kind = zav::TCellKind::Text;
    return value;
}

inline bool SameValue(const zav::TCellValue &a, const zav::TCellValue &b)
{
    if (a.Kind != b.Kind || a.Shape != b.Shape || a.Text != b.Text)
        return false;
    // Dates before March 1900 pass through the leap day that never was.
    return a.Number == b.Number || (zav::IsDateShape(a.Shape) && std::fabs(a.Number - b.Number) < 1e-9);
}

// The workbook's bytes, written to a file, read back cell for cell.
inline void CheckReadBack(const zav::TSheet &written, const std::string &name, const std::string &bytes)
{
    const zav::TWorkbook back = zav::ReadWorkbookFile(WriteScratch(name, bytes).string());
    FUZZ_CHECK(back.SheetCount() == 1);
    const zav::TSheet &read = back.Sheet(0);
    FUZZ_CHECK(read.FirstRow() == written.FirstRow() && read.LastRow() == written.LastRow());
    FUZZ_CHECK(read.FirstCol() == written.FirstCol() && read.LastCol() == written.LastCol());
    for (const zav::TSheet::TRow &row : written.Rows())
        for (const zav::TCell &cell : row.Cells)
            FUZZ_CHECK(SameValue(written.ValueOf(cell), read.Cell(row.Index, cell.Col)));
}

// The sheet written as an .xlsx workbook, and as an .xls one where it fits
// that format, reads back cell for cell.
inline void RoundTrip(const zav::TSheet &sheet)
{
    std::size_t cells = 0;
    for (const zav::TSheet::TRow &row : sheet.Rows())
        cells += row.Cells.size();
    if (cells > MaxCellsRoundTripped)
        return;
    zav::TWorkbook copy;
    zav::TSheet &written = copy.AddSheet(sheet.Name());
    for (const zav::TSheet::TRow &row : sheet.Rows())
        for (const zav::TCell &cell : row.Cells) {
            const zav::TCellValue value = Kept(sheet.ValueOf(cell));
            if (value.Kind == zav::TCellKind::Number)
                written.SetNumber(row.Index, cell.Col, value.Number, value.Shape);
            else if (value.Kind == zav::TCellKind::Boolean)
                written.SetBoolean(row.Index, cell.Col, value.Number != 0);
            else
                written.SetText(row.Index, cell.Col, value.Text.substr(0, 32767));
        }
    CheckReadBack(written, "roundtrip.xlsx", zav::XlsxBytes(copy));
    if (written.IsEmpty() || (written.LastRow() < zav::XlsLimits.Rows && written.LastCol() < zav::XlsLimits.Cols))
        CheckReadBack(written, "roundtrip.xls", zav::XlsBytes(copy));
}

inline void ImportSheet(const std::filesystem::path &file, zav::TSpreadsheetImport &reader, const zav::TSheet &sheet,
                        int page)
{
    zav::TImportRequest request;
    request.FileType = zav::iftExcel2007;
    request.FileName = file.string();
    request.Page = page;
    const bool empty = sheet.IsEmpty();
    PreviewThenImport(reader, request, empty ? 0 : sheet.LastRow() - sheet.FirstRow() + 1,
                      empty ? 0 : sheet.LastCol() - sheet.FirstCol() + 1);
}

inline void ReadEverySheet(const std::filesystem::path &file)
{
    zav::TWorkbook workbook;
    try {
        workbook = zav::ReadWorkbookFile(file.string());
    } catch (const zav::Exception &) {
        return;
    }
    zav::TSpreadsheetImport reader;
    for (std::size_t i = 0; i < workbook.SheetCount(); ++i) {
        const zav::TSheet *sheet = nullptr;
        try {
            sheet = &workbook.Sheet(i); // read when it is shown
        } catch (const zav::Exception &) {
            continue;
        }
        CheckCells(*sheet);
        if (i < MaxSheetsImported) {
            RoundTrip(*sheet);
            ImportSheet(file, reader, *sheet, static_cast<int>(i));
        }
    }
}

} // namespace zavfuzz
