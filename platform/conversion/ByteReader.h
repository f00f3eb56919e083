#pragma once

#include "platform/conversion/OexTypes.h"

#include <cstdint>
#include <string>

namespace zav {

// Little-endian reading over bytes held in memory. Every read checks the
// bytes that remain, so a count or length from a damaged file raises
// EOexError instead of reading past the end.
class TByteReader {
public:
    TByteReader(const std::string &bytes, std::string damagedMessage)
        : m_bytes(bytes), m_damaged(std::move(damagedMessage))
    {
    }

    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_bytes.size() - m_pos; }
    bool AtEnd() const { return m_pos >= m_bytes.size(); }
    void Seek(std::size_t pos);
    void Skip(std::size_t n);
    uint8_t U8();
    uint16_t U16();
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32();
    double F64();
    std::string Bytes(std::size_t n);
    // Raises the damaged-file error unless n bytes remain.
    void Need(std::size_t n) const;
    [[noreturn]] void Damaged() const;

private:
    const std::string &m_bytes;
    std::string m_damaged;
    std::size_t m_pos = 0;
};

} // namespace zav
