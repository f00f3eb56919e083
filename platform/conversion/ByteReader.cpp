/*
 * Moves one cursor through the bytes; wider reads are built from U8, so one that fails midway has
 * already advanced it.
 */
#include "platform/conversion/ByteReader.h"

#include <bit>

namespace zav {

void TByteReader::Need(std::size_t n) const
{
    // Comparing with what remains, not adding n to the position, cannot overflow for a huge n.
    if (n > Remaining())
        Damaged();
}

void TByteReader::Damaged() const
{
    throw EOexError(m_damaged);
}

void TByteReader::Seek(std::size_t pos)
{
    // The size itself is allowed: it is the end position.
    if (pos > m_bytes.size())
        Damaged();
    m_pos = pos;
}

void TByteReader::Skip(std::size_t n)
{
    Need(n);
    m_pos += n;
}

uint8_t TByteReader::U8()
{
    Need(1);
    return static_cast<uint8_t>(m_bytes[m_pos++]);
}

uint16_t TByteReader::U16()
{
    // A separate statement fixes the order of the two reads: 34 12 gives 0x1234.
    const uint16_t low = U8();
    return static_cast<uint16_t>(low | (U8() << 8));
}

uint32_t TByteReader::U32()
{
    const uint32_t low = U16();
    return low | (static_cast<uint32_t>(U16()) << 16);
}

double TByteReader::F64()
{
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<uint64_t>(U8()) << (8 * i);
    return std::bit_cast<double>(bits);
}

std::string TByteReader::Bytes(std::size_t n)
{
    Need(n);
    std::string out = m_bytes.substr(m_pos, n);
    m_pos += n;
    return out;
}

} // namespace zav
