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
    return quoted ? c == CR || c == LF || c == '\t' || c == Quote : TTextStream::EndsToken(c);
}

size_t RunLength(std::string_view run, bool quoted)
{
    size_t length = 0;
    if (quoted) {
        while (length < run.size() && !StopsRun(run[length], true))
            ++length;
        return length;
    }
    // Every byte that ends a token lies below 33: the common bytes of a
    // token are passed with one comparison each. The other bytes below 33
    // stay in the token, so that the reader can show them instead of
    // losing them unseen.
    for (;;) {
        while (length < run.size() && static_cast<unsigned char>(run[length]) > ' ')
            ++length;
        if (length == run.size() || TTextStream::EndsToken(run[length]))
            return length;
        ++length;
    }
}

} // namespace

bool TTextStream::ReadAhead()
{
    if (!Buffered().empty())
        return true;
    if (NextByte() < 0)
        return false;
    Seek(-1, TSeekOrigin::Current);
    return true;
}

bool TTextStream::SkipSeparators()
{
    while (ReadAhead())
        if (SkipBufferedSeparators())
            return true;
    return false;
}

std::string_view TTextStream::ReadTokenView()
{
    if (!SkipToToken())
        return {};
    std::string_view run = Buffered();
    const bool quoted = run.front() == Quote;
    if (quoted) {
        Take(1);
        run.remove_prefix(1);
    }
    const size_t length = RunLength(run, quoted);
    if (length < run.size() && !(quoted && run[length] == '\t')) {
        Take(length + 1);
        return run.substr(0, length);
    }
    m_token.clear();
    return CollectToken(quoted);
}

std::string_view TTextStream::CollectToken(bool quoted)
{
    while (ReadAhead()) {
        const std::string_view run = Buffered();
        const size_t length = RunLength(run, quoted);
        m_token.append(run.data(), length);
        if (length == run.size()) {
            Take(length);
            continue;
        }
        const char stop = run[length];
        Take(length + 1);
        if (!(quoted && stop == '\t'))
            break;
    }
    return m_token;
}

} // namespace zav
