#pragma once

#include "foundation/Exceptions.h"
#include "foundation/PlxIniFile.h"

#include <cstdint>
#include <string>

namespace zav {

// Settings read by windows as they open: a value damaged by hand (text
// where a number belongs) gives the default, so it never keeps a window or
// dialog from opening.
inline int32_t ReadIntegerOrDefault(const std::string &section, const std::string &ident, int32_t def)
{
    if (!AppSettings)
        return def;
    try {
        return AppSettings->ReadInteger(section, ident, def);
    } catch (const EConvertError &) {
        return def;
    }
}

inline bool ReadBoolOrDefault(const std::string &section, const std::string &ident, bool def)
{
    return ReadIntegerOrDefault(section, ident, def ? 1 : 0) != 0;
}

} // namespace zav
