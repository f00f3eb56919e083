/*
 * Converts between UTF-8 and code points one character at a time; decoding and counting share
 * NextCodePoint, so they agree on what one character is, also for malformed bytes.
 */
#include "platform/Utf8.h"

namespace zav {

char32_t NextCodePoint(const std::string &text, std::size_t &i)
{
    const auto lead = static_cast<unsigned char>(text[i++]);
    // Continuation bytes after a valid lead byte; C0, C1 and F5..FF lead
    // nowhere.
    const int extra = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
    // A sequence cut off by the end of the text yields its lead byte alone.
    if (extra == 0 || i + static_cast<std::size_t>(extra) > text.size())
        return lead;
    // The mask keeps the lead's payload bits. For E2 82 AC, extra is 2, the mask 0x0F, and code
    // grows from 2 to 0x82 to 0x20AC.
    char32_t code = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        // i still stands just after the lead, so the following bytes are decoded again on their
        // own.
        if ((next & 0xC0) != 0x80)
            return lead;
        code = (code << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(extra);
    return code;
}

std::u32string Utf8ToU32(const std::string &text)
{
    std::u32string result;
    for (std::size_t i = 0; i < text.size();)
        result += NextCodePoint(text, i);
    return result;
}

// A stray byte E9, decoded as U+00E9, comes back as the two bytes C3 A9.
std::string U32ToUtf8(const std::u32string &text)
{
    std::string result;
    for (char32_t c : text) {
        if (c < 0x80) {
            result += char(c);
        } else if (c < 0x800) {
            result += char(0xC0 | (c >> 6));
            result += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            result += char(0xE0 | (c >> 12));
            result += char(0x80 | ((c >> 6) & 0x3F));
            result += char(0x80 | (c & 0x3F));
        } else {
            result += char(0xF0 | (c >> 18));
            result += char(0x80 | ((c >> 12) & 0x3F));
            result += char(0x80 | ((c >> 6) & 0x3F));
            result += char(0x80 | (c & 0x3F));
        }
    }
    return result;
}

std::size_t Utf8Length(const std::string &text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count)
        NextCodePoint(text, i);
    return count;
}

} // namespace zav
