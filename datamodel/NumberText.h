#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zav {

// Numbers as the user types and reads them: the locale's decimal
// separator, an optional sign and exponent, blanks around the number
// allowed. No digit grouping, no hexadecimal, no infinities.
std::optional<double> TextToFloat(const std::string &text);
// The same with a given decimal separator ("." for data-file tokens).
std::optional<double> TextToFloatWith(const std::string &text, const std::string &separator);
// A whole number in decimal (optional sign, blanks around it) that fits
// 32 bits.
std::optional<int32_t> TextToInteger(const std::string &text);

// Fixed notation with the given decimals after rounding to 15 significant
// digits, with the locale's decimal separator.
std::string FloatToFixedText(double value, int decimals);
// The shortest general form (up to 15 significant digits), with the
// locale's decimal separator.
std::string FloatToGeneralText(double value);
// printf-style formatting of one number, with the locale's decimal
// separator in place of the point.
std::string FormatFloatLocal(const char *pattern, double value);

} // namespace zav
