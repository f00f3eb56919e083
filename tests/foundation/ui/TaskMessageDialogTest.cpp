/*
 * Tests the task message dialog directly, for its buttons, Escape key and layout, and through the
 * message functions that callers use. Those functions hand a request to the installed sink, which
 * here opens the real dialog, clicks in it and returns its answer. Whether a keyed message appears
 * at all depends on its entry in the Dialogs section of AppSettings, so the fixture sets up fresh
 * settings as well as the sink.
 */
#include "foundation/PlxIniFile.h"
#include "foundation/ui/TaskMessageDialog.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace zav;

namespace {

// Opens the real dialog for each message and acts as the user would:
// ticks the check box when asked to, then clicks the scripted button.
class ClickingSink : public MessageSink {
public:
    // A test sets this before raising the message. It has to be the result code of a button the
    // message offers, since ButtonFor returns null for others.
    int button = mrOk;
    bool tick = false;
    // Counts the dialogs really opened, so a message that was switched off leaves it unchanged.
    int shown = 0;
    QString lastInstruction, lastContent;

    MessageAnswer Show(const MessageRequest &request) override
    {
        ++shown;
        TTaskMessageDialog dialog(request);
        // Shown without a modal loop, so the clicks below can come from this same function.
        dialog.show();
        // Copied now because the dialog is destroyed when this function returns.
        lastInstruction = dialog.InstructionText();
        lastContent = dialog.ContentText();
        // The tick has to come before the button, which closes the dialog. It needs a message with
        // a check box; for others DontShowCheck is null.
        if (tick)
            QTest::mouseClick(dialog.DontShowCheck(), Qt::LeftButton);
        QTest::mouseClick(dialog.ButtonFor(button), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        return dialog.Answer();
    }
};

class TaskMessageDialogTest : public ::testing::Test {
protected:
    void SetUp() override { CreateAppSettings(dir.file("settings.ini")); }
    void TearDown() override { FreeAppSettings(); }

    zavtest::TempDir dir;
    ClickingSink sink;
    ScopedMessageSink installed{sink};
};

// The folder lies beside the test program. mkpath also succeeds when it already exists, so
// repeated runs reuse it.
QString renderFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + "/rendered";
    QDir().mkpath(folder);
    return folder;
}

} // namespace

// Text without a line break is all content and leaves the instruction empty. Otherwise the first
// break ends the title, one empty line after it is dropped, and the rest is kept with plain line
// feeds: of the three breaks after "Title" in the fourth case, one remains in front of "Body".
TEST(SplitMessageTitle, FirstLineBecomesTheInstructionOfAMultiLineMessage)
{
    const struct {
        const char *message, *instruction, *content;
    } cases[] = {
        {"One line only", "", "One line only"},
        {"Invalid data\r\n\r\nThe value is wrong.", "Invalid data", "The value is wrong."},
        {"Title\nBody line 1\nBody line 2", "Title", "Body line 1\nBody line 2"},
        {"Title\r\n\r\n\r\nBody", "Title", "\nBody"}, // only one empty line is dropped
        {"Title\r\n", "Title", ""},
    };
    for (const auto &c : cases) {
        QString instruction, content;
        SplitMessageTitle(c.message, instruction, content);
        EXPECT_EQ(instruction.toStdString(), c.instruction) << c.message;
        EXPECT_EQ(content.toStdString(), c.content) << c.message;
    }
}

TEST(TaskMessageDialog, OffersTheButtonsOfTheSetAndTheCheckBoxOnlyWhenAsked)
{
    TTaskMessageDialog question({"Save changes?", mtConfirmation, mbYesNoCancel, false});
    for (int result : {mrYes, mrNo, mrCancel})
        EXPECT_NE(question.ButtonFor(result), nullptr) << result;
    for (int result : {mrOk, mrRetry, mrClose})
        EXPECT_EQ(question.ButtonFor(result), nullptr) << result;
    EXPECT_EQ(question.DontShowCheck(), nullptr);
    EXPECT_TRUE(question.ButtonFor(mrYes)->isDefault());

    TTaskMessageDialog keyed({"Lost values", mtWarning, mbOK | mbAbort, true});
    ASSERT_NE(keyed.DontShowCheck(), nullptr);
    EXPECT_EQ(keyed.DontShowCheck()->text(), "&Don't show this again");
    // The button asked for as mbAbort is found under mrClose, so callers have to test for that
    // result.
    EXPECT_EQ(keyed.ButtonFor(mrClose)->text(), "&Close"); // Abort shows as Close
}

