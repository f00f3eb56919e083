#pragma once

#include <stdexcept>
#include <string>

namespace zav {

// Base of every exception the program raises on purpose. The message is
// the text the user sees.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string &message) : std::runtime_error(message) {}
};

// Ends the current command without any message: the user cancelled, or
// the error has already been shown.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

// A text that does not convert to the value it should hold.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// An index or a number outside its valid range.
class ERangeError : public Exception {
public:
    using Exception::Exception;
};

// A failed file operation; code is the operating-system error number
// (errno) or 0 where none applies.
class EInOutError : public Exception {
public:
    EInOutError(const std::string &message, int code) : Exception(message), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

// A file the program was to write that was not written; the message says
// why in the user's words and that the file on disk was left as it was.
class EFileNotWritten : public EInOutError {
public:
    using EInOutError::EInOutError;
};

} // namespace zav
