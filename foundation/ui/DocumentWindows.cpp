/*
 * Keeps the open document windows, both as typed pointers and in a table indexed by kind. The
 * lookups use only the table, and a kind outside the range reads as null and is ignored when set.
 */
#include "foundation/ui/DocumentWindows.h"

#include "foundation/ui/PlxForm.h"

#include <array>

namespace zav {

TStatusWin *StatusWin = nullptr;
TDataEditor *DataEditor = nullptr;
TResultsWin *ResultsWin = nullptr;
TGraphicsWin *GraphicsWin = nullptr;
TNotepad *Notepad = nullptr;

namespace {

// The kind itself is the index, so slot 0, for awNone, stays null.
std::array<TPlxForm *, awNotepad + 1> g_windows{};

bool validKind(TActiveWindowKind kind)
{
    return kind > awNone && kind <= awNotepad;
}

} // namespace

TPlxForm *DocumentWindow(TActiveWindowKind kind)
{
    return validKind(kind) ? g_windows[static_cast<std::size_t>(kind)] : nullptr;
}

TActiveWindowKind DocumentWindowKind(const QMdiSubWindow *window)
{
    // Without this test null would match the first empty slot and be reported as an open window.
    if (!window)
        return awNone;
    for (TActiveWindowKind kind : {awNotepad, awGraphicsWin, awResultsWin, awDataEditor, awStatusWin})
        if (g_windows[static_cast<std::size_t>(kind)] == window)
            return kind;
    return awNone;
}

namespace detail {

void SetDocumentWindow(TActiveWindowKind kind, TPlxForm *window)
{
    if (validKind(kind))
        g_windows[static_cast<std::size_t>(kind)] = window;
}

} // namespace detail

} // namespace zav
