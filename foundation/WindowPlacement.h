#pragma once

#include <cstdint>
#include <string>

namespace zav {

class TPlxIniFile;
class TStream;

// Show commands of a placement.
enum : int32_t { swHide = 0, swShowNormal = 1, swShowMinimized = 2, swShowMaximized = 3 };

// Where a window sits: the eleven integers the settings keep ("WindowsInfo"
// section) and, without Length, the ten that desktop files keep. Length is
// 44 for a stored placement and 0 for none.
struct TWindowPlacement {
    int32_t Length = 0;
    int32_t Flags = 0;
    int32_t ShowCmd = 0;
    int32_t MinX = 0;
    int32_t MinY = 0;
    int32_t MaxX = 0;
    int32_t MaxY = 0;
    int32_t Left = 0; // normal rectangle
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    static constexpr int32_t StoredLength = 44;

    bool IsStored() const { return Length != 0; }
    bool operator==(const TWindowPlacement &) const = default;
};

// "%i,%i,%i,%i,%i,%i,%i,%i,%i,%i,%i" of the eleven fields, Length as 44.
std::string PlacementToText(const TWindowPlacement &placement);
// The eleven comma-separated fields (the first is read and ignored); an
// empty text gives no placement (Length 0). A missing or non-numeric field
// raises EConvertError.
TWindowPlacement PlacementFromText(const std::string &text);

// A placement that a window can take: flags and show command in range and
// a normal rectangle with room in it.
bool IsUsablePlacement(const TWindowPlacement &placement);

// Stores the placement as text under Ident in Section; does nothing
// without a store.
void SavePlacementToIni(const TWindowPlacement &placement, TPlxIniFile *settings,
                        const std::string &Section, const std::string &Ident);
// The placement stored under Ident in Section. A damaged or unusable
// stored text counts as no placement, so it never keeps a window from
// opening.
TWindowPlacement LoadPlacementFromIni(const TPlxIniFile &settings, const std::string &Section,
                                      const std::string &Ident);

// Ten little-endian int32 (40 bytes): the fields after Length. Writing to
// no stream does nothing.
void WritePlacementToStream(const TWindowPlacement &placement, TStream *stream);
// Reads the ten int32 back with Length 44; no stream gives an all-zero
// placement, and an unusable one counts as none (Length 0). A stream with
// fewer than 40 bytes left raises the stream's read error.
TWindowPlacement ReadPlacementFromStream(TStream *stream);

} // namespace zav
