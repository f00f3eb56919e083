#pragma once

#include <string>
#include <vector>

class QWidget;

namespace zav {

// The clipboard's text; false (text untouched) when it holds none.
bool GetClipboardText(std::string &text);

// The clipboard text as a table: its lines, their number and 1 + the tabs
// of the first line as the column count. Without clipboard text, rows and
// cols are left as they are. Clipboard text with no list to take it raises
// an error.
void GetClipboardRowsCols(int &rows, int &cols, std::vector<std::string> *list);

// Switches a window's redrawing off, and back on with the whole window
// (and its children) repainted, at once when updateNow is set.
void RedrawOff(QWidget *window);
void RedrawOn(QWidget *window, bool updateNow);

// The same for the main window's document area; switching on repaints at once.
void MDIClientRedrawOff();
void MDIClientRedrawOn();

// Lets undo items that ask for it run with the document area's redrawing off.
void InstallDocumentAreaRedrawSwitch();

} // namespace zav
