#include "base/Utf8.h"

#include <cstdint>
#include <cstring>
#include <locale.h>
#include <wctype.h>

namespace zav {

namespace {

// A locale object of our own for the case tables: the process-wide one may
// be plain C, which knows no letters beyond ASCII.
locale_t unicodeCtype()
{
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return utf8;
}

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

char32_t NextCodePoint(const std::string &text, std::size_t &i)
{
    const auto lead = static_cast<unsigned char>(text[i++]);
    // Continuation bytes after a valid lead byte; C0, C1 and F5..FF lead
    // nowhere.
    const int extra = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
    if (extra == 0 || i + static_cast<std::size_t>(extra) > text.size())
        return lead;
    char32_t code = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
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

std::string U32ToUtf8(const std::u32string &text)
{
    std::string result;
    for (char32_t c : text)
        appendUtf8(result, c);
    return result;
}

std::size_t Utf8Length(const std::string &text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count)
        NextCodePoint(text, i);
    return count;
}

std::string Utf8Prefix(const std::string &text, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t chars = 0; end < text.size() && chars < count; ++chars)
        NextCodePoint(text, end);
    return text.substr(0, end);
}

std::string CutUtf8Bytes(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return std::string(text);
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

char32_t LowerCaseChar(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    const locale_t utf8 = unicodeCtype();
    return utf8 ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), utf8)) : c;
}

char32_t UpperCaseChar(char32_t c)
{
    if (c < 0x80)
        return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
    const locale_t utf8 = unicodeCtype();
    return utf8 ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), utf8)) : c;
}

std::string UpperCaseText(const std::string &text)
{
    std::string upper;
    upper.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = NextCodePoint(text, i);
        if (i - start == 1 && c >= 0x80)
            upper += text[start];
        else
            appendUtf8(upper, UpperCaseChar(c));
    }
    return upper;
}

std::string UpperCaseAscii(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

int CompareTextIgnoreCase(const std::string &a, const std::string &b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t ca = LowerCaseChar(NextCodePoint(a, i));
        const char32_t cb = LowerCaseChar(NextCodePoint(b, j));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

bool SameTextIgnoreCase(const std::string &a, const std::string &b)
{
    return CompareTextIgnoreCase(a, b) == 0;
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

// Code points of the bytes 0x80..0x9F in Windows-1252; the undefined
// ones keep their own number.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char windows1252Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        if (Windows1252High[i] == c && c >= 0x100)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

char32_t Windows1252ToCodePoint(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? Windows1252High[byte - 0x80] : byte;
}

std::string Utf8ToWindows1252(const std::string &text)
{
    std::string result;
    for (char32_t c : Utf8ToU32(text))
        result.push_back(windows1252Byte(c));
    return result;
}

namespace {

// The length of the valid UTF-8 sequence that starts at text[i] with a
// byte of 0x80 or more; 0 when it is a stray byte; -1 when the text ends
// in the middle of what would be a valid sequence.
int MultiByteSequenceAt(std::string_view text, size_t i)
{
    const TUtf8Lead lead = Utf8Lead(static_cast<unsigned char>(text[i]));
    if (lead.Length == 0)
        return 0;
    for (int k = 1; k < lead.Length; ++k) {
        if (i + static_cast<size_t>(k) >= text.size())
            return -1;
        const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
        if (c < (k == 1 ? lead.Low : 0x80) || c > (k == 1 ? lead.High : 0xBF))
            return 0;
    }
    return lead.Length;
}

// Eight bytes from text[i] on that are all ASCII.
bool EightAsciiAt(std::string_view text, size_t i)
{
    uint64_t eight = 0;
    std::memcpy(&eight, text.data() + i, 8);
    return (eight & 0x8080808080808080ULL) == 0;
}

// The text with each byte of 0x80 or more that keptLength(i) does not
// keep (by the length of the sequence it starts, 0 or less for none) as
// its Windows-1252 character. ASCII and the kept sequences are copied in
// runs, eight ASCII bytes passed at a time.
template <typename KeptLength>
std::string WithWindows1252Bytes(std::string_view text, size_t growth, KeptLength keptLength)
{
    std::string out;
    out.reserve(text.size() + growth);
    const size_t size = text.size();
    size_t kept = 0; // the bytes before i not yet copied
    for (size_t i = 0; i < size;) {
        if (i + 8 <= size && EightAsciiAt(text, i)) {
            i += 8;
            continue;
        }
        const int length = static_cast<unsigned char>(text[i]) < 0x80 ? 1 : keptLength(i);
        if (length > 0) {
            i += static_cast<size_t>(length);
            continue;
        }
        out.append(text, kept, i - kept);
        appendUtf8(out, Windows1252ToCodePoint(static_cast<unsigned char>(text[i])));
        kept = ++i;
    }
    out.append(text, kept, size - kept);
    return out;
}

} // namespace

std::size_t TUtf8Tally::Add(std::string_view piece, bool last)
{
    const size_t size = piece.size();
    size_t i = 0;
    while (i < size) {
        if (i + 8 <= size && EightAsciiAt(piece, i)) {
            i += 8;
            continue;
        }
        if (static_cast<unsigned char>(piece[i]) < 0x80) {
            ++i;
            continue;
        }
        const int length = MultiByteSequenceAt(piece, i);
        if (length < 0 && !last)
            break;
        if (length > 0) {
            ++MultiByteChars;
            i += static_cast<size_t>(length);
        } else {
            ++StrayBytes;
            ++i;
        }
    }
    return i;
}

std::string TextAsUtf8(std::string_view text)
{
    TUtf8Tally tally;
    tally.Add(text, true);
    if (tally.StrayBytes == 0)
        return std::string(text);
    return tally.ReadsAsUtf8() ? Utf8WithStrayBytes(text) : Windows1252ToUtf8(text);
}

std::string Utf8WithStrayBytes(std::string_view text)
{
    return WithWindows1252Bytes(text, text.size() / 8, [&](size_t i) { return MultiByteSequenceAt(text, i); });
}

bool IsValidUtf8(std::string_view text)
{
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        // Data files are mostly ASCII: eight such bytes are passed at once.
        if (i + 8 <= size) {
            uint64_t eight = 0;
            std::memcpy(&eight, text.data() + i, 8);
            if ((eight & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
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

std::string Windows1252ToUtf8(std::string_view text)
{
    return WithWindows1252Bytes(text, text.size() / 2, [](size_t) { return 0; });
}

} // namespace zav
