/*
 * Checks how message dialogs are answered, recorded and switched off without showing a window. A
 * scripted sink stands in for the user: it takes queued answers in order, falls back to a default
 * button when none is left, and keeps each request for inspection. A scoped object installs it and
 * restores the previous sink at its end.
 */
#include "base/Exceptions.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace zav;

namespace {

class MessageSinkTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A switched-off key outlives the test that set it, so both are turned on again for the
        // next one. The key stored in a temporary settings file needs no reset.
        for (const char *key : {"TypeConvCompat", "TypeConvMissing"})
            SetDialogKeyShown(key, true);
    }

    // The sink is declared first, so it is destroyed only after the scoped object that refers to
    // it.
    ScriptedMessageSink sink;
    ScopedMessageSink installed{sink};
};

} // namespace

TEST_F(MessageSinkTest, DefaultAnswerIsTheFirstButtonOfTheSet)
{
    const struct {
        int buttons;
        int result;
    } cases[] = {{mbOK, mrOk},          {mbYesNo, mrYes}, {mbYesNoCancel, mrYes},
                 {mbOKCancel, mrOk},    {mbNo | mbCancel, mrNo}, {mbAbort, mrClose},
                 {mbRetry | mbCancel, mrRetry}};
    for (const auto &c : cases)
        EXPECT_EQ(TaskMessageDlg("Question", mtConfirmation, c.buttons), c.result) << c.buttons;
}

TEST_F(MessageSinkTest, ScriptedAnswersComeBackInOrderAndTextsAreRecorded)
{
    sink.Answer(mrNo);
    sink.Answer(mrCancel);
    EXPECT_EQ(TaskMessageDlg("First", mtConfirmation, mbYesNoCancel), mrNo);
    EXPECT_EQ(TaskMessageDlg("Second", mtWarning, mbOKCancel), mrCancel);
    ASSERT_EQ(sink.Requests().size(), 2u);
    EXPECT_EQ(sink.Requests()[1].type, mtWarning);
    EXPECT_EQ(sink.Requests()[1].buttons, mbOKCancel);
    EXPECT_FALSE(sink.Requests()[1].offerDontShow);
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"First", "Second"}));
}

TEST_F(MessageSinkTest, TickingDontShowWithNoStillAnswersNoAndSwitchesTheMessageOff)
{
    sink.Answer(mrNo, true);
    EXPECT_EQ(DontShowAgainDlg("Convert?", "TypeConvCompat", mtConfirmation, mbYesNo), mrNo);
    EXPECT_TRUE(sink.Requests()[0].offerDontShow);
    EXPECT_FALSE(DialogKeyShown("TypeConvCompat"));

    EXPECT_EQ(DontShowAgainDlg("Convert?", "TypeConvCompat", mtConfirmation, mbYesNo), mrSwitchedOff);
    EXPECT_EQ(TaskMessageDlg("Convert?", mtConfirmation, mbYesNo, "TypeConvCompat", true), mrCancel);
    // Neither call after the first reached the sink. DontShowAgainDlg reports this as
    // mrSwitchedOff, TaskMessageDlg as mrCancel.
    EXPECT_EQ(sink.Requests().size(), 1u);

    // Without allow-don't-show the key does not matter.
    EXPECT_EQ(TaskMessageDlg("Convert?", mtConfirmation, mbYesNo, "TypeConvCompat", false), mrYes);
}

TEST_F(MessageSinkTest, UntickedAnswerKeepsTheMessageOn)
{
    sink.Answer(mrOk, false);
    EXPECT_EQ(DontShowAgainDlg("Lost values", "TypeConvMissing", mtWarning, mbOK), mrOk);
    EXPECT_TRUE(DialogKeyShown("TypeConvMissing"));
}

TEST_F(MessageSinkTest, ErrorMsgShowsInformationWithOkAndAbortsSilentlyOnRequest)
{
    ErrorMsg("Disk is full");
    ASSERT_EQ(sink.Requests().size(), 1u);
    EXPECT_EQ(sink.Requests()[0].type, mtInformation);
    EXPECT_EQ(sink.Requests()[0].buttons, mbOK);

    // The third argument raises EAbort, but only after the message has been shown.
    EXPECT_THROW(ErrorMsg("Bad value", 0, true), EAbort);
    EXPECT_EQ(sink.Texts().back(), "Bad value");
}

TEST_F(MessageSinkTest, SwitchesAreKeptInTheDialogsSectionAndADamagedOneStillAsks)
{
    zavtest::TempDir dir;
    CreateAppSettings(dir.file("settings.ini"));
    sink.Answer(mrNo, true);
    DontShowAgainDlg("Close?", "CloseWinWarn", mtConfirmation, mbYesNo);
    // The fallback of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(AppSettings->ReadInteger("Dialogs", "CloseWinWarn", -1), 0);

    // A value that is no number counts as switched on, so the question is asked a second time.
    AppSettings->WriteString("Dialogs", "CloseWinWarn", "maybe");
    sink.Answer(mrYes);
    EXPECT_EQ(DontShowAgainDlg("Close?", "CloseWinWarn", mtConfirmation, mbYesNo), mrYes);
    EXPECT_EQ(sink.Requests().size(), 2u);
    FreeAppSettings();
}

TEST(MessageSinkScope, ScopedSinkPutsThePreviousOneBack)
{
    ScriptedMessageSink outer, inner;
    ScopedMessageSink a(outer);
    {
        // While b lives, messages go to inner. Its end brings back outer, the sink that a
        // installed.
        ScopedMessageSink b(inner);
        ShowInfoMsg("inner");
    }
    ShowInfoMsg("outer");
    EXPECT_EQ(inner.Texts(), std::vector<std::string>{"inner"});
    EXPECT_EQ(outer.Texts(), std::vector<std::string>{"outer"});
}
