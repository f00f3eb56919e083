#pragma once

#include "foundation/TextStream.h"

#include <string>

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
    std::string ReadToken();

    bool AllReadWasUtf8() const { return m_utf8; }

private:
    std::string Checked(std::string text);

    bool m_utf8 = true;
};

} // namespace zav
