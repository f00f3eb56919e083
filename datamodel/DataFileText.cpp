#include "datamodel/DataFileText.h"

#include <charconv>
#include <cmath>

namespace zav {

std::string NextLineToken(const std::string &line, size_t &pos)
{
    std::string token;
    while (pos < line.size() && static_cast<unsigned char>(line[pos]) < 33)
        ++pos;
    if (pos >= line.size())
        return token;
    const bool quoted = line[pos] == '"';
    if (quoted)
        ++pos;
    while (pos < line.size()) {
        const auto c = static_cast<unsigned char>(line[pos++]);
        if (quoted ? c == '"' : (c == ' ' || c == '\t'))
            break;
        if (c >= (quoted ? 32 : 33))
            token.push_back(static_cast<char>(c));
    }
    return token;
}

std::optional<int32_t> ParseWholeNumber(const std::string &text)
{
    const char *begin = text.data();
    const char *end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    if (begin == end || (*begin == '-' && begin + 1 == end))
        return std::nullopt;
    int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::string GeneralNumberText(double value)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

double LeadingNumber(const std::string &text)
{
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr != text.data() && std::isfinite(value) ? value : 0;
}

std::string TrimRightBlanks(const std::string &text)
{
    const size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string FileSafeText(const std::string &text)
{
    std::string safe = text;
    for (char &c : safe)
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    return safe;
}

std::string TextAsUtf8(const std::string &text)
{
    return IsValidUtf8(text) ? text : Windows1252ToUtf8(text);
}

} // namespace zav
