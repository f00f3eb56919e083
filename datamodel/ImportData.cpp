#include "datamodel/ImportData.h"

#include "base/ColumnLetters.h"
#include "base/DateUtils.h"
#include "base/Locale.h"
#include "base/StrFormat.h"
#include "datamodel/DataFileText.h"
#include "datamodel/DataSetLimits.h"
#include "datamodel/DateTimeText.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/Zav2DatEditing.h"
#include "datamodel/ZavFloat.h"
#include "foundation/BusyCursor.h"
#include "foundation/MessageSink.h"
#include "foundation/QuotedList.h"
#include "foundation/StatusCtrls.h"
#include "platform/spreadsheet/WorkbookReader.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace zav {

const char *const NoDataFoundMessage = "Error reading file\r\n\r\nNo data found in selected file or page.";

namespace {

TImportReader &ConversionReader()
{
    static TImportReader reader;
    return reader;
}

constexpr int FirstTypeDetectionCases = 10;

// Busy state, hourglass and the import's status text for the lifetime of
// the object.
class TImportStatus {
public:
    TImportStatus()
    {
        if (StatusCtrls) {
            StatusCtrls->SetBusy(true);
            StatusCtrls->PushStatus("Preparing to import data, please wait...");
        }
    }
    ~TImportStatus()
    {
        if (!StatusCtrls)
            return;
        try {
            StatusCtrls->PopStatus();
            StatusCtrls->ResetProgress();
        } catch (...) {
        }
        StatusCtrls->SetBusy(false);
    }
    TImportStatus(const TImportStatus &) = delete;
    TImportStatus &operator=(const TImportStatus &) = delete;

    // True when the progress shown last is old enough for a new one: the
    // status bar repaints with each text, and a thousand repaints would
    // take longer than reading a million rows.
    bool Due()
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastShown < std::chrono::milliseconds(50))
            return false;
        m_lastShown = now;
        return true;
    }

    void Show(const std::string &text, int64_t position = -1)
    {
        if (!StatusCtrls)
            return;
        StatusCtrls->PopStatus();
        StatusCtrls->PushStatus(text);
        if (position >= 0)
            StatusCtrls->SetProgress(position);
    }

private:
    THourGlass m_hourGlass;
    std::chrono::steady_clock::time_point m_lastShown;
};

int32_t ProgressStep(int32_t rows)
{
    return rows <= 100 ? 1 : rows <= 1000 ? 10 : rows <= 10000 ? 100 : 1000;
}

// A cell as the preview shows it: numbers in general form, dates and
// times in the locale's forms.
std::string CellText(const TCellValue &cell)
{
    const TLocale &locale = CurrentLocale();
    switch (cell.Kind) {
    case TCellKind::Number:
        if (!IsCalendarDate(cell.Number) && cell.Shape != TNumberShape::General)
            return ShortestNumberText(cell.Number); // no calendar has it: the preview shows the number
        switch (cell.Shape) {
        case TNumberShape::Date:
            return FormatDateTimeText(locale.ShortDateFormat, cell.Number);
        case TNumberShape::Time:
            return FormatDateTimeText(locale.LongTimeFormat, cell.Number);
        case TNumberShape::DateTime:
            return FormatDateTimeText(locale.ShortDateFormat + " " + locale.LongTimeFormat, cell.Number);
        case TNumberShape::General:
            break;
        }
        return ShortestNumberText(cell.Number);
    case TCellKind::Boolean:
        return cell.Number != 0 ? "TRUE" : "FALSE";
    case TCellKind::Text:
    case TCellKind::Error:
        return std::string(cell.Text);
    case TCellKind::Empty:
        break;
    }
    return {};
}

bool IsDateOrTime(const TCellValue &cell)
{
    return cell.Kind == TCellKind::Number && cell.Shape != TNumberShape::General;
}

// A date cell whose day lies before the year 1 or after 9999.
bool IsImpossibleDate(const TCellValue &cell)
{
    return IsDateOrTime(cell) && !IsCalendarDate(cell.Number);
}

// An empty cell, a formula whose result is the empty string, or a date no
// calendar has: no value.
bool HoldsNothing(const TCellValue &cell)
{
    return cell.Kind == TCellKind::Empty || (cell.Kind == TCellKind::Text && cell.Text.empty()) ||
           IsImpossibleDate(cell);
}

