#pragma once

#include "foundation/Stream.h"

#include <string>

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
    std::string ReadToken();

    bool EndOfStream() { return Position() >= Size(); }
};

} // namespace zav
