#pragma once

#include "app/DesktopSections.h"

#include <array>
#include <cstdint>
#include <string>

namespace zav {

class TStream;

// The 26 bytes that open a desktop file: the magic text, one flag per
// window section (with the results and graph page counts), the number of
// sections and the file's version.
struct TDesktopHeader {
    // The chart stream's layout (ChartStreamVersion), which the graphics
    // window's section follows.
    static constexpr uint16_t CurrentVersion = 8;
    static constexpr int Size = 26;

    std::array<bool, DesktopSlotCount> Sections{};
    uint16_t ResultsPages = 0;
    uint16_t GraphPagesMinusOne = 0;
    uint16_t SectionCount = 0;
    uint16_t Version = CurrentVersion;

    std::string ToBytes() const;
    // False when the bytes do not begin with the magic text; a short file
    // raises the stream's read error.
    bool Read(TStream &stream);
};

} // namespace zav
