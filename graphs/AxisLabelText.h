#pragma once

// Texts the axis labellers of the graphs share.

#include <string>

namespace zav {

class TZavCompassObj;

// A time of day in the locale's short time format: the whole hours of
// hours and the rest rounded to minutes.
std::string ShortTimeLabel(double hours);
// The label that closes a day: 23:00 in the short time format with "23"
// shown as "24".
std::string EndOfDayLabel();
// The program's compass names, or the default ones where the program has
// none (tests, tools).
const TZavCompassObj &ProgramCompass();

} // namespace zav
