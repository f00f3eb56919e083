#pragma once

#include <cstdint>
#include <string>

namespace zav {

// Values that stand for "no value" in variable storage. Each storage kind
// has a missing marker (entered as missing, or a value that could not be
// converted) and an empty marker (a storage cell never filled). They are
// part of the data and snapshot formats, so their values never change.
inline constexpr double MissingValue = 3.4e38;
inline constexpr double EmptyValue = 1.7e38;
// A subgroup or label text that is not a number, read as a number.
inline constexpr double InvalidValue = 1.1333333333333334e38;

inline constexpr int32_t MissingInt = 2147483646;
inline constexpr int32_t EmptyInt = 2147483645;
// A label read as a whole number when it is not one.
inline constexpr int32_t InvalidInt = 2147483645;
// Group index of a two-variable histogram case whose second value is 0.
inline constexpr int32_t ZeroValueGroup = 2147483637;

// Most distinct values a circular variable may hold for its class width to
// be detected.
inline constexpr int32_t GroupDetectMaxValues = 36;

// Five bytes that can never occur in valid UTF-8 text.
inline const std::string MissingLabel = "\xFF\xFF\xFF\xFF\xFF";
inline const std::string EmptyLabel = "\xFF\xFF\xFF\xFF\xFE";

} // namespace zav
