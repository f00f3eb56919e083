// The page writers of the results window: the cell primitives and the
// statistics, test and frequency pages built from them.

#include "app/ResultsWin.h"

#include "base/Clock.h"
#include "base/DateUtils.h"
#include "base/Locale.h"
#include "base/StrFormat.h"
#include "datamodel/CalendarVariables.h"
#include "datamodel/CircConvert.h"
#include "datamodel/CircText.h"
#include "datamodel/CompassObj.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavVarType.h"
#include "editor/SpreadFormCellTypes.h"
#include "foundation/PlxDLib.h"
#include "foundation/SettingsFallback.h"
#include "foundation/StatusCtrls.h"
#include "platform/grid/ui/PlxSpreadDLL.h"
#include "stats/MultisampleTests.h"
#include "stats/PairTestList.h"
#include "stats/ResultValues.h"
#include "stats/StatsList.h"

#include <QString>

#include <cmath>
#include <functional>

namespace zav {

namespace {

// The two bytes are the UTF-8 form of the degree sign, so it can be joined to the std::string
// texts of this page as it stands.
constexpr const char *Degree = "\xC2\xB0";
constexpr std::uint8_t NoStyle = 0;
constexpr std::uint8_t Bold = kGridFontBold;
constexpr std::uint8_t Italic = kGridFontItalic;
constexpr std::uint8_t StrikeOut = kGridFontStrikeOut;
constexpr const char *NothingCalculated = "No statistics were calculated";
constexpr const char *NotCalculatedNote = "    ***** indicates that a result could not be calculated.";
constexpr const char *GroupedNote =
    "    ----- indicates that a result could not be calculated because the data are grouped.";
constexpr const char *UnreliableNote = "    Warning: values with a line through them may be unreliable";
constexpr const char *LowConcentrationNote = "    because of low concentration (i.e. uniform distribution).";

// Grid update and status text of one writer, given back on every exit;
// giving them back never raises.
class TWriterScope {
public:
    // A null grid is accepted and then left alone. Otherwise the grid stays in its update state
    // until the writer returns, so the early returns for empty lists need no clean-up of their
    // own.
    explicit TWriterScope(TPlxSpreadDLL *grid) : m_grid(grid)
    {
        if (m_grid)
            m_grid->BeginUpdate();
    }
    ~TWriterScope()
    {
        if (m_grid)
            m_grid->EndUpdate();
    }
    // A copy would call EndUpdate a second time for a single BeginUpdate, so copying is ruled out.
    TWriterScope(const TWriterScope &) = delete;
    TWriterScope &operator=(const TWriterScope &) = delete;

private:
    // As a member this is set up before the constructor body runs and released after the
    // destructor body. The status text therefore spans the whole grid update, including the
    // EndUpdate call.
    TStatusTextScope m_status{"Displaying results..."};
    TPlxSpreadDLL *m_grid;
};

// The conversion goes through QString so that it works on characters, not bytes. Titles may hold
// UTF-8 signs such as the superscript in "Watson's U² Tests".
std::string UpperCase(const std::string &text)
{
    return QString::fromStdString(text).toUpper().toStdString();
}

// A spread of times is a duration: hours may pass 24.
std::string DurationText(double angle, bool withSeconds)
{
    // A full turn of 360 degrees is 86400 seconds, which makes 240 seconds a degree. Rounding to
    // whole seconds comes first, so that a carry reaches the minutes and hours. An angle of 367.5
    // gives 88200 seconds, shown as 24 hours and 30 minutes.
    const long long seconds = std::llround(std::fabs(angle) * 240.0);
    const long long hours = seconds / 3600;
    const int minutes = static_cast<int>(seconds / 60 % 60);
    const std::string sep = CurrentLocale().TimeSeparator;
    std::string text = Format("%02lld", hours) + sep + Format("%02d", minutes);
    // Without seconds the remainder is dropped, not rounded into the minutes.
    if (withSeconds)
        text += sep + Format("%02d", static_cast<int>(seconds % 60));
    // The seconds were counted from the magnitude, so the sign has to be put back from the angle
    // itself.
    return (angle < 0 ? "-" : "") + text;
}

// Angles from 0 up to but not including 360 are times of day; the rest are written as durations.
// An angle of exactly 360 therefore reads as 24 hours and does not go through AngleToTimeStr.
std::string TimeText(double angle, bool withSeconds)
{
    return angle >= 0 && angle < 360 ? AngleToTimeStr(angle, withSeconds) : DurationText(angle, withSeconds);
}

// Gives the date as eight digits, month then day then four-digit year, without separators: 5 March
// 2021 becomes 03052021. WriteCell stores this raw text in a date cell when it is called with
// rckDate.
std::string DateRaw(double date)
{
    uint16_t year = 0, month = 0, day = 0;
    DecodeDateParts(date, year, month, day);
    return Format("%02d%02d%04d", month, day, year);
}

// Samples whose group carries the missing-group marker are shown under NoGroupName; other names
// pass through unchanged.
std::string SampleGroupName(const TZavBasicStats &sample)
{
    return sample.GroupName == MissingGroupName ? std::string(NoGroupName) : sample.GroupName;
}

// The circle a variable type lives on: 1 for proportions, 100 for
// percentages, else 360 degrees.
double CircleOf(int varType)
{
    // The frequency table divides this by the number of classes, so class limits come out in the
    // units of the variable: 20 classes of a percentage are 5 wide, and of an angle 18.
    return varType == vtCircProport ? 1.0 : varType == vtCircPercent ? 100.0 : 360.0;
}

} // namespace

// ---- primitives ----

int TResultsWin::Decimals3() const
{
    // The setting is read again on each call, with 3 as the fallback, so no copy of it has to be
    // kept in step.
    return ReadIntegerOrDefault("WindowsInfo", "TResultsWin_Deci", 3);
}

// The write position belongs to the active sheet, not to the window, so each sheet keeps its own
// place. With no active sheet this gives 1 and SetRow does nothing.
int TResultsWin::GetRow() const
{
    const TSheetInfo *info = ActiveSheetInfo();
    return info ? info->NextRow : 1;
}

void TResultsWin::SetRow(int row)
{
    if (TSheetInfo *info = ActiveSheetInfo())
        info->NextRow = row;
}

// The text and value writers of the page end up here. The cell is written at the current row of
// the active sheet and the row is not moved; callers advance it themselves or through the advance
// argument of the wrappers.
void TResultsWin::WriteCell(int col, const std::string &text, std::uint8_t style, int kind, TCellAlign align)
{
    TPlxSpreadDLL *grid = GetActiveSheet();
    if (!grid)
        return;
    // Columns are added here on demand, before the cell is touched. Rows are added in NextRow
    // instead, as the position moves down.
    if (col > grid->GetMaxCols())
        grid->SetMaxCols(col);
    const int row = GetRow();
    const std::uint32_t alignStyle = align == TCellAlign::Right ? std::uint32_t{kGridAlignRight} : 0u;
    // A date goes in through SetValue on a date cell, with the digits from DateRaw. Other kinds go
    // in through SetData on an edit cell.
    if (kind == rckDate) {
        SetCellTypeDate(grid, col, row);
        grid->Store().SetValue(col, row, text);
    } else {
        SetCellTypeEdit(grid, col, row, alignStyle, 255);
        // The rckAngle kind appends the degree sign here, so its text must come without one.
        // FormatValue already adds the sign, which is why WriteValue passes rckText for angles.
        grid->Store().SetData(col, row, kind == rckAngle ? text + Degree : text);
    }
    // Alignment is set in the store for both kinds of cell, because the date cell type above is
    // created without the alignment style.
    grid->Store().SetAlign(TGridRect::Cell(col, row), align == TCellAlign::Right ? TGridAlign::Right : TGridAlign::Left);
    if (style != NoStyle)
        grid->Store().SetFont(TGridRect::Cell(col, row), {std::string(), 0, style});
    grid->Changed();
    // Reached only once a cell has been written; the early return for a missing grid leaves the
    // flag as it was.
    ContentChanged = true;
}

// Cells that share a row are written with advance false, and the last one moves down. Setting
// advance too early would put the remaining cells of that row on the next one.
void TResultsWin::WriteTextCell(int col, const std::string &text, bool advance, std::uint8_t style,
                                TCellAlign align)
{
    WriteCell(col, text, style, rckText, align);
    if (advance)
        NextRow(1);
}

// Counts and degrees of freedom are written as whole numbers, past FormatValue, so the decimals
// setting does not touch them.
void TResultsWin::WriteIntCell(int col, int32_t value, bool advance, std::uint8_t style)
{
    WriteTextCell(col, std::to_string(value), advance, style, TCellAlign::Right);
}

void TResultsWin::WriteCellNextRow(int col, const std::string &text, std::uint8_t style, int kind,
                                   TCellAlign align)
{
    WriteCell(col, text, style, kind, align);
    NextRow(1);
}

std::string TResultsWin::FormatValue(int typeCode, double x) const
{
    // The two marker values are ordinary doubles, so they have to be caught before any unit is
    // applied; otherwise they would be scaled and printed like results. They are compared exactly,
    // so a caller must pass them unscaled.
    if (x == ResultNotCalculated)
        return NotCalculatedText;
    if (x == ResultGroupedData)
        return GroupedDataText;
    const int d = Decimals3();
    const auto f = [d](double z) { return FormatResultValue(d, false, z); };
    switch (typeCode) {
    case vtAngles:
    case vtAxial:
    case vtDayOfWeek:
    case vtMonthOfYear:
    case vtWeekOfYear:
    case vtDayOfYear:
    case vtCompass:
        return f(x) + Degree;
    case vtCircProport:
        // Angles arrive in degrees whatever the type, and are turned back into the variable's own
        // unit here, with the degrees in brackets. An angle of 90 gives a proportion of 0.25, or a
        // percentage of 25 in the case below.
        return f(x / 360) + " (" + f(x) + Degree + ")";
    case vtCircPercent:
        return f(x / 360 * 100) + " (" + f(x) + Degree + ")";
    case vtTime:
        // ShowSeconds affects the clock part alone; the angle in brackets keeps the decimals
        // setting.
        return TimeText(x, ShowSeconds) + " (" + f(x) + Degree + ")";
    case vtDate:
        return DateRaw(x);
    case vtLinear:
        return FormatResultValue(d, true, x);
    default:
        return f(x);
    }
}

// Returns true when a value was written with a line through it, which tells the caller to ask for
// the unreliability note. The two flags are raised and not cleared here, so one pair can gather
// the state of a whole page across many calls.
bool TResultsWin::WriteValue(int col, int typeCode, bool advance, bool &notCalculated, bool &grouped,
                             std::uint8_t style, double value)
{
    if (value == ResultNotCalculated || value == ResultGroupedData) {
        (value == ResultNotCalculated ? notCalculated : grouped) = true;
        // A placeholder is written without the requested style. A result that does not exist is
        // not struck out, and the false return keeps it from calling for the unreliability note.
        WriteTextCell(col, FormatValue(typeCode, value), advance, NoStyle, TCellAlign::Right);
        return false;
    }
    const std::string text = FormatValue(typeCode, value);
    if (typeCode == vtDate) {
        WriteCell(col, text, style, rckDate, TCellAlign::Right);
    } else {
        // Degree-sign types carry the sign in the text already.
        WriteCell(col, text, style, rckText, TCellAlign::Right);
    }
    if (advance)
        NextRow(1);
    return (style & StrikeOut) != 0;
}

// Moves the write position down and then makes sure the sheet still reaches beyond it. With 500
// rows, arriving at row 500 extends the sheet to 550. Growing by 50 at a time spares a resize for
// each row; one call adds a single block, so n should stay small.
void TResultsWin::NextRow(int n)
{
    TPlxSpreadDLL *grid = GetActiveSheet();
    SetRow(GetRow() + n);
    if (grid && GetRow() >= grid->GetMaxRows())
        grid->SetMaxRows(grid->GetMaxRows() + 50);
}

void TResultsWin::ShowRow(int row)
{
    if (TPlxSpreadDLL *grid = GetActiveSheet())
        grid->ShowCell(1, row, 9);
}

// Column 0 gets one more unit of width for each digit beyond three in the row count: up to 999
// rows it is left alone, 1000 rows give 6, 10000 give 7, and 12 is the upper limit.
void TResultsWin::SetNumberColumnWidth()
{
    TPlxSpreadDLL *grid = GetActiveSheet();
    if (!grid)
        return;
    const int rows = grid->GetMaxRows();
    int width = 5;
    // The limit is a long long because the seventh step makes it ten nines, which no longer fits a
    // 32-bit int.
    for (long long limit = 999; rows > limit && width < 12; limit = limit * 10 + 9)
        ++width;
    if (width > 5)
        grid->SetColWidth(0, width);
}

// Belongs after the last cell of a page, because the column widths are worked out from the sheet
// as it then stands and the number column from the final row count.
void TResultsWin::FinishPage()
{
    ShowRow(1);
    SetDataColWidth(CalcDataColWidth(true));
    SetNumberColumnWidth();
}

// Writes from the current row down and leaves the position one blank row below the header. Lines
// for a missing file name, title or filter are left out altogether, so the page body starts at a
// varying row and its writers must ask GetRow for it.
void TResultsWin::WritePageHeader(const std::string &title)
{
    TPlxSpreadDLL *grid = GetActiveSheet();
    // This width is a starting point. The statistics and test pages replace it with the measured
    // width of their labels, while the frequency page keeps it.
    if (grid)
        SetFirstColWidth(3 * grid->GetColWidth(1));
    SetDataColWidth(3 * Decimals);
    WriteTextCell(1, UpperCase(title), true, Bold, TCellAlign::Left);
    if (CurrentData && !CurrentData->FileName.empty())
        WriteTextCell(1, Format("Data file - %s", CurrentData->FileName), true, Bold, TCellAlign::Left);
    if (CurrentData && !CurrentData->Title.empty())
        WriteTextCell(1, CurrentData->Title, true, Bold, TCellAlign::Left);
    WriteTextCell(1, Format("Analysis begun: %s", DateToLongStr(TodayDate())), true, NoStyle, TCellAlign::Left);
    // The line needs both an active filter and a variable found under FilterVar; if the lookup
    // gives null, the header goes on without it.
    if (CurrentData && CurrentData->FilterActive)
        if (const TZavVariable *filter = CurrentData->GetVariable(CurrentData->FilterVar))
            WriteTextCell(1,
                          Format("Data have been filtered - only cases matching (%s %s '%s') have been included",
                                 filter->Name, std::string(FilterRelationNames[filter->FilterRelation]),
                                 filter->GetFilterText()),
                          true, NoStyle, TCellAlign::Left);
    NextRow(1);
}

// The flags come from the WriteValue calls of the page, so this has to run after the last value.
// Each note takes a row of its own, and the unreliability warning takes two.
void TResultsWin::WriteFootnotes(bool notCalculated, bool grouped, bool unreliable)
{
    if (notCalculated)
        WriteTextCell(1, NotCalculatedNote, true, Italic, TCellAlign::Left);
    if (grouped)
        WriteTextCell(1, GroupedNote, true, Italic, TCellAlign::Left);
    if (unreliable) {
        WriteTextCell(1, UnreliableNote, true, Italic, TCellAlign::Left);
        WriteTextCell(1, LowConcentrationNote, true, Italic, TCellAlign::Left);
    }
}

// ---- statistics ----

std::string TResultsWin::MeanGroupText(const TZavBasicStats &sample, double angle) const
{
    // The markers are not angles and must not reach the conversions below, whose results are used
    // as table indexes. An empty text makes AddGroupRow leave the cell blank.
    if (angle == ResultNotCalculated || angle == ResultGroupedData)
        return {};
    switch (sample.GetDataType()) {
    case vtDayOfWeek:
        // AngleToDayOfWeek counts from 1 and the name table from 0, hence the subtraction. The
        // months below work the same way.
        return MondayFirstLongDayNames()[static_cast<std::size_t>(AngleToDayOfWeek(angle) - 1)];
    case vtMonthOfYear:
        return CurrentLocale().LongMonthNames[static_cast<std::size_t>(AngleToMonth(angle) - 1)];
    // The number of weeks is a property of the variable, so it has to be fetched from WorkVar. The
    // cast is unchecked and relies on the sample's data type agreeing with the class of WorkVar;
    // the day-of-year case depends on the same rule.
    case vtWeekOfYear:
        return std::to_string(
            AngleToWeek(static_cast<const TZavWOY &>(*sample.WorkVar).GetWeekCount(), angle));
    case vtDayOfYear:
        return std::to_string(
            AngleToDayOfYear(static_cast<const TZavDOY &>(*sample.WorkVar).GetDayCount(), angle));
    case vtCompass:
        // Without a compass object there are no point names, and the cell stays blank.
        return CompassObj ? CompassObj->AngleToAbbrev(angle) : std::string();
    default:
        return {};
    }
}

void TResultsWin::WriteGroupingWarnings(const TStatsList &list)
{
    bool any = false;
    for (int32_t i = 1; i <= list.Count(); ++i) {
        const TZavBasicStats &sample = *list.Get(i);
        TZavCircular &work = *sample.WorkVar;
        // Samples of types that cannot be grouped, and those whose group width fits the data, are
        // passed over without a line.
        if (!IsGroupableType(sample.GetDataType()) || !work.MisfitsGroupWidth(-1))
            continue;
        WriteTextCell(1,
                      "Confirm data grouping\r\n\r\n" +
                          Format("The data in variable \"%s\" do not appear to fit the requested group width "
                                 "of %g. A value of %g seems to be a better fit.",
                                 sample.GetVarName(), work.GetGroupWidth(), work.FindGroupWidth()),
                      true, NoStyle, TCellAlign::Left);
        any = true;
    }
    // The separating blank row is added only when a warning was written, so a page without
    // warnings keeps its rows directly under the header.
    if (any)
        NextRow(1);
}

namespace {

// One row of the statistics page: its label and what each sample shows in it.
struct TStatRow {
    // May be empty, as for the upper ends of the confidence intervals. The row still takes its
    // place on the page, but column 1 stays blank.
    std::string Label;
    // Writes at the current row into the given column and must not advance the row, since the loop
    // in WriteBasicStats does that. It may write nothing, which leaves the cell blank.
    std::function<void(const TZavBasicStats &sample, int col)> Write;
};

// The rows of the statistics page the options ask for, a group of them at
// a time, and the notes their values call for under the page. The rows
// write through this object: it lives while they are walked.
class TStatPageRows {
public:
    // groupText gives the day, month or group an angle of a sample falls
    // in; none when no sample has days or groups.
    using TGroupText = std::function<std::string(const TZavBasicStats &sample, double angle)>;

