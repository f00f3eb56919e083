#pragma once

// The library's day numbering: days from 30 December 1899, the fraction
// being the time of day, as the program counts them.

namespace zav {

struct TOexDateParts {
    int month0 = 0; // 0-based
    int day = 0;
    int year = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Rounded to the second; a value outside the years 1 to 9999 raises
// ERangeError.
TOexDateParts DecodeOexDate(double value);
// Month, day and year all 0 give a time of day alone. An invalid date
// raises Exception.
double EncodeOexDate(const TOexDateParts &parts);

} // namespace zav