// The first rows of a column decide its type: a date or time cell makes a
// variable that is no label a date (a whole-day part) or a time (none);
// text and truth values make it a label.
void DetectType(TZav2Dat &data, int32_t index, const TCellValue &cell)
{
    const int type = data.GetVariable(index)->VarType;
    if (HoldsNothing(cell))
        return;
    if (IsDateOrTime(cell) && type != vtLabel) {
        if (std::floor(cell.Number) != 0) {
            if (type != vtDate && type != vtTime)
                ChangeVarType(data, index, vtDate, -1, false, false);
        } else if (type != vtTime) {
            ChangeVarType(data, index, vtTime, -1, false, false);
        }
    } else if ((cell.Kind == TCellKind::Text || cell.Kind == TCellKind::Boolean) && type != vtLabel) {
        ChangeVarType(data, index, vtLabel, -1, false, false);
    }
}

// The rows of the sheet being imported, asked for mostly in increasing
// order: a sheet read whole, or delimited text read a window of lines at a
// time into a sheet that holds only those lines, so that the cells of a
// million lines never stand in memory all at once.
class TImportRows {
public:
    explicit TImportRows(const TSheet &sheet) : m_sheet(&sheet), m_area(sheet.Area()) {}
    explicit TImportRows(TDelimitedTextLines &text) : m_text(&text), m_sheet(&m_window), m_area(text.Area()) {}
    TImportRows(const TImportRows &) = delete;
    TImportRows &operator=(const TImportRows &) = delete;

    // The used area of the whole sheet.
    const TUsedArea &Area() const { return m_area; }
    const std::string &SheetName() const { return m_sheet->Name(); }
    // The cells of the row, valid until the next call.
    std::span<const TCell> Cells(int32_t row)
    {
        if (m_text)
            MoveWindowTo(row);
        const auto rows = m_sheet->Rows();
        if (m_cursor > rows.size() || (m_cursor > 0 && rows.IndexAt(m_cursor - 1) >= row))
            m_cursor = 0;
        while (m_cursor < rows.size() && rows.IndexAt(m_cursor) < row)
            ++m_cursor;
        return m_cursor < rows.size() && rows.IndexAt(m_cursor) == row ? rows[m_cursor].Cells
                                                                       : std::span<const TCell>();
    }
    TCellValue ValueOf(const TCell &cell) const { return m_sheet->ValueOf(cell); }
    // A sheet read whole: its rows without cells make no cases. Delimited
    // text is not counted ahead, and each of its lines costs a byte.
    bool SkipsEmptyRows() const { return !m_text; }
    // The rows from first to last that hold cells (of a sheet read whole).
    int32_t RowsWithCells(int32_t first, int32_t last) const
    {
        const auto rows = m_sheet->Rows();
        auto lowerBound = [&](int32_t row) {
            size_t low = 0, high = rows.size();
            while (low < high) {
                const size_t middle = low + (high - low) / 2;
                if (rows.IndexAt(middle) < row)
                    low = middle + 1;
                else
                    high = middle;
            }
            return low;
        };
        return static_cast<int32_t>(lowerBound(last + 1) - lowerBound(first));
    }
    // The values of a sheet read whole.
    int64_t StoredValues() const { return static_cast<int64_t>(m_sheet->CellCount()); }
    // Numbers of the rows read so far that no cell can hold.
    int64_t UnreadableValues() const { return m_unreadableBefore + m_sheet->UnreadableValues(); }
    // Cells a workbook lost and the first of them; text loses none.
    int64_t LostCells() const { return m_sheet->LostCells(); }
    std::string FirstLostPlace() const
    {
        const auto [row, col] = m_sheet->FirstLostCell();
        return SheetCellPlace(SheetName(), col, row);
    }

private:
    static constexpr int32_t WindowLines = 1 << 13;

    void MoveWindowTo(int32_t row)
    {
        if (row < m_windowFirst) {
            m_text->Restart();
            m_windowFirst = m_windowEnd = 0;
            m_textGoesOn = true;
            m_unreadableBefore = 0;
            m_window.Clear();
        }
        while (row >= m_windowEnd && m_textGoesOn) {
            m_unreadableBefore += m_window.UnreadableValues();
            m_textGoesOn = m_text->ReadLines(m_window, WindowLines);
            m_windowFirst = m_windowEnd;
            m_windowEnd += WindowLines;
            m_cursor = 0;
        }
    }