    // The options and the window are kept by reference and must outlive this object. The row
    // functions capture its address, so it must not be copied or moved once rows have been added.
    TStatPageRows(TResultsWin &win, const TStatPageOptions &options, int decimals, TGroupText groupText)
        : m_win(win), m_o(options), m_decimals(decimals), m_groupText(std::move(groupText))
    {
    }

    // The order of the Add calls is the order down the page, and each entry takes one sheet row.
    std::vector<TStatRow> Rows;
    // Raised while the rows are being written, so they can be read for the footnotes only after
    // the last sample.
    bool NotCalc = false, Grouped = false, Unreliable = false;
    // The row functions read this when they run, not when they are created. It has to be set
    // before each sample's rows are walked, or the sample would inherit the style of the one
    // before.
    std::uint8_t LowStyle = NoStyle; // of the sample being written

    // Variable and subgroup: the rows frozen atop the page.
    void AddNames(const TZavBasicStats &first)
    {
        Add("Variable", [&](const TZavBasicStats &s, int c) { Text(c, s.GetVarName(), Bold); });
        // The first sample decides for the whole page whether there is a subgroup row, as the
        // labels in column 1 are shared by all samples.
        if (first.GroupVar)
            Add("Subgroup", [&](const TZavBasicStats &s, int c) { Text(c, SampleGroupName(s), Bold); });
    }

