/*
 * Decides whether a piece of text is a number and stores it in a sheet accordingly.
 */
#include "platform/spreadsheet/CellText.h"

#include "base/PlusSign.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace zav {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

// With decimalComma, " -12,5 " is trimmed to "-12,5", rewritten as "-12.5" and read as -12.5. Use
// value only after a true result: "12abc" fails but has already stored 12.
bool ParseNumberField(std::string_view field, bool decimalComma, double &value)
{
    while (!field.empty() && IsBlank(field.front()))
        field.remove_prefix(1);
    while (!field.empty() && IsBlank(field.back()))
        field.remove_suffix(1);
    field = WithoutPlusSign(field);
    const std::string_view body = field.starts_with('-') ? field.substr(1) : field;
    const char decimal = decimalComma ? ',' : '.';
    // Requiring a digit or separator first keeps out "inf", "nan" and a second sign.
    if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body[0])) || body[0] == decimal))
        return false;
    // Declared out here because field may point into it until the parse ends.
    std::string copy;
    if (decimalComma) {
        if (field.find('.') != std::string_view::npos)
            return false;
        copy = field;
        // One comma is replaced; in "1,2,3" the second stops the parse early, and the field is
        // refused.
        if (const size_t comma = copy.find(','); comma != std::string::npos)
            copy[comma] = '.';
        field = copy;
    } else if (field.find(',') != std::string_view::npos) {
        return false;
    }
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    return ec == std::errc() && end == field.data() + field.size() && std::isfinite(value);
}

void PutNumberOrText(TSheet &sheet, int32_t row, int32_t col, const std::string &text, char decimalSeparator)
{
    if (text.empty())
        return;
    std::string bare = text;
    for (size_t degree; (degree = bare.find("\xC2\xB0")) != std::string::npos;)
        bare.erase(degree, 2);
    double value = 0;
    if (ParseNumberField(bare, decimalSeparator == ',', value))
        sheet.SetNumber(row, col, value);
    else
        sheet.SetText(row, col, text);
}

} // namespace zav