    TDelimitedTextLines *m_text = nullptr;
    TSheet m_window{DelimitedTextSheetName};
    const TSheet *m_sheet;
    TUsedArea m_area;
    size_t m_cursor = 0;
    int32_t m_windowFirst = 0, m_windowEnd = 0;
    bool m_textGoesOn = true;
    int64_t m_unreadableBefore = 0;
};

// The types of the columns from their first rows, settled before any
// value is stored: a number taken in before its column turned into a
// label would reach the label through its rounded display text.
void DetectTypes(TZav2Dat &data, TImportRows &rows, int32_t firstRow, int32_t lastRow)
{
    for (int32_t d = firstRow; d <= lastRow; ++d)
        for (const TCell &cell : rows.Cells(d))
            DetectType(data, cell.Col - rows.Area().FirstCol + 1, rows.ValueOf(cell));
}

// A number cell without a date or time format (TCell or TCellValue).
template <typename TAnyCell>
bool IsPlainNumber(const TAnyCell &cell)
{
    return cell.Kind == TCellKind::Number && cell.Shape == TNumberShape::General;
}

// Stores a cell in case i; false when the variable's type cannot hold it
// (the case is then missing).
bool StoreCell(TZavVariable &variable, int32_t i, const TCellValue &cell)
{
    if (cell.Kind == TCellKind::Error || HoldsNothing(cell))
        return true; // no value: the case stays missing
    const int type = variable.VarType;
    if (IsDateOrTime(cell) && (type == vtDate || type == vtTime)) {
        variable.SetAsDateTime(i, cell.Number);
        return true;
    }
    if (IsPlainNumber(cell) && type == vtLinear) {
        variable.SetAsFloat(i, cell.Number);
        return true;
    }
    const std::string text = CellText(cell);
    if (text.empty())
        return true;
    variable.SetAsString(i, text);
    return !variable.IsMissing(i);
}

// Labels and names never hold a double quote, as a data file writes them
// between double quotes: one that arrives becomes an apostrophe, and the
// columns where that happened are named in one warning after the import.
class TQuotesReplaced {
public:
    // Text went into the name or a case of variable s of the data set.
    void Note(const TZav2Dat &data, int32_t s, std::string_view text, bool isName)
    {
        const int type = data.GetVariable(s)->VarType;
        if (text.find('"') == std::string_view::npos || (!isName && type != vtLabel && type != vtSubgroup))
            return;
        if (m_columns.size() <= static_cast<size_t>(s))
            m_columns.resize(static_cast<size_t>(s) + 1);
        m_columns[static_cast<size_t>(s)] = true;
    }

    void Warn(const TZav2Dat &data) const
    {
        std::vector<std::string> names;
        for (size_t s = 0; s < m_columns.size(); ++s)
            if (m_columns[s])
                names.push_back(data.GetVariable(static_cast<int32_t>(s))->Name);
        if (!names.empty())
            TaskMessageDlg(Format("Error converting data\r\n\r\nThe double quotes in the texts of %s have been "
                                  "replaced with apostrophes: a text in a Zavina data file cannot hold one.",
                                  QuotedList(names)),
                           mtWarning, mbOK);
    }

private:
    std::vector<bool> m_columns;
};

// The linear variables of the data set by number (none for the other
// types): a plain number cell goes into them as StoreCell would put it,
// without two calls per case. Nothing without a data set.
std::vector<TZavFloat *> LinearVariables(TZav2Dat *data)
{
    std::vector<TZavFloat *> linear;
    if (!data)
        return linear;
    linear.resize(static_cast<size_t>(data->GetVariableCount()) + 1);
    for (int32_t s = 1; s <= data->GetVariableCount(); ++s)
        if (TZavVariable *variable = data->GetVariable(s); variable->VarType == vtLinear)
            linear[static_cast<size_t>(s)] = static_cast<TZavFloat *>(variable);
    return linear;
}

// The file as the user knows it.
const std::string &ShownFileName(const TImportRequest &request)
{
    return request.ChosenFileName.empty() ? request.FileName : request.ChosenFileName;
}

EWorkbookError CannotReadError(const TImportRequest &request, const EWorkbookError &error)
{
    return EWorkbookError(Format("Error reading file\r\n\r\nThe file %s cannot be read.\r\n\r\n%s",
                                 ShownFileName(request), error.what()));
}

