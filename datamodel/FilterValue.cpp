/*
 * Turns a text into the TVariant that suits a variable's type. FilterValueFromText switches on
 * VarType, lets a converter read the text, and passes the result through a helper that throws
 * EConvertError on the converter's mark for failure. Times, day and month names and compass
 * directions come out as angles, week and day of the year as integers, and labels as the text
 * itself.
 */
#include "datamodel/FilterValue.h"

#include "base/DateUtils.h"
#include "base/StrFormat.h"
#include "datamodel/CircConvert.h"
#include "datamodel/CircText.h"
#include "datamodel/CompassObj.h"
#include "datamodel/NumberText.h"
#include "datamodel/ZavFloat.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/StrToInt.h"

#include <cmath>

namespace zav {

namespace {

double readNumber(const std::string &text)
{
    const auto value = TextToFloat(text);
    if (!value || !std::isfinite(*value))
        throw EConvertError(Format("'%s' is not a valid floating point value", text));
    return *value;
}

double readConverted(double value, const char *what, const std::string &text)
{
    if (value == MissingValue)
        throw EConvertError(Format("'%s' is not a valid %s", text, what));
    return value;
}

int readName(int number, const char *what, const std::string &text)
{
    if (number == 0)
        throw EConvertError(Format("'%s' is not a valid %s", text, what));
    return number;
}

} // namespace

TVariant FilterValueFromText(const TZavVariable &variable, const std::string &text)
{
    switch (variable.VarType) {
    case vtCircProport:
    case vtCircPercent:
        // The cast is unchecked: both types must be TZavFloat objects.
        return readNumber(text) * static_cast<const TZavFloat &>(variable).Scale;
    case vtTime:
        return TimeToAngle(readConverted(StrToTimeValue(text), "time", text));
    case vtDayOfWeek:
        // DayNameToNum counts from Sunday, DayOfWeekToAngle from Monday, hence the shift between
        // them.
        return DayOfWeekToAngle(PrevDayOfWeek(readName(DayNameToNum(text), "day of the week", text)));
    case vtMonthOfYear:
        return MonthToAngle(readName(MonthNameToNum(text), "month", text));
    case vtWeekOfYear:
    case vtDayOfYear: {
        const auto number = TextToInteger(text);
        if (!number)
            throw EConvertError(Format("'%s' is not a valid integer value", text));
        return *number;
    }
    case vtCompass: {
        // The local compass stands in while CompassObj is null and must outlive the reference to
        // it.
        const TZavCompassObj fallback;
        const TZavCompassObj &compass = CompassObj ? *CompassObj : fallback;
        return readConverted(compass.CompassStrToAngle(text), "compass direction", text);
    }
    case vtDate:
        return readConverted(DateStrToValue(text), "date", text);
    case vtLabel:
    case vtSubgroup:
        return text;
    case vtUnknown:
        // Gives an empty variant whatever the text says, without an error.
        return {};
    default:
        return readNumber(text);
    }
}

} // namespace zav
