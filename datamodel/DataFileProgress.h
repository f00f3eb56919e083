#pragma once

#include "foundation/StatusCtrls.h"

#include <cstdint>
#include <string>

namespace zav {

// The status controller for one file operation: busy with a status text
// while the object lives, the bar in a range of the operation's own (a
// file read inside a longer operation gives that one's total and position
// back), progress stepped by 1000 every 1000th unit (an abort point), and
// the text popped, the range ended and the busy state ended however the
// operation ends. Without a status controller it does nothing.
class TFileProgress {
public:
    explicit TFileProgress(const std::string &status) : m_busy(status) {}

    void SetTotal(int64_t total);
    // Call after unit n is done.
    void Done(int64_t n)
    {
        if (StatusCtrls)
            StatusCtrls->StepProgressEvery(n, 1000);
    }
    void Reset();

private:
    TBusyStatusScope m_busy;
    TProgressRange m_range{0};
};

} // namespace zav
