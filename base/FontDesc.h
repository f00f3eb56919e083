#pragma once

#include <cstdint>
#include <string>

namespace zav {

// Bits of a font's style set, as files store them.
enum TFontStyle : uint8_t {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

// A font as settings and binary files keep it: name, size in points and
// style bits.
struct TFontDesc {
    std::string Name;
    int32_t Size = 10;
    uint8_t Style = 0;

    bool operator==(const TFontDesc &) const = default;
};

} // namespace zav
