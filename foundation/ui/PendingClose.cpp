/*
 * Counts the commands on the stack and holds back window closes asked for while an operation runs.
 * ApplyPendingCloseRule records the window; the end of the outermost TCommandScope, or a direct
 * call, posts carryOut to the event loop, which closes the recorded windows if nothing has started
 * meanwhile. The guarded pointers let a window be destroyed while it waits.
 */
#include "foundation/ui/PendingClose.h"

#include "foundation/MessageSink.h"
#include "foundation/StatusCtrls.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace zav {

namespace {

int g_depth = 0;
std::vector<QPointer<QWidget>> g_pending;
bool g_carryOutPosted = false;

bool busy()
{
    return StatusCtrls && StatusCtrls->Busy();
}

void dropVanished()
{
    g_pending.erase(std::remove_if(g_pending.begin(), g_pending.end(),
                                   [](const QPointer<QWidget> &window) { return window.isNull(); }),
                    g_pending.end());
}

void carryOut()
{
    // Reset before the early return, or no later call could post again.
    g_carryOutPosted = false;
    if (g_depth > 0 || busy())
        return;
    // The operation has ended; an abort request it never reached means nothing now.
    if (StatusCtrls)
        StatusCtrls->AbortRequested = false;
    // The list must be empty before the first close(): a closeEvent that applies the rule would
    // otherwise find a close waiting, take it for a running operation and defer the window again.
    // The cleared abort request matters for the same reason.
    std::vector<QPointer<QWidget>> windows;
    windows.swap(g_pending);
    for (const QPointer<QWidget> &window : windows)
        if (window)
            window->close();
}

} // namespace

TCommandScope::TCommandScope()
{
    ++g_depth;
}

TCommandScope::~TCommandScope()
{
    if (--g_depth == 0)
        ScheduleCarryOutOfPendingCloses();
}

int CommandDepth()
{
    return g_depth;
}

bool OperationRunning()
{
    dropVanished();
    return busy() || (StatusCtrls && StatusCtrls->AbortRequested) || !g_pending.empty();
}

bool ConfirmAbortOfOperation()
{
    if (!StatusCtrls)
        return true;
    StatusCtrls->RequestAbort();
    return StatusCtrls->AbortRequested;
}

TCloseDecision ApplyPendingCloseRule(QWidget *window, const std::function<bool()> &confirm)
{
    if (!OperationRunning())
        return TCloseDecision::Proceed;
    if (busy() && !confirm())
        return TCloseDecision::Refused;
    if (!ClosePending(window))
        g_pending.emplace_back(window);
    // With no command on the stack, no scope's end would trigger the waiting close.
    if (g_depth == 0)
        ScheduleCarryOutOfPendingCloses();
    return TCloseDecision::Deferred;
}

bool ClosePending(const QWidget *window)
{
    return std::any_of(g_pending.begin(), g_pending.end(),
                       [window](const QPointer<QWidget> &pending) { return pending.data() == window; });
}

void ScheduleCarryOutOfPendingCloses()
{
    dropVanished();
    if (g_pending.empty() || g_carryOutPosted || !QCoreApplication::instance())
        return;
    g_carryOutPosted = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), carryOut, Qt::QueuedConnection);
}

bool ConfirmCloseDuringCalculations()
{
    return TaskMessageDlg("Do you want to close this window?\r\n\r\nWarning - closing this window while calculations "
                          "are being performed can cause program errors. ",
                          mtConfirmation, mbYesNo) == mrYes;
}

} // namespace zav
