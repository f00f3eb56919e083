#include "datamodel/ImportData.h"

#include "base/ColumnLetters.h"
#include "base/DateUtils.h"
#include "base/Locale.h"
#include "base/StrFormat.h"
#include "datamodel/DataFileProgress.h"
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
#include <cmath>
#include <filesystem>
#include <limits>

namespace fs = std::filesystem;

namespace zav {

const char *const NoDataFoundMessage = "Error reading file\r\n\r\nNo data found in selected file or page.";

namespace {

TImportReader &ConversionReader()
{
    static TImportReader reader;
    return reader;
}

constexpr int FirstTypeDetectionCases = 10;

// Hourglass, busy state, the import's status text and its own range of
// the bar for the lifetime of the object.
class TImportStatus {
public:
    // True when the progress shown last is old enough for a new one.
    bool Due() { return StatusCtrls && StatusCtrls->UpdateDue(); }

    void Show(const std::string &text, int64_t position = -1)
    {
        if (!StatusCtrls)
            return;
        StatusCtrls->ReplaceStatus(text);
        if (position >= 0)
            StatusCtrls->SetProgress(position);
    }

private:
    THourGlass m_hourGlass;
    TFileProgress m_progress{"Preparing to import data, please wait..."};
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
            return DateCellText(cell.Number, false);
        case TNumberShape::Time:
            return DateCellText(cell.Number, true);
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
// text and truth values make it a label. The types are settled before
// the variables are made, so that no variable is made twice.
int DetectedType(int type, const TCellValue &cell)
{
    if (HoldsNothing(cell))
        return type;
    if (IsDateOrTime(cell) && type != vtLabel) {
        if (std::floor(cell.Number) != 0)
            return type == vtDate || type == vtTime ? type : vtDate;
        return vtTime;
    }
    if ((cell.Kind == TCellKind::Text || cell.Kind == TCellKind::Boolean) && type != vtLabel)
        return vtLabel;
    return type;
}

// The place of the row among rows held in order (rowAt(place) gives the
// row at a place), sought from the cursor on, since rows are asked for
// mostly in increasing order; count when the row holds nothing.
template <typename TRowAt>
size_t FindRow(int64_t row, size_t count, TRowAt &&rowAt, size_t &cursor)
{
    if (cursor > count || (cursor > 0 && rowAt(cursor - 1) >= row))
        cursor = 0;
    while (cursor < count && rowAt(cursor) < row)
        ++cursor;
    return cursor < count && rowAt(cursor) == row ? cursor : count;
}

// The rows of a sheet read whole, for the import.
class TSheetRows {
public:
    explicit TSheetRows(const TSheet &sheet) : m_sheet(sheet) {}
    TSheetRows(const TSheetRows &) = delete;
    TSheetRows &operator=(const TSheetRows &) = delete;

