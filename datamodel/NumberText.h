#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zav {

// Numbers as the user types and reads them: the locale's decimal
// separator (foundation/Locale.h), an optional sign and exponent, blanks
// around the number allowed. No digit grouping, no hexadecimal, no
// infinities. None of these depend on the C library's locale.
std::optional<double> TextToFloat(const std::string &text);
// The same with a given decimal separator ("." for data-file tokens).
std::optional<double> TextToFloatWith(const std::string &text, const std::string &separator);
// Whole numbers: TextToInteger (foundation/StrToInt.h).

// Fixed notation with the given decimals after rounding to 15 significant
// digits, with the locale's decimal separator.
std::string FloatToFixedText(double value, int decimals);
// The shortest general form with up to the given significant digits
// ("0.25", "1E20", "1E-5"), with the locale's decimal separator.
std::string FloatToGeneralText(double value, int precision = 15);
// Fixed notation with "." whatever the locale: data-file tokens.
std::string FloatToFileText(double value, int decimals);

} // namespace zav
