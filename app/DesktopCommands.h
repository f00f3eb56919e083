#pragma once

namespace zav {

class TZavFrame;

// File > Open Desktop, Save Desktop, Save Desktop As and Window > Show
// Notepad, and the notepad that opening a data file may bring along.
void WireDesktopCommands(TZavFrame &frame);

} // namespace zav
