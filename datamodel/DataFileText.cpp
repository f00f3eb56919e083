/*
 * Text helpers for reading and writing data files: splitting a line into tokens, converting
 * numbers without regard to locale, and replacing control bytes. The parsers report bad input
 * through their result, an empty optional or 0, and leave the message to the caller. The control
 * byte helpers work byte by byte, which is sound for UTF-8 because its multi-byte characters hold
 * no byte below 0x80.
 */
#include "datamodel/DataFileText.h"

#include "base/Utf8.h"

#include <algorithm>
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
    // From the line "a b" 5, with its quotes, the first call gives a b and the second gives 5. An
    // unclosed quote runs to the end of the line.
    const bool quoted = line[pos] == '"';
    if (quoted)
        ++pos;
    while (pos < line.size()) {
        // The byte that ends a token is consumed too, so the next call or the caller's remainder
        // starts after it.
        const auto c = static_cast<unsigned char>(line[pos++]);
        if (quoted ? c == '"' : (c == ' ' || c == '\t'))
            break;
        // Control bytes inside a token are dropped, not treated as its end.
        if (c >= (quoted ? 32 : 33))
            token.push_back(static_cast<char>(c));
    }
    return token;
}

std::optional<int32_t> ParseWholeNumber(std::string_view text)
{
    const char *begin = text.data();
    const char *end = begin + text.size();
    // from_chars accepts a minus sign but no plus sign.
    if (begin != end && *begin == '+')
        ++begin;
    if (begin == end || (*begin == '-' && begin + 1 == end))
        return std::nullopt;
    int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole text has to be used up, so "12x" and "3.5" fail, as does 2147483648, which
    // overflows int32_t.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::string GeneralNumberText(double value)
{
    char buffer[64];
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3".
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

double LeadingNumber(const std::string &text)
{
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12abc" gives 12, while "abc", " 5" (from_chars skips no blanks), an overflow, "inf" and
    // "nan" give 0.
    return ec == std::errc() && ptr != text.data() && std::isfinite(value) ? value : 0;
}

void AppendPaddedNumber(std::string &out, int value, int digits)
{
    char buffer[16];
    // Widened before negating, because the smallest int has no positive counterpart in int.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value < 0 ? -static_cast<long long>(value)
                                                                                   : static_cast<long long>(value));
    (void)ec;
    if (value < 0)
        out += '-';
    // The sign is not counted: -5 with 3 digits gives "-005". A longer number is not cut.
    for (auto written = end - buffer; written < digits; ++written)
        out += '0';
    out.append(buffer, end);
}

std::string TrimRightBlanks(const std::string &text)
{
    const size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

namespace {

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

bool IsControlByte(char c)
{
    return static_cast<unsigned char>(c) < 32;
}

} // namespace

std::string FileSafeText(const std::string &text)
{
    std::string safe;
    safe.reserve(text.size());
    for (const char c : text) {
        // Each byte is replaced on its own, so a CR LF pair becomes two spaces.
        if (c == '\r' || c == '\n' || c == '\t')
            safe += ' ';
        else if (IsControlByte(c))
            safe += ReplacementCharacter;
        else
            safe += c;
    }
    return safe;
}

bool AppendFileSafeText(std::string &out, const std::string &text)
{
    if (std::none_of(text.begin(), text.end(), IsControlByte)) {
        out += text;
        return false;
    }
    out += FileSafeText(text);
    // True only when a tab or line break was turned into a space; other control bytes are replaced
    // without being reported.
    return HoldsTabOrLineBreak(text);
}

bool HoldsTabOrLineBreak(std::string_view text)
{
    return text.find_first_of("\t\r\n") != std::string_view::npos;
}

std::string VisibleText(const std::string &text)
{
    if (std::none_of(text.begin(), text.end(), IsControlByte))
        return text;
    std::string visible;
    visible.reserve(text.size() + 8);
    for (const char c : text) {
        // Unlike in FileSafeText, only a tab becomes a space; CR and LF show as the replacement
        // character.
        if (c == '\t')
            visible += ' ';
        else if (IsControlByte(c))
            visible += ReplacementCharacter;
        else
            visible += c;
    }
    return visible;
}

std::string FileTokenText(std::string_view token, bool windows1252)
{
    return VisibleText(windows1252 ? Windows1252ToUtf8(token) : Utf8WithStrayBytes(token));
}

} // namespace zav