// Yes and No leave no neutral answer, so neither Escape nor close() may end that dialog; the user
// has to pick a button. With Cancel in the set, Escape closes it and gives mrCancel.
TEST(TaskMessageDialog, EscapeMeansCancelOnlyWhereCancelOrASingleButtonIsOffered)
{
    TTaskMessageDialog withCancel({"Q", mtConfirmation, mbYesNoCancel, false});
    withCancel.show();
    QTest::keyClick(&withCancel, Qt::Key_Escape);
    EXPECT_FALSE(withCancel.isVisible());
    EXPECT_EQ(withCancel.ResultCode(), mrCancel);

    TTaskMessageDialog yesNo({"Q", mtConfirmation, mbYesNo, false});
    yesNo.show();
    QTest::keyClick(&yesNo, Qt::Key_Escape);
    EXPECT_TRUE(yesNo.isVisible());
    yesNo.close(); // the close box is refused as well
    EXPECT_TRUE(yesNo.isVisible());
}

TEST_F(TaskMessageDialogTest, TickingAndPressingNoReturnsNoAndStoresTheKeyInDialogs)
{
    sink.button = mrNo;
    sink.tick = true;
    EXPECT_EQ(DontShowAgainDlg("Change type?", "TypeConvCompat", mtConfirmation, mbYesNo), mrNo);
    // The default is true, so false can only come from the stored key.
    EXPECT_FALSE(AppSettings->ReadBool("Dialogs", "TypeConvCompat", true));

    // The message is now off: no dialog opens, and this function reports mrSwitchedOff, while
    // TaskMessageDlg with the same key returns mrCancel. The count of 1 covers all three calls.
    EXPECT_EQ(DontShowAgainDlg("Change type?", "TypeConvCompat", mtConfirmation, mbYesNo), mrSwitchedOff);
    EXPECT_EQ(TaskMessageDlg("Change type?", mtConfirmation, mbYesNo, "TypeConvCompat", true), mrCancel);
    EXPECT_EQ(sink.shown, 1);

    // Switched back on (as the preferences do), the message shows again.
    AppSettings->WriteBool("Dialogs", "TypeConvCompat", true);
    sink.tick = false;
    sink.button = mrYes;
    EXPECT_EQ(DontShowAgainDlg("Change type?", "TypeConvCompat", mtConfirmation, mbYesNo), mrYes);
    // The default is false this time, so true shows that the key is stored and that answering
    // without a tick left it on.
    EXPECT_TRUE(AppSettings->ReadBool("Dialogs", "TypeConvCompat", false));
}

TEST_F(TaskMessageDialogTest, ErrorMsgShowsTitleAndBodySeparately)
{
    ErrorMsg("Invalid data\r\n\r\nThe value in the 'Angle' box must be a valid angle.");
    EXPECT_EQ(sink.lastInstruction, "Invalid data");
    EXPECT_EQ(sink.lastContent, "The value in the 'Angle' box must be a valid angle.");
}

TEST(TaskMessageDialog, RendersReadably)
{
    TTaskMessageDialog dialog({"Desktop has been modified; save to disk?\r\n\r\n"
                               "The desktop holds 3 results pages, 2 graph groups and your notes. "
                               "They are lost unless you save them now.",
                               mtConfirmation, mbYesNoCancel, true});
    dialog.show();
    // Lets the event loop run briefly so that layout and painting are done before the picture is
    // taken.
    QTest::qWait(20);
    const QImage image = dialog.grab().toImage();
    ASSERT_TRUE(image.save(renderFolder() + "/TaskMessageDlg.png"));
    // Every line of the content fits: the label asks for no more height than it got.
    auto *content = dialog.findChild<QLabel *>("Content");
    EXPECT_GE(content->height(), content->heightForWidth(content->width()));
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
}
