#include "datamodel/ImportData.h"

#include "base/StrFormat.h"
#include "datamodel/EntryValidation.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/Zav2DatEditing.h"
#include "datamodel/ZavFloat.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxDLib.h"
#include "foundation/StatusCtrls.h"

#include <cmath>
#include <optional>

namespace zav {

namespace {

// Asks whether the variable's values are of a circular kind; only Yes
// (not a question switched off) says they are.
bool Confirm(const char *range, const char *kind, int32_t index, const std::string &name)
{
    const std::string question =
        Format("Confirm variable type\r\n\r\nThe data in variable %d (%s) are in the range of %s; are they %s?", index,
               name, range, kind);
    return DontShowAgainDlg(question, "SuggestVarType", mtConfirmation, mbYesNo) == mrYes;
}

// The type a linear variable is given, or nothing to keep it linear.
std::optional<int> SuggestForLinear(const TZavFloat &variable, int32_t index)
{
    bool allWhole = true, any = false;
    double low = 0, high = 0;
    for (int32_t i = 1; i <= variable.Count; ++i) {
        if (variable.IsMissing(i) || variable.IsEmpty(i))
            continue;
        const double value = variable.LinearValue(i);
        if (value < 0 || value > 360)
            return std::nullopt;
        allWhole = allWhole && value == std::trunc(value);
        low = any ? std::min(low, value) : value;
        high = any ? std::max(high, value) : value;
        any = true;
    }
    if (!any)
        return std::nullopt;
    const std::string &name = variable.Name;
    if (!allWhole) {
        if (high <= 1 && Confirm("0-1", "circular data on a proportional scale", index, name))
            return vtCircProport;
        if (high > 1 && high <= 100 && Confirm("0-100", "circular data on a percentage scale", index, name))
            return vtCircPercent;
    } else if (low < 1) {
        return vtAngles;
    } else if (high <= 7) {
        if (Confirm("1-7", "numeric days of the week", index, name))
            return vtDayOfWeek;
    } else if (high <= 12) {
        if (Confirm("1-12", "numeric months of the year", index, name))
            return vtMonthOfYear;
    } else if (high > 53) {
        return vtAngles;
    } else if (Confirm("1-53", "numeric weeks of the year", index, name)) {
        return vtWeekOfYear;
    }
    if (high > 1)
        return vtAngles;
    return std::nullopt;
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

// Takes the variable's status text off again, whatever happens.
struct TPopStatusOnExit {
    TPopStatusOnExit() = default;
    TPopStatusOnExit(const TPopStatusOnExit &) = delete;
    TPopStatusOnExit &operator=(const TPopStatusOnExit &) = delete;
    ~TPopStatusOnExit()
    {
        if (!StatusCtrls)
            return;
        try {
            StatusCtrls->PopStatus();
        } catch (...) {
        }
    }
};

} // namespace

void SuggestVariableTypes(TZav2Dat &data)
{
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i) {
        if (StatusCtrls)
            StatusCtrls->PushStatus(Format(" Checking variables types, variable %d", i));
        const TPopStatusOnExit popStatus;
        const TZavVariable &variable = *data.GetVariable(i);
        if (variable.VarType == vtLinear) {
            if (const std::optional<int> type = SuggestForLinear(static_cast<const TZavFloat &>(variable), i))
                ChangeVarType(data, i, *type, -1, false, false);
        } else if (variable.VarType == vtLabel) {
            SuggestForLabel(data, i);
        }
    }
}

} // namespace zav
