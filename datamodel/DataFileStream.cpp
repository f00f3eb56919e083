#include "datamodel/DataFileStream.h"

#include "base/PlainDecimal.h"
#include "base/Utf8.h"

namespace zav {

std::string TDataFileStream::ReadLine()
{
    std::string line = TTextStream::ReadLine();
    Check(line);
    return line;
}

std::string_view TDataFileStream::ReadCheckedTokenView()
{
    const std::string_view token = TTextStream::ReadTokenView();
    Check(token);
    return token;
}

bool TDataFileStream::ReadPlainDecimalToken(double &value)
{
    if (!SkipToToken())
        return false;
    // A plain decimal is ASCII, so it needs no check.
    const std::string_view run = Buffered();
    const char *const end = run.data() + run.size();
    const char *const after = ReadPlainDecimal(run.data(), end, '.', value);
    if (!after || after == end || !EndsToken(*after))
        return false;
    Take(static_cast<size_t>(after - run.data()) + 1);
    return true;
}

void TDataFileStream::Check(std::string_view text)
{
    // Bytes between tokens are ASCII, so the tokens tell the file's coding.
    // Nearly every token is a short ASCII number, passed without a call.
    unsigned char high = 0;
    for (const char c : text)
        high |= static_cast<unsigned char>(c);
    if (high >= 0x80)
        m_tally.Add(text, true);
}

} // namespace zav
