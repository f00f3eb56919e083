/*
 * Maps type codes to names and back by their position in VarTypeNames; a code outside 0..14 reads
 * as "Unknown", an unmatched name as vtUnknown.
 */
#include "datamodel/ZavVarType.h"

#include "base/Utf8.h"

namespace zav {

std::string VarTypeName(int code)
{
    return code >= 0 && code < VarTypeCount ? VarTypeNames[static_cast<std::size_t>(code)] : VarTypeNames[0];
}

TZavVarType TypeNameToCode(const std::string &name)
{
    for (int code = 0; code < VarTypeCount; ++code)
        if (SameTextIgnoreCase(name, VarTypeNames[static_cast<std::size_t>(code)]))
            return static_cast<TZavVarType>(code);
    return vtUnknown;
}

} // namespace zav
