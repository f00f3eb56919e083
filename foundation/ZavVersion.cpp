/*
 * Gives the rest of the program the text of ZAV_VERSION.
 */
#include "foundation/ZavVersion.h"

namespace zav {

const char *versionText()
{
    return ZAV_VERSION;
}

} // namespace zav
