/*
 * Orders, matches and upper-cases UTF-8 texts by first decoding them into code points, so that a
 * letter of several bytes counts as one unit. Comparison folds both sides to lower case and goes
 * by the numbers of the code points, not by a language's dictionary order. Upper-casing decodes
 * the same way and encodes the result again. Nothing is kept between calls, but case mapping
 * beyond ASCII follows the C locale in force.
 */
#include "datamodel/TextCompare.h"

#include <cwctype>
#include <vector>

namespace zav {

namespace {

struct TCodePoint {
    char32_t Value;
    bool Raw; // a byte that starts no valid sequence, standing for itself
};

// Decodes UTF-8; the marker bytes of labels still compare consistently.
std::vector<TCodePoint> CodePoints(const std::string &text)
{
    std::vector<TCodePoint> points;
    points.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : 0;
        if (lead >= 0xF8)
            extra = 0;
        // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three
        // further bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
        // Tested before the loop, so that a sequence cut off by the end of the text is not read
        // past it.
        bool valid = i + extra < text.size() || extra == 0;
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        // A broken sequence uses up its lead alone; decoding resumes at the very next byte, so a
        // good character there survives.
        if (!valid) {
            points.push_back({lead, true});
            ++i;
        } else {
            points.push_back({point, false});
            i += extra + 1;
        }
    }
    return points;
}

char32_t Fold(char32_t c)
{
    // ASCII is mapped by hand and so does not depend on the locale.
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    return static_cast<char32_t>(std::towlower(static_cast<wint_t>(c)));
}

void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

int CompareTextNoCase(const std::string &a, const std::string &b)
{
    const auto pa = CodePoints(a);
    const auto pb = CodePoints(b);
    const std::size_t n = pa.size() < pb.size() ? pa.size() : pb.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t fa = Fold(pa[i].Value);
        const char32_t fb = Fold(pb[i].Value);
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    // With equal beginnings the shorter text sorts first: "ab" against "abc" gives -1.
    if (pa.size() == pb.size())
        return 0;
    return pa.size() < pb.size() ? -1 : 1;
}

bool SameTextNoCase(const std::string &a, const std::string &b)
{
    return CompareTextNoCase(a, b) == 0;
}

std::string UpperCaseText(const std::string &text)
{
    std::string upper;
    upper.reserve(text.size());
    for (const TCodePoint &point : CodePoints(text)) {
        const char32_t c = point.Value;
        // A raw byte goes back as it came; encoded as a code point it would become two bytes.
        if (point.Raw)
            upper += static_cast<char>(c);
        else if (c < 0x80)
            upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
        else
            AppendUtf8(upper, static_cast<char32_t>(std::towupper(static_cast<wint_t>(c))));
    }
    return upper;
}

} // namespace zav
