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
    TWriterScope(const TWriterScope &) = delete;
    TWriterScope &operator=(const TWriterScope &) = delete;

private:
    TStatusTextScope m_status{"Displaying results..."};
    TPlxSpreadDLL *m_grid;
};

std::string UpperCase(const std::string &text)
{
    return QString::fromStdString(text).toUpper().toStdString();
}

// A spread of times is a duration: hours may pass 24.
std::string DurationText(double angle, bool withSeconds)
{
    const long long seconds = std::llround(std::fabs(angle) * 240.0);
    const long long hours = seconds / 3600;
    const int minutes = static_cast<int>(seconds / 60 % 60);
    const std::string sep = CurrentLocale().TimeSeparator;
    std::string text = Format("%02lld", hours) + sep + Format("%02d", minutes);
    if (withSeconds)
        text += sep + Format("%02d", static_cast<int>(seconds % 60));
    return (angle < 0 ? "-" : "") + text;
}

std::string TimeText(double angle, bool withSeconds)
{
    return angle >= 0 && angle < 360 ? AngleToTimeStr(angle, withSeconds) : DurationText(angle, withSeconds);
}

std::string DateRaw(double date)
{
    uint16_t year = 0, month = 0, day = 0;
    DecodeDateParts(date, year, month, day);
    return Format("%02d%02d%04d", month, day, year);
}

std::string SampleGroupName(const TZavBasicStats &sample)
{
    return sample.GroupName == MissingGroupName ? std::string(NoGroupName) : sample.GroupName;
}

// The circle a variable type lives on: 1 for proportions, 100 for
// percentages, else 360 degrees.
double CircleOf(int varType)
{
    return varType == vtCircProport ? 1.0 : varType == vtCircPercent ? 100.0 : 360.0;
}

} // namespace

// ---- primitives ----

int TResultsWin::Decimals3() const
{
    return ReadIntegerOrDefault("WindowsInfo", "TResultsWin_Deci", 3);
}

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

void TResultsWin::WriteCell(int col, const std::string &text, std::uint8_t style, int kind, TCellAlign align)
{
    TPlxSpreadDLL *grid = GetActiveSheet();
    if (!grid)
        return;
    if (col > grid->GetMaxCols())
        grid->SetMaxCols(col);
    const int row = GetRow();
    const std::uint32_t alignStyle = align == TCellAlign::Right ? std::uint32_t{kGridAlignRight} : 0u;
    if (kind == rckDate) {
        SetCellTypeDate(grid, col, row);
        grid->Store().SetValue(col, row, text);
    } else {
        SetCellTypeEdit(grid, col, row, alignStyle, 255);
        grid->Store().SetData(col, row, kind == rckAngle ? text + Degree : text);
    }
    grid->Store().SetAlign(TGridRect::Cell(col, row), align == TCellAlign::Right ? TGridAlign::Right : TGridAlign::Left);
    if (style != NoStyle)
        grid->Store().SetFont(TGridRect::Cell(col, row), {std::string(), 0, style});
    grid->Changed();
    ContentChanged = true;
}

void TResultsWin::WriteTextCell(int col, const std::string &text, bool advance, std::uint8_t style,
                                TCellAlign align)
{
    WriteCell(col, text, style, rckText, align);
    if (advance)
        NextRow(1);
}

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
        return f(x / 360) + " (" + f(x) + Degree + ")";
    case vtCircPercent:
        return f(x / 360 * 100) + " (" + f(x) + Degree + ")";
    case vtTime:
        return TimeText(x, ShowSeconds) + " (" + f(x) + Degree + ")";
    case vtDate:
        return DateRaw(x);
    case vtLinear:
        return FormatResultValue(d, true, x);
    default:
        return f(x);
    }
}