    // What the data are.
    void AddDescription()
    {
        Add("Data Type", [&](const TZavBasicStats &s, int c) { Text(c, VarTypeName(s.DataVar->VarType)); });
        Add("Number of Observations",
            [&](const TZavBasicStats &s, int c) { m_win.WriteIntCell(c, s.GetN(), false, NoStyle); });
        Add("Data Grouped?", [&](const TZavBasicStats &s, int c) { Text(c, s.WorkVar->IsGrouped() ? "Yes" : "No"); });
        Add("Group Width (& Number of Groups)", [&](const TZavBasicStats &s, int c) {
            TZavCircular &work = *s.WorkVar;
            // For ungrouped data the label stands beside a blank cell. A width of 30 with 12
            // groups is shown as the formatted width, a degree sign and 12 in brackets.
            if (work.IsGrouped())
                Text(c, FormatResultValue(m_decimals, false, work.GetGroupWidth()) + Degree + " (" +
                            std::to_string(work.GetGroupCount()) + ")");
        });
    }

    // Mean vector, its length, the weighted mean vector of vector pairs,
    // and the median.
    void AddCentre(bool pairs)
    {
        if (m_o.MeanAng) {
            Add("Mean Vector (\xC2\xB5)", SampleValue(&TZavBasicStats::GetMeanAngle));
            AddGroupRow("Mean Group", &TZavBasicStats::GetMeanAngle);
        }
        if (m_o.LenVect)
            Add("Length of Mean Vector (r)",
                [&](const TZavBasicStats &s, int c) { Value(c, 0, static_cast<double>(s.GetR())); });
        // These rows need the mean to be asked for as well as vector pairs in the data.
        if (m_o.MeanAng && pairs)
            AddWeighted();
        if (m_o.MedianAng) {
            Add("Median", SampleValue(&TZavBasicStats::GetMedian));
            AddGroupRow("Median Group", &TZavBasicStats::GetMedian);
        }
    }

