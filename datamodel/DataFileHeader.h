#pragma once

#include "datamodel/ZavConsts.h"

#include <string>

namespace zav {

// Reads the first line of a native data file into header. With quiet, any
// problem (a file that cannot be opened, a malformed header) gives false and
// nothing else; without it a malformed header is shown to the user and ends
// the command with the silent abort, and an open failure passes on.
bool ReadDataHeader(const std::string &fileName, TZavDataHeader &header, bool quiet);

// The longest first line the probe looks at; a title beyond it is cut.
inline constexpr size_t MaxHeaderLineLength = 65536;

// The tokens of the header keep at most this many characters.
inline constexpr size_t MaxHeaderTokenLength = 80;

} // namespace zav
