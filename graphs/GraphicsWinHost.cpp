/*
 * Holds the single host record that callers share, created on first use.
 */
#include "graphs/GraphicsWinHost.h"

namespace zav {

TGraphicsWinHost &GraphicsWinHost()
{
    static TGraphicsWinHost host;
    return host;
}

} // namespace zav
