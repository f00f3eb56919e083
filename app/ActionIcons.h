#pragma once

#include "app/ActionTable.h"

#include <QIcon>

namespace zav {

// The toolbar and menu picture of an action: the desktop theme's picture
// for a standard command (ours where the theme has none), and a small
// drawing of the graph, test or data command for the program's own.
QIcon ActionIcon(TZavActionId id);

// The program's own icon.
QIcon ProgramIcon();

} // namespace zav
