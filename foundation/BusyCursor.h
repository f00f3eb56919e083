#pragma once

namespace zav {

// What the busy cursor needs from the screen: the hourglass, the Close
// command of every document window, and a pass over pending events.
class TBusyCursorAdapter {
public:
    virtual ~TBusyCursorAdapter() = default;
    virtual void ShowBusyCursor(bool busy) = 0;
    // Greys (false) or enables (true) the Close command of every document
    // window, so that no window closes under running work.
    virtual void SetCloseItemsEnabled(bool enabled) = 0;
    // Lets the event loop handle what is pending, with no abort check.
    virtual void ProcessPendingEvents() = 0;
};

// The adapter the busy cursor works through; none (the default) makes the
// calls below only count.
void SetBusyCursorAdapter(TBusyCursorAdapter *adapter);

// Busy cursor on, nesting +1. The first level shows the hourglass and
// greys the document windows' Close command.
void StartHourGlass();
// Nesting -1; at 0 the cursor and Close commands come back. Never below 0.
void StopHourGlass();
// Off whatever the nesting.
void ResetHourGlass();
int HourGlassCount();

// Busy cursor for the lifetime of the object.
class THourGlass {
public:
    THourGlass() { StartHourGlass(); }
    ~THourGlass() { StopHourGlass(); }
    THourGlass(const THourGlass &) = delete;
    THourGlass &operator=(const THourGlass &) = delete;
};

} // namespace zav
