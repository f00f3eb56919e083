#pragma once

#include <QString>

class QMdiArea;
class QWidget;

namespace zav {

// The program's main window, known to the foundation so that dialogs can
// centre on it and take its caption, and so that the busy cursor can reach
// the document windows. Null until the main frame registers itself.
void SetMainForm(QWidget *form);
QWidget *MainForm();

// The main window's document area, or null.
QMdiArea *MainMdiArea();

// The caption message boxes carry: the main window's title, or the
// application's name without one.
QString MainFormCaption();

// Centres a top-level widget on the visible main window, or on the screen.
void CentreOnMainForm(QWidget *widget);

} // namespace zav
