#pragma once

#include <string>

namespace zav {

// A date value (days since 30 December 1899, the fraction the time of day)
// written by a locale pattern: d dd ddd dddd, M MM MMM MMMM, yy yyyy for
// the date; h hh H HH, m mm, s ss and AP or ap for the time of day (h is
// 12-hour only when the pattern holds AP or ap). Text between single
// quotes stands as it is; any other character too. Names come from the
// current locale.
std::string FormatDateTimeText(const std::string &pattern, double dateTime);

// A date as the text exports and Copy write it: the locale's short date
// with a four-digit year, and the long time after it where the date holds
// a time of day, so that a text keeps what a date-time cell would and the
// date reader reads it back whole.
std::string DateExportText(double dateTime);

// A time pattern without its seconds and the separator before them
// ("h:mm:ss AP" gives "h:mm AP"); a pattern without seconds is returned
// as it is.
std::string WithoutSeconds(const std::string &pattern);

} // namespace zav
