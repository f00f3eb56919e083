/*
 * Fills a run of rows in one variable with generated values. FillData picks a builder by fill
 * kind; the builder reads the start and step texts at once and returns a TRowValue closure holding
 * all it needs. Each call of that closure gives the value for the current row, and the stepping
 * kinds then move their state on, so it must be called once per row, in order. A builder that
 * cannot serve the variable's type returns an empty function, and no row is written. Unreadable
 * text throws while the closure is being built, before the row loop starts.
 */
#include "datamodel/FillData.h"

#include "base/DateUtils.h"
#include "base/Locale.h"
#include "base/RandomDeviates.h"
#include "base/Rounding.h"
#include "base/StrFormat.h"
#include "datamodel/CircConvert.h"
#include "datamodel/CircText.h"
#include "datamodel/CompassObj.h"
#include "datamodel/DataFileProgress.h"
#include "datamodel/EditorReload.h"
#include "datamodel/NumberText.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/PlxDLib.h"
#include "foundation/StrToInt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace zav {

namespace {

constexpr double DegreesPerRadian = 57.29577951308232;
constexpr double TwoPi = 6.283185307179586;

// Infinities and NaN are refused along with unreadable text, because the wrapping and clamping
// further on need finite numbers.
double ReadNumber(const std::string &text)
{
    const auto value = TextToFloat(text);
    if (!value || !std::isfinite(*value))
        throw EConvertError(Format("'%s' is not a valid floating point value", text));
    return *value;
}

int32_t ReadWhole(const std::string &text)
{
    const auto value = TextToInteger(text);
    if (!value)
        throw EConvertError(Format("'%s' is not a valid integer value", text));
    return *value;
}

double ReadTimeAngle(const std::string &text)
{
    const double time = StrToTimeValue(text);
    if (time == MissingValue)
        throw EConvertError(Format("'%s' is not a valid time", text));
    return TimeToAngle(time);
}

double ReadDate(const std::string &text)
{
    const double date = DateStrToValue(text);
    if (date == MissingValue)
        throw EConvertError(Format("'%s' is not a valid date", text));
    return date;
}

// Monday = 1 .. Sunday = 7, from a day name or a day number.
int ReadDayNumber(const std::string &text)
{
    // Names are tried first, with 0 meaning no match. DayNameToNum counts from Sunday = 1, so
    // PrevDayOfWeek shifts the number to the Monday-first count: Sunday goes from 1 to 7. A typed
    // number is taken as Monday-first already.
    if (const int sundayFirst = DayNameToNum(text); sundayFirst != 0)
        return PrevDayOfWeek(sundayFirst);
    if (const auto number = TextToInteger(text); number && *number >= 1 && *number <= 7)
        return *number;
    throw EConvertError(Format("'%s' is not a valid day of the week", text));
}

int ReadMonth(const std::string &text)
{
    if (const int month = MonthNameToNum(text); month != 0)
        return month;
    if (const auto number = TextToInteger(text); number && *number >= 1 && *number <= 12)
        return *number;
    throw EConvertError(Format("'%s' is not a valid month", text));
}

int ReadCompassPoint(const std::string &text)
{
    if (CompassObj)
        return CompassObj->CompassStrToCompass(text);
    // A temporary compass does the reading while CompassObj is null.
    return TZavCompassObj().CompassStrToCompass(text);
}

// Above the cycle (or below 0) the value goes round it: the result lies in
// (0, cycle] from above, as taking the cycle off repeatedly would give,
// and in [0, cycle) from below.
double WrapToCycle(double value, double cycle)
{
    if (value >= 0 && value <= cycle)
        return value;
    // With a cycle of 360, 370 gives 10, -10 gives 350 and 720 gives 360 rather than 0. Values
    // already within the cycle, both ends included, never get here, so 0 and 360 stay distinct.
    const double wrapped = static_cast<double>(PosModFloat(value, cycle));
    return wrapped == 0 && value > 0 ? cycle : wrapped;
}

// A position 1..n after moving by any whole step.
int32_t WrapToRange(int64_t value, int32_t n)
{
    // Shifts to a count from 0 for the modulo and back again: for n = 7, 8 gives 1 and 0 gives 7.
    // PosMod takes the modulus first.
    return 1 + Trunc(static_cast<double>(PosMod(n, static_cast<long double>(value - 1))));
}

double CycleOf(int type)
{
    // Angles get 360, and so does any other type; for vtLinear the callers leave the result
    // unused.
    return type == vtCircProport ? 1 : type == vtCircPercent ? 100 : 360;
}

bool IsPlainNumberType(int type)
{
    // Relies on the enum order: every type between vtAngles and vtCircPercent must be a plain
    // number.
    return (type >= vtAngles && type <= vtCircPercent) || type == vtLinear;
}

// Tells "5.0" from "5", which are equal once read; RandomValues uses this to choose between real
// and whole draws.
bool TypedAsReal(const std::string &text)
{
    return text.find(CurrentLocale().DecimalSeparator) != std::string::npos;
}

bool IsWhole(double x)
{
    return std::floor(x) == x;
}

double RandomReal(double lo, double hi)
{
    return lo + UniformRandom() * (hi - lo);
}

void Order(double &lo, double &hi)
{
    if (lo > hi)
        std::swap(lo, hi);
}

// Produces the value of one row; called once per row in order.
using TRowValue = std::function<TVariant()>;

TRowValue IncrementingValues(const TZavVariable &variable, const TFillDataParams &params)
{
    const bool increments = params.FillKind == fkIncrementing;
    const std::string &start = params.StartValue;
    const std::string &step = params.StepValue;
    const int type = variable.VarType;
    if (IsPlainNumberType(type)) {
        const double cycle = CycleOf(type);
        const bool wraps = type != vtLinear;
        // The init captures read the texts now, not at the first row. An identical fill takes a
        // step of 0 without reading the step text.
        return [v = ReadNumber(start), t = increments ? ReadNumber(step) : 0.0, cycle, wraps]() mutable {
            const double value = v;
            v = wraps ? WrapToCycle(v + t, cycle) : v + t;
            return TVariant(value);
        };
    }
    // Serves the types that count through positions 1..n. The position is kept as a number and
    // converted by toValue for each row, so no rounding builds up. From Saturday (6) with step 2
    // the next position is 8, which wraps to Monday (1). The 64-bit sum cannot overflow for 32-bit
    // operands. The reference to step is used only during this call; the returned closure holds
    // copies.
    const auto cyclic = [increments, &step](int32_t first, int32_t n, std::function<double(int32_t)> toValue) {
        const int64_t t = increments ? ReadWhole(step) : 0;
        return TRowValue([d = static_cast<int64_t>(first), t, n, toValue]() mutable {
            const double value = toValue(static_cast<int32_t>(d));
            d = WrapToRange(d + t, n);
            return TVariant(value);
        });
    };
    switch (type) {
    case vtTime:
        // The step is itself read as a time and added as an angle.
        return [v = ReadTimeAngle(start), t = increments ? ReadTimeAngle(step) : 0.0]() mutable {
            const double value = v;
            v = WrapToCycle(v + t, 360);
            return TVariant(value);
        };
    case vtDayOfWeek:
        return cyclic(ReadDayNumber(start), 7, [](int32_t d) { return DayOfWeekToAngle(d); });
    case vtMonthOfYear:
        return cyclic(ReadMonth(start), 12, [](int32_t m) { return MonthToAngle(m); });
    case vtWeekOfYear:
        return cyclic(ReadWhole(start), 52, [](int32_t w) { return static_cast<double>(w); });
    case vtDayOfYear:
        return cyclic(ReadWhole(start), 365, [](int32_t d) { return static_cast<double>(d); });
    case vtCompass:
        return cyclic(ReadCompassPoint(start), 16, [](int32_t p) { return CompassToAngle(p); });
    case vtDate:
        return [v = ReadDate(start), t = increments ? ReadNumber(step) : 0.0]() mutable {
            const double value = v;
            v += t;
            return TVariant(value);
        };
    case vtLabel: {
        // An empty start label leaves the step at 0 without reading it, so every row gets the
        // empty text.
        const int32_t t = increments && !start.empty() ? ReadWhole(step) : 0;
        const bool digits = ContainsDigit(start);
        // Letters are advanced one at a time, t times per row, so their step must lie in 0..255. A
        // label containing a digit goes through IncNumberInStr in one call, and this limit does
        // not apply to it.
        if (!digits && (t < 0 || t > 255))
            throw EConvertError(Format("'%s' is not a valid step for letters", step));
        return [text = start, t, digits]() mutable {
            const std::string value = text;
            if (t != 0) {
                if (digits)
                    text = IncNumberInStr(text, t);
                else
                    for (int32_t k = 0; k < t; ++k)
                        IncLetterStr(text, 1);
            }
            return TVariant(value);
        };
    }
    default:
        // Other types repeat the start text as it was typed, for either fill kind.
        return [text = start] { return TVariant(text); };
    }
}

TRowValue RandomValues(const TZavVariable &variable, const TFillDataParams &params)
{
    const std::string &start = params.StartValue;
    const std::string &step = params.StepValue;
    const int type = variable.VarType;
    double lo = 0;
    double hi = 0;
    bool whole = true;
    const auto asAngle = [](double x) { return x; };
    std::function<double(double)> toValue = asAngle;
    if (IsPlainNumberType(type)) {
        lo = ReadNumber(start);
        hi = ReadNumber(step);
        // "1" and "10" draw whole numbers, while "1.0" and "10" draw reals where the decimal
        // separator is a point. Proportions always draw reals, since whole draws between 0 and 1
        // could not give the values in between.
        whole = IsWhole(lo) && IsWhole(hi) && !TypedAsReal(start) && !TypedAsReal(step) && type != vtCircProport;
        if (type != vtLinear) {
            lo = std::clamp(lo, 0.0, CycleOf(type));
            hi = std::clamp(hi, 0.0, CycleOf(type));
        }
    } else if (type == vtTime || type == vtDate) {
        const auto read = type == vtTime ? ReadTimeAngle : ReadDate;
        lo = read(start);
        hi = read(step);
        whole = false;
    } else if (type == vtDayOfWeek) {
        lo = ReadDayNumber(start);
        hi = ReadDayNumber(step);
        toValue = [](double d) { return DayOfWeekToAngle(static_cast<int>(d)); };
    } else if (type == vtMonthOfYear) {
        lo = ReadMonth(start);
        hi = ReadMonth(step);
        toValue = [](double m) { return MonthToAngle(static_cast<int>(m)); };
    } else if (type == vtCompass) {
        lo = ReadCompassPoint(start);
        hi = ReadCompassPoint(step);
        toValue = [](double p) { return CompassToAngle(static_cast<int>(p)); };
    } else if (type == vtWeekOfYear || type == vtDayOfYear) {
        const double limit = type == vtWeekOfYear ? 53 : 366;
        // Week 53 and day 366 are accepted as typed, but anything above falls to 52 or 365: week
        // 60 becomes 52. Values below 1 become 1.
        const auto bound = [limit](double x) { return x > limit ? limit - 1 : std::max(x, 1.0); };
        lo = bound(ReadWhole(start));
        hi = bound(ReadWhole(step));
    } else {
        return nullptr;
    }
    // The bounds may be given in either order. Angles 300 and 20 therefore draw between 20 and
    // 300, not across 0.
    Order(lo, hi);
    return [lo, hi, whole, toValue] {
        return TVariant(toValue(whole ? RandomWhole(lo, hi) : RandomReal(lo, hi)));
    };
}

// Works on the circle in degrees: the mean is converted from the user's unit, a deviation is drawn
// around it in radians, and fromAngle takes the result back where the unit is not an angle. A
// percentage of 25 gives a mean of 90 degrees, and a drawn 180 degrees is written as 50.
TRowValue VonMisesValues(const TZavVariable &variable, const TFillDataParams &params)
{
    const std::string &start = params.StartValue;
    const int type = variable.VarType;
    double mean = 0; // degrees
    std::function<double(double)> fromAngle = [](double a) { return a; };
    switch (type) {
    case vtCircProport:
        mean = ReadNumber(start) * 360;
        fromAngle = [](double a) { return a / 360; };
        break;
    case vtCircPercent:
        mean = ReadNumber(start) * 3.6;
        fromAngle = [](double a) { return a / 3.6; };
        break;
    case vtTime:
        mean = ReadTimeAngle(start);
        break;
    case vtDayOfWeek:
        mean = DayOfWeekToAngle(ReadDayNumber(start));
        break;
    case vtMonthOfYear:
        mean = MonthToAngle(ReadMonth(start));
        break;
    case vtCompass:
        mean = CompassToAngle(ReadCompassPoint(start));
        break;
    case vtWeekOfYear:
    case vtDayOfYear: {
        const bool weeks = type == vtWeekOfYear;
        // Fractions are allowed here and rounded below. The limits match those in RandomValues: 0
        // becomes 1, and week 60 becomes 52.
        double s = std::max(ReadNumber(start), 1.0);
        if (s > (weeks ? 53 : 366))
            s = weeks ? 52 : 365;
        mean = weeks ? WeekToAngle(Round(s), 52) : DayOfYearToAngle(Round(s), 365);
        fromAngle = weeks ? std::function<double(double)>([](double a) { return AngleToWeek(52, a); })
                          : std::function<double(double)>([](double a) { return AngleToDayOfYear(365, a); });
        break;
    }
    case vtLabel:
    case vtSubgroup:
        return nullptr;
    default:
        mean = ReadNumber(start);
        break;
    }
    const double kappa = ReadNumber(params.StepValue);
    return [mu = mean / DegreesPerRadian, kappa, fromAngle] {
        const long double x = RandomVonMises(kappa);
        // The sum of deviation and mean can leave the circle, so it is brought back into one turn
        // before it becomes degrees.
        const double a = static_cast<double>(PosModFloat(x + mu, TwoPi)) * DegreesPerRadian;
        return TVariant(fromAngle(a));
    };
}

TRowValue DateSteps(const TFillDataParams &params)
{
    const double t = ReadNumber(params.StepValue);
    double v = ReadDate(params.StartValue);
    switch (params.FillKind) {
    case fkByWeekday:
        // A weekend day is stepped over in the direction of the fill, so
        // that a backward fill does not land on the same Monday again.
        return [v, t]() mutable {
            // The step counts calendar days: Thursday plus 3 is Sunday, which moves on to Monday.
            // Going forward, Saturday is tested first; its jump of 2 lands on Monday, so the
            // Sunday test then adds nothing. Going back, Sunday jumps 2 to Friday in the same way.
            const double value = v;
            v += t;
            if (t >= 0) {
                if (IsSaturday(v))
                    v += 2;
                if (IsSunday(v))
                    v += 1;
            } else {
                if (IsSunday(v))
                    v -= 2;
                if (IsSaturday(v))
                    v -= 1;
            }
            return TVariant(value);
        };
    case fkByMonth:
        // Remembers the day of the month of the start date, because a short month would otherwise
        // lower it for the rest of the fill.
        return [v, t, day = DateToDay(v)]() mutable {
            const double value = v;
            v = AddMonthsToDate(t, v);
            const int days = DaysInMonthOfDate(v);
            // In a fill from 31 January that has reached 28 February, the next step gives 28
            // March; since 28 is neither 31 nor the month's last day, it is set to 31 March. The
            // fraction is added back because EncodeDateInt is given only the whole day.
            if (DateToDay(v) != day && DateToDay(v) < days)
                v = EncodeDateInt(DateToYear(v), DateToMonth(v), std::min(day, days)) + (v - std::floor(v));
            return TVariant(value);
        };
    case fkByYear:
        return [v, t]() mutable {
            const double value = v;
            v = AddYearsToDate(t, v);
            return TVariant(value);
        };
    default: {
        // Serves fills by day and by week; a weekly step of 2 moves 14 days.
        const double days = params.FillKind == fkByWeek ? 7 * t : t;
        return [v, days]() mutable {
            const double value = v;
            v += days;
            return TVariant(value);
        };
    }
    }
}

// Tells the open windows to reload when the fill ends, however it ends.
struct TReloadOnExit {
    ~TReloadOnExit() { NotifyEditorReload(); }
};

} // namespace

void FillData(TZav2Dat &data, const TFillDataParams &params)
{
    // Declared before progress and so destroyed after it: the windows reload once the progress
    // object is gone, also after an early return or an exception.
    TReloadOnExit reload;
    TFileProgress progress("Filling with data...");
    progress.SetTotal(params.LastRow - params.FirstRow);
    TZavVariable *variable = data.GetVariable(params.Column);
    if (!variable)
        return;
    TRowValue next;
    switch (params.FillKind) {
    case fkIdentical:
    case fkIncrementing:
        next = IncrementingValues(*variable, params);
        break;
    case fkRandom:
        // Seeds the generator once per fill, before any row draws from it.
        RandomizeUniform();
        next = RandomValues(*variable, params);
        break;
    case fkVonMises:
        RandomizeUniform();
        next = VonMisesValues(*variable, params);
        break;
    default:
        next = DateSteps(params);
        break;
    }
    if (!next)
        return;
    for (int32_t row = params.FirstRow; row <= params.LastRow; ++row) {
        variable->SetAsVariant(row, next());
        progress.Done(row);
    }
}

} // namespace zav
