#pragma once

#include <functional>

class QWidget;

namespace zav {

// Commands and the one rule for closing a window while an operation runs.
//
// A command is anything the user starts that may run for a while: a menu
// action, a dropped file, the file named on the command line. Each runs
// inside a TCommandScope. Long operations inside a command pump events at
// their abort points, so the user can ask to close a window (or the main
// window) while the operation is still on the stack. Such a close must not
// free anything the operation uses. The rule:
//
//   while an operation runs (the status controller is busy, an abort was
//   asked for and has not unwound yet, or a close is already waiting), a
//   close only asks for the abort; once the user confirms, the close is
//   recorded and carried out after the outermost command has returned.
//
// TPlxForm applies the rule in its closeEvent, so every document window
// inherits it; the main window applies it in its own closeEvent.
class TCommandScope {
public:
    TCommandScope();
    ~TCommandScope();
    TCommandScope(const TCommandScope &) = delete;
    TCommandScope &operator=(const TCommandScope &) = delete;
};

// How many commands are on the stack (nested commands count each).
int CommandDepth();

// True while an operation runs in the sense of the rule above.
bool OperationRunning();

enum class TCloseDecision {
    Proceed,  // nothing runs: close now
    Deferred, // recorded; the window closes after the outermost command
    Refused,  // the user did not confirm the abort: the window stays
};

// Applies the rule to a close of window asked for by the user. confirm asks
// the user whether to abort the running operation and, on Yes, requests
// the abort; it is asked only while the status controller is busy.
TCloseDecision ApplyPendingCloseRule(QWidget *window, const std::function<bool()> &confirm);

// The default confirmation: the status controller's "Cancel current
// operation?"; true when the user confirmed.
bool ConfirmAbortOfOperation();

// The question of a window whose close would lose work while an operation
// runs: "Do you want to close this window?" and the warning about
// calculations; true on Yes.
bool ConfirmCloseDuringCalculations();

// Whether a close of the window is waiting.
bool ClosePending(const QWidget *window);

// Carries out the waiting closes (each window's close() again) once no
// command is on the stack and nothing is busy; done after the current
// event. The command scopes call it when the outermost one ends; the main
// window calls it when the busy state ends.
void ScheduleCarryOutOfPendingCloses();

} // namespace zav
