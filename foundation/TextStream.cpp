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

namespace {

// A byte that ends a token (or, inside quotes, a tab, which is dropped).
bool StopsRun(char c, bool quoted)
{
    if (c == CR || c == LF || c == '\t')
        return true;
    return quoted ? c == Quote : c == ' ';
}

} // namespace

std::string TTextStream::ReadToken()
{
    std::string token;
    int c;
    do {
        c = NextByte();
        if (c < 0)
            return token;
    } while (c < 33);
    const bool quoted = c == Quote;
    if (!quoted)
        token.push_back(static_cast<char>(c));
    // Runs of the read-ahead buffer are taken whole. Other control bytes
    // stay in the token, so that the reader can show them instead of
    // losing them unseen.
    for (;;) {
        const std::string_view run = Buffered();
        if (run.empty()) {
            c = NextByte();
            if (c < 0)
                return token;
            if (!StopsRun(static_cast<char>(c), quoted))
                token.push_back(static_cast<char>(c));
            else if (!(quoted && c == '\t'))
                return token;
            continue;
        }
        size_t length = 0;
        while (length < run.size() && !StopsRun(run[length], quoted))
            ++length;
        token.append(run.data(), length);
        if (length == run.size()) {
            Take(length);
            continue;
        }
        const char stop = run[length];
        Take(length + 1);
        if (!(quoted && stop == '\t'))
            return token;
    }
}

} // namespace zav
