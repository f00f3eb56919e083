#pragma once

#include "foundation/TextStream.h"

#include <string>
#include <string_view>

namespace zav {

// The text stream of the data file reader. It notes, on the way, whether
// every line and token it gave was valid UTF-8, so that the reader learns
// the file's text encoding without a pass of its own over the file.
class TDataFileStream : public TTextStream {
public:
    using TTextStream::TTextStream;

    // Hide the plain readers, so that nothing the data file's readers take
    // escapes the check.
    std::string ReadLine();
    std::string ReadToken() { return std::string(ReadTokenView()); }
    std::string_view ReadTokenView();
    // The next token when it is a plain decimal (ReadPlainDecimal, a point
    // as separator) that lies whole in the read-ahead buffer, read while
    // its end is sought: it is taken with the byte that ended it. Else
    // only the bytes before the token are taken, and false.
    bool ReadPlainDecimalToken(double &value);

    bool AllReadWasUtf8() const { return m_utf8; }

private:
    void Check(std::string_view text);

    bool m_utf8 = true;
};

} // namespace zav