    // Concentration, variance, standard deviation and error, and the
    // confidence intervals of the mean.
    void AddSpread()
    {
        if (m_o.Conc)
            Add("Concentration", [&](const TZavBasicStats &s, int c) { Value(c, 0, static_cast<double>(s.GetKappa())); });
        if (m_o.Variance)
            Add("Circular Variance",
                [&](const TZavBasicStats &s, int c) { Value(c, 0, static_cast<double>(s.GetCircVariance())); });
        // Unlike the variance above, the standard deviation is an angle, so it is shown in the
        // sample's own units; for times that makes it a duration.
        if (m_o.StdDev)
            Add("Circular Standard Deviation", SampleValue(&TZavBasicStats::GetCircStdDev));
        // The true argument lets the standard error take LowStyle, which the mean, median and
        // standard deviation rows leave out.
        if (m_o.StdErr)
            Add("Standard Error of Mean", SampleValue(&TZavBasicStats::GetStdError, true));
        if (m_o.ConfInt) {
            // An interval takes two rows, the lower end first. The upper end carries an empty
            // label, so that the caption is not repeated.
            Add("95% Confidence Interval (-/+) for \xC2\xB5", Limit(&TZavBasicStats::GetConfInt95, -1));
            Add("", Limit(&TZavBasicStats::GetConfInt95, 1));
            Add("99% Confidence Interval (-/+) for \xC2\xB5", Limit(&TZavBasicStats::GetConfInt99, -1));
            Add("", Limit(&TZavBasicStats::GetConfInt99, 1));
        }
    }

    // The tests of uniformity, and the V test of an expected mean.
    void AddUniformityTests(const TZavBasicStats &first)
    {
        if (m_o.Rayl) {
            Add("Rayleigh Test (Z)", [&](const TZavBasicStats &s, int c) { Value(c, 0, s.GetRayleighZ()); });
            Add("Rayleigh Test (p)",
                [&](const TZavBasicStats &s, int c) { Value(c, vtLinear, static_cast<double>(s.GetRayleighP())); });
        }
        if (m_o.RaoSpace) {
            Add("Rao's Spacing Test (U)", [&](const TZavBasicStats &s, int c) { Value(c, 0, s.GetRaoU()); });
            // This probability comes as text and goes past WriteValue, so it raises none of the
            // note flags. The Watson and Kuiper probabilities below are handled in the same way.
            Add("Rao's Spacing Test (p)", [&](const TZavBasicStats &s, int c) { Text(c, s.GetRaoPText()); });
        }
        if (m_o.WatsonsU2) {
            // The label is built at once from the first sample, and the distribution named there
            // stands for the whole row. The row function does not hold on to that sample.
            Add(Format("Watson's U\xC2\xB2 Test (%s, U\xC2\xB2)", first.GetTestDistName()),
                [&](const TZavBasicStats &s, int c) { Value(c, 0, s.GetWatsonU2()); });
            Add("Watson's U\xC2\xB2 Test (p)", [&](const TZavBasicStats &s, int c) { Text(c, s.GetWatsonPText()); });
        }
        if (m_o.Kuipers) {
            Add(Format("Kuiper's Test (%s, V)", first.GetTestDistName()),
                [&](const TZavBasicStats &s, int c) { Value(c, 0, s.GetKuiperV()); });
            Add("Kuiper's Test (p)", [&](const TZavBasicStats &s, int c) { Text(c, s.GetKuiperPText()); });
        }
        if (m_o.ChiSq) {
            Add("Chi-Squared Test (Uniform, X\xC2\xB2)", [&](const TZavBasicStats &s, int c) { Value(c, 0, s.GetChiSquare()); });
            Add("Chi-Squared Test (p)", [&](const TZavBasicStats &s, int c) { Value(c, vtLinear, s.GetChiSquareP()); });
        }
        if (m_o.VTest) {
            Add(Format("V Test (V; expected mean %s\xC2\xB0)", m_o.ExpMean),
                [&](const TZavBasicStats &s, int c) { Value(c, 0, s.GetVTestV()); });
            Add("V Test (u)", [&](const TZavBasicStats &s, int c) { Value(c, 0, s.GetVTestU()); });
            Add("V Test (p)", [&](const TZavBasicStats &s, int c) { Value(c, vtLinear, s.GetVTestP()); });
        }
    }

private:
    using TWrite = std::function<void(const TZavBasicStats &, int)>;

    void Add(std::string label, TWrite write) { Rows.push_back({std::move(label), std::move(write)}); }
    // WriteValue returns true only for a number shown with a line through it, so Unreliable stays
    // down when a struck-out style was asked for but a placeholder was written.
    void Value(int col, int type, double x, std::uint8_t style = NoStyle)
    {
        if (m_win.WriteValue(col, type, false, NotCalc, Grouped, style, x))
            Unreliable = true;
    }
    // Does not touch the note flags. A caller that writes a placeholder through here has to raise
    // the flag itself, as Limit does.
    void Text(int col, const std::string &text, std::uint8_t style = NoStyle)
    {
        m_win.WriteTextCell(col, text, false, style, TCellAlign::Right);
    }

    // One angle of each sample in the sample's own units; struck out with
    // the sample's low concentration when asked.
    TWrite SampleValue(long double (TZavBasicStats::*get)() const, bool lowStyle = false)
    {
        // The getter and the choice of style are captured by value, because the function runs long
        // after this call has returned. LowStyle is reached through the object, so it is the
        // current sample's.
        return [this, get, lowStyle](const TZavBasicStats &s, int c) {
            Value(c, s.GetDataType(), static_cast<double>((s.*get)()), lowStyle ? LowStyle : NoStyle);
        };
    }

