#include "datamodel/ImportData.h"

#include "base/StrFormat.h"
#include "datamodel/EntryValidation.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/Zav2DatEditing.h"
#include "datamodel/ZavFloat.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxDLib.h"
#include "foundation/StatusCtrls.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace zav {

namespace {

// A question about the range of a linear variable's values, with the type
// Yes gives it.
struct TRangeQuestion {
    const char *Range = nullptr;
    const char *Kind = nullptr;
    int IfYes = vtLinear;
};

// The type a linear variable is given without a question, or the question
// that decides it and the type it takes otherwise; nothing to keep it
// linear.
struct TLinearSuggestion {
    std::optional<int> Type;
    std::optional<TRangeQuestion> Question;
    std::optional<int> IfNo;
};

TLinearSuggestion SuggestForLinear(const TZavFloat &variable)
{
    bool allWhole = true, any = false;
    double low = 0, high = 0;
    for (int32_t i = 1; i <= variable.Count; ++i) {
        if (variable.IsMissing(i) || variable.IsEmpty(i))
            continue;
        const double value = variable.LinearValue(i);
        if (value < 0 || value > 360)
            return {};
        allWhole = allWhole && value == std::trunc(value);
        low = any ? std::min(low, value) : value;
        high = any ? std::max(high, value) : value;
        any = true;
    }
    if (!any)
        return {};
    const std::optional<int> otherwise = high > 1 ? std::optional<int>(vtAngles) : std::nullopt;
    auto ask = [&](const char *range, const char *kind, int type) {
        return TLinearSuggestion{std::nullopt, TRangeQuestion{range, kind, type}, otherwise};
    };
    if (!allWhole) {
        if (high <= 1)
            return ask("0-1", "circular data on a proportional scale", vtCircProport);
        if (high <= 100)
            return ask("0-100", "circular data on a percentage scale", vtCircPercent);
    } else if (low < 1 || high > 53) {
        return {vtAngles, std::nullopt, std::nullopt};
    } else if (high <= 7) {
        return ask("1-7", "numeric days of the week", vtDayOfWeek);
    } else if (high <= 12) {
        return ask("1-12", "numeric months of the year", vtMonthOfYear);
    } else {
        return ask("1-53", "numeric weeks of the year", vtWeekOfYear);
    }
    return {otherwise, std::nullopt, std::nullopt};
}

// The variables a question names: "variable 3 (Bearing)", or for several
// "variables 3 (Bearing), 4 (Wind) and 5 (Swell)", the first ten of many
// and how many more.
// The variables asked about and the type each takes when the answer is No.
using TAskedVariables = std::vector<std::pair<int32_t, std::optional<int>>>;

std::string NamedVariables(const TZav2Dat &data, const TAskedVariables &asked)
{
    constexpr size_t MostNamed = 10;
    auto named = [&](size_t at) {
        return Format("%d (%s)", asked[at].first, data.GetVariable(asked[at].first)->Name);
    };
    if (asked.size() == 1)
        return "variable " + named(0);
    const size_t listed = std::min(asked.size(), MostNamed);
    std::string text = "variables ";
    for (size_t at = 0; at + 1 < listed; ++at)
        text += named(at) + (at + 2 < listed ? ", " : "");
    if (asked.size() > listed)
        return text + ", " + named(listed - 1) + Format(" and %d more", static_cast<int>(asked.size() - listed));
    return text + " and " + named(listed - 1);
}

// Asks once for all the variables whose values lie in the same range
// whether they are of that circular kind; only Yes (not a question
// switched off) says they are.
bool Confirm(const TRangeQuestion &question, const std::string &variables)
{
    const std::string text =
        Format("Confirm variable type\r\n\r\nThe data in %s are in the range of %s; are they %s?", variables,
               question.Range, question.Kind);
    return DontShowAgainDlg(text, "SuggestVarType", mtConfirmation, mbYesNo) == mrYes;
}

void SuggestForLabel(TZav2Dat &data, int32_t index)
{
    // Every case is tested: a text the new type cannot hold would be lost
    // without a word when the column changes type.
    const TZavVariable &variable = *data.GetVariable(index);
    bool number = true, angle = true, day = true, month = true, compass = true, any = false;
    for (int32_t i = 1; i <= variable.Count; ++i) {
        if (variable.IsMissing(i) || variable.IsEmpty(i))
            continue;
        const std::string text = variable.GetAsString(i);
        number = number && IsNumberStr(text);
        angle = angle && IsAngleStr(text);
        day = day && IsDayNameStr(text);
        month = month && IsMonthNameStr(text);
        compass = compass && IsCompassStr(text);
        any = true;
    }
    if (!any)
        return;
    const std::pair<bool, int> changes[] = {
        {number, vtLinear}, {angle, vtAngles}, {day, vtDayOfWeek}, {month, vtMonthOfYear}, {compass, vtCompass}};
    for (const auto &[applies, type] : changes)
        if (applies)
            ChangeVarType(data, index, type, -1, false, false);
}

std::string CheckingText(int32_t index)
{
    return Format(" Checking variables types, variable %d", index);
}

// The status bar names the variable checked, but an import of thousands
// of them shows it (and looks for an abort) only when the controller's
// next update is due: a repaint for each variable took minutes.
void ShowVariableChecked(int32_t index)
{
    if (StatusCtrls && StatusCtrls->UpdateDue())
        StatusCtrls->ReplaceStatus(CheckingText(index));
}

} // namespace

void SuggestVariableTypes(TZav2Dat &data)
{
    const TStatusTextScope status(CheckingText(1));
    // The variables of each question, in the order the questions first
    // arise: a text of thousands of columns in one range asks once.
    std::vector<std::pair<TRangeQuestion, TAskedVariables>> questions;
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i) {
        ShowVariableChecked(i);
        const TZavVariable &variable = *data.GetVariable(i);
        if (variable.VarType == vtLabel) {
            SuggestForLabel(data, i);
            continue;
        }
        if (variable.VarType != vtLinear)
            continue;
        const TLinearSuggestion suggestion = SuggestForLinear(static_cast<const TZavFloat &>(variable));
        if (suggestion.Type) {
            ChangeVarType(data, i, *suggestion.Type, -1, false, false);
        } else if (const auto &question = suggestion.Question) {
            auto same = std::find_if(questions.begin(), questions.end(),
                                     [&](const auto &asked) { return asked.first.Range == question->Range; });
            if (same == questions.end())
                same = questions.insert(questions.end(), {*question, {}});
            same->second.emplace_back(i, suggestion.IfNo);
        }
    }
    for (const auto &[question, asked] : questions) {
        const bool yes = Confirm(question, NamedVariables(data, asked));
        for (const auto &[i, ifNo] : asked)
            if (const std::optional<int> type = yes ? std::optional<int>(question.IfYes) : ifNo)
                ChangeVarType(data, i, *type, -1, false, false);
    }
}

} // namespace zav
