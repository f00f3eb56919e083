#pragma once

#include "app/ActionTable.h"

#include <QIcon>

namespace zav {

// The toolbar and menu picture of an action: the desktop's standard
// picture where one fits, else a small badge with a symbol of our own.
QIcon ActionIcon(TZavActionId id);

// The program's own icon.
QIcon ProgramIcon();

} // namespace zav
