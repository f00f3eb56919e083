/*
 * Forwards help requests to one replaceable handler, created empty on first use, and ignores them
 * while it is empty.
 */
#include "foundation/ui/HelpContext.h"

namespace zav {

namespace {
HelpHandler &handler()
{
    static HelpHandler current;
    return current;
}
} // namespace

void SetHelpHandler(HelpHandler newHandler)
{
    handler() = std::move(newHandler);
}

void ShowHelpContext(int context)
{
    if (handler())
        handler()(context);
}

} // namespace zav
