#pragma once

#include <QSize>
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

// The size a document window first opens at, before any placement of its
// own is stored: the given share of the main window's document area (of
// the screen without one), at least minimum, never larger than the area.
QSize FirstWindowSize(double share, const QSize &minimum);

// Sizes the main window to the given share of its screen's working area
// and centres it there.
void FitMainFormToScreen(QWidget *form, double share);

} // namespace zav