bool TResultsWin::WriteValue(int col, int typeCode, bool advance, bool &notCalculated, bool &grouped,
                             std::uint8_t style, double value)
{
    if (value == ResultNotCalculated || value == ResultGroupedData) {
        (value == ResultNotCalculated ? notCalculated : grouped) = true;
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

void TResultsWin::SetNumberColumnWidth()
{
    TPlxSpreadDLL *grid = GetActiveSheet();
    if (!grid)
        return;
    const int rows = grid->GetMaxRows();
    int width = 5;
    for (long long limit = 999; rows > limit && width < 12; limit = limit * 10 + 9)
        ++width;
    if (width > 5)
        grid->SetColWidth(0, width);
}

void TResultsWin::FinishPage()
{
    ShowRow(1);
    SetDataColWidth(CalcDataColWidth(true));
    SetNumberColumnWidth();
}

void TResultsWin::WritePageHeader(const std::string &title)
{
    TPlxSpreadDLL *grid = GetActiveSheet();
    if (grid)
        SetFirstColWidth(3 * grid->GetColWidth(1));
    SetDataColWidth(3 * Decimals);
    WriteTextCell(1, UpperCase(title), true, Bold, TCellAlign::Left);
    if (CurrentData && !CurrentData->FileName.empty())
        WriteTextCell(1, Format("Data file - %s", CurrentData->FileName), true, Bold, TCellAlign::Left);
    if (CurrentData && !CurrentData->Title.empty())
        WriteTextCell(1, CurrentData->Title, true, Bold, TCellAlign::Left);
    WriteTextCell(1, Format("Analysis begun: %s", DateToLongStr(TodayDate())), true, NoStyle, TCellAlign::Left);
    if (CurrentData && CurrentData->FilterActive)
        if (const TZavVariable *filter = CurrentData->GetVariable(CurrentData->FilterVar))
            WriteTextCell(1,
                          Format("Data have been filtered - only cases matching (%s %s '%s') have been included",
                                 filter->Name, std::string(FilterRelationNames[filter->FilterRelation]),
                                 filter->GetFilterText()),
                          true, NoStyle, TCellAlign::Left);
    NextRow(1);
}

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
    if (angle == ResultNotCalculated || angle == ResultGroupedData)
        return {};
    switch (sample.GetDataType()) {
    case vtDayOfWeek:
        return MondayFirstLongDayNames()[static_cast<std::size_t>(AngleToDayOfWeek(angle) - 1)];
    case vtMonthOfYear:
        return CurrentLocale().LongMonthNames[static_cast<std::size_t>(AngleToMonth(angle) - 1)];
    case vtWeekOfYear:
        return std::to_string(
            AngleToWeek(static_cast<const TZavWOY &>(*sample.WorkVar).GetWeekCount(), angle));
    case vtDayOfYear:
        return std::to_string(
            AngleToDayOfYear(static_cast<const TZavDOY &>(*sample.WorkVar).GetDayCount(), angle));
    case vtCompass:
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
    if (any)
        NextRow(1);
}

namespace {

// One row of the statistics page: its label and what each sample shows in it.
struct TStatRow {
    std::string Label;
    std::function<void(const TZavBasicStats &sample, int col)> Write;
};

} // namespace

void TResultsWin::WriteBasicStats(const TStatPageOptions &o, const TStatsList &list)
{
    TWriterScope scope(GetActiveSheet());
    TPlxSpreadDLL *grid = GetActiveSheet();
    WritePageHeader("Basic statistics");
    if (list.Count() == 0) {
        WriteTextCell(1, NothingCalculated, true, NoStyle, TCellAlign::Left);
        return;
    }
    grid->SetColsFrozen(1);
    bool dayOrGroup = false;
    for (int32_t i = 1; i <= list.Count(); ++i)
        dayOrGroup = dayOrGroup || (list.Get(i)->GetDataType() >= vtDayOfWeek && list.Get(i)->GetDataType() <= vtCompass);
    WriteGroupingWarnings(list);

    bool notCalc = false, grouped = false, unreliable = false;
    std::uint8_t lowStyle = NoStyle;   // of the sample being written
    const auto value = [&](int col, int type, double x, std::uint8_t style = NoStyle) {
        if (WriteValue(col, type, false, notCalc, grouped, style, x))
            unreliable = true;
    };
    const auto text = [&](int col, const std::string &t, std::uint8_t style = NoStyle) {
        WriteTextCell(col, t, false, style, TCellAlign::Right);
    };
    const TZavBasicStats &first = *list.Get(1);
    const bool pairs = CurrentData && CurrentData->HasVectorPairs();

    std::vector<TStatRow> rows;
    const auto add = [&rows](std::string label, std::function<void(const TZavBasicStats &, int)> write) {
        rows.push_back({std::move(label), std::move(write)});
    };
    add("Variable", [&](const TZavBasicStats &s, int c) { text(c, s.GetVarName(), Bold); });
    if (first.GroupVar)
        add("Subgroup", [&](const TZavBasicStats &s, int c) { text(c, SampleGroupName(s), Bold); });
    const int frozenRows = static_cast<int>(rows.size());
    add("Data Type", [&](const TZavBasicStats &s, int c) { text(c, VarTypeName(s.DataVar->VarType)); });
    add("Number of Observations", [&](const TZavBasicStats &s, int c) { WriteIntCell(c, s.GetN(), false, NoStyle); });
    add("Data Grouped?", [&](const TZavBasicStats &s, int c) { text(c, s.WorkVar->IsGrouped() ? "Yes" : "No"); });
    add("Group Width (& Number of Groups)", [&](const TZavBasicStats &s, int c) {
        TZavCircular &work = *s.WorkVar;
        if (work.IsGrouped())
            text(c, FormatResultValue(Decimals3(), false, work.GetGroupWidth()) + Degree + " (" +
                        std::to_string(work.GetGroupCount()) + ")");
    });
    if (o.MeanAng) {
        add("Mean Vector (\xC2\xB5)", [&](const TZavBasicStats &s, int c) {
            value(c, s.GetDataType(), static_cast<double>(s.GetMeanAngle()));
        });
        if (dayOrGroup)
            add("Mean Group", [&](const TZavBasicStats &s, int c) {
                const std::string t = MeanGroupText(s, static_cast<double>(s.GetMeanAngle()));
                if (!t.empty())
                    text(c, t);
            });
    }
    if (o.LenVect)
        add("Length of Mean Vector (r)", [&](const TZavBasicStats &s, int c) { value(c, 0, static_cast<double>(s.GetR())); });
    if (o.MeanAng && pairs) {
        add("Weighted Mean Vector (WMV)", [&](const TZavBasicStats &s, int c) {
            value(c, s.GetDataType(), static_cast<double>(s.GetWeightedMeanAngle()));
        });
        add("Length of WMV (in variable units)", [&](const TZavBasicStats &s, int c) {
            value(c, vtLinear, static_cast<double>(s.GetWeightedR()));
        });
        add("Length of WMV (r, scaled 0-1)", [&](const TZavBasicStats &s, int c) {
            value(c, vtLinear, static_cast<double>(s.GetWeightedRScaled()));
        });
        add("Weighting Variable", [&](const TZavBasicStats &s, int c) {
            if (const TZavFloat *paired = s.DataVar->GetPairedVar())
                text(c, paired->Name);
        });
        const auto weight = [&](double TZavBasicStats::*member) {
            return [&, member](const TZavBasicStats &s, int c) {
                if (s.DataVar->GetPairedVar())
                    value(c, vtLinear, s.*member);
            };
        };
        add("Weighting Variable Mean", weight(&TZavBasicStats::WeightMean));
        add("Weighting Variable Standard Deviation", weight(&TZavBasicStats::WeightStdDev));
        add("Weighting Variable Maximum", weight(&TZavBasicStats::WeightMax));
    }
    if (o.MedianAng) {
        add("Median", [&](const TZavBasicStats &s, int c) { value(c, s.GetDataType(), static_cast<double>(s.GetMedian())); });
        if (dayOrGroup)
            add("Median Group", [&](const TZavBasicStats &s, int c) {
                const std::string t = MeanGroupText(s, static_cast<double>(s.GetMedian()));
                if (!t.empty())
                    text(c, t);
            });
    }
    if (o.Conc)
        add("Concentration", [&](const TZavBasicStats &s, int c) { value(c, 0, static_cast<double>(s.GetKappa())); });
    if (o.Variance)
        add("Circular Variance", [&](const TZavBasicStats &s, int c) { value(c, 0, static_cast<double>(s.GetCircVariance())); });
    if (o.StdDev)
        add("Circular Standard Deviation", [&](const TZavBasicStats &s, int c) {
            value(c, s.GetDataType(), static_cast<double>(s.GetCircStdDev()));
        });
    if (o.StdErr)
        add("Standard Error of Mean", [&](const TZavBasicStats &s, int c) {
            value(c, s.GetDataType(), static_cast<double>(s.GetStdError()), lowStyle);
        });
    if (o.ConfInt) {
        const auto limit = [&](long double (TZavBasicStats::*half)() const, int sign) {
            return [&, half, sign](const TZavBasicStats &s, int c) {
                if (s.GetStdError() == ResultNotCalculated) {
                    notCalc = true;
                    text(c, NotCalculatedText);
                    return;
                }
                const long double mean = s.GetMeanAngle();
                value(c, s.GetDataType(), static_cast<double>(PosMod(360, mean + sign * (s.*half)())), lowStyle);
            };
        };
        add("95% Confidence Interval (-/+) for \xC2\xB5", limit(&TZavBasicStats::GetConfInt95, -1));
        add("", limit(&TZavBasicStats::GetConfInt95, 1));
        add("99% Confidence Interval (-/+) for \xC2\xB5", limit(&TZavBasicStats::GetConfInt99, -1));
        add("", limit(&TZavBasicStats::GetConfInt99, 1));
    }
    if (o.Rayl) {
        add("Rayleigh Test (Z)", [&](const TZavBasicStats &s, int c) { value(c, 0, s.GetRayleighZ()); });
        add("Rayleigh Test (p)", [&](const TZavBasicStats &s, int c) { value(c, vtLinear, static_cast<double>(s.GetRayleighP())); });
    }
    if (o.RaoSpace) {
        add("Rao's Spacing Test (U)", [&](const TZavBasicStats &s, int c) { value(c, 0, s.GetRaoU()); });
        add("Rao's Spacing Test (p)", [&](const TZavBasicStats &s, int c) { text(c, s.GetRaoPText()); });
    }
    if (o.WatsonsU2) {
        add(Format("Watson's U\xC2\xB2 Test (%s, U\xC2\xB2)", first.GetTestDistName()),
            [&](const TZavBasicStats &s, int c) { value(c, 0, s.GetWatsonU2()); });
        add("Watson's U\xC2\xB2 Test (p)", [&](const TZavBasicStats &s, int c) { text(c, s.GetWatsonPText()); });
    }
    if (o.Kuipers) {
        add(Format("Kuiper's Test (%s, V)", first.GetTestDistName()),
            [&](const TZavBasicStats &s, int c) { value(c, 0, s.GetKuiperV()); });
        add("Kuiper's Test (p)", [&](const TZavBasicStats &s, int c) { text(c, s.GetKuiperPText()); });
    }
    if (o.ChiSq) {
        add("Chi-Squared Test (Uniform, X\xC2\xB2)", [&](const TZavBasicStats &s, int c) { value(c, 0, s.GetChiSquare()); });
        add("Chi-Squared Test (p)", [&](const TZavBasicStats &s, int c) { value(c, vtLinear, s.GetChiSquareP()); });
    }
    if (o.VTest) {
        add(Format("V Test (V; expected mean %s\xC2\xB0)", o.ExpMean),
            [&](const TZavBasicStats &s, int c) { value(c, 0, s.GetVTestV()); });
        add("V Test (u)", [&](const TZavBasicStats &s, int c) { value(c, 0, s.GetVTestU()); });
        add("V Test (p)", [&](const TZavBasicStats &s, int c) { value(c, vtLinear, s.GetVTestP()); });
    }

    const int firstRow = GetRow();
    double labelWidth = 0;
    for (const TStatRow &row : rows) {
        if (!row.Label.empty()) {
            WriteTextCell(1, row.Label, false, NoStyle, TCellAlign::Left);
            labelWidth = std::max(labelWidth, grid->GetMaxTextCellWidth(1, GetRow()));
        }
        NextRow(1);
    }
    const int endRow = GetRow();
    grid->SetRowsFrozen(firstRow + frozenRows - 1);
    SetFirstColWidth(labelWidth);

    for (int32_t i = 1; i <= list.Count(); ++i) {
        const TZavBasicStats &sample = *list.Get(i);
        lowStyle = sample.IsLowConcentration() && (o.StdErr || o.ConfInt) ? StrikeOut : NoStyle;
        SetRow(firstRow);
        for (const TStatRow &row : rows) {
            row.Write(sample, i + 1);
            NextRow(1);
        }
        if (i % 25 == 0 && StatusCtrls)
            StatusCtrls->ProcessMessages();
    }
    SetRow(endRow);
    NextRow(1);
    WriteFootnotes(notCalc, grouped, unreliable);
    FinishPage();
}

// ---- tests ----

std::string TResultsWin::WriteResultLabel(const TPairTestResult &result, int kind)
{
    const TStatsList &samples = *result.Samples;
    const auto named = [&](const TZavBasicStats &s) {
        return result.ByGroup ? s.GetVarName() + "-" + SampleGroupName(s) : s.GetVarName();
    };
    if (kind == ptkCircLinCorrelation) {
        const TZavBasicStats &s = *samples.Get(1);
        const std::string lin = result.LinVar ? result.LinVar->Name : std::string();
        const std::string linNamed = result.ByGroup ? lin + "-" + SampleGroupName(s) : lin;
        return Format("%s & %s (%d)", named(s), linNamed, result.TotalN);
    }
    if (kind == ptkCircCircCorrelation)
        return Format("%s & %s (%d)", named(*samples.Get(1)), named(*samples.Get(2)), result.TotalN);
    if (result.MoreThanTwo || samples.Count() > 2) {
        WriteTextCell(1, "Multi-sample test using:", true, NoStyle, TCellAlign::Left);
        for (int32_t i = 1; i < samples.Count(); ++i)
            WriteTextCell(1, Format("%s (%d)", named(*samples.Get(i)), samples.Get(i)->GetN()), true, NoStyle,
                          TCellAlign::Left);
        const TZavBasicStats &last = *samples.Get(samples.Count());
        return Format("%s (%d)", named(last), last.GetN());
    }
    return Format("%s & %s (%d & %d)", named(*samples.Get(1)), named(*samples.Get(2)), samples.Get(1)->GetN(),
                  samples.Get(2)->GetN());
}

void TResultsWin::WriteTestResults(const TPairTestList &list)
{
    static const char *const headers[] = {"Watson-Williams F-Tests", "Chi-squared Tests", "Mardia-Watson-Wheeler Tests",
                                          "Watson's U\xC2\xB2 Tests", "Circular-Circular Correlation",
                                          "Circular-Linear Correlation"};
    static const char *const statistics[] = {"F", "Chi-Squared", "W", "U\xC2\xB2", "r", "r"};
    const int kind = list.Kind;
    if (kind < ptkWatsonWilliams || kind > ptkCircLinCorrelation)
        return;
    TWriterScope scope(GetActiveSheet());
    TPlxSpreadDLL *grid = GetActiveSheet();
    WritePageHeader(headers[kind - 2]);
    if (list.Count() == 0) {
        WriteTextCell(1, NothingCalculated, true, NoStyle, TCellAlign::Left);
        return;
    }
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
    std::vector<std::string> headings{statistics[kind - 2], "p"};
    if (kind == ptkWatsonWilliams)
        headings.insert(headings.end(), {"df", "df2", "Est. Mean"});
    else if (kind == ptkChiSquare)
        headings.insert(headings.end(), {"df", "Class width"});
    else if (kind == ptkWatsonU2)
        headings.insert(headings.end(), {"df", "df2"});
    for (std::size_t i = 0; i < headings.size(); ++i)
        WriteTextCell(static_cast<int>(i) + 2, headings[i], false, Bold, TCellAlign::Right);
    NextRow(1);

    bool notCalc = false, grouped = false, unreliable = false, meansDiffer = false;
    const int d = Decimals3();
    for (int32_t i = 1; i <= list.Count(); ++i) {
        if (i % 100 == 0 && StatusCtrls)
            StatusCtrls->ProcessMessages();
        const TPairTestResult &result = *list.Get(i);
        const std::uint8_t style =
            (kind == ptkWatsonWilliams || kind == ptkChiSquare) && result.Unreliable() ? StrikeOut : NoStyle;
        WriteTextCell(1, WriteResultLabel(result, kind), false, NoStyle, TCellAlign::Left);
        labelWidth = std::max(labelWidth, grid->GetMaxTextCellWidth(1, GetRow()));
        if (result.Status != ptsCalculated) {
            const std::string message = PairTestStatusText(result.Status);
            if (!message.empty())
                WriteTextCell(2, message, false, NoStyle, TCellAlign::Left);
        } else {
            if (WriteValue(2, 0, false, notCalc, grouped, style, result.Statistic()))
                unreliable = true;
            if (result.P != -1) {
                if (WriteValue(3, vtLinear, false, notCalc, grouped, style, result.P))
                    unreliable = true;
            } else {
                WriteTextCell(3, result.PText, false, style, TCellAlign::Right);
                unreliable = unreliable || style == StrikeOut;
            }
            if (kind == ptkWatsonWilliams || kind == ptkWatsonU2) {
                WriteIntCell(4, result.Df1, false, NoStyle);
                WriteIntCell(5, result.Df2, false, NoStyle);
            }
            if (kind == ptkWatsonWilliams) {
                const auto &f = static_cast<const TFTestResult &>(result);
                const bool differ = result.P >= 0 && result.P < 0.05;
                if (WriteValue(6, 0, false, notCalc, grouped, differ ? StrikeOut : NoStyle, f.GrandMean))
                    meansDiffer = true;
            } else if (kind == ptkChiSquare) {
                WriteIntCell(4, result.Df1, false, NoStyle);
                WriteValue(5, vtAngles, false, notCalc, grouped, NoStyle,
                           RoundToDecimals(d, static_cast<const TChiTestResult &>(result).ClassWidth));
            }
        }
        NextRow(1);
        if (!result.Message.empty()) {
            NextRow(1);
            WriteTextCell(1, result.Message, true, NoStyle, TCellAlign::Left);
        }
    }
    SetFirstColWidth(labelWidth);

    if (notCalc) {
        NextRow(1);
        WriteTextCell(1, NotCalculatedNote, true, Italic, TCellAlign::Left);
    }
    if (grouped)
        WriteTextCell(1, GroupedNote, true, Italic, TCellAlign::Left);
    if (unreliable) {
        if (!notCalc)
            NextRow(2);
        WriteTextCell(1, UnreliableNote, true, Italic, TCellAlign::Left);
        if (kind == ptkChiSquare) {
            WriteTextCell(1, "    because >20% of classes have frequencies less than 5.", true, Italic, TCellAlign::Left);
            WriteTextCell(1, "    Try using larger sample sizes, increasing class width, or ", true, Italic,
                          TCellAlign::Left);
            WriteTextCell(1, "    dropping classes with no observations.", true, Italic, TCellAlign::Left);
        } else {
            WriteTextCell(1, LowConcentrationNote, true, Italic, TCellAlign::Left);
        }
    }
    if (meansDiffer) {
        WriteTextCell(1, "    Warning: estimated overall means with a line through them may be ", true, Italic,
                      TCellAlign::Left);
        WriteTextCell(1, "    unreliable because the means are significantly different.", true, Italic,
                      TCellAlign::Left);
    }
    NextRow(2);
    WriteTestMatrix(list);
    FinishPage();
}

void TResultsWin::WriteTestMatrix(const TPairTestList &list)
{
    static const char *const captions[] = {"F scores", "Chi-Squared scores", "W scores", "U\xC2\xB2 scores",
                                           "Circular-Circular correlation", "Circular-Linear correlation"};
    const TPairwiseMatrix &m = list.Matrix;
    TPlxSpreadDLL *grid = GetActiveSheet();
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

    const int layers = std::max(1, m.Layers);
    const int top = GetRow();
    if (grid->GetMaxRows() < top + m.Rows * layers)
        grid->SetMaxRows(top + m.Rows * layers);
    if (grid->GetMaxCols() < m.Cols + 2)
        grid->SetMaxCols(m.Cols + 2);
    grid->SetBorderRange(2, top, m.Cols + 1, top + m.Rows * layers - 1, kGridBorderOutline, 1, Qt::black);

    bool notCalc = false, grouped = false;
    const auto at = [&m](const auto &table, int32_t i, int32_t j, int32_t k) {
        return table[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)][static_cast<std::size_t>(k)];
    };
    for (int32_t i = 0; i < m.Rows; ++i) {
        for (int32_t k = 0; k < layers; ++k) {
            if (k == 0)
                WriteTextCell(1, m.RowNames[static_cast<std::size_t>(i)], false, NoStyle, TCellAlign::Right);
            for (int32_t j = 0; j < m.Cols; ++j) {
                const std::uint8_t style = at(m.Flags, i, j, k) ? StrikeOut : NoStyle;
                const double value = at(m.Values, i, j, k);
                if (m.Symmetric && i == j) {
                    WriteTextCell(j + 2, GroupedDataText, false, style, TCellAlign::Right);
                } else if (m.Symmetric && j > i) {
                    WriteTextCell(j + 2, at(m.Texts, i, j, k), false, style, TCellAlign::Right);
                } else if (layers == 1) {
                    WriteValue(j + 2, 0, false, notCalc, grouped, style, value);
                } else {
                    WriteTextCell(j + 2, m.LayerNames[static_cast<std::size_t>(k)] + ": " + FormatValue(0, value),
                                  false, style, TCellAlign::Right);
                }
            }
            NextRow(1);
        }
    }
}

// ---- frequency tables ----

void TResultsWin::WriteFreqTable(TPlx2dDynArrayDouble counts, const std::vector<std::string> &groupNames,
                                 bool sqrtCounts, bool centred, bool doubled, bool newPage, const std::string &title,
                                 int varType)
{
    TWriterScope scope(GetActiveSheet());
    if (sqrtCounts)
        for (auto &row : counts)
            for (double &count : row)
                count *= count;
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
    const int perTurn = doubled ? entries / 2 : entries;
    const int listed = varType == vtAxial ? (perTurn + 1) / 2 : perTurn;
    const double circle = CircleOf(varType);
    const double width = circle / perTurn;
    const double offset = centred ? width / 2 : 0;

    const auto wrap = [circle](double x, bool end) {
        double v = static_cast<double>(PosModFloat(x, circle));
        if (end && v == 0)
            v = circle;   // the last class ends at the full circle
        return v;
    };
    const auto classLabel = [&](int i) -> std::string {
        const double from = wrap(i * width - offset, false);
        const double to = wrap((i + 1) * width - offset, true);
        switch (varType) {
        case vtTime:
            return AngleToTimeStr(from, ShowSeconds) + " - <" + AngleToTimeStr(to, ShowSeconds);
        case vtDayOfWeek:
            return MondayFirstLongDayNames()[static_cast<std::size_t>(i % 7)];
        case vtMonthOfYear:
            return CurrentLocale().LongMonthNames[static_cast<std::size_t>(i % 12)];
        case vtWeekOfYear:
        case vtDayOfYear:
            return std::to_string(i + 1);
        case vtCompass:
            return CompassObj ? CompassObj->AngleToAbbrev(i * width) : std::string();
        default:
            return FloatToPlainStr(2, from) + " - <" + FloatToPlainStr(2, to);
        }
    };
    const auto percent = [](double count, double total) { return total == 0 ? ResultNotCalculated : count / total * 100; };
    bool notCalc = false, grouped = false;
    const auto heading = [&] {
        WriteTextCell(1, "Frequency bin", false, Bold, TCellAlign::Left);
        WriteTextCell(2, "Frequency", false, Bold, TCellAlign::Right);
        WriteTextCell(3, "Percentage", true, Bold, TCellAlign::Right);
    };
    const auto table = [&](const std::function<double(int)> &count) {
        heading();
        double total = 0;
        for (int i = 0; i < listed; ++i)
            total += count(i);
        for (int i = 0; i < listed; ++i) {
            WriteTextCell(1, classLabel(i), false, NoStyle, TCellAlign::Left);
            WriteValue(2, 0, false, notCalc, grouped, NoStyle, count(i));
            WriteValue(3, 0, true, notCalc, grouped, NoStyle, percent(count(i), total));
        }
        WriteTextCell(1, "Total", false, Bold, TCellAlign::Left);
        WriteTextCell(2, FormatResultValue(Decimals3(), false, total), true, Bold, TCellAlign::Right);
        NextRow(1);
    };

    const int rows = static_cast<int>(counts.size());
    if (rows >= 2) {
        WriteTextCell(1, "Full frequency table", true, Bold, TCellAlign::Left);
        table([&](int i) {
            double sum = 0;
            for (const auto &row : counts)
                sum += row[static_cast<std::size_t>(i)];
            return sum;
        });
    }
    for (int r = 0; r < rows; ++r) {
        if (rows >= 2) {
            const std::string name = r < static_cast<int>(groupNames.size()) ? groupNames[static_cast<std::size_t>(r)] : "";
            WriteTextCell(1, "Group/Segment: " + name, true, Bold, TCellAlign::Left);
        }
        const auto &row = counts[static_cast<std::size_t>(r)];
        table([&row](int i) { return row[static_cast<std::size_t>(i)]; });
    }
    FinishPage();
}

} // namespace zav
