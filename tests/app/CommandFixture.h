#pragma once

// Shared ground of the tests that run commands on the command road: a
// status bar that keeps its text, the status controller over it, scripted
// options dialogs and a count of the commands' data-changed notices.

#include "AnalysisFixture.h"

#include "app/CommandRoad.h"
#include "datamodel/ui/BaseNewSelDialog.h"
#include "foundation/StatusCtrls.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

namespace zavtest {

// Keeps the status text and does nothing else; a test's bar overrides
// ProcessPendingEvents to watch or cancel a running command.
class TextStatusBar : public zav::TStatusAdapter {
public:
    std::string StatusText() const override { return text; }
    void SetStatusText(const std::string &value) override { text = value; }
    void SetModifiedText(const std::string &) override {}
    void SetAbortEnabled(bool) override {}
    void SetProgressPercent(int) override {}
    void SetHintsSuspended(bool) override {}
    void UpdatePointerCursor(bool) override {}
    void ProcessPendingEvents() override {}
    bool ConfirmAbort(const std::string &) override { return true; }

    std::string text;
};

using TFill = std::function<void(zav::TBaseNewSelDialog &)>;

template <class Bar>
class CommandTest : public AnalysisTest {
protected:
    CommandTest()
    {
        zav::StatusCtrls = std::make_unique<zav::TStatusCtrls>(bar);
        zav::SetDataChangedHandler([this](const std::string &fileName, int kind) {
            if (fileName.empty() && kind == 0)
                ++commandNotices;
        });
        Answer(QDialog::Accepted);
    }
    ~CommandTest() override
    {
        zav::TCommandRoad::SetDialogRunner(nullptr);
        zav::SetDataChangedHandler(nullptr);
        zav::StatusCtrls.reset();
    }

    // The dialog is shown, filled and closed with the given result.
    void Answer(int result, TFill fill = {})
    {
        zav::TCommandRoad::SetDialogRunner([result, fill](zav::TBaseNewSelDialog &dialog) {
            dialog.show();
            if (fill)
                fill(dialog);
            dialog.done(result);
            return dialog.result();
        });
    }

    // Names each test data set so that its own subgrouping notices are not
    // counted with the command's.
    zav::TZav2Dat &UseNamed(std::unique_ptr<zav::TZav2Dat> data)
    {
        data->FileName = "/tmp/winds.zav";
        return Use(std::move(data));
    }

    // After every command: not busy, no status text left, the unfiltered
    // data current.
    void ExpectRoadClosed(zav::TZav2Dat &data)
    {
        EXPECT_FALSE(zav::StatusCtrls->Busy());
        EXPECT_EQ(bar.text, "");
        EXPECT_EQ(zav::CurrentData, &data);
    }

    Bar bar;
    int commandNotices = 0;
};

} // namespace zavtest
