#pragma once

#include "base/Exceptions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

// Texts kept one after another in one buffer, each found by its number:
// a million short texts take two growing blocks, not a million strings
// with their own headers and heap blocks. It holds fewer than 2^31 texts
// of fewer than 2^32 bytes in all, far more than memory allows.
class TTextStore {
public:
    // The number of the text added.
    uint32_t Add(std::string_view text)
    {
        if (m_ends.size() >= MaxTexts)
            throw Exception("There are more texts than a sheet can hold.");
        m_ends.push_back(m_bytes.size());
        AppendToLast(text);
        return static_cast<uint32_t>(m_ends.size() - 1);
    }
    // Appends to the last text added.
    void AppendToLast(std::string_view text)
    {
        if (text.size() > MaxBytes - m_bytes.size())
            throw Exception("There is more text than a sheet can hold.");
        m_bytes.append(text);
        m_ends.back() = static_cast<uint32_t>(m_bytes.size());
    }
    // Valid until a text is added.
    std::string_view operator[](uint32_t index) const
    {
        const uint32_t begin = index == 0 ? 0 : m_ends[index - 1];
        return std::string_view(m_bytes).substr(begin, m_ends[index] - begin);
    }
    size_t size() const { return m_ends.size(); }
    void clear()
    {
        m_bytes.clear();
        m_ends.clear();
    }

private:
    static constexpr size_t MaxTexts = size_t{1} << 31;
    static constexpr size_t MaxBytes = UINT32_MAX;

    std::string m_bytes;
    std::vector<uint32_t> m_ends;
};

} // namespace zav
