/*
 * Converts between numbers and byte strings, each wider function being built from the next
 * narrower one, so that the byte order is fixed in a few places and does not depend on the
 * machine.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zav {

// Little-endian integers of the binary workbook formats, read from and
// appended to byte strings. Readers check the length before they call Get.

inline uint16_t Get16(std::string_view bytes, size_t at)
{
    // Without the unsigned casts a byte such as 0xFE would extend its sign over the other half.
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

inline uint32_t Get32(std::string_view bytes, size_t at)
{
    // The high half is widened before the shift, which would overflow a signed int.
    return static_cast<uint32_t>(Get16(bytes, at)) | static_cast<uint32_t>(Get16(bytes, at + 2)) << 16;
}

inline double GetDouble(std::string_view bytes, size_t at)
{
    const uint64_t bits = static_cast<uint64_t>(Get32(bytes, at)) | static_cast<uint64_t>(Get32(bytes, at + 4)) << 32;
    double value;
    // Copies the bit pattern unchanged; no numeric conversion takes place.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void Put8(std::string &out, unsigned value)
{
    // Higher bits are dropped, which Put16 relies on.
    out.push_back(static_cast<char>(value & 0xFF));
}

inline void Put16(std::string &out, unsigned value)
{
    Put8(out, value);
    Put8(out, value >> 8);
}

inline void Put32(std::string &out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

inline void PutDouble(std::string &out, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Put32(out, static_cast<uint32_t>(bits));
    Put32(out, static_cast<uint32_t>(bits >> 32));
}

// Overwrites four bytes already present; at + 4 must not exceed the size.
inline void Set32(std::string &out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace zav