    // The used area of the whole sheet.
    const TUsedArea &Area() const { return m_sheet.Area(); }
    const std::string &SheetName() const { return m_sheet.Name(); }
    int32_t GuessedNamesRow() const { return GuessNamesRow(m_sheet); }
    // The cells of the row, valid until the next call.
    std::span<const TCell> Cells(int32_t row)
    {
        const auto rows = m_sheet.Rows();
        const size_t at = FindRow(row, rows.size(), [&](size_t place) { return rows.IndexAt(place); }, m_cursor);
        return at < rows.size() ? rows[at].Cells : std::span<const TCell>();
    }
    TCellValue ValueOf(const TCell &cell) const { return m_sheet.ValueOf(cell); }
    // Numbers of the sheet that no cell can hold.
    int64_t UnreadableValues() const { return m_sheet.UnreadableValues(); }
    // The rows of a sheet without a cell would be blank cases, which the
    // preparation for analysis removes: a sheet whose used area reaches
    // far below its data makes no cases of them.
    static constexpr bool SkipsEmptyRows = true;
    // The rows from first to last that hold cells.
    int32_t RowsWithCells(int32_t first, int32_t last) const
    {
        const auto rows = m_sheet.Rows();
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
    int64_t StoredValues() const { return static_cast<int64_t>(m_sheet.CellCount()); }
    // Cells the workbook lost and the first of them.
    int64_t LostCells() const { return m_sheet.LostCells(); }
    std::string FirstLostPlace() const
    {
        const auto [row, col] = m_sheet.FirstLostCell();
        return SheetCellPlace(SheetName(), col, row);
    }

private:
    const TSheet &m_sheet;
    size_t m_cursor = 0;
};

// The area of a text's fields as a sheet's. A text of more lines or fields
// than a 32-bit index counts holds far more than a data set: it is
// refused as too large.
TUsedArea SheetAreaOfText(const TTextArea &text)
{
    constexpr int64_t MaxIndex = std::numeric_limits<int32_t>::max() / 2;
    static_assert(MaxDataCases < MaxIndex && MaxDataVariables < MaxIndex);
    if (text.LastLine > MaxIndex || text.LastCol > MaxIndex)
        CheckDataSetSize(text.LastLine + 1, text.LastCol + 1);
    return TUsedArea{static_cast<int32_t>(text.FirstLine), static_cast<int32_t>(text.LastLine),
                     static_cast<int32_t>(text.FirstCol), static_cast<int32_t>(text.LastCol)};
}

// The lines of a delimited text, for the import: the head of a preview
// read at once, or a whole file read a window of lines at a time, so that
// the fields of a million lines never stand in memory all at once.
class TTextRows {
public:
    explicit TTextRows(const TTextLines &head) : m_lines(&head), m_area(SheetAreaOfText(head.Area())) {}
    explicit TTextRows(TDelimitedTextLines &text)
        : m_text(&text), m_lines(&m_window), m_area(SheetAreaOfText(text.Area()))
    {
    }
    TTextRows(const TTextRows &) = delete;
    TTextRows &operator=(const TTextRows &) = delete;

    // The area of the whole text's fields.
    const TUsedArea &Area() const { return m_area; }
    const std::string &SheetName() const { return m_sheetName; }
    // The fields of the line, valid until the next call.
    std::span<const TTextLines::TField> Cells(int32_t row)
    {
        if (m_text)
            MoveWindowTo(row);
        const size_t count = m_lines->LineCount();
        const size_t at = FindRow(row, count, [&](size_t place) { return m_lines->LineAt(place); }, m_cursor);
        return at < count ? m_lines->FieldsAt(at) : std::span<const TTextLines::TField>();
    }
    TCellValue ValueOf(const TTextLines::TField &field) const { return m_lines->ValueOf(field); }
    // Every number of a text is a value a cell holds.
    int64_t UnreadableValues() const { return 0; }
    // A text is not counted ahead, and each of its empty lines costs a
    // byte: they stay cases.
    static constexpr bool SkipsEmptyRows = false;

private:
    static constexpr int32_t WindowLines = 1 << 13;

    void MoveWindowTo(int32_t row)
    {
        if (row < m_windowFirst) {
            m_text->Restart();
            m_windowFirst = m_windowEnd = 0;
            m_textGoesOn = true;
            m_window.Clear();
        }
        while (row >= m_windowEnd && m_textGoesOn) {
            m_textGoesOn = m_text->ReadLines(m_window, WindowLines);
            m_windowFirst = m_windowEnd;
            m_windowEnd += WindowLines;
            m_cursor = 0;
        }
    }

    const std::string m_sheetName = DelimitedTextSheetName;
    TDelimitedTextLines *m_text = nullptr;
    TTextLines m_window;
    const TTextLines *m_lines;
    TUsedArea m_area;
    size_t m_cursor = 0;
    int64_t m_windowFirst = 0, m_windowEnd = 0;
    bool m_textGoesOn = true;
};

// Sheet columns from First to Last; none where Last lies before First.
struct TColumnSpan {
    int32_t First = 0;
    int32_t Last = -1;

