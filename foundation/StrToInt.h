#pragma once

#include <cstdint>
#include <string>

namespace zav {

// Decimal text (optional sign, digits, surrounding blanks allowed) to a
// 32-bit integer; anything else, or a value out of range, raises
// EConvertError "'%s' is not a valid integer value".
int32_t StrToInt(const std::string &text);

} // namespace zav
