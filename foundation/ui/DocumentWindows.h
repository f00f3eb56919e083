#pragma once

class QMdiSubWindow;

namespace zav {

class TPlxForm;
class TStatusWin;
class TDataEditor;
class TResultsWin;
class TGraphicsWin;
class TNotepad;

// The kinds of document window the main window tells apart. At most one
// window of each kind exists at a time.
enum TActiveWindowKind : int {
    awNone = 0,
    awStatusWin = 1,
    awDataEditor = 2,
    awResultsWin = 3,
    awGraphicsWin = 4,
    awNotepad = 5,
};

// The one window of each kind, or null. A window class takes its slot in
// its constructor with TPlxForm::OccupySlot, which also clears it when the
// window goes; nothing else writes these.
extern TStatusWin *StatusWin;
extern TDataEditor *DataEditor;
extern TResultsWin *ResultsWin;
extern TGraphicsWin *GraphicsWin;
extern TNotepad *Notepad;

// The window of a kind as a document window, or null.
TPlxForm *DocumentWindow(TActiveWindowKind kind);

// The kind of a window, tested in the order notepad, graphics, results,
// data editor, status window; awNone for null or any other window.
TActiveWindowKind DocumentWindowKind(const QMdiSubWindow *window);

namespace detail {
// Bookkeeping of OccupySlot; not for direct use.
void SetDocumentWindow(TActiveWindowKind kind, TPlxForm *window);
} // namespace detail

} // namespace zav
