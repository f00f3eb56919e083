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
    ~TScopedValue() { m_variable = std::move(m_old); }
    TScopedValue(const TScopedValue &) = delete;
    TScopedValue &operator=(const TScopedValue &) = delete;

private:
    T &m_variable;
    T m_old;
};

// Sets a flag for the life of the object.
class TScopedFlag : public TScopedValue<bool> {
public:
    explicit TScopedFlag(bool &flag, bool value = true) : TScopedValue(flag, value) {}
};

} // namespace zav
