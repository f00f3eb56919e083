/*
 * Builds the fixed English settings and holds the process-wide locale in a static object that
 * starts as a copy of them. CurrentLocale hands out a reference to that one object and
 * SetCurrentLocale assigns over it, so a reference taken earlier shows the new values. Scoped
 * locales restore what they found, so nested ones must end in reverse order.
 */
#include "base/Locale.h"

namespace zav {

TLocale EnglishLocale()
{
    TLocale l;
    l.DecimalSeparator = ".";
    l.ThousandSeparator = ",";
    l.ListSeparator = ",";
    l.DateSeparator = "/";
    l.TimeSeparator = ":";
    l.ShortDateFormat = "dd/MM/yyyy";
    l.LongDateFormat = "dddd, d MMMM yyyy";
    l.ShortTimeFormat = "HH:mm";
    l.LongTimeFormat = "HH:mm:ss";
    l.TimeAMString = "AM";
    l.TimePMString = "PM";
    l.ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    l.LongMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                        "July",    "August",   "September", "October", "November", "December"};
    l.ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    l.LongDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    l.FirstDayOfWeek = 1;
    return l;
}

namespace {

TLocale &currentLocaleStorage()
{
    static TLocale locale = EnglishLocale();
    return locale;
}

} // namespace

const TLocale &CurrentLocale()
{
    return currentLocaleStorage();
}

void SetCurrentLocale(const TLocale &locale)
{
    currentLocaleStorage() = locale;
}

// The previous locale has to be a copy: the assignment below overwrites the very object
// CurrentLocale refers to.
TScopedLocale::TScopedLocale(const TLocale &locale) : m_previous(CurrentLocale())
{
    SetCurrentLocale(locale);
}

TScopedLocale::~TScopedLocale()
{
    SetCurrentLocale(m_previous);
}

} // namespace zav
