#pragma once

#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>

namespace zav {

namespace detail {
template <typename T>
decltype(auto) formatArg(const T &value)
{
    if constexpr (std::is_same_v<T, std::string>)
        return value.c_str();
    else
        return value;
}
} // namespace detail

// printf-style formatting into a std::string, so that message texts with
// %s, %d and %g placeholders can be used as they stand. std::string
// arguments are accepted for %s.
template <typename... Args>
std::string Format(const char *pattern, const Args &...args)
{
    const int size = std::snprintf(nullptr, 0, pattern, detail::formatArg(args)...);
    if (size <= 0)
        return {};
    std::string result(static_cast<std::size_t>(size), '\0');
    std::snprintf(result.data(), result.size() + 1, pattern, detail::formatArg(args)...);
    return result;
}

inline std::string Format(const char *pattern)
{
    return pattern;
}

} // namespace zav
