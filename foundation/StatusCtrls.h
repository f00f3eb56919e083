#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zav {

// The main window's side of the status controller: status-bar panels,
// cursor, event loop and the abort question. The program implements it
// over its status bar; tests use a recording fake.
class TStatusAdapter {
public:
    virtual ~TStatusAdapter() = default;
    virtual std::string StatusText() const = 0;
    virtual void SetStatusText(const std::string &text) = 0;
    virtual void SetModifiedText(const std::string &text) = 0;
    virtual void SetAbortEnabled(bool enabled) = 0;
    virtual void SetProgressPercent(int percent) = 0;
    // True detaches the application's hint handler so that menu hints do
    // not overwrite the status text while busy; false puts it back.
    virtual void SetHintsSuspended(bool suspended) = 0;
    // Shows the hourglass (when busyCursorOn) unless the pointer is over the
    // status bar, where the normal pointer keeps the abort panel usable.
    virtual void UpdatePointerCursor(bool busyCursorOn) = 0;
    virtual void ProcessPendingEvents() = 0;
    // Asks a Yes/No confirmation; true for Yes.
    virtual bool ConfirmAbort(const std::string &question) = 0;
};

// Busy state, status texts, progress and cooperative abort of the long
// operations. A long operation calls SetBusy(true), PushStatus, SetMaxProgress
// and repeated StepProgress/SetProgress, and on every exit path PopStatus,
// ResetProgress and SetBusy(false). Progress and status calls are abort
// points: once the user has confirmed "Cancel current operation?" the next
// of them raises the silent abort (EAbort).
class TStatusCtrls {
public:
    using TNotify = std::function<void(TStatusCtrls &)>;

    explicit TStatusCtrls(TStatusAdapter &adapter, TNotify onChange = {});
    TStatusCtrls(const TStatusCtrls &) = delete;
    TStatusCtrls &operator=(const TStatusCtrls &) = delete;

    // True nests one level deeper (the first level starts the busy state);
    // false goes one level up and ends the busy state at the top. False
    // when not busy does nothing.
    void SetBusy(bool value);
    // Ends the busy state whatever the nesting.
    void EndBusy();
    // Asks "Cancel current operation?"; on Yes shows "Aborting...", goes one
    // level up and leaves AbortRequested set for the next abort point.
    void RequestAbort();
    // Raises EAbort (once) when an abort was requested.
    void CheckAbort();
    // The abort point: cursor, pending events, CheckAbort.
    void ProcessMessages();

    void SetMaxProgress(int64_t value);
    void SetProgress(int64_t value);
    void StepProgress(int64_t step);
    // Position and bar to 0; the total is kept.
    void ResetProgress();

    void PushStatus(const std::string &text);
    // A passing message (a refused entry, say) in place of the current
    // status text; it is not stacked.
    void ShowMessage(const std::string &text);
    void PopStatus();
    void SetModifiedText(const std::string &text);

    bool Busy() const { return m_busy; }
    int BusyCount() const { return m_busyCount; }
    int64_t MaxProgress() const { return m_maxProgress; }
    int64_t Position() const { return m_position; }
    int ProgressPercent() const { return m_percent; }

    // Set by the user's confirmed abort, or directly by a window closed
    // while an operation runs.
    bool AbortRequested = false;
    // True while every document window is being closed.
    bool ClosingAll = false;

private:
    void showPercent(int percent);

    TStatusAdapter &m_adapter;
    TNotify m_onChange;
    int64_t m_maxProgress = 0;
    int64_t m_position = 0;
    int m_percent = 0;
    bool m_busy = false;
    int m_busyCount = 0;
    std::vector<std::string> m_textStack;
};

// The program's status controller, created by the main window; null
// before and after.
extern std::unique_ptr<TStatusCtrls> StatusCtrls;

// The busy state of StatusCtrls (when there is one) for the life of the
// object, whatever way the work ends.
class TBusyScope {
public:
    TBusyScope()
    {
        if (StatusCtrls)
            StatusCtrls->SetBusy(true);
    }
    ~TBusyScope()
    {
        if (StatusCtrls)
            StatusCtrls->SetBusy(false);
    }
    TBusyScope(const TBusyScope &) = delete;
    TBusyScope &operator=(const TBusyScope &) = delete;
};

// Pushes a status text for the life of the object (without a status
// controller, nothing). Popping is an abort point; an abort asked for just
// then is left to the next one, since a destructor cannot raise it.
class TStatusTextScope {
public:
    explicit TStatusTextScope(const std::string &text)
    {
        if (StatusCtrls)
            StatusCtrls->PushStatus(text);
    }
    ~TStatusTextScope()
    {
        if (!StatusCtrls)
            return;
        try {
            StatusCtrls->PopStatus();
        } catch (...) {
        }
    }
    TStatusTextScope(const TStatusTextScope &) = delete;
    TStatusTextScope &operator=(const TStatusTextScope &) = delete;
};

} // namespace zav
