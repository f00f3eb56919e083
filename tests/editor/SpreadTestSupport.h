#pragma once

#include "foundation/StatusCtrls.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zavtest {

// A status bar that records every text it is given and counts its
// repaints (pending events processed); it answers the abort question with
// Yes.
class RecordingStatusBar : public zav::TStatusAdapter {
public:
    std::string StatusText() const override { return text; }
    void SetStatusText(const std::string &value) override
    {
        text = value;
        texts.push_back(value);
    }
    void SetModifiedText(const std::string &value) override { modified = value; }
    void SetAbortEnabled(bool) override {}
    void SetProgressPercent(int percent) override
    {
        lastPercent = percent;
        peakPercent = std::max(peakPercent, percent);
    }
    void SetHintsSuspended(bool) override {}
    void UpdatePointerCursor(bool) override {}
    void ProcessPendingEvents() override { ++repaints; }
    bool ConfirmAbort(const std::string &) override { return true; }

    std::string text;
    std::string modified;
    std::vector<std::string> texts;
    int lastPercent = 0;
    int peakPercent = 0;
    int repaints = 0;
};

} // namespace zavtest
