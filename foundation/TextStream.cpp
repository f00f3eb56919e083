#include "foundation/TextStream.h"

namespace zav {

namespace {
constexpr int CR = 13;
constexpr int LF = 10;
constexpr int Quote = '"';
} // namespace

void TTextStream::WriteText(const std::string &s)
{
    WriteBuffer(s.data(), static_cast<int64_t>(s.size()));
}

void TTextStream::WriteLine(const std::string &s)
{
    WriteText(s);
    WriteNewLine();
}

void TTextStream::WriteNewLine()
{
    WriteBuffer("\r\n", 2);
}

std::string TTextStream::ReadLine()
{
    std::string line;
    for (;;) {
        const int c = NextByte();
        if (c < 0)
            return line;
        if (c != CR && c != LF) {
            line.push_back(static_cast<char>(c));
            continue;
        }
        // Only the other half of a CR LF or LF CR pair belongs to this
        // line end; a second CR or LF of the same kind starts the next.
        const int partner = c == CR ? LF : CR;
        const int next = NextByte();
        if (next >= 0 && next != partner)
            Seek(-1, TSeekOrigin::Current);
        return line;
    }
}

std::string TTextStream::ReadToken()
{
    std::string token;
    bool started = false;
    bool quoted = false;
    for (;;) {
        const int c = NextByte();
        if (c < 0)
            return token;
        if (!started) {
            if (c < 33)
                continue;
            started = true;
            if (c == Quote)
                quoted = true;
            else
                token.push_back(static_cast<char>(c));
            continue;
        }
        // Other control bytes stay in the token, so that the reader can
        // show them instead of losing them unseen.
        if (quoted) {
            if (c == Quote || c == CR || c == LF)
                return token;
            if (c != '\t')
                token.push_back(static_cast<char>(c));
        } else {
            if (c == ' ' || c == '\t' || c == CR || c == LF)
                return token;
            token.push_back(static_cast<char>(c));
        }
    }
}

} // namespace zav
