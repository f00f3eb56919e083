#pragma once

namespace zav {

class TZavFrame;

// Gives the main window's data-editor actions their handlers: Data > Edit
// Data opens and closes the editor, the Edit and Data commands that work
// on the grid run the open editor's commands. Also lets the editor refresh
// the status window.
void WireDataEditorActions(TZavFrame &frame);

// Data > Edit Data: closes the open editor, or opens one on the current
// data set.
void DataEditExecute();

} // namespace zav
