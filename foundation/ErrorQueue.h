#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace zav {

// One error waiting to be shown by the main window.
struct TBugRec {
    std::string Msg;            // what the user reads
    std::string Details;        // the full report text; empty for a plain message
    std::string ScreenShotFile; // PNG of the screen at the time; empty when none
};

// Records in the order queued; the main window shows the last one first.
std::vector<std::unique_ptr<TBugRec>> &BugList();

// How a queued record is to be shown (the announcement's code).
enum TBugKind : int {
    bkFullReport = 0,   // the error report with its details
    bkPlainMessage = 1, // a message through ErrorMsg
    bkPing = 999,       // not a record: asks whether the main window is alive
};

extern const char *const OutOfMemoryMsg;

// How an unexpected exception reaches the user: a plain message for the
// well-known disk and memory failures, else the exception's message with
// the full report.
struct TMappedError {
    std::string Msg;
    TBugKind Kind = bkFullReport;
};
TMappedError MapUnexpectedException(const std::exception_ptr &error);

// Whether an exception is the silent abort, which is never shown.
bool IsSilentAbort(const std::exception_ptr &error);

// The readable name of an exception's type, and its message.
std::string ExceptionClassName(const std::exception_ptr &error);
std::string ExceptionMessage(const std::exception_ptr &error);

} // namespace zav
