/*
 * Converts the fixed 26-byte opening of a desktop file to fields and back. Writing and reading
 * share one set of offset constants, so the two directions stay in step as long as a position is
 * changed only there. Numbers are stored low byte first, whatever the machine's own byte order.
 */
#include "app/DesktopHeader.h"

#include "foundation/Stream.h"

#include <cstring>

namespace zav {

namespace {

constexpr char Magic[] = "ZAV2 Desktop";
// 12, without the closing zero: byte 0 holds this length, bytes 1 to 12 the text, and the first
// flag follows at 13.
constexpr std::size_t MagicLength = sizeof Magic - 1;

// Where each section's flag sits in the header.
constexpr std::array<int, DesktopSlotCount> FlagOffset = {13, 20, 21, 17, 14};
constexpr int ResultsCountOffset = 15;
constexpr int GraphCountOffset = 18;
constexpr int SectionCountOffset = 22;
constexpr int VersionOffset = 24;

void putUInt16(std::string &bytes, int offset, uint16_t value)
{
    bytes[static_cast<std::size_t>(offset)] = static_cast<char>(value & 0xFF);
    bytes[static_cast<std::size_t>(offset) + 1] = static_cast<char>(value >> 8);
}

// Unsigned bytes keep the low half from being sign-extended: 0x2C, 0x01 gives 44 + 256 = 300.
uint16_t uint16At(const unsigned char *bytes, int offset)
{
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

} // namespace

std::string TDesktopHeader::ToBytes() const
{
    std::string bytes(Size, '\0');
    bytes[0] = static_cast<char>(MagicLength);
    bytes.replace(1, MagicLength, Magic);
    for (int slot = 0; slot < DesktopSlotCount; ++slot)
        bytes[static_cast<std::size_t>(FlagOffset[static_cast<std::size_t>(slot)])] = Sections[static_cast<std::size_t>(slot)] ? 1 : 0;
    putUInt16(bytes, ResultsCountOffset, ResultsPages);
    putUInt16(bytes, GraphCountOffset, GraphPagesMinusOne);
    putUInt16(bytes, SectionCountOffset, SectionCount);
    putUInt16(bytes, VersionOffset, Version);
    return bytes;
}

bool TDesktopHeader::Read(TStream &stream)
{
    unsigned char bytes[Size];
    stream.ReadBuffer(bytes, Size);
    // All 26 bytes are consumed by now; a false return leaves the fields as they were.
    if (bytes[0] != MagicLength || std::memcmp(bytes + 1, Magic, MagicLength) != 0)
        return false;
    for (int slot = 0; slot < DesktopSlotCount; ++slot)
        Sections[static_cast<std::size_t>(slot)] = bytes[FlagOffset[static_cast<std::size_t>(slot)]] != 0;
    ResultsPages = uint16At(bytes, ResultsCountOffset);
    GraphPagesMinusOne = uint16At(bytes, GraphCountOffset);
    SectionCount = uint16At(bytes, SectionCountOffset);
    Version = uint16At(bytes, VersionOffset);
    return true;
}

} // namespace zav
