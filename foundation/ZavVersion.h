#pragma once

namespace zav {

// The program's version text, as shown in the About box and sent with the
// update check.
const char *versionText();

} // namespace zav
