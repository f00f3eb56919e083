#pragma once

#include <cstdint>
#include <string>

namespace zav {

// A positive whole number in English words with capitals, group by group:
// 1234 gives " One Thousand Two Hundred Thirty-Four ". The blanks stand as
// the groups put them (a leading one, doubled or trailing ones where a part
// is empty), so callers trim. 0 and below give " Zero".
std::string NumberToWords(int32_t n);

} // namespace zav
