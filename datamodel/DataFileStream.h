#pragma once

#include "base/Utf8.h"
#include "foundation/TextStream.h"

#include <string>
#include <string_view>

namespace zav {

// The text stream of the data file reader. It tallies, on the way, the
// characters of several bytes and the stray bytes of the lines and tokens
// it gave, so that the reader learns the file's text coding without a
// pass of its own over the file.
class TDataFileStream : public TTextStream {
public:
    using TTextStream::TTextStream;

    // Hide the plain readers, so that nothing the data file's readers take
    // escapes the check.
    std::string ReadLine();
    std::string ReadToken() { return std::string(ReadTokenView()); }
    std::string_view ReadTokenView()
    {
        // Nearly every token of a file is a short word of printable ASCII
        // in the read-ahead buffer: it is sought here, and needs no check.
        if (!SkipToToken())
            return {};
        const std::string_view run = Buffered();
        if (run.front() != '"') {
            size_t length = 0;
            while (length < run.size() && IsPrintableAscii(run[length]))
                ++length;
            if (length < run.size() && EndsToken(run[length])) {
                Take(length + 1);
                return run.substr(0, length);
            }
        }
        return ReadCheckedTokenView();
    }
    // The next token when it is a plain decimal (ReadPlainDecimal, a point
    // as separator) that lies whole in the read-ahead buffer, read while
    // its end is sought: it is taken with the byte that ended it. Else
    // only the bytes before the token are taken, and false.
    bool ReadPlainDecimalToken(double &value);

    // What was read is UTF-8 by the rule of every text reader
    // (TUtf8Tally::ReadsAsUtf8), odd stray bytes and all.
    bool ReadAsUtf8() const { return m_tally.ReadsAsUtf8(); }

private:
    // A byte from '!' to '~'.
    static bool IsPrintableAscii(char c) { return static_cast<unsigned char>(c) - 33u < 94u; }
    // ReadTokenView for any other token.
    std::string_view ReadCheckedTokenView();
    void Check(std::string_view text);

    TUtf8Tally m_tally;
};

} // namespace zav