    // The day, month or group an angle of each sample falls in.
    void AddGroupRow(std::string label, long double (TZavBasicStats::*get)() const)
    {
        // Without a group function the row is not added at all. That differs from an empty text
        // below, where the labelled row exists and just this sample's cell is blank.
        if (!m_groupText)
            return;
        Add(std::move(label), [this, get](const TZavBasicStats &s, int c) {
            const std::string t = m_groupText(s, static_cast<double>((s.*get)()));
            if (!t.empty())
                Text(c, t);
        });
    }

    // The weighted mean vector and the weighting variable of vector pairs.
    void AddWeighted()
    {
        Add("Weighted Mean Vector (WMV)", SampleValue(&TZavBasicStats::GetWeightedMeanAngle));
        Add("Length of WMV (in variable units)",
            [&](const TZavBasicStats &s, int c) { Value(c, vtLinear, static_cast<double>(s.GetWeightedR())); });
        Add("Length of WMV (r, scaled 0-1)",
            [&](const TZavBasicStats &s, int c) { Value(c, vtLinear, static_cast<double>(s.GetWeightedRScaled())); });
        // Looks up the pairing for each sample: one without a paired variable leaves its cell
        // blank, here and in the weighting rows below.
        Add("Weighting Variable", [&](const TZavBasicStats &s, int c) {
            if (const TZavFloat *paired = s.DataVar->GetPairedVar())
                Text(c, paired->Name);
        });
        // Builds a row from one of the sample's weight fields. The inner function takes the field
        // pointer by value, since this helper is gone by the time the rows are written.
        const auto weight = [this](double TZavBasicStats::*member) -> TWrite {
            return [this, member](const TZavBasicStats &s, int c) {
                if (s.DataVar->GetPairedVar())
                    Value(c, vtLinear, s.*member);
            };
        };
        Add("Weighting Variable Mean", weight(&TZavBasicStats::WeightMean));
        Add("Weighting Variable Standard Deviation", weight(&TZavBasicStats::WeightStdDev));
        Add("Weighting Variable Maximum", weight(&TZavBasicStats::WeightMax));
    }

    // One end of a confidence interval about each sample's mean.
    TWrite Limit(long double (TZavBasicStats::*half)() const, int sign)
    {
        return [this, half, sign](const TZavBasicStats &s, int c) {
            // Both ends of the interval depend on the standard error, so without it the
            // placeholder is written in their place. Text does not raise flags, hence NotCalc is
            // set by hand.
            if (s.GetStdError() == ResultNotCalculated) {
                NotCalc = true;
                Text(c, NotCalculatedText);
                return;
            }
            const long double mean = s.GetMeanAngle();
            // The end is wrapped back onto the circle. A mean of 10 with a half width of 25 has
            // its lower end at -15, which is shown as 345, so the lower end can read larger than
            // the upper.
            Value(c, s.GetDataType(), static_cast<double>(PosMod(360, mean + sign * (s.*half)())), LowStyle);
        };
    }

