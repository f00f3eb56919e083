#include "platform/CodePages.h"

#include "base/StrFormat.h"
#include "base/Utf8.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>

namespace zav {

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// The C library's name of a page the files give by its Windows number.
std::string IconvName(TCodePage page)
{
    switch (page) {
    case 367:
    case 20127:
        return "ASCII";
    case 1200:
        return "UTF-16LE";
    case 1201:
        return "UTF-16BE";
    case 65001:
        return "UTF-8";
    case 10000:
    case 32768: // the Macintosh's page as the oldest workbooks number it
        return "MACINTOSH";
    case 10007:
        return "MAC-CYRILLIC";
    case 10029:
        return "MAC-CENTRALEUROPE";
    case 32769: // Windows-1252 as the oldest workbooks number it
        return "CP1252";
    default:
        break;
    }
    if (page >= 28591 && page <= 28605)
        return Format("ISO-8859-%d", page - 28590);
    return Format("CP%d", page);
}

// One direction of one page, opened once for each thread that uses it:
// opening costs far more than converting a field.
class TConverter {
public:
    TConverter(const std::string &to, const std::string &from) : m_cd(iconv_open(to.c_str(), from.c_str())) {}
    ~TConverter()
    {
        if (Known())
            iconv_close(m_cd);
    }
    TConverter(const TConverter &) = delete;
    TConverter &operator=(const TConverter &) = delete;

    bool Known() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // The bytes converted; where the input is no character the page
    // converts, onFailure(rest of the input, stand-in) gives what stands
    // for it and returns how many input bytes that consumed (one at least).
    template <typename TOnFailure>
    std::string Convert(std::string_view bytes, TOnFailure &&onFailure)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string out(bytes.size() * 3 + 16, '\0');
        size_t used = 0;
        char *in = const_cast<char *>(bytes.data());
        size_t inLeft = bytes.size();
        while (true) {
            char *o = out.data() + used;
            size_t oLeft = out.size() - used;
            const bool flushing = inLeft == 0;
            const size_t result =
                flushing ? iconv(m_cd, nullptr, nullptr, &o, &oLeft) : iconv(m_cd, &in, &inLeft, &o, &oLeft);
            const int error = errno;
            used = static_cast<size_t>(o - out.data());
            if (result != static_cast<size_t>(-1)) {
                if (flushing)
                    break;
                continue;
            }
            if (error == E2BIG) {
                out.resize(out.size() * 2 + 16);
                continue;
            }
            if (flushing)
                break;
            std::string standIn;
            const size_t consumed = std::clamp<size_t>(onFailure(std::string_view(in, inLeft), standIn), 1, inLeft);
            in += consumed;
            inLeft -= consumed;
            if (out.size() - used < standIn.size())
                out.resize(used + standIn.size() + out.size());
            out.replace(used, standIn.size(), standIn);
            used += standIn.size();
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(used);
        return out;
    }

private:
    iconv_t m_cd;
};

enum TDirection { dToUtf8, dFromUtf8 };

// The thread's converter of the page in the direction; nullptr for a page
// the C library does not know.
TConverter *ConverterOf(TCodePage page, TDirection direction)
{
    thread_local std::map<std::pair<TCodePage, TDirection>, std::unique_ptr<TConverter>> converters;
    auto &slot = converters[{page, direction}];
    if (!slot) {
        const std::string name = IconvName(page);
        slot = direction == dToUtf8 ? std::make_unique<TConverter>("UTF-8", name)
                                    : std::make_unique<TConverter>(name, "UTF-8");
    }
    return slot->Known() ? slot.get() : nullptr;
}

// Pages whose bytes below 0x80 are ASCII: an ASCII text needs no
// conversion.
bool AsciiCompatible(TCodePage page)
{
    return page != 1200 && page != 1201;
}

bool IsAscii(std::string_view bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The length of the UTF-8 character whose lead byte this is; 1 for a
// byte that leads none.
size_t Utf8Length(unsigned char lead)
{
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

TCodePage KnownOrDefault(TCodePage page)
{
    return page == cpWindows1252 || IsKnownCodePage(page) ? page : cpWindows1252;
}

} // namespace

bool IsKnownCodePage(TCodePage page)
{
    return ConverterOf(page, dToUtf8) != nullptr && ConverterOf(page, dFromUtf8) != nullptr;
}

std::string CodePageToUtf8(std::string_view bytes, TCodePage page)
{
    page = KnownOrDefault(page);
    if (page == cpWindows1252)
        return Windows1252ToUtf8(bytes);
    if (AsciiCompatible(page) && IsAscii(bytes))
        return std::string(bytes);
    return ConverterOf(page, dToUtf8)->Convert(bytes, [](std::string_view, std::string &out) {
        out += Replacement;
        return size_t{1};
    });
}

std::string Utf8ToCodePage(const std::string &text, TCodePage page, int64_t &replaced)
{
    page = KnownOrDefault(page);
    if (AsciiCompatible(page) && IsAscii(text))
        return text;
    return ConverterOf(page, dFromUtf8)->Convert(text, [&](std::string_view rest, std::string &out) {
        const size_t length = std::min(rest.size(), Utf8Length(static_cast<unsigned char>(rest[0])));
        // The bytes Windows-1252 leaves undefined are read as the control
        // characters of their numbers, and so written back.
        const std::string_view character = rest.substr(0, length);
        if (page == cpWindows1252 && length == 2 && Windows1252ToUtf8(character.substr(1)) == character) {
            out.push_back(character[1]);
        } else {
            out.push_back('?');
            ++replaced;
        }
        return length;
    });
}

} // namespace zav
