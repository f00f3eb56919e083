/*
 * Converts between day numbers and calendar parts, splitting a value into whole days and seconds
 * and joining them again.
 */
#include "platform/conversion/OexDates.h"

#include "base/DateUtils.h"

#include <cmath>

namespace zav {

TOexDateParts DecodeOexDate(double value)
{
    double days = std::floor(value);
    auto seconds = static_cast<long>(std::lround((value - days) * 86400.0));
    // Rounding can reach a full day: 0.999999 gives 86,399.91 seconds, rounded to 86,400, which
    // becomes 00:00:00 of the next day instead of hour 24.
    if (seconds >= 86400) {
        days += 1;
        seconds -= 86400;
    }
    uint16_t year = 0, month = 0, day = 0;
    DecodeDateParts(days, year, month, day);
    TOexDateParts parts;
    parts.year = year;
    parts.month0 = month - 1;
    parts.day = day;
    parts.hour = static_cast<int>(seconds / 3600);
    parts.minute = static_cast<int>(seconds / 60 % 60);
    parts.second = static_cast<int>(seconds % 60);
    return parts;
}

double EncodeOexDate(const TOexDateParts &parts)
{
    const double time = TimeOfDayFraction(parts.hour, parts.minute, parts.second);
    if (parts.year == 0 && parts.month0 == 0 && parts.day == 0)
        return time;
    return EncodeDateInt(parts.year, parts.month0 + 1, parts.day) + time;
}

} // namespace zav