    TResultsWin &m_win;
    const TStatPageOptions &m_o;
    int m_decimals;
    TGroupText m_groupText;
};

// Some sample holds days of the week or months, or is grouped.
bool AnyDayOrGroup(const TStatsList &list)
{
    // Tests the type codes alone and relies on the day, month, week, day-of-year and compass codes
    // lying between vtDayOfWeek and vtCompass. A new type placed in that range would bring the
    // group rows onto the page.
    for (int32_t i = 1; i <= list.Count(); ++i)
        if (list.Get(i)->GetDataType() >= vtDayOfWeek && list.Get(i)->GetDataType() <= vtCompass)
            return true;
    return false;
}

} // namespace

// The page is filled in two passes over the same rows: first the labels down column 1, then one
// column for each sample. Both passes advance once for each entry of page.Rows, which is what
// keeps values level with their labels.
void TResultsWin::WriteBasicStats(const TStatPageOptions &o, const TStatsList &list)
{
    TWriterScope scope(GetActiveSheet());
    TPlxSpreadDLL *grid = GetActiveSheet();
    WritePageHeader("Basic statistics");
    // The rows below are built from the first sample, so an empty list has to be dealt with before
    // Get(1).
    if (list.Count() == 0) {
        WriteTextCell(1, NothingCalculated, true, NoStyle, TCellAlign::Left);
        return;
    }
    grid->SetColsFrozen(1);
    WriteGroupingWarnings(list);

    // Left empty when no sample has a suitable type; TStatPageRows then omits the mean group and
    // median group rows.
    TStatPageRows::TGroupText groupText;
    if (AnyDayOrGroup(list))
        groupText = [this](const TZavBasicStats &s, double angle) { return MeanGroupText(s, angle); };
    TStatPageRows page(*this, o, Decimals3(), std::move(groupText));
    const TZavBasicStats &first = *list.Get(1);
    page.AddNames(first);
    // Has to be taken straight after AddNames. The count is 1 or 2 at this point, and any row
    // added earlier would be frozen along with the names.
    const int frozenRows = static_cast<int>(page.Rows.size());
    page.AddDescription();
    page.AddCentre(CurrentData && CurrentData->HasVectorPairs());
    page.AddSpread();
    page.AddUniformityTests(first);

    const int firstRow = GetRow();
    double labelWidth = 0;
    for (const TStatRow &row : page.Rows) {
        if (!row.Label.empty()) {
            WriteTextCell(1, row.Label, false, NoStyle, TCellAlign::Left);
            // The width is measured from the cell, so the label must have been written first. The
            // widest one sets the column after the loop.
            labelWidth = std::max(labelWidth, grid->GetMaxTextCellWidth(1, GetRow()));
        }
        NextRow(1);
    }
    const int endRow = GetRow();
    // The last frozen row is the last name row, so the page header is frozen too. With the rows
    // starting at 6 and two name rows, rows 1 to 7 stay in place.
    grid->SetRowsFrozen(firstRow + frozenRows - 1);
    SetFirstColWidth(labelWidth);

    for (int32_t i = 1; i <= list.Count(); ++i) {
        const TZavBasicStats &sample = *list.Get(i);
        // Strikes out this sample's standard error and interval ends when its concentration is
        // low. Its other rows do not use LowStyle.
        page.LowStyle = sample.IsLowConcentration() && (o.StdErr || o.ConfInt) ? StrikeOut : NoStyle;
        SetRow(firstRow);
        for (const TStatRow &row : page.Rows) {
            // Column 1 holds the labels, so sample i goes into column i + 1.
            row.Write(sample, i + 1);
            NextRow(1);
        }
        // A long list would otherwise hold up the window, so messages are handled after every 25th
        // sample.
        if (i % 25 == 0 && StatusCtrls)
            StatusCtrls->ProcessMessages();
    }
    SetRow(endRow);
    NextRow(1);
    // Comes after the sample loop because the flags are complete only once every value has been
    // written.
    WriteFootnotes(page.NotCalc, page.Grouped, page.Unreliable);
    FinishPage();
}

// ---- tests ----

std::string TResultsWin::WriteResultLabel(const TPairTestResult &result, int kind)
{
    const TStatsList &samples = *result.Samples;
    // With tests by group the same variable appears several times, so the group name is joined on
    // with a hyphen to tell the samples apart.
    const auto named = [&](const TZavBasicStats &s) {
        return result.ByGroup ? s.GetVarName() + "-" + SampleGroupName(s) : s.GetVarName();
    };
    // This correlation has a single circular sample; the other name comes from LinVar. One count
    // stands for both, since a correlation works on paired cases.
    if (kind == ptkCircLinCorrelation) {
        const TZavBasicStats &s = *samples.Get(1);
        const std::string lin = result.LinVar ? result.LinVar->Name : std::string();
        const std::string linNamed = result.ByGroup ? lin + "-" + SampleGroupName(s) : lin;
        return Format("%s & %s (%d)", named(s), linNamed, result.TotalN);
    }
    if (kind == ptkCircCircCorrelation)
        return Format("%s & %s (%d)", named(*samples.Get(1)), named(*samples.Get(2)), result.TotalN);
    // Each sample gets a row here. The heading and all samples but the last are written at once,
    // and the last is returned so that the caller puts it on the row with the statistics. For
    // samples A, B and C, the heading, A and B are written and C is returned.
    if (result.MoreThanTwo || samples.Count() > 2) {
        WriteTextCell(1, "Multi-sample test using:", true, NoStyle, TCellAlign::Left);
        for (int32_t i = 1; i < samples.Count(); ++i)
            WriteTextCell(1, Format("%s (%d)", named(*samples.Get(i)), samples.Get(i)->GetN()), true, NoStyle,
                          TCellAlign::Left);
        const TZavBasicStats &last = *samples.Get(samples.Count());
        return Format("%s (%d)", named(last), last.GetN());
    }
    // Two separate samples may differ in size, so both counts are given, as in "A & B (12 & 15)".
    return Format("%s & %s (%d & %d)", named(*samples.Get(1)), named(*samples.Get(2)), samples.Get(1)->GetN(),
                  samples.Get(2)->GetN());
}

namespace {

// The notes a page of tests calls for under its rows.
struct TTestNotes {
    // Shared by all tests of the page: WriteTestValues raises the flags and does not clear them,
    // and WriteTestNotes reads them once at the end.
    bool NotCalc = false, Grouped = false, Unreliable = false, MeansDiffer = false;
};

// The headings over a kind of test's columns, from column 2 on.
std::vector<std::string> TestHeadings(int kind)
{
    // The kinds are numbered from 2, so kind 2 takes the first entry. The kind must lie in the
    // range checked by WriteTestResults, and the order must follow the kind codes.
    static const char *const statistics[] = {"F", "Chi-Squared", "W", "U\xC2\xB2", "r", "r"};
    std::vector<std::string> headings{statistics[kind - 2], "p"};
    // The position in this list fixes the column: entry 0 stands over column 2. The order must
    // match the fixed column numbers in WriteTestValues, for instance the estimated mean as fifth
    // entry over column 6.
    if (kind == ptkWatsonWilliams)
        headings.insert(headings.end(), {"df", "df2", "Est. Mean"});
    else if (kind == ptkChiSquare)
        headings.insert(headings.end(), {"df", "Class width"});
    else if (kind == ptkWatsonU2)
        headings.insert(headings.end(), {"df", "df2"});
    return headings;
}

// The statistic, its probability and the kind's own columns of one test
// that was calculated.
void WriteTestValues(TResultsWin &win, const TPairTestResult &result, int kind, int decimals, TTestNotes &notes)
{
    // Only these two kinds can be struck out as unreliable; for the others Unreliable() is not
    // consulted.
    const std::uint8_t style =
        (kind == ptkWatsonWilliams || kind == ptkChiSquare) && result.Unreliable() ? StrikeOut : NoStyle;
    const auto value = [&](int col, int type, std::uint8_t valueStyle, double x) {
        return win.WriteValue(col, type, false, notes.NotCalc, notes.Grouped, valueStyle, x);
    };
    if (value(2, 0, style, result.Statistic()))
        notes.Unreliable = true;
    // A P of -1 means that the probability is available as text in PText and not as a number.
    if (result.P != -1) {
        if (value(3, vtLinear, style, result.P))
            notes.Unreliable = true;
    } else {
        win.WriteTextCell(3, result.PText, false, style, TCellAlign::Right);
        // The text goes past WriteValue, so the struck-out style has to be turned into the note
        // flag here.
        notes.Unreliable = notes.Unreliable || style == StrikeOut;
    }
    if (kind == ptkWatsonWilliams || kind == ptkWatsonU2) {
        win.WriteIntCell(4, result.Df1, false, NoStyle);
        win.WriteIntCell(5, result.Df2, false, NoStyle);
    }
    if (kind == ptkWatsonWilliams) {
        // The cast is unchecked: a list of this kind must hold TFTestResult objects. The class
        // width below places the same demand on chi-squared results.
        const auto &f = static_cast<const TFTestResult &>(result);
        // The lower bound keeps the -1 of a text probability from counting as significant. A P of
        // 0.03 strikes out the overall mean, while 0.05 does not. This line raises MeansDiffer and
        // not Unreliable, because it has a note of its own.
        const bool differ = result.P >= 0 && result.P < 0.05;
        if (value(6, 0, differ ? StrikeOut : NoStyle, f.GrandMean))
            notes.MeansDiffer = true;
    } else if (kind == ptkChiSquare) {
        win.WriteIntCell(4, result.Df1, false, NoStyle);
        // The returned flag can be ignored, since a value written without a style does not come
        // back as struck out.
        value(5, vtAngles, NoStyle, RoundToDecimals(decimals, static_cast<const TChiTestResult &>(result).ClassWidth));
    }
}

// The notes under a page of tests, each line in italics.
void WriteTestNotes(TResultsWin &win, int kind, const TTestNotes &notes)
{
    const auto line = [&win](const std::string &text) { win.WriteTextCell(1, text, true, Italic, TCellAlign::Left); };
    if (notes.NotCalc) {
        win.NextRow(1);
        line(NotCalculatedNote);
    }
    if (notes.Grouped)
        line(GroupedNote);
    if (notes.Unreliable) {
        // When results were missing, the block above has already set the notes apart from the
        // table, so the extra rows are added only without it.
        if (!notes.NotCalc)
            win.NextRow(2);
        line(UnreliableNote);
        // The cause of doubt depends on the kind: small expected classes for chi-squared tests,
        // low concentration for the Watson-Williams tests.
        if (kind == ptkChiSquare) {
            line("    because >20% of classes have frequencies less than 5.");
            line("    Try using larger sample sizes, increasing class width, or ");
            line("    dropping classes with no observations.");
        } else {
            line(LowConcentrationNote);
        }
    }
    if (notes.MeansDiffer) {
        line("    Warning: estimated overall means with a line through them may be ");
        line("    unreliable because the means are significantly different.");
    }
}

} // namespace

void TResultsWin::WriteTestResults(const TPairTestList &list)
{
    static const char *const headers[] = {"Watson-Williams F-Tests", "Chi-squared Tests", "Mardia-Watson-Wheeler Tests",
                                          "Watson's U\xC2\xB2 Tests", "Circular-Circular Correlation",
                                          "Circular-Linear Correlation"};
    const int kind = list.Kind;
    // Checked before anything is written, because the kind is used as an index into the headers
    // here and into the tables of TestHeadings.
    if (kind < ptkWatsonWilliams || kind > ptkCircLinCorrelation)
        return;
    TWriterScope scope(GetActiveSheet());
    TPlxSpreadDLL *grid = GetActiveSheet();
    WritePageHeader(headers[kind - 2]);
    if (list.Count() == 0) {
        WriteTextCell(1, NothingCalculated, true, NoStyle, TCellAlign::Left);
        return;
    }
    // The first result speaks for the whole list. For other kinds of test the dynamic_cast gives
    // null and the line is left out.
    if (const auto *chi = dynamic_cast<const TChiTestResult *>(list.Get(1)); chi && chi->DropZero) {
        WriteTextCell(1, "Any classes with no data will be dropped from the analysis.", true, NoStyle,
                      TCellAlign::Left);
        NextRow(1);
    }
    // The labels stay in sight beside the values, on screen and on every
    // printed sheet.
    grid->SetColsFrozen(1);
    WriteTextCell(1, "Variables (& observations)", false, Bold, TCellAlign::Left);
    // Column 1 fits its bold heading as well as the labels below it.
    double labelWidth = grid->GetMaxTextCellWidth(1, GetRow());
    const std::vector<std::string> headings = TestHeadings(kind);
    for (std::size_t i = 0; i < headings.size(); ++i)
        WriteTextCell(static_cast<int>(i) + 2, headings[i], false, Bold, TCellAlign::Right);
    NextRow(1);

    TTestNotes notes;
    for (int32_t i = 1; i <= list.Count(); ++i) {
        // Lets the window handle messages after every 100th test.
        if (i % 100 == 0 && StatusCtrls)
            StatusCtrls->ProcessMessages();
        const TPairTestResult &result = *list.Get(i);
        // The label is worked out before WriteTextCell runs. For a multi-sample test that call
        // writes rows and moves down, so the returned label and the values after it land on the
        // row reached by then.
        WriteTextCell(1, WriteResultLabel(result, kind), false, NoStyle, TCellAlign::Left);
        labelWidth = std::max(labelWidth, grid->GetMaxTextCellWidth(1, GetRow()));
        if (result.Status == ptsCalculated) {
            WriteTestValues(*this, result, kind, Decimals3(), notes);
        } else if (const std::string message = PairTestStatusText(result.Status); !message.empty()) {
            // A test that was not calculated shows the reason in column 2 where its statistic
            // would be; with no text for the status the row holds just the label.
            WriteTextCell(2, message, false, NoStyle, TCellAlign::Left);
        }
        NextRow(1);
        if (!result.Message.empty()) {
            // Leaves one blank row between the test and its message; the message then takes a full
            // row in column 1.
            NextRow(1);
            WriteTextCell(1, result.Message, true, NoStyle, TCellAlign::Left);
        }
    }
    SetFirstColWidth(labelWidth);
    WriteTestNotes(*this, kind, notes);
    NextRow(2);
    // Starts at the current row, below the notes, and comes before FinishPage so that its columns
    // are included in the final widths.
    WriteTestMatrix(list);
    FinishPage();
}

void TResultsWin::WriteTestMatrix(const TPairTestList &list)
{
    static const char *const captions[] = {"F scores", "Chi-Squared scores", "W scores", "U\xC2\xB2 scores",
                                           "Circular-Circular correlation", "Circular-Linear correlation"};
    const TPairwiseMatrix &m = list.Matrix;
    TPlxSpreadDLL *grid = GetActiveSheet();
    // A matrix needs at least two rows and two columns to be shown. The bounds on the kind guard
    // the caption lookup.
    if (!grid || m.Rows <= 1 || m.Cols <= 1 || list.Kind < 2 || list.Kind > 7)
        return;
    WriteTextCell(1, "Results in matrix format", true, Bold, TCellAlign::Left);
    std::string caption = captions[list.Kind - 2];
    if (m.Symmetric)
        caption += " (lower half) and probabilities (upper half)";
    WriteTextCell(1, caption, true, NoStyle, TCellAlign::Left);
    for (int32_t j = 0; j < m.Cols; ++j)
        WriteTextCell(j + 2, m.ColNames[static_cast<std::size_t>(j)], false, NoStyle, TCellAlign::Right);
    NextRow(1);

    // A layer count of 0 is taken as 1, so that each row is still written once.
    const int layers = std::max(1, m.Layers);
    const int top = GetRow();
    // The outline is drawn before the cells are filled, so the sheet must already reach over the
    // whole block instead of growing row by row.
    if (grid->GetMaxRows() < top + m.Rows * layers)
        grid->SetMaxRows(top + m.Rows * layers);
    if (grid->GetMaxCols() < m.Cols + 2)
        grid->SetMaxCols(m.Cols + 2);
    // Each matrix row takes as many sheet rows as there are layers. Three rows of two layers
    // starting at row 20 are framed from row 20 to row 25.
    grid->SetBorderRange(2, top, m.Cols + 1, top + m.Rows * layers - 1, kGridBorderOutline, 1, Qt::black);

    bool notCalc = false, grouped = false;
    // Values, flags and texts share one layout of row, column and layer, so one accessor serves
    // all three.
    const auto at = [&m](const auto &table, int32_t i, int32_t j, int32_t k) {
        return table[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)][static_cast<std::size_t>(k)];
    };
    for (int32_t i = 0; i < m.Rows; ++i) {
        for (int32_t k = 0; k < layers; ++k) {
            // The name stands beside the first layer only; the further layers of the same row
            // follow beneath it.
            if (k == 0)
                WriteTextCell(1, m.RowNames[static_cast<std::size_t>(i)], false, NoStyle, TCellAlign::Right);
            for (int32_t j = 0; j < m.Cols; ++j) {
                const std::uint8_t style = at(m.Flags, i, j, k) ? StrikeOut : NoStyle;
                const double value = at(m.Values, i, j, k);
                // The diagonal would compare a sample with itself, so the grouped-data text is
                // used as a filler. It is written as text and calls for no note.
                if (m.Symmetric && i == j) {
                    WriteTextCell(j + 2, GroupedDataText, false, style, TCellAlign::Right);
                } else if (m.Symmetric && j > i) {
                    WriteTextCell(j + 2, at(m.Texts, i, j, k), false, style, TCellAlign::Right);
                } else if (layers == 1) {
                    WriteValue(j + 2, 0, false, notCalc, grouped, style, value);
                } else {
                    // With several layers the name of the layer goes in front of each value, since
                    // the row name appears once. FormatValue still turns the marker values into
                    // their placeholders.
                    WriteTextCell(j + 2, m.LayerNames[static_cast<std::size_t>(k)] + ": " + FormatValue(0, value),
                                  false, style, TCellAlign::Right);
                }
            }
            NextRow(1);
        }
    }
}

