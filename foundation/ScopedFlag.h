#pragma once

#include <utility>

namespace zav {

// Gives a variable a value for the life of the object and puts back the
// one it had, also when an exception ends that life. Values that cannot be
// copied (an owning pointer) are moved in and out.
template <typename T>
class TScopedValue {
public:
    TScopedValue(T &variable, T value) : m_variable(variable), m_old(std::exchange(variable, std::move(value))) {}
    ~TScopedValue() { Restore(); }
    TScopedValue(const TScopedValue &) = delete;
    TScopedValue &operator=(const TScopedValue &) = delete;

    // Leaves the new value in place at the end: the work it guarded has
    // succeeded, and whoever reads the value on puts the old one back.
    void Keep() { m_settled = true; }

    // Puts the old value back before the end, for the work after the
    // guarded part that must already see it.
    void Restore()
    {
        if (!std::exchange(m_settled, true))
            m_variable = std::move(m_old);
    }

private:
    T &m_variable;
    T m_old;
    bool m_settled = false;
};

// Sets a flag for the life of the object.
class TScopedFlag : public TScopedValue<bool> {
public:
    explicit TScopedFlag(bool &flag, bool value = true) : TScopedValue(flag, value) {}
};

} // namespace zav
