#pragma once

#include "base/Exceptions.h"
#include "foundation/PlxIniFile.h"

#include <cstdint>
#include <string>

namespace zav {

// Settings read as windows open or questions are asked: a value damaged
// by hand (text where a number belongs) gives the default, so it never
// keeps a window or dialog from opening.
inline int32_t ReadIntegerOrDefault(const TPlxIniFile &settings, const std::string &section,
                                    const std::string &ident, int32_t def)
{
    try {
        return settings.ReadInteger(section, ident, def);
    } catch (const EConvertError &) {
        return def;
    }
}

// The same from the program's settings; the default while there are none.
inline int32_t ReadIntegerOrDefault(const std::string &section, const std::string &ident, int32_t def)
{
    return AppSettings ? ReadIntegerOrDefault(*AppSettings, section, ident, def) : def;
}

inline bool ReadBoolOrDefault(const std::string &section, const std::string &ident, bool def)
{
    return ReadIntegerOrDefault(section, ident, def ? 1 : 0) != 0;
}

} // namespace zav
