#pragma once

#include <cstdint>
#include <string>

namespace zav {

// The busy state of the status controller for one file operation: busy
// with a status text while the object lives, progress stepped by 1000
// every 1000th unit (an abort point), and the text popped, the progress
// reset and the busy state ended however the operation ends. Without a
// status controller it does nothing.
class TFileProgress {
public:
    explicit TFileProgress(const std::string &status);
    ~TFileProgress();
    TFileProgress(const TFileProgress &) = delete;
    TFileProgress &operator=(const TFileProgress &) = delete;

    void SetTotal(int64_t total);
    // Call after unit n is done.
    void Done(int64_t n)
    {
        if (n % 1000 == 0)
            Step();
    }
    void Reset();

private:
    void Step();
};

} // namespace zav
