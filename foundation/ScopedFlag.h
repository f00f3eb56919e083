#pragma once

namespace zav {

// Sets a flag for the life of the object and puts it back as it was,
// also when an exception ends that life.
class TScopedFlag {
public:
    explicit TScopedFlag(bool &flag, bool value = true) : m_flag(flag), m_old(flag) { flag = value; }
    ~TScopedFlag() { m_flag = m_old; }
    TScopedFlag(const TScopedFlag &) = delete;
    TScopedFlag &operator=(const TScopedFlag &) = delete;

private:
    bool &m_flag;
    bool m_old;
};

} // namespace zav
