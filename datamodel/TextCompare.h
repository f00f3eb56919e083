#pragma once

#include <string>

namespace zav {

// Compares two UTF-8 texts ignoring the case of letters, for the sorted
// lists and the filter relations that the user sees: negative when a
// sorts before b, 0 when they are equal apart from case, positive after.
int CompareTextNoCase(const std::string &a, const std::string &b);
bool SameTextNoCase(const std::string &a, const std::string &b);

// The text with every letter in upper case (UTF-8 aware where the
// character library knows the letter).
std::string UpperCaseText(const std::string &text);

} // namespace zav
