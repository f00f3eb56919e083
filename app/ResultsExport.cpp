/*
 * Turns the text shown in a results cell into a typed workbook cell. The text loses its degree
 * signs, is matched by hand against a plain decimal pattern and rewritten with a point, and is
 * then parsed; text that fails a step stays text. The locale's separator is read at call time, so
 * "3,5" can be a number under one locale and text under another.
 */
#include "app/ResultsExport.h"

#include "base/Locale.h"

#include <cctype>
#include <charconv>

namespace zav {

namespace {

constexpr const char *DegreeSign = "\xC2\xB0";

std::string WithoutDegreeSigns(std::string text)
{
    // The search resumes where it erased, because the rest of the text has moved up to that place.
    for (std::size_t at = text.find(DegreeSign); at != std::string::npos; at = text.find(DegreeSign, at))
        text.erase(at, 2);
    return text;
}

std::size_t SkipDigits(const std::string &s, std::size_t i)
{
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i;
    return i;
}

// The text in C form when it is a plain decimal with the locale's
// separator; empty otherwise.
std::string PlainDecimal(const std::string &text, const std::string &separator)
{
    std::string c;
    std::size_t i = 0;
    // A plus is dropped because from_chars does not accept one: with a comma as separator,
    // "+3,5e2" becomes "3.5e2", which is 350.
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        c += text[i++] == '-' ? "-" : "";
    const std::size_t intStart = i;
    i = SkipDigits(text, i);
    c += text.substr(intStart, i - intStart);
    bool digits = i > intStart;
    if (!separator.empty() && text.compare(i, separator.size(), separator) == 0) {
        i += separator.size();
        const std::size_t fracStart = i;
        i = SkipDigits(text, i);
        c += "." + text.substr(fracStart, i - fracStart);
        digits = digits || i > fracStart;
    }
    if (!digits)
        return {};
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            c += text[i++];
        const std::size_t expStart = i;
        i = SkipDigits(text, i);
        if (i == expStart)
            return {};
        c += text.substr(expStart, i - expStart);
    }
    return i == text.size() ? c : std::string();
}

} // namespace

TResultCell ResultCellFromText(const std::string &shown)
{
    TResultCell cell;
    const std::string text = WithoutDegreeSigns(shown);
    if (text.empty())
        return cell;
    const std::string c = PlainDecimal(text, CurrentLocale().DecimalSeparator);
    double value = 0;
    if (!c.empty()) {
        // The result must cover the whole string; a value out of range, such as 1e999, fails here
        // and stays text.
        const auto result = std::from_chars(c.data(), c.data() + c.size(), value);
        if (result.ec == std::errc() && result.ptr == c.data() + c.size()) {
            cell.Kind = TResultCell::TKind::Number;
            cell.Number = value;
            return cell;
        }
    }
    cell.Kind = TResultCell::TKind::Text;
    cell.Text = text;
    return cell;
}

} // namespace zav
