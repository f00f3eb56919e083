/*
 * Gives the caption of a result kind, falling back to "Unknown" past the table.
 */
#include "datamodel/ZavConsts.h"

namespace zav {

std::string ResultTypeName(TResultKind kind)
{
    const auto index = static_cast<std::size_t>(kind);
    return index < ResultKindCaptions.size() ? ResultKindCaptions[index] : ResultKindCaptions[0];
}

} // namespace zav
