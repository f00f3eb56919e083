#pragma once

#include "base/Exceptions.h"

namespace zav {

// The native data file cannot be read; the message says why.
class EErrorReadingZavFile : public Exception {
public:
    using Exception::Exception;
};

// A variable was read or written as a kind of value it does not hold.
class EZavInvalidVarAccess : public Exception {
public:
    using Exception::Exception;
};

// Inserting or deleting cases stopped half-way.
class EZavDataCorrupt : public Exception {
public:
    EZavDataCorrupt()
        : Exception("An error has occured that may have corrupted the working copy of the data. "
                    "\r\n\r\nPlease check your data before saving to disk.")
    {
    }
};

// A type code that names no variable class.
class EZavUnknownVariableType : public Exception {
public:
    using Exception::Exception;
};

inline constexpr const char *UnknownTypeReadMsg = "An unknown variable type has been read from the stream.";
inline constexpr const char *UnknownTypeMsg = "An unknown variable type has been encountered.";

// The variables of a data set hold different numbers of cases.
class EZavDataNotSynced : public Exception {
public:
    EZavDataNotSynced() : Exception("Variables do not all have the same number of observations") {}
};

} // namespace zav