// The row to take the names from when guessing: the first used row, or,
// with two columns or more, the first row holding more than one value.
int32_t GuessNamesRow(TImportRows &rows)
{
    const TUsedArea &area = rows.Area();
    if (area.LastCol == area.FirstCol)
        return area.FirstRow;
    for (int32_t row = area.FirstRow; row <= area.LastRow; ++row) {
        const std::span<const TCell> cells = rows.Cells(row);
        const auto values = std::count_if(cells.begin(), cells.end(), [&](const TCell &cell) {
            return !CellText(rows.ValueOf(cell)).empty();
        });
        if (values > 1)
            return row;
    }
    return area.FirstRow;
}

// Lines a text preview reads beyond its rows and names row, for a names
// row that has to be guessed below a few title lines.
constexpr int32_t PreviewSpareLines = 64;

// The used area of the sheet, the names row and the rows of data.
void MeasureSheet(TImportRows &rows, const TImportRequest &request, TImportResult &result)
{
    const TUsedArea &area = rows.Area();
    if (area.IsEmpty())
        return;
    result.ColCount = area.LastCol - area.FirstCol + 1;
    result.FirstRow = request.MakeUpNames                        ? 0
                      : request.NamesChoice == cnGuessNames ? GuessNamesRow(rows)
                                                              : std::max(request.NamesRow, 1) - 1;
    result.LastRow = area.LastRow;
    result.RowCount = std::max(0, result.LastRow - result.FirstRow + (request.MakeUpNames ? 1 : 0));
}

// How far a file's read has come, on the status bar.
TReadProgress ReadPercent()
{
    return [](int percent) {
        if (StatusCtrls) {
            StatusCtrls->SetMaxProgress(100);
            StatusCtrls->SetProgress(percent);
        }
    };
}

// The cells the workbook lost (formulas without their text results), in
// one warning that names the first.
void WarnOfLostCells(const TImportRows &rows, const std::string &fileName)
{
    if (rows.LostCells() == 0)
        return;
    std::string text = Format("Error reading file\r\n\r\nThe file %s is damaged: formula cells lack their text "
                              "results; they have been left empty.\r\n\r\n%s",
                              fileName, rows.FirstLostPlace());
    if (rows.LostCells() > 1)
        text += Format(" (and %lld more)", static_cast<long long>(rows.LostCells() - 1));
    TaskMessageDlg(text, mtWarning, mbOK);
}

TTextReadOptions TextOptions(const TImportRequest &request)
{
    TTextReadOptions options;
    options.SetDelimiter(request.Delimiter);
    options.BlankRuns = request.BlankRuns;
    options.DecimalComma = CurrentLocale().DecimalSeparator == ",";
    return options;
}

} // namespace

std::string SheetCellPlace(const std::string &sheet, int32_t col, int32_t row)
{
    return Format("Sheet %s, cell %s%lld", sheet, ColumnLetters(int64_t{col} + 1), static_cast<long long>(row) + 1);
}

void TImpossibleDates::Add(const std::string &place, double value)
{
    if (Count++ == 0) {
        FirstPlace = place;
        FirstValue = value;
    }
}

void TImpossibleDates::Warn(const std::string &fileName) const
{
    if (Count == 0)
        return;
    std::string text = Format("Error converting data\r\n\r\nThe file %s holds dates outside the years 1 to 9999; "
                              "they have been replaced with missing values.\r\n\r\n%s: %s",
                              fileName, FirstPlace, ShortestNumberText(FirstValue));
    if (Count > 1)
        text += Format(" (and %lld more)", static_cast<long long>(Count - 1));
    TaskMessageDlg(text, mtWarning, mbOK);
}

const char *ImportFileTypeName(int code)
{
    switch (code) {
    case iftLotus12:
        return "Lotus v. 1-2";
    case iftLotus35:
        return "Lotus v. 3-5";
    case iftDBase2:
        return "dBase II";
    case iftDBase:
        return "dBase III/IV";
    case iftExcel:
        return "Excel";
    case iftParadox:
        return "Paradox";
    case iftQuattro:
        return "Quattro";
    case iftSymphony:
        return "Symphony";
    case iftCommaText:
    case iftTabText:
        return "Text";
    default:
        return "Unknown";
    }
}

bool IsSpreadsheetKind(int code)
{
    return code == iftLotus12 || code == iftLotus35 || code == iftExcel || code == iftQuattro ||
           code == iftSymphony || code == iftExcel2007 || code == iftExcel2007Macro;
}

