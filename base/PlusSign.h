#pragma once

#include <string_view>

namespace zav {

// std::from_chars takes a leading minus but no plus. The text after a
// leading plus, for from_chars to read the number behind it; a plus
// before another sign stays, so that "+-5" and "++5" read as no number.
inline std::string_view WithoutPlusSign(std::string_view text)
{
    return text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+' ? text.substr(1) : text;
}

} // namespace zav
