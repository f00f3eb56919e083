#include "app/SystemLocale.h"

namespace zav {

namespace {

std::string text(const QString &value)
{
    return value.toStdString();
}

// The first character of a format that is none of the field letters.
std::string separatorIn(const QString &format, const char *fallback)
{
    for (qsizetype i = 0; i < format.size(); ++i)
        if (!format[i].isLetter() && !format[i].isSpace())
            return format.mid(i, 1).toStdString();
    return fallback;
}

// Qt's long time formats end in the time zone ("t"), a field the program's
// time formatting does not know and would print as a letter.
QString withoutTimeZone(const QString &format)
{
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't')
            result += c;
    }
    return result.trimmed();
}

} // namespace

TLocale SystemLocale(const QLocale &locale)
{
    TLocale result;
    result.DecimalSeparator = text(locale.decimalPoint());
    result.ThousandSeparator = text(locale.groupSeparator());
    // Qt knows no list separator; the usual rule: a semicolon where the
    // comma is the decimal separator.
    result.ListSeparator.assign(1, result.DecimalSeparator == "," ? ';' : ',');
    result.ShortDateFormat = text(locale.dateFormat(QLocale::ShortFormat));
    result.LongDateFormat = text(locale.dateFormat(QLocale::LongFormat));
    result.ShortTimeFormat = text(withoutTimeZone(locale.timeFormat(QLocale::ShortFormat)));
    result.LongTimeFormat = text(withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
    result.DateSeparator = separatorIn(locale.dateFormat(QLocale::ShortFormat), "/");
    result.TimeSeparator = separatorIn(locale.timeFormat(QLocale::ShortFormat), ":");
    result.TimeAMString = text(locale.amText());
    result.TimePMString = text(locale.pmText());
    for (int month = 1; month <= 12; ++month) {
        result.ShortMonthNames[static_cast<std::size_t>(month - 1)] = text(locale.monthName(month, QLocale::ShortFormat));
        result.LongMonthNames[static_cast<std::size_t>(month - 1)] = text(locale.monthName(month, QLocale::LongFormat));
    }
    // Sunday first, as the core keeps them; Qt numbers Monday 1 .. Sunday 7.
    for (int day = 0; day < 7; ++day) {
        const int qtDay = day == 0 ? 7 : day;
        result.ShortDayNames[static_cast<std::size_t>(day)] = text(locale.dayName(qtDay, QLocale::ShortFormat));
        result.LongDayNames[static_cast<std::size_t>(day)] = text(locale.dayName(qtDay, QLocale::LongFormat));
    }
    result.FirstDayOfWeek = static_cast<int>(locale.firstDayOfWeek());
    return result;
}

} // namespace zav
