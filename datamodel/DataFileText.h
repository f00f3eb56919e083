#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Utf8.h"

namespace zav {

// Small text helpers of the native data file reader and writer.

// The next token of an in-memory line by the rules of the data file's
// token reader: leading bytes below 33 are skipped; a token in double
// quotes runs to the closing quote and keeps its blanks; any other token
// runs to a blank or tab. pos moves past the byte that ended the token.
std::string NextLineToken(const std::string &line, size_t &pos);

// A whole number written with an optional sign and decimal digits only;
// nothing for any other text or a number outside the 32-bit range.
std::optional<int32_t> ParseWholeNumber(std::string_view text);

// The shortest general form of a number with up to 15 significant digits
// and a point as decimal separator, whatever the process locale.
std::string GeneralNumberText(double value);

// The number a text starts with ("10", "7.5abc"), read with a point as
// decimal separator; 0 when it starts with none.
double LeadingNumber(const std::string &text);

// A whole number with at least digits digits, zeros in front, as
// printf's "%.<digits>d" writes it; for the dates and times of files,
// written a million times over.
void AppendPaddedNumber(std::string &out, int value, int digits);

// Appends a name or label as FileSafeText gives it, without a copy when it
// needs no change. True when a tab or line break in it became a blank.
bool AppendFileSafeText(std::string &out, const std::string &text);

// The text holds a tab or line break, which the file keeps as a blank.
bool HoldsTabOrLineBreak(std::string_view text);

// The text without trailing blanks.
std::string TrimRightBlanks(const std::string &text);

// A name or label as it may stand between the double quotes of the data
// file: CR, LF and tab would split the token when read, so each becomes a
// blank; any other control byte (NUL among them) could not be read back
// and becomes the visible replacement character U+FFFD.
std::string FileSafeText(const std::string &text);

// A title, name or label read from a file as it will be written again: a
// tab becomes a blank and any other control byte U+FFFD, so that nothing
// of it goes missing unseen.
std::string VisibleText(const std::string &text);

// A name or label token of a data file as UTF-8 text that shows every
// byte it held (VisibleText): the token taken as Windows-1252 when asked,
// else as UTF-8 whose stray bytes are their Windows-1252 characters.
std::string FileTokenText(std::string_view token, bool windows1252);

} // namespace zav