// ---- frequency tables ----

namespace {

// The classes of a frequency table: one turn of the circle cut into equal
// widths, starting half a width early when the bars are centred.
struct TFreqClasses {
    int VarType;
    // The full turn in the units of the variable; Width and Offset are in the same units.
    double Circle;
    double Width;
    double Offset;
    bool ShowSeconds;

    // What class i holds: its range, or the day, month, week, day of the
    // year or compass point it stands for.
    std::string Label(int i) const
    {
        // The lower limit may fall before zero and is wrapped round. With centred classes 30
        // degrees wide, class 0 runs from -15, shown as 345, to 15.
        const double from = Wrap(i * Width - Offset, false);
        const double to = Wrap((i + 1) * Width - Offset, true);
        switch (VarType) {
        case vtTime:
            return AngleToTimeStr(from, ShowSeconds) + " - <" + AngleToTimeStr(to, ShowSeconds);
        case vtDayOfWeek:
            // The remainder keeps the index within the name table, should there be more classes
            // than days.
            return MondayFirstLongDayNames()[static_cast<std::size_t>(i % 7)];
        case vtMonthOfYear:
            return CurrentLocale().LongMonthNames[static_cast<std::size_t>(i % 12)];
        case vtWeekOfYear:
        case vtDayOfYear:
            return std::to_string(i + 1);
        case vtCompass:
            // Uses the middle of the class without the offset, since a compass point names a
            // direction and not a range.
            return CompassObj ? CompassObj->AngleToAbbrev(i * Width) : std::string();
        default:
            // The sign before the upper limit shows that it belongs to the next class.
            return FloatToPlainStr(2, from) + " - <" + FloatToPlainStr(2, to);
        }
    }

private:
    double Wrap(double x, bool end) const
    {
        double v = static_cast<double>(PosModFloat(x, Circle));
        if (end && v == 0)
            v = Circle; // the last class ends at the full circle
        return v;
    }
};

} // namespace

