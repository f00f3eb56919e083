#pragma once

namespace zav {

class TZavFrame;

// Gives the main window's data-editor actions their handlers: Data > Edit
// Data opens and closes the editor, the Edit and Data commands that work
// on the grid run the open editor's commands. Also builds the name lists
// of the grid's drop-down cells (again when the regional settings change,
// when the open editor shows its data anew) and lets the editor refresh
// the status window.
void WireDataEditorActions(TZavFrame &frame);

// Data > Edit Data: closes the open editor, or opens one on the current
// data set.
void DataEditExecute();

} // namespace zav