    int32_t Count() const { return std::max(0, Last - First + 1); }
    bool Holds(int64_t col) const { return col >= First && col <= Last; }
};

TColumnSpan AreaColumns(const TUsedArea &area)
{
    return area.IsEmpty() ? TColumnSpan{} : TColumnSpan{area.FirstCol, area.LastCol};
}

// The types of the columns from their first rows, settled before any
// value is stored: a number taken in before its column turned into a
// label would reach the label through its rounded display text. Indexed
// by variable number.
template <typename TRows>
std::vector<int> DetectTypes(TRows &rows, const TColumnSpan &columns, int32_t firstRow, int32_t lastRow)
{
    std::vector<int> types(static_cast<size_t>(columns.Count()) + 1, vtLinear);
    for (int32_t d = firstRow; d <= lastRow; ++d)
        for (const auto &cell : rows.Cells(d)) {
            int &type = types[static_cast<size_t>(cell.Col - columns.First + 1)];
            type = DetectedType(type, rows.ValueOf(cell));
        }
    return types;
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

// The row of the names: a text's names are at its first line, the one row
// its page of the preview offers ("Names at row 1"), whatever choice an
// earlier import of a sheet left behind; a sheet's where the user chose
// or, guessing, where the rule for every reader of sheets finds them.
int32_t NamesRowOf(const TSheetRows &rows, const TImportRequest &request)
{
    return request.NamesChoice == cnGuessNames ? rows.GuessedNamesRow() : std::max(request.NamesRow, 1) - 1;
}

int32_t NamesRowOf(const TTextRows &, const TImportRequest &)
{
    return 0;
}

// The lines of a text the preview shows: the names line and MaxPreview
// lines of data. Their fields decide the columns, for the preview and the
// import alike; the import's fields outside them are fields the preview
// never showed.
int64_t ShownLines(const TImportRequest &request)
{
    return (request.MakeUpNames ? 0 : 1) + int64_t{std::max(request.MaxPreview, 1)};
}

// The columns the fields of the first lines of a text take.
TColumnSpan ColumnsOfLines(TTextRows &rows, int64_t lines)
{
    const TUsedArea &area = rows.Area();
    if (lines > area.LastRow) // every line: no pass over them is needed
        return AreaColumns(area);
    TColumnSpan span{area.LastCol, area.FirstCol};
    for (int32_t row = area.FirstRow; row < lines; ++row)
        if (const auto fields = rows.Cells(row); !fields.empty()) {
            span.First = std::min<int32_t>(span.First, static_cast<int32_t>(fields.front().Col));
            span.Last = std::max<int32_t>(span.Last, static_cast<int32_t>(fields.back().Col));
        }
    return span.Last < span.First ? TColumnSpan{} : span;
}

// The names row and the rows of data in the used area of the sheet (the
// columns come with the read).
template <typename TRows>
void MeasureSheet(TRows &rows, const TImportRequest &request, TImportResult &result)
{
    const TUsedArea &area = rows.Area();
    if (area.IsEmpty())
        return;
    result.FirstRow = request.MakeUpNames ? 0 : NamesRowOf(rows, request);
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
void WarnOfLostCells(const TSheetRows &rows, const std::string &fileName)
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

// A text loses no cells.
void WarnOfLostCells(const TTextRows &, const std::string &) {}

TTextReadOptions TextOptions(const TImportRequest &request)
{
    TTextReadOptions options;
    options.SetDelimiter(request.Delimiter);
    options.BlankRuns = request.BlankRuns;
    options.DecimalComma = CurrentLocale().DecimalSeparator == ",";
    return options;
}

// The cases a sheet's rows make: only rows that hold cells, and a sheet
// whose used area spans far more cells than it stores is refused as too
// sparse before anything is allocated.
int32_t CasesToMake(const TSheetRows &rows, const TImportRequest &request, const TImportResult &result,
                    int32_t dataStart)
{
    const int32_t cases = rows.RowsWithCells(dataStart, result.LastRow);
    CheckDataSetSize(cases, result.ColCount);
    CheckSparseTable(cases, result.ColCount, rows.StoredValues(), ShownFileName(request));
    return cases;
}

// The cases a text's lines make: one for each. A text holds every line
// and field it gives, but lines of a few fields under one of many make
// cases of mostly empty values: past what the bytes of the file could
// fill, the data set would become too large for the file.
int32_t CasesToMake(const TTextRows &, const TImportRequest &request, const TImportResult &result, int32_t)
{
    CheckDataSetSize(result.RowCount, result.ColCount);
    std::error_code error;
    const auto bytes = static_cast<int64_t>(std::min<uintmax_t>(fs::file_size(request.FileName, error), INT64_MAX));
    if (error || result.RowCount <= MaxCellsOfFile(bytes) / result.ColCount)
        return result.RowCount;
    throw Exception(Format("The data set would become too large (%s cases of %s variables) for the file %s: its "
                           "%s bytes hold far fewer values, and the rest would stay empty. Nothing has been changed.",
                           std::to_string(result.RowCount), std::to_string(result.ColCount),
                           fs::path(ShownFileName(request)).filename().string(), std::to_string(bytes)));
}

// The columns a read takes, and the columns the preview shows of them:
// the same but where the later lines of a text hold fields outside the
// lines the preview shows.
struct TReadColumns {
    TColumnSpan Read;
    TColumnSpan Shown;

    explicit TReadColumns(const TColumnSpan &read, const TColumnSpan &shown) : Read(read), Shown(shown) {}
    explicit TReadColumns(const TColumnSpan &both) : Read(both), Shown(both) {}
};

// The types of the columns the preview does not show, whose first cases
// hold nothing: each from its first values, wherever they stand, as the
// others are from theirs. Read up to the last row only while a column
// still lacks them.
template <typename TRows>
void DetectUnshownTypes(TRows &rows, const TReadColumns &columns, int32_t firstRow, int32_t lastRow,
                        std::vector<int> &types)
{
    int32_t open = columns.Read.Count() - columns.Shown.Count();
    std::vector<int> seen(types.size(), 0);
    for (int32_t d = firstRow; d <= lastRow && open > 0; ++d)
        for (const auto &cell : rows.Cells(d)) {
            const auto s = static_cast<size_t>(cell.Col - columns.Read.First + 1);
            if (columns.Shown.Holds(cell.Col) || seen[s] == FirstTypeDetectionCases)
                continue;
            if (seen[s] == 0)
                types[s] = vtLinear;
            types[s] = DetectedType(types[s], rows.ValueOf(cell));
            if (++seen[s] == FirstTypeDetectionCases)
                --open;
        }
}

// The variables of the data set, each of the type its first cases
// suggest, and its cases, or the preview grid's size and header, for the
// measured rows; the data set is refused past its limits before anything
// is allocated.
template <typename TRows>
void MakeRoomForRows(TRows &rows, const TImportRequest &request, const TImportResult &result, int32_t dataStart,
                     const TReadColumns &columns)
{
    auto madeUpName = [&](int32_t s) { return request.MakeUpNames ? "C" + std::to_string(s) : std::string(" "); };
    if (TZav2Dat *data = request.Target) {
        const int32_t cases = CasesToMake(rows, request, result, dataStart);
        std::vector<int> types = DetectTypes(rows, columns.Read, dataStart,
                                             std::min(result.LastRow, dataStart + FirstTypeDetectionCases - 1));
        DetectUnshownTypes(rows, columns, dataStart, result.LastRow, types);
        data->ClearVariables();
        for (int32_t s = 1; s <= result.ColCount; ++s)
            data->AddVariable(types[static_cast<size_t>(s)], madeUpName(s));
        InsertCases(*data, 1, cases);
    } else {
        request.Grid->SetGridSize(result.ColCount, result.LastRow - dataStart + 1);
        for (int32_t s = 1; s <= result.ColCount; ++s)
            request.Grid->SetGridText(s, 0, madeUpName(s));
    }
}

// What reading the cells found that the user is told of afterwards.
struct TReadFindings {
    // Values did not suit their variables.
    bool Converted = false;
    // The first row holding a field outside the columns the preview
    // shows, or -1.
    int64_t FirstUnshownRow = -1;
    TImpossibleDates Impossible;
    TQuotesReplaced Quotes;
};

// The cells of the rows into the names and cases of the variables, or into
// the preview grid, with the status bar following.
template <typename TRows>
void ReadCells(TRows &rows, const TImportRequest &request, const TImportResult &result, int32_t dataStart,
               const TReadColumns &columns, TImportStatus &status, TReadFindings &findings)
{
    TZav2Dat *data = request.Target;
    const bool skipEmptyRows = data && TRows::SkipsEmptyRows;
    const int32_t firstCol = columns.Read.First;
    // The preview reads no further than the rows it shows.
    const int32_t toRead = result.LastRow - dataStart + 1;
    const int32_t step = ProgressStep(toRead);
    const std::vector<TZavFloat *> linear = LinearVariables(data);
    int32_t r = 0;
    for (int32_t d = request.MakeUpNames ? dataStart : result.FirstRow; d <= result.LastRow; ++d) {
        const auto cells = rows.Cells(d);
        if (d >= dataStart && (!skipEmptyRows || !cells.empty()))
            ++r;
        if (d % step == 0 && status.Due())
            status.Show(Format("Importing data, case %d of %d", d, toRead), r);
        if (!cells.empty() && findings.FirstUnshownRow < 0 &&
            (!columns.Shown.Holds(cells.front().Col) || !columns.Shown.Holds(cells.back().Col)))
            findings.FirstUnshownRow = d;
        for (const auto &cell : cells) {
            const auto s = static_cast<int32_t>(cell.Col - firstCol + 1);
            if (d >= dataStart && !linear.empty() && linear[static_cast<size_t>(s)] && IsPlainNumber(cell)) {
                linear[static_cast<size_t>(s)]->SetLinearCase(r, cell.Number);
                continue;
            }
            const TCellValue value = rows.ValueOf(cell);
            if (d < dataStart) {
                const std::string name = CellText(value);
                if (data) {
                    data->GetVariable(s)->SetName(name);
                    findings.Quotes.Note(*data, s, name, true);
                } else {
                    request.Grid->SetGridText(s, 0, name);
                }
            } else if (!data) {
                request.Grid->SetGridText(s, r, CellText(value));
            } else if (IsImpossibleDate(value)) {
                findings.Impossible.Add(SheetCellPlace(rows.SheetName(), static_cast<int32_t>(cell.Col), d),
                                        value.Number);
            } else {
                findings.Converted = !StoreCell(*data->GetVariable(s), r, value) || findings.Converted;
                if (value.Kind == TCellKind::Text)
                    findings.Quotes.Note(*data, s, value.Text, false);
            }
        }
    }
    // The messages that follow stand over the count reached, not over
    // the last one the throttle let through.
    status.Show(Format("Importing data, case %d of %d", toRead, toRead), r);
}

// What the user is told once the cells are in (the preview's limit, dates
// no calendar has, lost cells, replaced quotes, values that did not suit
// their variables), then the types the values suggest.
template <typename TRows>
void FinishImport(const TRows &rows, const TImportRequest &request, const TImportResult &result,
                  const TReadFindings &findings)
{
    TZav2Dat *data = request.Target;
    // Numbers no variable can hold (infinity) came in as empty cells.
    const bool converted = findings.Converted || (data && rows.UnreadableValues() > 0);
    if (!data && result.RowCount >= request.MaxPreview)
        DontShowAgainDlg(Format("Only %d rows of imported data will be previewed.\r\n\r\nThe whole file will be "
                                "imported when the OK button on the preview dialog is pressed.",
                                request.MaxPreview),
                         "MaxPreview", mtWarning, mbOK);
    const std::string shownName = ShownFileName(request);
    if (findings.FirstUnshownRow >= 0)
        TaskMessageDlg(Format("More columns than previewed\r\n\r\nThe file %s holds fields in its later lines (the "
                              "first in line %lld) outside the columns the preview shows; they have been "
                              "imported as columns of their own.",
                              shownName, static_cast<long long>(findings.FirstUnshownRow) + 1),
                       mtWarning, mbOK);
    findings.Impossible.Warn(shownName);
    if (data) {
        WarnOfLostCells(rows, shownName);
        findings.Quotes.Warn(*data);
    }
    if (converted)
        WarnFileValuesMadeMissing();
    if (data)
        SuggestVariableTypes(*data);
}

// The measured rows into the data set or the preview grid.
template <typename TRows>
void ReadRows(TRows &rows, const TImportRequest &request, TImportResult &result, TImportStatus &status,
              const TReadColumns &columns)
{
    result.ColCount = columns.Read.Count();
    result.FirstCol = columns.Read.First;
    TZav2Dat *data = request.Target;
    if (data && result.RowCount < 1)
        ErrorMsg(NoDataFoundMessage, 0, true);
    if (result.ColCount == 0)
        return;

    const int32_t dataStart = result.FirstRow + (request.MakeUpNames ? 0 : 1);
    const int32_t rowsRead = data ? result.RowCount : std::min(result.RowCount, request.MaxPreview);
    result.LastRow = dataStart + rowsRead - 1;
    MakeRoomForRows(rows, request, result, dataStart, columns);
    if (StatusCtrls)
        StatusCtrls->SetMaxProgress(rowsRead);
    TReadFindings findings;
    ReadCells(rows, request, result, dataStart, columns, status, findings);
    FinishImport(rows, request, result, findings);
}

// A whole text file into the data set, read a window of lines at a time,
// in the columns the lines the preview shows decide; fields outside them
// become more columns, of which the user is told.
void ImportText(const TImportRequest &request, TImportResult &result, TImportStatus &status)
{
    std::unique_ptr<TDelimitedTextLines> text;
    try {
        text = std::make_unique<TDelimitedTextLines>(request.FileName, TextOptions(request), ReadPercent());
    } catch (const EWorkbookError &error) {
        throw CannotReadError(request, error);
    }
    TTextRows rows(*text);
    result.PageNames = {rows.SheetName()};
    MeasureSheet(rows, request, result);
    const TReadColumns columns(AreaColumns(rows.Area()), ColumnsOfLines(rows, ShownLines(request)));
    ReadRows(rows, request, result, status, columns);
}

// A text preview reads the lines it shows, more only when they hold too
// few rows to fill it, and shows the columns of the lines it shows. A
// text whose first lines already pass the data set's limits is too large.
void PreviewText(const TImportRequest &request, TImportResult &result, TImportStatus &status)
{
    constexpr int64_t MostLines = std::numeric_limits<int32_t>::max();
    const int64_t shownLines = ShownLines(request);
    int64_t lines = std::min(shownLines, MostLines);
    for (;;) {
        bool goesOn = false;
        TTextLines head;
        try {
            head = ReadDelimitedTextHead(request.FileName, TextOptions(request), static_cast<int32_t>(lines), goesOn,
                                         ReadPercent());
        } catch (const EWorkbookError &error) {
            throw CannotReadError(request, error);
        }
        TTextRows rows(head);
        result.PageNames = {rows.SheetName()};
        MeasureSheet(rows, request, result);
        if (!goesOn || result.RowCount >= request.MaxPreview || lines == MostLines) {
            const TReadColumns columns(ColumnsOfLines(rows, shownLines));
            CheckDataSetSize(result.RowCount, columns.Read.Count());
            ReadRows(rows, request, result, status, columns);
            return;
        }
        lines = std::min(lines * 4, MostLines);
    }
}

} // namespace

std::string DateCellText(double value, bool timeOfDay)
{
    if (!IsCalendarDate(value))
        return ShortestNumberText(value);
    const TLocale &locale = CurrentLocale();
    return FormatDateTimeText(timeOfDay ? locale.LongTimeFormat : locale.ShortDateFormat, value);
}

std::string SheetCellPlace(const std::string &sheet, int32_t col, int32_t row)
{
    return Format("Sheet %s, cell %s%lld", sheet, ColumnLetters(int64_t{col} + 1), static_cast<long long>(row) + 1);
}

void TQuotesReplaced::Note(const TZav2Dat &data, int32_t s, std::string_view text, bool isName)
{
    const int type = data.GetVariable(s)->VarType;
    if (text.find('"') == std::string_view::npos || (!isName && type != vtLabel && type != vtSubgroup))
        return;
    if (m_columns.size() <= static_cast<size_t>(s))
        m_columns.resize(static_cast<size_t>(s) + 1);
    m_columns[static_cast<size_t>(s)] = true;
}

void TQuotesReplaced::Warn(const TZav2Dat &data) const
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

const TWorkbook &TSpreadsheetImport::Workbook(const TImportRequest &request, TImportResult &result)
{
    if (m_workbook)
        return *m_workbook;
    try {
        m_workbook = std::make_unique<TWorkbook>(ReadWorkbookFile(request.FileName, ReadPercent()));
    } catch (const EWorkbookError &error) {
        throw CannotReadError(request, error);
    }
    result.PageNames.clear();
    for (size_t i = 0; i < m_workbook->SheetCount(); ++i)
        result.PageNames.push_back(m_workbook->SheetName(i));
    return *m_workbook;
}

const TSheet &TSpreadsheetImport::Sheet(const TImportRequest &request, TImportResult &result)
{
    static const TSheet empty("");
    const TWorkbook &workbook = Workbook(request, result);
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
    if (IsTextKind(request.FileType)) {
        if (request.Target)
            ImportText(request, result, status);
        else
            PreviewText(request, result, status);
        return;
    }
    TSheetRows rows(Sheet(request, result));
    MeasureSheet(rows, request, result);
    ReadRows(rows, request, result, status, TReadColumns(AreaColumns(rows.Area())));
}

} // namespace zav
