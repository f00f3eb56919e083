/*
 * Judges whether a text reads as a date, time, number, name or compass direction by handing it to
 * a shared converter and testing the result against that converter's mark for failure, such as 0,
 * MissingValue or an empty optional. The Is... tests answer silently. The Check... functions pass
 * their verdict through Report, which shows the message for a bad entry and hands the verdict
 * back. Outcomes depend on the current locale and on CompassObj, which may be null.
 */
#include "datamodel/EntryValidation.h"

#include "base/DateUtils.h"
#include "base/Exceptions.h"
#include "base/Locale.h"
#include "base/StrFormat.h"
#include "datamodel/CircText.h"
#include "datamodel/CompassObj.h"
#include "datamodel/NumberText.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/MessageSink.h"
#include "foundation/StrToInt.h"

#include <vector>

namespace zav {

namespace {

// Both bounds belong to the range, so "360" passes as an angle. Unreadable text gives an empty
// optional, which must be tested before it is dereferenced; a NaN fails too, since its comparisons
// are false.
bool InRange(const std::string &text, double lo, double hi)
{
    const auto value = TextToFloat(text);
    return value && *value >= lo && *value <= hi;
}

bool IntegerInRange(const std::string &text, int32_t lo, int32_t hi)
{
    const auto value = TextToInteger(text);
    return value && *value >= lo && *value <= hi;
}

// Hands the verdict back unchanged, so that a caller can show the message and answer in one
// statement.
bool Report(bool valid, const std::string &labelCaption, const std::string &text, const std::string &kind,
            const std::string &varName)
{
    if (!valid)
        ErrorMsg(InvalidEntryMessage(labelCaption, text, kind, varName));
    return valid;
}

} // namespace

double StrToShortDate(const std::string &text)
{
    // The short form: two or three whole numbers between the locale's
    // separators. Its fields are read as every other road reads a date.
    const std::string &sep = CurrentLocale().DateSeparator;
    // Starts with one empty field, so back() is valid from the first character on; a text without
    // separators ends as a single field and is refused below.
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < text.size();) {
        // The separator may be longer than one character. An empty one would match everywhere
        // without moving i, and the loop would never end.
        if (!sep.empty() && text.compare(i, sep.size(), sep) == 0) {
            fields.emplace_back();
            i += sep.size();
        } else {
            fields.back() += text[i++];
        }
    }
    if (fields.size() < 2 || fields.size() > 3)
        return 0;
    // Refuses signs, blanks and letters, and also the empty fields that "3//4" or "3/4/" leave
    // when the separator is "/".
    for (const std::string &field : fields)
        if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos)
            return 0;
    return ParseDateStr(text);
}

bool IsDateStr(const std::string &text)
{
    return StrToShortDate(text) != 0;
}

bool IsTimeStr(const std::string &text)
{
    return StrToTimeValue(text) != MissingValue;
}

bool IsIntegerStr(const std::string &text)
{
    return TextToInteger(text).has_value();
}

bool IsFloatStr(const std::string &text)
{
    return TextToFloat(text).has_value();
}

bool IsAngleStr(const std::string &text)
{
    return InRange(text, 0, 360);
}

bool IsProportionStr(const std::string &text)
{
    return InRange(text, 0, 1);
}

bool IsPercentageStr(const std::string &text)
{
    return InRange(text, 0, 100);
}

bool IsCompassStr(const std::string &text)
{
    // False for every text while CompassObj is null. This asks IsAbbrev, whereas CheckCompassEntry
    // asks NamesPoint, so the two tests need not agree.
    return CompassObj && CompassObj->IsAbbrev(text);
}

bool IsDayNameStr(const std::string &text)
{
    return DayNameToNum(text) != 0;
}

bool IsMonthNameStr(const std::string &text)
{
    return MonthNameToNum(text) != 0;
}

bool IsDayOfYearStr(const std::string &text)
{
    return IntegerInRange(text, 1, 366);
}

bool IsWeekStr(const std::string &text)
{
    return IntegerInRange(text, 1, 53);
}

// Drops each "&" and ":" wherever it stands: "&Start:" becomes "Start".
std::string GetLabelCaption(const std::string &caption)
{
    std::string result;
    for (char c : caption)
        if (c != '&' && c != ':')
            result += c;
    return result;
}

std::string InvalidEntryMessage(const std::string &labelCaption, const std::string &text,
                                const std::string &kind, const std::string &varName)
{
    return Format("Invalid data\r\n\r\nThe value in the '%s' box (currently '%s') must be a valid %s "
                  "(variable '%s').",
                  GetLabelCaption(labelCaption), text, kind, varName);
}

// The exception stops here. As StrToInt throws before the assignment, value keeps its old content
// when the entry is bad.
bool CheckIntegerEntry(const std::string &text, const std::string &labelCaption, const std::string &varName,
                       int32_t &value)
{
    bool valid = true;
    try {
        value = StrToInt(text);
    } catch (const EConvertError &) {
        valid = false;
    }
    return Report(valid, labelCaption, text, "integer", varName);
}

bool CheckNumberEntry(const std::string &text, const std::string &labelCaption, const std::string &varName,
                      double &value)
{
    const auto number = TextToFloat(text);
    if (number)
        value = *number;
    return Report(number.has_value(), labelCaption, text, "number", varName);
}

bool CheckTimeEntry(const std::string &text, const std::string &labelCaption, const std::string &varName)
{
    return Report(IsTimeStr(text), labelCaption, text,
                  Format("time of the format '%s'", CurrentLocale().ShortTimeFormat), varName);
}

bool CheckDateEntry(const std::string &text, const std::string &labelCaption, const std::string &varName)
{
    return Report(IsDateStr(text), labelCaption, text,
                  Format("date of the format '%s'", CurrentLocale().ShortDateFormat), varName);
}

bool CheckMonthEntry(const std::string &text, const std::string &labelCaption, const std::string &varName)
{
    return Report(MonthNameToNum(text) != 0, labelCaption, text,
                  "month name (e.g. '" + CurrentLocale().ShortMonthNames[0] + "')", varName);
}

bool CheckDayEntry(const std::string &text, const std::string &labelCaption, const std::string &varName)
{
    return Report(DayNameToNum(text) != 0, labelCaption, text,
                  "day name (e.g. '" + MondayFirstShortDayNames()[0] + "')", varName);
}

bool CheckCompassEntry(const std::string &text, const std::string &labelCaption, const std::string &varName)
{
    // The fallback serves the message alone: without CompassObj the check below still fails.
    const std::string example = CompassObj ? CompassObj->GetAbbrev(3) : std::string("NE");
    return Report(CompassObj && CompassObj->NamesPoint(text), labelCaption, text,
                  "compass direction (e.g. '" + example + "')", varName);
}

} // namespace zav
