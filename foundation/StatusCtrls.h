#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
    // Milliseconds of a clock that never goes back; tests pass one they
    // move themselves.
    using TTicker = std::function<int64_t()>;

    // The least time between two throttled updates: the status bar
    // repaints with each, and a thousand repaints would take longer than
    // reading a million rows.
    static constexpr int64_t UpdateIntervalMs = 50;

    // Without a ticker the controller takes the system's steady clock.
    explicit TStatusCtrls(TStatusAdapter &adapter, TNotify onChange = {}, TTicker ticker = {});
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
    // After unit done of a loop: every every-th unit moves the bar on by
    // every (an abort point); the units between cost nothing.
    void StepProgressEvery(int64_t done, int64_t every)
    {
        if (done % every == 0)
            StepProgress(every);
    }
    // Position and bar to 0; the total is kept.
    void ResetProgress();

    // A sub-task's own range of the bar: the outer total and position are
    // kept and the bar starts at 0 of total. Ranges nest.
    void BeginProgressRange(int64_t total);
    // The outer total and position back on the bar; an abort point.
    // Without an open range, nothing.
    void EndProgressRange();
    // The same without processing events, for clean-up that must not
    // raise.
    void DropProgressRange();

    // True when a throttled update of the running operation is due: at
    // the first call of a busy state, then at most once per
    // UpdateIntervalMs. A loop that could report every unit reports only
    // then (and skips formatting texts nobody sees).
    bool UpdateDue();

    // Shows text over the current one until the matching PopStatus; an
    // abort point that takes the text back itself when it raises.
    void PushStatus(const std::string &text);
    // Shows text in place of the current status text without stacking it
    // (the changing text of a running operation); an abort point.
    void ReplaceStatus(const std::string &text);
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
    struct TProgressPlace {
        int64_t Total;
        int64_t Position;
    };

    // The bar's percentage at a position of the total (0 without one).
    int percentOf(int64_t value) const;
    void showPercent(int percent);
    bool restoreOuterRange();
    // The text shown before the last push (none: no text).
    void restoreText();

    TStatusAdapter &m_adapter;
    TNotify m_onChange;
    TTicker m_ticker;
    int64_t m_maxProgress = 0;
    int64_t m_position = 0;
    int m_percent = 0;
    bool m_busy = false;
    int m_busyCount = 0;
    std::vector<std::string> m_textStack;
    std::vector<TProgressPlace> m_outerRanges;
    std::optional<int64_t> m_lastUpdate;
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

// Busy with a status text for the life of the object, however the
// operation ends: the one scope for "busy and saying what it does".
class TBusyStatusScope {
public:
    explicit TBusyStatusScope(const std::string &text) : m_text(text) {}

private:
    TBusyScope m_busy;
    TStatusTextScope m_text;
};

// A sub-task's own range of the bar of StatusCtrls (when there is one) for
// the life of the object. End gives the outer total and position back and
// is an abort point; an object that goes without End (its sub-task ended
// by an exception, or one whose clean-up must not raise) gives them back
// without events, since a destructor cannot raise the abort.
class TProgressRange {
public:
    explicit TProgressRange(int64_t total);
    ~TProgressRange();
    TProgressRange(const TProgressRange &) = delete;
    TProgressRange &operator=(const TProgressRange &) = delete;

    void End();

private:
    bool m_open = false;
};

} // namespace zav
