#include "foundation/ui/PrntProgDlg.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <gtest/gtest.h>

using namespace zav;

// The printer updates the window between pages without running the event
// loop: each new text must show whole at once, and the window sits in the
// middle of the screen.
TEST(PrntProgDlgTest, NewTextsShowWholeWithoutWaitingForTheEventLoop)
{
    TPrntProgDlg dialog;
    const std::string preparing = "Preparing to Print";
    dialog.Update(&preparing, "Notes", 1);
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), "Print Progress");
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((dialog.frameGeometry().center() - centre).manhattanLength(), 2);

    const std::string printing = "Currently Printing";
    dialog.Update(&printing, "Notes for a data file with a rather long name.zav", 12);
    for (const char *name : {"lblStatus", "lblTitle", "lblPageNumDesc", "lblPageNumber"}) {
        auto *label = dialog.findChild<QLabel *>(name);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_GE(label->width(), label->sizeHint().width()) << name;
    }
    EXPECT_EQ(dialog.findChild<QLabel *>("lblPageNumber")->text(), "12");
}
