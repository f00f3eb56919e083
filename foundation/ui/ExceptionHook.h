#pragma once

#include "foundation/ErrorQueue.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace zav {

// What the main window offers the exception hook: an answer to the ping
// (bkPing must return bkPing while the window is alive) and the showing of
// a queued record (bkPlainMessage or bkFullReport), which the hook
// requests after the failing event has unwound.
class TErrorQueueTarget {
public:
    virtual ~TErrorQueueTarget();
    virtual int ErrorQueued(int kind) = 0;
};

// The window that receives queued errors; null when none.
void SetErrorQueueTarget(TErrorQueueTarget *target);
TErrorQueueTarget *ErrorQueueTarget();

// The hook for an exception that escaped an event handler. The silent
// abort is dropped. On the main thread with a live main window the error
// is mapped, queued in BugList and announced to the window; otherwise it is
// shown by itself once the current event is over. Its own failures never
// escape; on another thread the exception passes on to the crash handlers.
void AppExceptionHandler(const std::exception_ptr &error);

// Queues a record (with a screenshot when one can be saved) and announces
// it to the main window after the current event.
void QueueBugRecord(const std::string &message, const std::string &details, int kind);

// What the main window does when a record was announced: ends the busy
// cursor and the status controller's busy state, then shows the last queued record (a plain message through
// ErrorMsg, a report through ShowBugRecord with the extra lines) and
// removes it, also when showing it fails.
void ShowQueuedError(int kind, const std::vector<std::string> *extraLines = nullptr);

// Shows a full error report. Without a viewer installed it appears as
// text in a plain dialog.
void ShowBugRecord(const TBugRec &record, const std::vector<std::string> *extraLines = nullptr);
using BugRecordViewer = std::function<void(const TBugRec &, const std::vector<std::string> *)>;
void SetBugRecordViewer(BugRecordViewer viewer);

// The full report of an exception: its class and message, the time, the
// program's version, the system and the stack where it was caught.
std::string ComposeErrorReport(const std::exception_ptr &error);

// Handlers for what no event loop can catch: std::terminate and the fatal
// signals write a report with a stack trace to the standard error stream
// and to the file returned by CrashReportFile, then end the program.
void InstallCrashHandlers();
std::string CrashReportFile();

} // namespace zav
