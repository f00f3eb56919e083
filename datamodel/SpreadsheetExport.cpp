/*
 * Turns a data set into a one-sheet workbook and writes it as a workbook or delimited text, or
 * hands the set to another writer, depending on the export code. ExportDataFile is the outer road:
 * it stops on a write refusal before it touches the data, prepares the set, picks the writer and
 * then tells how many blank cases went. ExportSpreadsheet checks the format's limits, has
 * DataSetWorkbook build the whole sheet in memory and writes it. The writer behind the remaining
 * codes is shared by the whole process and must be installed before they are used.
 */
#include "datamodel/SpreadsheetExport.h"

#include "base/Locale.h"
#include "base/StrFormat.h"
#include "datamodel/DataPreparation.h"
#include "datamodel/DateTimeText.h"
#include "datamodel/Zav2Dat.h"
#include "foundation/MessageSink.h"
#include "foundation/WriteRoad.h"
#include "platform/spreadsheet/WorkbookWriter.h"

#include <cerrno>
#include <cmath>

namespace zav {

namespace {

TConversionExport &ConversionExport()
{
    // Built on the first call, so a writer can be installed even while other units' statics are
    // being initialised. Until then the function is empty and tests false.
    static TConversionExport writer;
    return writer;
}

bool IsNumberCell(int type)
{
    return type == vtAngles || type == vtAxial || type == vtCircProport || type == vtCircPercent ||
           type == vtWeekOfYear || type == vtDayOfYear || type == vtLinear;
}

void PutCase(TSheet &sheet, int32_t row, int32_t col, const TZavVariable &variable, int32_t i, bool dateCells)
{
    if (variable.IsMissing(i) || variable.IsEmpty(i))
        return;
    const int type = variable.VarType;
    if (IsNumberCell(type)) {
        sheet.SetNumber(row, col, variable.GetAsFloat(i));
    } else if (dateCells && type == vtTime) {
        sheet.SetNumber(row, col, variable.GetAsDateTime(i), TNumberShape::Time);
    } else if (dateCells && type == vtDate) {
        const double value = variable.GetAsDateTime(i);
        // A fraction means a time of day that the Date shape would hide: 45000 becomes a Date
        // cell, 45000.25 a DateTime cell.
        sheet.SetNumber(row, col, value, value == std::floor(value) ? TNumberShape::Date : TNumberShape::DateTime);
    } else if (type == vtDate) {
        // Dates come here only without dateCells; times then take the display text below.
        sheet.SetText(row, col, DateExportText(variable.GetAsDateTime(i)));
    } else {
        sheet.SetText(row, col, variable.GetAsString(i));
    }
}

TWorkbookFormat FormatOf(int code)
{
    switch (code) {
    case secExcel97:
        return TWorkbookFormat::Xls;
    case secExcel2007:
        return TWorkbookFormat::Xlsx;
    case secCommaText:
        return TWorkbookFormat::CommaText;
    case secTabText:
        return TWorkbookFormat::TabText;
    default:
        throw Exception(Format("Export to this spreadsheet format (code %d) is not available", code));
    }
}

// The cases missing in every variable that an export left out, told once
// it is written.
void TellBlankCasesLeftOut(int32_t count)
{
    if (count == 1)
        TaskMessageDlg("1 case missing in every variable was left out of the file.", mtWarning, mbOK);
    else if (count > 1)
        TaskMessageDlg(Format("%d cases missing in every variable were left out of the file.", count),
                       mtWarning, mbOK);
}

} // namespace

TWorkbook DataSetWorkbook(TZav2Dat &data, bool dateCells)
{
    TWorkbook workbook;
    TSheet &sheet = workbook.AddSheet("Sheet1");
    const int32_t variables = data.GetVariableCount();
    const int32_t cases = data.GetCaseCount();
    sheet.ReserveRows(cases + 1);
    for (int32_t v = 1; v <= variables; ++v)
        sheet.SetText(0, v - 1, data.GetVariable(v)->Name);
    // Row 0 holds the names, so case i, counted from 1, lands in row i. Rows must be filled in
    // ascending order: LastRow() below i then proves that case i put no cell.
    for (int32_t i = 1; i <= cases; ++i) {
        for (int32_t v = 1; v <= variables; ++v)
            PutCase(sheet, i, v - 1, *data.GetVariable(v), i, dateCells);
        // A reader keeps only the rows that hold a cell: a case missing in
        // every variable would vanish without one.
        if (variables > 0 && sheet.LastRow() < i)
            sheet.SetText(i, 0, "");
    }
    return workbook;
}

void ExportSpreadsheet(TZav2Dat &data, const std::string &fileName, int code)
{
    const TWorkbookFormat format = FormatOf(code);
    const TSheetLimits limits = WorkbookFormatLimits(format);
    // The names take one row, so a format of 65536 rows holds 65535 cases. Testing before the
    // sheet is built leaves an existing file untouched.
    if (data.GetCaseCount() > limits.Rows - 1 || data.GetVariableCount() > limits.Cols)
        throw EWorkbookError(Format("%s files hold at most %d cases and %d variables.", WorkbookFormatName(format),
                                    limits.Rows - 1, limits.Cols));
    const bool workbook = format == TWorkbookFormat::Xls || format == TWorkbookFormat::Xlsx;
    WriteWorkbook(DataSetWorkbook(data, workbook), fileName, format);
}

void ExportDataFile(TZav2Dat &data, const std::string &fileName, int code)
{
    // The open data file, or a file the user protected, is never replaced
    // by an export, whoever asks for it.
    if (const std::string refusal = WriteRefusal(fileName, TWriteKind::Export); !refusal.empty())
        throw EFileNotWritten(refusal, EACCES);
    // The preparation (here, or the version-1 writer's own) removes the
    // blank rows.
    const int32_t cases = data.GetCaseCount();
    if (code != secVersion1)
        PrepareForAnalysis(data);
    switch (code) {
    case secExcel97:
    case secExcel2007:
    case secCommaText:
    case secTabText:
        ExportSpreadsheet(data, fileName, code);
        break;
    case secVersion1:
        data.WriteDataFile(fileName, 1);
        break;
    default:
        if (!ConversionExport())
            throw Exception(Format("Export to this file type (code %d) is not available", code));
        ConversionExport()(data, fileName, code);
        break;
    }
    // The preparation shrinks the data set itself, so 120 cases before and 117 now report 3. A
    // writer that throws skips this message.
    TellBlankCasesLeftOut(cases - data.GetCaseCount());
}

void SetConversionExport(TConversionExport writer)
{
    ConversionExport() = std::move(writer);
}

} // namespace zav