bool IsTextKind(int code)
{
    return code == iftCommaText || code == iftTabText;
}

bool IsDatabaseKind(int code)
{
    return code == iftDBase2 || code == iftDBase || code == iftParadox;
}

bool IsWorkbookLayerKind(int code)
{
    return code == iftExcel || IsTextKind(code) || code == iftExcel2007 || code == iftExcel2007Macro;
}

void SetConversionImportReader(TImportReader reader)
{
    ConversionReader() = std::move(reader);
}

const TImportReader &ConversionImportReader()
{
    return ConversionReader();
}

TSpreadsheetImport::TSpreadsheetImport() = default;
TSpreadsheetImport::~TSpreadsheetImport() = default;

const TWorkbook &TSpreadsheetImport::Workbook(const TImportRequest &request, TImportResult &result,
                                              int32_t previewLines)
{
    const bool text = IsTextKind(request.FileType);
    if (m_workbook && !text)
        return *m_workbook;
    const TReadProgress progress = ReadPercent();
    try {
        if (text) {
            m_workbook = std::make_unique<TWorkbook>(
                ReadDelimitedTextHead(request.FileName, TextOptions(request), previewLines, m_textGoesOn, progress));
        } else {
            m_workbook = std::make_unique<TWorkbook>(ReadWorkbookFile(request.FileName, progress));
        }
    } catch (const EWorkbookError &error) {
        throw CannotReadError(request, error);
    }
    result.PageNames.clear();
    for (size_t i = 0; i < m_workbook->SheetCount(); ++i)
        result.PageNames.push_back(m_workbook->SheetName(i));
    return *m_workbook;
}

const TSheet &TSpreadsheetImport::Sheet(const TImportRequest &request, TImportResult &result,
                                        int32_t previewLines)
{
    static const TSheet empty("");
    const TWorkbook &workbook = Workbook(request, result, previewLines);
    if (request.Page < 0 || static_cast<size_t>(request.Page) >= workbook.SheetCount())
        return empty;
    try {
        return workbook.Sheet(static_cast<size_t>(request.Page));
    } catch (const EWorkbookError &error) {
        throw CannotReadError(request, error);
    }
}

