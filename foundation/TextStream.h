#pragma once

#include "foundation/Stream.h"

#include <string>
#include <string_view>

namespace zav {

// File stream with the line and token reading and writing of the native
// text data file.
class TTextStream : public TFileStream {
public:
    using TFileStream::TFileStream;

    void WriteText(const std::string &s);
    void WriteStr(const std::string &s) { WriteText(s); }
    // The text followed by CR LF.
    void WriteLine(const std::string &s);
    void WriteNewLine();

    // The next line without its line end. A line ends at CR LF, LF CR, or
    // a CR or LF alone, so files with LF line ends read exactly as those
    // with CR LF. At the end of the stream, what was collected (possibly
    // nothing) is returned.
    std::string ReadLine();

    // The next token: a run of bytes that starts above the blank, ended by
    // a blank, tab, CR or LF; or a text in double quotes, ended by the
    // closing quote, CR or LF, which keeps its blanks, drops its tabs and
    // loses its quotes. Leading bytes below 33 are skipped and the
    // terminator is consumed; other control bytes are kept.
    std::string ReadToken() { return std::string(ReadTokenView()); }
    // The same as a view that lasts until the next read or write: into the
    // read-ahead buffer when the token lies there whole, as nearly every
    // token of a file does, else into a text the stream keeps.
    std::string_view ReadTokenView();

    // Bytes read ahead and not yet taken answer without asking the file:
    // readers ask once a case.
    bool EndOfStream() { return Buffered().empty() && Position() >= Size(); }

    // Whether c ends a token that is not quoted.
    static bool EndsToken(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

protected:
    // Takes the bytes below 33 before the next token; then the read-ahead
    // buffer starts with the token's first byte. False at the end of the
    // stream.
    bool SkipToToken() { return SkipBufferedSeparators() || SkipSeparators(); }

private:
    // Takes the bytes below 33 at the start of the read-ahead buffer; true
    // when a token starts there after them. Inline: it passes the
    // separators between the tokens of a line, and a line end, without a
    // call.
    bool SkipBufferedSeparators()
    {
        const std::string_view run = Buffered();
        size_t skipped = 0;
        while (skipped < run.size() && static_cast<unsigned char>(run[skipped]) < 33)
            ++skipped;
        Take(skipped);
        return skipped < run.size();
    }
    // SkipToToken once the read-ahead buffer is used up.
    bool SkipSeparators();
    // Reads ahead when the read-ahead buffer is used up; false at the end
    // of the stream.
    bool ReadAhead();
    // Collects a token that goes on past the read-ahead buffer or drops a
    // tab into m_token, from the read position (past an opening quote) on.
    std::string_view CollectToken(bool quoted);

    std::string m_token;
};

} // namespace zav
