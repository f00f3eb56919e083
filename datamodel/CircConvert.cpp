/*
 * Converts between angles in degrees and times of day, weekdays, months, weeks and days of the
 * year, with two helpers that double an angle and find the length and bearing of a line.
 * Conversions from an angle first go through CheckAngle; those from a numbered scale check the
 * number instead. The sector scales go from angle to number by adding half a sector, dividing by
 * the sector width and rounding. Nothing is kept between calls, so they may come in any order.
 */
#include "datamodel/CircConvert.h"

#include "base/DateUtils.h"
#include "base/Exceptions.h"
#include "base/Rounding.h"
#include "base/StrFormat.h"
#include "datamodel/DataFileText.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/PlxDLib.h"

#include <cmath>

namespace zav {

namespace {

constexpr int MSecsPerDay = 86400000;
// Carried in extended precision so that a sector boundary computed as a
// multiple of 360/7 falls on the later day.
constexpr long double DaySectorWidth = 51.428571428571428571L;
constexpr long double HalfDaySector = 25.714285714285714286L;

// Written as a negated range so that NaN, which fails both comparisons, is rejected too; 0 and 360
// both pass.
void CheckAngle(double angle)
{
    if (!(angle >= 0 && angle <= 360))
        throw EConvertError(Format("An attempt was made to convert an invalid angle (%g) to a time", angle));
}

// The centre of sector unit (1-based) when the circle is cut into units.
double SectorCentre(int unit, int units)
{
    // With 52 units the width is about 6.923, so unit 1 sits at 3.46 and unit 52 at 356.54.
    const double width = 360.0 / units;
    return unit * width - width / 2;
}

// Truncation goes towards zero, so the sign is kept: 1.25 gives 0.25 and -1.25 gives -0.25.
double Frac(double x)
{
    return x - std::trunc(x);
}

// Two-digit decimal field at position pos (0-based); false when the text
// is too short or the field holds anything but digits.
bool ReadTwoDigits(const std::string &text, std::size_t pos, int &value)
{
    if (text.size() < pos + 2)
        return false;
    const char a = text[pos];
    const char b = text[pos + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return false;
    value = (a - '0') * 10 + (b - '0');
    return true;
}

} // namespace

double TimeToAngle(double dayFraction)
{
    if (dayFraction == MissingValue)
        return MissingValue;
    return Frac(dayFraction) * 360;
}

double AngleToDayFraction(double angle)
{
    CheckAngle(angle);
    return angle / 360;
}

// Rounding to whole milliseconds comes before the split, so an angle a hair under 360 carries over
// to midnight in all fields. For 97.5 the day holds 23400000 ms, which splits into 6 hours and 30
// minutes.
THourMinSec AngleToHMS(double angle)
{
    // Whole milliseconds of the day; a full circle is the next midnight.
    const int msecs = Round(AngleToDayFraction(angle) * MSecsPerDay) % MSecsPerDay;
    THourMinSec hms;
    hms.Hour = msecs / 3600000;
    hms.Min = msecs / 60000 % 60;
    hms.Sec = msecs / 1000 % 60;
    hms.MSec = msecs % 1000;
    return hms;
}

// Smaller parts are dropped, not rounded: 06:30:59 without seconds reads "06:30".
std::string AngleToTimeStr(double angle, bool withSeconds)
{
    const THourMinSec hms = AngleToHMS(angle);
    std::string text;
    AppendPaddedNumber(text, hms.Hour, 2);
    text += ':';
    AppendPaddedNumber(text, hms.Min, 2);
    if (withSeconds) {
        text += ':';
        AppendPaddedNumber(text, hms.Sec, 2);
    }
    return text;
}

double TimeStrToAngle(const std::string &text)
{
    int hour = 0;
    int min = 0;
    int sec = 0;
    bool valid = ReadTwoDigits(text, 0, hour);
    // A field is read once its first character is present, so a half-typed one as in "06:3" fails
    // instead of counting as zero.
    if (valid && text.size() >= 4)
        valid = ReadTwoDigits(text, 3, min);
    if (valid && text.size() >= 7)
        valid = ReadTwoDigits(text, 6, sec);
    if (!valid || hour >= 24 || min >= 60 || sec >= 60)
        throw EConvertError(Format("'%s' is not a valid time", text));
    return TimeOfDayFraction(hour, min, sec) * 360;
}

int AngleToDayOfWeek(double angle)
{
    CheckAngle(angle);
    // A full circle would work out as 7.5 and round up to day 8; it is the same direction as 0,
    // hence day 1.
    if (angle == 360)
        return 1;
    return RoundHalfAway(static_cast<double>((angle + HalfDaySector) / DaySectorWidth));
}

double DayOfWeekToAngle(int day)
{
    if (day < 1 || day > 7)
        throw EConvertError(Format("An attempt was made to convert an invalid day of week number (%d) to "
                                   "an angle. The number should be between 1 and 7",
                                   day));
    return static_cast<double>(day * DaySectorWidth - HalfDaySector);
}

int PrevDayOfWeek(int day)
{
    return day == 1 ? 7 : day - 1;
}

int AngleToMonth(double angle)
{
    CheckAngle(angle);
    // Without this test 360 would come out as 12.495, month 12, and 0 as 0.495, month 0.
    if (angle == 360 || std::fabs(angle) <= 1e-12)
        return 1;
    // The small shift gives a sector boundary to the earlier month.
    const int month = Round((angle + 15) / 30 - 0.005);
    // Because of the shift, angles up to about 0.15 past zero still round to 0 and are lifted to
    // month 1.
    return month < 1 ? 1 : month;
}

double MonthToAngle(int month)
{
    if (month < 1 || month > 12)
        throw EConvertError(Format("An attempt was made to convert an invalid month of the year number (%d) "
                                   "to an angle. The number should be between 1 and 12",
                                   month));
    return month * 30.0 - 15;
}

int AngleToWeek(int weeksInYear, double angle)
{
    CheckAngle(angle);
    if (angle == 360)
        return 1;
    // For 52 weeks an angle of 10 gives (10 + 3.46) / 6.92 = 1.94, so week 2.
    const double width = 360.0 / weeksInYear;
    return RoundHalfAway((angle + width / 2) / width);
}

double WeekToAngle(int week, int weeksInYear)
{
    if (week < 1 || week > 53)
        throw EConvertError(Format("An attempt was made to convert an invalid week of the year number (%d) "
                                   "to an angle. The number should be between 1 and 52 (or 53)",
                                   week));
    return SectorCentre(week, weeksInYear);
}

int AngleToDayOfYear(int daysInYear, double angle)
{
    return AngleToWeek(daysInYear, angle);
}

double DayOfYearToAngle(int day, int daysInYear)
{
    if (day < 1 || day > 366)
        throw EConvertError(Format("An attempt was made to convert an invalid day of the year number (%d) "
                                   "to an angle. The number should be between 1 and 365 (or 366)",
                                   day));
    return SectorCentre(day, daysInYear);
}

double DoubleAxialAngle(double angle)
{
    const double doubled = 2 * angle;
    // Whole turns are taken off: 200 doubles to 400 and gives 40, while 180 gives 0.
    return doubled - 360 * std::trunc(doubled / 360);
}

TVectorXY XYToVector(double startX, double startY, double endX, double endY)
{
    const double dx = endX - startX;
    const double dy = endY - startY;
    TVectorXY vector;
    vector.Length = std::sqrt(dx * dx + dy * dy);
    double bearing;
    if (dy == 0)
        bearing = dx == 0 ? 0 : (dx > 0 ? 90 : -90);
    else
        bearing = std::atan2(dx, dy) * 57.29577951308232;
    // With dx as its first argument atan2 measures clockwise from +Y but may be negative; the wrap
    // turns -90 into 270.
    vector.Bearing = static_cast<double>(PosMod(360, bearing));
    return vector;
}

} // namespace zav
