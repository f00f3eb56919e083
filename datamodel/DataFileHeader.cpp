/*
 * Probes the first line of a data file and fills a TZavDataHeader from it. ParseHeaderLine takes
 * the first token and picks the layout by its leading '*'; the parsers then share one position in
 * the line, each token starting where the last one ended, and what remains is the title. Malformed
 * fields are thrown as THeaderError, which ReadDataHeader turns into a message or, when quiet, a
 * plain false.
 */
#include "datamodel/DataFileHeader.h"

#include "base/StrFormat.h"
#include "base/Utf8.h"
#include "datamodel/DataFileText.h"
#include "foundation/MessageSink.h"
#include "foundation/TextStream.h"

#include <algorithm>
#include <optional>

namespace zav {

namespace {

// A malformed header; carries the message the user sees.
struct THeaderError {
    std::string Message;
};

std::string InvalidCountMessage(const std::string &token, const char *what)
{
    return Format("Invalid File\r\n\r\nInvalid Zavina data file; '%s' read instead of the number of %s.",
                  token, what);
}

// The first line of the file without its line end, at most
// MaxHeaderLineLength bytes of it: a file without line ends cannot make
// the probe read it whole.
std::string ReadFirstLine(TTextStream &stream)
{
    std::string buffer(static_cast<size_t>(std::min<int64_t>(stream.Size(), MaxHeaderLineLength)), '\0');
    const int64_t got = stream.Read(buffer.data(), static_cast<int64_t>(buffer.size()));
    // A negative result counts as nothing read, and a short read drops the unused zero bytes.
    buffer.resize(static_cast<size_t>(std::max<int64_t>(got, 0)));
    // Cutting at the first CR or LF serves either style of line end. A file that begins with one
    // gives an empty line, which then fails as a version 1 header without a sample count.
    const size_t end = buffer.find_first_of("\r\n");
    if (end != std::string::npos)
        buffer.resize(end);
    return buffer;
}

// The next header token, cut to MaxHeaderTokenLength characters.
std::string NextHeaderToken(const std::string &line, size_t &pos)
{
    // Only the returned text is cut; pos has already passed the whole token, so the excess of a
    // long one doesn't spill into the next field.
    return NextLineToken(line, pos).substr(0, MaxHeaderTokenLength);
}

void ParseVersion2Header(const std::string &first, const std::string &line, size_t &pos,
                         const std::string &fileName, TZavDataHeader &header)
{
    // "*zav2" splits into the marker "*ZAV" and the version text "2"; the marker's case doesn't
    // matter.
    const std::string marker = UpperCaseAscii(first.substr(0, 4));
    if (marker != "*ZAV")
        throw THeaderError{Format("Invalid File\r\n\r\nFile %s does not appear to be a Zavina data file; "
                                  "first line not of required format.",
                                  fileName)};
    const std::string versionText = first.substr(4);
    const std::optional<int32_t> version = ParseWholeNumber(versionText);
    // This error and the range error are not THeaderError, so without quiet they reach the caller
    // instead of being shown here.
    if (!version)
        throw EConvertError(Format("'%s' is not a valid integer value", versionText));
    // Checked before the narrowing to uint8_t, which would turn 256 into 0.
    if (*version < 0 || *version > 255)
        throw ERangeError(Format("Data file version %d is out of range", *version));
    header.Version = static_cast<uint8_t>(*version);

    const std::string variables = NextHeaderToken(line, pos);
    const std::optional<int32_t> variableCount = ParseWholeNumber(variables);
    if (!variableCount || *variableCount <= 0)
        throw THeaderError{InvalidCountMessage(variables, "variables")};
    header.Variables = *variableCount;

    const std::string cases = NextHeaderToken(line, pos);
    const std::optional<int32_t> caseCount = ParseWholeNumber(cases);
    // Zero cases are allowed, unlike zero variables: a file may describe its variables and hold no
    // data yet.
    if (!caseCount || *caseCount < 0)
        throw THeaderError{InvalidCountMessage(cases, "cases")};
    header.Cases = *caseCount;
}

void ParseVersion1Header(const std::string &first, const std::string &line, size_t &pos,
                         TZavDataHeader &header)
{
    // In this layout the first token is itself the sample count, followed by the data type. VECTOR
    // sets neither flag.
    header.Version = 1;
    const std::optional<int32_t> samples = ParseWholeNumber(first);
    if (!samples || *samples <= 0)
        throw THeaderError{InvalidCountMessage(first, "samples")};
    header.Cases = *samples;

    const std::string kind = UpperCaseAscii(NextHeaderToken(line, pos));
    if (kind == "AXIAL")
        header.AxialFlag = 1;
    else if (kind == "TIME")
        header.TimeFlag = 1;
    else if (kind != "VECTOR")
        throw THeaderError{Format("Error reading file\r\n\r\nInvalid Zavina data file; %s read instead of "
                                  "a valid data type.",
                                  kind)};
}

void ParseHeaderLine(const std::string &line, const std::string &fileName, TZavDataHeader &header)
{
    size_t pos = 0;
    const std::string first = NextHeaderToken(line, pos);
    // An empty line has no first character to test, so it goes to the version 1 parser, which
    // rejects it.
    if (!first.empty() && first[0] == '*')
        ParseVersion2Header(first, line, pos, fileName, header);
    else
        ParseVersion1Header(first, line, pos, header);
    // The byte that ended the last token belongs to no field; the title is
    // the rest of the line.
    header.Title = TrimRightBlanks(VisibleText(TextAsUtf8(pos < line.size() ? line.substr(pos) : std::string())));
}

} // namespace

bool ReadDataHeader(const std::string &fileName, TZavDataHeader &header, bool quiet)
{
    // Clears what an earlier probe left. After a failure the header may still be partly filled: a
    // bad case count leaves the version and the variable count set.
    header = TZavDataHeader{};
    try {
        TTextStream stream(fileName, fmOpenRead | fmShareDenyNone);
        ParseHeaderLine(ReadFirstLine(stream), fileName, header);
        return true;
    } catch (const THeaderError &error) {
        if (quiet)
            return false;
        // An exception leaving ErrorMsg is not caught by the handler below, since handlers of one
        // try block don't cover each other.
        ErrorMsg(error.Message, 0, true);
    } catch (const std::exception &) {
        if (quiet)
            return false;
        throw;
    }
    return false;
}

} // namespace zav
