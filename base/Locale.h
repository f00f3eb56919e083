#pragma once

#include <array>
#include <string>

namespace zav {

// The regional settings the core reads while it formats and parses text:
// separators, date and time formats and the calendar names. The program
// fills the current locale from the desktop's regional settings at start-up
// (and again when they change); tests pin EnglishLocale(). Nothing here
// touches the C library's process-wide locale.
struct TLocale {
    std::string DecimalSeparator;  // "." in English
    std::string ThousandSeparator; // digit-group separator, "," in English
    std::string ListSeparator;     // "," in English
    std::string DateSeparator;     // "/" in English
    std::string TimeSeparator;     // ":" in English

    // Formats use the letters d, M, y for day, month and year and h, H, m,
    // s, AP for the time of day (dd/MM/yyyy, HH:mm:ss, h:mm AP).
    std::string ShortDateFormat;
    std::string LongDateFormat;
    std::string ShortTimeFormat;
    std::string LongTimeFormat;
    std::string TimeAMString;
    std::string TimePMString;

    // Month names, January first; day names, Sunday first.
    std::array<std::string, 12> ShortMonthNames;
    std::array<std::string, 12> LongMonthNames;
    std::array<std::string, 7> ShortDayNames;
    std::array<std::string, 7> LongDayNames;

    // First day of the week shown in calendars: 1 = Monday .. 7 = Sunday.
    int FirstDayOfWeek = 1;
};

// Fixed English settings in day-month-year order ("dd/MM/yyyy", 24-hour
// time, week starting on Monday): the locale of the tests.
TLocale EnglishLocale();

// The process-wide locale; EnglishLocale() until the program sets another.
const TLocale &CurrentLocale();
void SetCurrentLocale(const TLocale &locale);

// Pins a locale for the lifetime of the object and puts the previous one
// back afterwards (tests).
class TScopedLocale {
public:
    explicit TScopedLocale(const TLocale &locale);
    ~TScopedLocale();
    TScopedLocale(const TScopedLocale &) = delete;
    TScopedLocale &operator=(const TScopedLocale &) = delete;

private:
    TLocale m_previous;
};

} // namespace zav