// The counts are taken by value because they may be squared in place; the caller's table stays as
// it was.
void TResultsWin::WriteFreqTable(TPlx2dDynArrayDouble counts, const std::vector<std::string> &groupNames,
                                 bool sqrtCounts, bool centred, bool doubled, bool newPage, const std::string &title,
                                 int varType)
{
    TWriterScope scope(GetActiveSheet());
    // The chart may hold square roots of the frequencies. Squaring brings the counts back, so an
    // entry of 3 is listed as 9, and it has to happen before any sum is taken.
    if (sqrtCounts)
        for (auto &row : counts)
            for (double &count : row)
                count *= count;
    // Without a new page the tables continue at the current row of the sheet, with no header of
    // their own.
    if (newPage) {
        WritePageHeader("Frequency table");
        WriteTextCell(1, "Graph title: " + title, true, NoStyle, TCellAlign::Left);
        WriteTextCell(1, "Variable type: " + VarTypeName(varType), true, NoStyle, TCellAlign::Left);
        NextRow(1);
    }
    if (counts.empty() || counts.front().empty()) {
        FinishPage();
        return;
    }
    // The chart may hold two turns of the circle, and axial data count
    // each case at both ends of its axis: one turn and one end are listed,
    // so that the totals count each case once.
    const int entries = static_cast<int>(counts.front().size());
    // A doubled chart of 24 entries has 12 to a turn. For axial data 6 of them are listed, each
    // still 30 degrees wide; an odd number to a turn is rounded up.
    const int perTurn = doubled ? entries / 2 : entries;
    const int listed = varType == vtAxial ? (perTurn + 1) / 2 : perTurn;
    const double circle = CircleOf(varType);
    // Divided by the classes of a full turn and not by those listed, otherwise axial classes would
    // come out twice as wide.
    const double width = circle / perTurn;
    const TFreqClasses classes{varType, circle, width, centred ? width / 2 : 0, ShowSeconds};
    // With no cases at all the share is undefined, so the marker is returned and WriteValue shows
    // the placeholder in place of a division by zero.
    const auto percent = [](double count, double total) { return total == 0 ? ResultNotCalculated : count / total * 100; };
    bool notCalc = false, grouped = false;
    const auto heading = [&] {
        WriteTextCell(1, "Frequency bin", false, Bold, TCellAlign::Left);
        WriteTextCell(2, "Frequency", false, Bold, TCellAlign::Right);
        WriteTextCell(3, "Percentage", true, Bold, TCellAlign::Right);
    };
    // The total is needed for the first percentage, so the counts are run through once before the
    // listing. The count function is called several times for a class and must give the same
    // answer each time.
    const auto table = [&](const std::function<double(int)> &count) {
        heading();
        double total = 0;
        for (int i = 0; i < listed; ++i)
            total += count(i);
        for (int i = 0; i < listed; ++i) {
            WriteTextCell(1, classes.Label(i), false, NoStyle, TCellAlign::Left);
            WriteValue(2, 0, false, notCalc, grouped, NoStyle, count(i));
            WriteValue(3, 0, true, notCalc, grouped, NoStyle, percent(count(i), total));
        }
        WriteTextCell(1, "Total", false, Bold, TCellAlign::Left);
        WriteTextCell(2, FormatResultValue(Decimals3(), false, total), true, Bold, TCellAlign::Right);
        NextRow(1);
    };

    const int rows = static_cast<int>(counts.size());
    // With a single row the combined table would repeat the only one, so it is written for two or
    // more.
    if (rows >= 2) {
        WriteTextCell(1, "Full frequency table", true, Bold, TCellAlign::Left);
        table([&](int i) {
            double sum = 0;
            // The number of classes was taken from the first row, so every other row must have at
            // least as many entries.
            for (const auto &row : counts)
                sum += row[static_cast<std::size_t>(i)];
            return sum;
        });
    }
    for (int r = 0; r < rows; ++r) {
        if (rows >= 2) {
            // There may be fewer names than rows; a group without a name gets a heading with
            // nothing after the colon.
            const std::string name = r < static_cast<int>(groupNames.size()) ? groupNames[static_cast<std::size_t>(r)] : "";
            WriteTextCell(1, "Group/Segment: " + name, true, Bold, TCellAlign::Left);
        }
        const auto &row = counts[static_cast<std::size_t>(r)];
        // The row is captured by reference, which holds because the table is finished before the
        // loop moves on.
        table([&row](int i) { return row[static_cast<std::size_t>(i)]; });
    }
    FinishPage();
}

} // namespace zav
