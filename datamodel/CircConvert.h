#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zav {

// Conversions between angles in degrees (0..360) and the other circular
// scales. Each scale value n sits at the centre of its sector:
//   day of week  1 = Monday .. 7 = Sunday   n * 360/7 - 180/7
//   month        1 = January .. 12           n * 30 - 15
//   week         1 .. N (52 or 53)           n * w - w/2, w = 360/N
//   day of year  1 .. N (365 or 366)         n * w - w/2, w = 360/N
// A time of day is its day fraction times 360.
//
// Converting an angle outside 0..360 (or NaN) raises EConvertError with
// "An attempt was made to convert an invalid angle (%g) to a time"; a
// scale number outside its range raises EConvertError naming the range.

// Frac(t) * 360; MissingValue passes through.
double TimeToAngle(double dayFraction);
double AngleToDayFraction(double angle);

struct THourMinSec {
    int Hour = 0;
    int Min = 0;
    int Sec = 0;
    int MSec = 0;
};
THourMinSec AngleToHMS(double angle);
// "hh:mm:ss" or "hh:mm"; 360 gives midnight.
std::string AngleToTimeStr(double angle, bool withSeconds);
// Strict reading of "hh:mm:ss" / "hh:mm" (two-digit fields at fixed
// places); raises EConvertError "'%s' is not a valid time".
double TimeStrToAngle(const std::string &text);
// The same without the error: false for a text that is no such time.
bool ReadStrictTime(std::string_view text, double &angle);

int AngleToDayOfWeek(double angle);
double DayOfWeekToAngle(int day);
// Sunday-first day number to Monday-first: 1 gives 7, n gives n - 1.
int PrevDayOfWeek(int day);

int AngleToMonth(double angle);
double MonthToAngle(int month);

int AngleToWeek(int weeksInYear, double angle);
double WeekToAngle(int week, int weeksInYear);

int AngleToDayOfYear(int daysInYear, double angle);
double DayOfYearToAngle(int day, int daysInYear);

// Axial data are doubled before analysis: 2a wrapped into 0..360.
double DoubleAxialAngle(double angle);

struct TVectorXY {
    double Length = 0;
    double Bearing = 0; // degrees clockwise from +Y towards +X, in [0, 360)
};
TVectorXY XYToVector(double startX, double startY, double endX, double endY);

} // namespace zav
