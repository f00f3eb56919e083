#pragma once

#include <functional>

namespace zav {

// Shows the help topic of a context number. The help viewer installs
// itself here; without one, Help does nothing.
using HelpHandler = std::function<void(int context)>;
void SetHelpHandler(HelpHandler handler);
void ShowHelpContext(int context);

} // namespace zav
