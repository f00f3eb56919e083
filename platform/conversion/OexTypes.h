#pragma once

// What the conversion library's readers and writers share: file-type
// codes, value kinds, result codes, one value, one field, and the failure
// its formats raise inside the library.

#include "base/Exceptions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zav {

// File-type codes of the operations.
enum TOexFileType : int {
    oftLotus12 = 0,
    oftLotus35 = 1,
    oftDBase2 = 5,
    oftDBase = 6,
    oftParadox = 10,
    oftQuattro = 11,
    oftSymphony = 15,
};

// Kinds of a column, a cell or a field value.
enum TOexKind : int {
    okAbsent = 0,
    okNumber = 1,
    okText = 2,
    okDate = 4,
    okTime = 8,
    // Callers take this kind for a time too; the library reports okTime.
    okTimeOther = 16,
};

inline constexpr int oexOK = 0;
// The operation failed; OEX_CopyErrorMsg says why.
inline constexpr int oexFailed = -1;
// OEX_CellGetData: no cell at that place.
inline constexpr int oexAbsent = -1;
// OEX_ReadRecord, OEX_CellGetNRowsInSheet: the file cannot be read on.
inline constexpr int oexDamaged = -2;
// OEX_ReadRecord: no record left.
inline constexpr int oexEnd = -3;
// OEX_ReadRecord: a deleted record, passed over.
inline constexpr int oexPassedOver = 1;
// OEX_GetVarData: the field holds no value.
inline constexpr int oexMissing = 1;

// Texts handed out by the operations hold at most this many bytes.
inline constexpr std::size_t OexMaxTextBytes = 255;

// One cell or field value: numbers, dates and times as a number (days
// from 30 December 1899 for dates and times), texts as UTF-8.
struct TOexValue {
    int kind = okAbsent;
    double number = 0;
    std::string text;
};

struct TOexField {
    std::string name;
    int kind = okNumber;
    int width = 0;
    int decimals = 0;
};

// A file the library cannot read or write; the message is the user's.
class EOexError : public Exception {
public:
    using Exception::Exception;
};

} // namespace zav