void TSpreadsheetImport::Read(const TImportRequest &request, TImportResult &result)
{
    result.RowCount = result.ColCount = 0;
    if (request.Grid)
        request.Grid->ResetGrid();
    TImportStatus status;
    std::unique_ptr<TDelimitedTextLines> text;
    std::optional<TImportRows> rows;
    if (IsTextKind(request.FileType) && request.Target) {
        try {
            text = std::make_unique<TDelimitedTextLines>(request.FileName, TextOptions(request), ReadPercent());
        } catch (const EWorkbookError &error) {
            throw CannotReadError(request, error);
        }
        rows.emplace(*text);
        result.PageNames = {rows->SheetName()};
        MeasureSheet(*rows, request, result);
    } else {
        // A text preview reads the lines it shows (and a few for guessing
        // the names row), more only when they hold too few rows to fill it.
        auto linesUpTo = [](int64_t lines) {
            return static_cast<int32_t>(std::min<int64_t>(lines, XlsxLimits.Rows));
        };
        int32_t previewLines =
            linesUpTo(int64_t(std::max(request.NamesRow, 1)) + std::max(request.MaxPreview, 1) + PreviewSpareLines);
        rows.emplace(Sheet(request, result, previewLines));
        MeasureSheet(*rows, request, result);
        while (IsTextKind(request.FileType) && !request.Target && m_textGoesOn &&
               result.RowCount < request.MaxPreview && previewLines < XlsxLimits.Rows) {
            previewLines = linesUpTo(int64_t(previewLines) * 4);
            rows.reset();
            rows.emplace(Sheet(request, result, previewLines));
            MeasureSheet(*rows, request, result);
        }
    }

    TZav2Dat *data = request.Target;
    if (data && result.RowCount < 1)
        ErrorMsg(NoDataFoundMessage, 0, true);
    if (result.ColCount == 0)
        return;

    const int32_t firstCol = rows->Area().FirstCol;
    const int32_t dataStart = result.FirstRow + (request.MakeUpNames ? 0 : 1);
    const int32_t rowsRead = data ? result.RowCount : std::min(result.RowCount, request.MaxPreview);
    result.LastRow = dataStart + rowsRead - 1;
    // The rows of a sheet without a cell would be blank cases, which the
    // preparation for analysis removes: a sheet whose used area reaches
    // far below its data makes no cases of them.
    const bool skipEmptyRows = data && rows->SkipsEmptyRows();
    auto madeUpName = [&](int32_t s) { return request.MakeUpNames ? "C" + std::to_string(s) : std::string(" "); };
    if (data) {
        // A used area of a few kilobytes may claim hundreds of millions of
        // cells: refuse it before anything is allocated.
        const int32_t cases = skipEmptyRows ? rows->RowsWithCells(dataStart, result.LastRow) : result.RowCount;
        CheckDataSetSize(cases, result.ColCount);
        if (skipEmptyRows)
            CheckSparseTable(cases, result.ColCount, rows->StoredValues(), ShownFileName(request));
        else
            CheckCellsInFile(result.RowCount, result.ColCount, request.FileName);
        data->ClearVariables();
        for (int32_t s = 1; s <= result.ColCount; ++s)
            data->AddVariable(vtLinear, madeUpName(s));
        InsertCases(*data, 1, cases);
    } else {
        request.Grid->SetGridSize(result.ColCount, rowsRead);
        for (int32_t s = 1; s <= result.ColCount; ++s)
            request.Grid->SetGridText(s, 0, madeUpName(s));
    }

    if (data)
        DetectTypes(*data, *rows, dataStart, std::min(result.LastRow, dataStart + FirstTypeDetectionCases - 1));
    if (StatusCtrls)
        StatusCtrls->SetMaxProgress(result.RowCount);
    const int32_t step = ProgressStep(result.RowCount);
    bool converted = false;
    TImpossibleDates impossible;
    TQuotesReplaced quotes;
    const std::vector<TZavFloat *> linear = LinearVariables(data);
    int32_t r = 0;
    for (int32_t d = request.MakeUpNames ? dataStart : result.FirstRow; d <= result.LastRow; ++d) {
        const std::span<const TCell> cells = rows->Cells(d);
        if (d >= dataStart && (!skipEmptyRows || !cells.empty()))
            ++r;
        if (d % step == 0 && status.Due())
            status.Show(Format("Importing data, case %d of %d", d, result.RowCount), r);
        for (const TCell &cell : cells) {
            const int32_t s = cell.Col - firstCol + 1;
            if (d >= dataStart && !linear.empty() && linear[static_cast<size_t>(s)] && IsPlainNumber(cell)) {
                linear[static_cast<size_t>(s)]->SetLinearCase(r, cell.Number);
                continue;
            }
            const TCellValue value = rows->ValueOf(cell);
            if (d < dataStart) {
                const std::string name = CellText(value);
                if (data) {
                    data->GetVariable(s)->SetName(name);
                    quotes.Note(*data, s, name, true);
                } else {
                    request.Grid->SetGridText(s, 0, name);
                }
            } else if (!data) {
                request.Grid->SetGridText(s, r, CellText(value));
            } else if (IsImpossibleDate(value)) {
                impossible.Add(SheetCellPlace(rows->SheetName(), cell.Col, d), value.Number);
            } else {
                converted = !StoreCell(*data->GetVariable(s), r, value) || converted;
                if (value.Kind == TCellKind::Text)
                    quotes.Note(*data, s, value.Text, false);
            }
        }
    }

    // Numbers no variable can hold (infinity) came in as empty cells.
    converted = converted || (data && rows->UnreadableValues() > 0);
    if (!data && result.RowCount >= request.MaxPreview)
        DontShowAgainDlg(Format("Only %d rows of imported data will be previewed.\r\n\r\nThe whole file will be "
                                "imported when the OK button on the preview dialog is pressed.",
                                request.MaxPreview),
                         "MaxPreview", mtWarning, mbOK);
    const std::string shownName = ShownFileName(request);
    impossible.Warn(shownName);
    if (data) {
        WarnOfLostCells(*rows, shownName);
        quotes.Warn(*data);
    }
    if (converted)
        DontShowAgainDlg("Error converting data\r\n\r\nSome data being read from the file are not compatible with "
                         "the type of variable. These have been replaced with missing values.",
                         "TypeConvMissing", mtWarning, mbOK);
    if (data)
        SuggestVariableTypes(*data);
}

} // namespace zav
