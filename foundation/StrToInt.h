#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zav {

// Decimal text (optional sign, digits, surrounding blanks allowed) to a
// 32-bit integer; nothing for anything else or a value out of range.
std::optional<int32_t> TextToInteger(const std::string &text);
// The same, raising EConvertError "'%s' is not a valid integer value"
// where TextToInteger gives nothing.
int32_t StrToInt(const std::string &text);

} // namespace zav
