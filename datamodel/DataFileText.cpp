#include "datamodel/DataFileText.h"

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

void AppendPaddedNumber(std::string &out, int value, int digits)
{
    char buffer[16];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value < 0 ? -static_cast<long long>(value)
                                                                                   : static_cast<long long>(value));
    (void)ec;
    if (value < 0)
        out += '-';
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
        if (c == '\r' || c == '\n' || c == '\t')
            safe += ' ';
        else if (IsControlByte(c))
            safe += ReplacementCharacter;
        else
            safe += c;
    }
    return safe;
}

void AppendFileSafeText(std::string &out, const std::string &text)
{
    if (std::none_of(text.begin(), text.end(), IsControlByte))
        out += text;
    else
        out += FileSafeText(text);
}

std::string VisibleText(const std::string &text)
{
    if (std::none_of(text.begin(), text.end(), IsControlByte))
        return text;
    std::string visible;
    visible.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == '\t')
            visible += ' ';
        else if (IsControlByte(c))
            visible += ReplacementCharacter;
        else
            visible += c;
    }
    return visible;
}

namespace {

// Length of the UTF-8 sequence starting with lead (0 for a byte that
// cannot start one) and the range allowed for its second byte, which
// rules out overlong forms, surrogates and code points above U+10FFFF.
struct TUtf8Lead {
    int Length;
    unsigned char Low, High;
};

TUtf8Lead Utf8Lead(unsigned char lead)
{
    if (lead < 0x80)
        return {1, 0, 0};
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80, 0xBF};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3, 0x80, 0xBF};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4, 0x80, 0xBF};
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Code points of the bytes 0x80..0x9F in Windows-1252; the undefined
// ones keep their own number.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

bool IsValidUtf8(std::string_view text)
{
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        const TUtf8Lead lead = Utf8Lead(static_cast<unsigned char>(text[i]));
        if (lead.Length == 0 || i + static_cast<size_t>(lead.Length) > size)
            return false;
        for (int k = 1; k < lead.Length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            const unsigned char low = k == 1 ? lead.Low : 0x80;
            const unsigned char high = k == 1 ? lead.High : 0xBF;
            if (c < low || c > high)
                return false;
        }
        i += static_cast<size_t>(lead.Length);
    }
    return true;
}

std::string Windows1252ToUtf8(const std::string &text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        AppendUtf8(out, c >= 0x80 && c < 0xA0 ? Windows1252High[c - 0x80] : c);
    }
    return out;
}

std::string TextAsUtf8(const std::string &text)
{
    return IsValidUtf8(text) ? text : Windows1252ToUtf8(text);
}

} // namespace zav
