// The status window's description of the open data, and the desktop
// manager's closing of everything with the right questions.
#include "tests/app/AppFixture.h"

#include "app/Desktop.h"
#include "app/Notepad.h"
#include "app/StatusWin.h"
#include "datamodel/ZavVariable.h"
#include "foundation/StatusCtrls.h"
#include "foundation/ui/PlxForm.h"

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <filesystem>

using namespace zav;

namespace {

// A notepad stand-in: a document window of the notepad's kind that reports
// its own modified state.
class FakeNotepad : public TPlxForm {
public:
    static inline FakeNotepad *Slot = nullptr;
    FakeNotepad() : TPlxForm("TNotepad")
    {
        OccupySlot(awNotepad, Slot);
        setWidget(new QPlainTextEdit);
    }
    bool GetModified() const override { return modified; }
    // Set directly by a test to bring on the desktop question without typing anything.
    bool modified = false;
};

// Three cases of four variables, angles and linear by turns. The last line pairs variable 1 with 2
// and 3 with 4, and -1 ends the list of pairs.
std::string fourVariablesWithPairs()
{
    return "*ZAV2 4 3 Pier\r\n\"a\"\t\"b\"\t\"c\"\t\"d\"\r\n\"Angles\"\t\"Linear\"\t\"Angles\"\t\"Linear\"\r\n"
           "10\t1\t20\t2\r\n100\t2\t200\t3\r\n300\t3\t50\t4\r\nVectorPairs\t1:2\t3:4\t-1\r\n";
}

} // namespace

TEST_F(AppFixture, TheStatusWindowDescribesAnUnnamedDataSet)
{
    start();
    open(writeTwentyCases());
    ASSERT_NE(StatusWin, nullptr);
    CurrentData->FileName.clear();
    // The name was cleared behind the window's back, so it has to be told to read the data again.
    StatusWin->RefreshInfo();
    EXPECT_EQ(StatusWin->windowTitle(), "Currently open file");
    EXPECT_EQ(StatusWin->GroupBox1->title(), "Data file");
    EXPECT_EQ(StatusWin->DataFilename->text(), "Unnamed");
    EXPECT_EQ(StatusWin->FileInfo->text(), "2 variables and 20 cases\n\nWind at the pier");
    // The caption keeps the program's name while the desktop has none.
    EXPECT_EQ(frame->windowTitle(), "Zavina 3");
}

TEST_F(AppFixture, TheStatusWindowShowsSubgroupingPairsFilterAndTitle)
{
    start();
    open(write("pairs.zav", fourVariablesWithPairs()));
    ASSERT_NE(StatusWin, nullptr);
    EXPECT_EQ(StatusWin->FileInfo->text(), "4 variables and 3 cases\nVector pairs: a & b, c & d\n\nPier");

    CurrentData->SetFilterActive(true);
    CurrentData->SetFilterVar(1);
    // The filter keeps values of a above 90, yet the window goes on showing all 3 cases and names
    // the filter on a line of its own.
    TZavVariable *a = CurrentData->GetVariable(1);
    a->FilterRelation = frGreater;
    a->SetFilterValue(TVariant(90.0));
    CurrentData->SetGrouping(CurrentData->GetVariable(3), TZavDateSummary{});
    StatusWin->RefreshInfo();
    const std::string info = StatusWin->FileInfo->text().toStdString();
    // Compares the first line only. The name is taken from the grouping in use, not from variable
    // 3, so the check holds even if the two differ.
    EXPECT_EQ(info.substr(0, info.find('\n')),
              "4 variables and 3 cases, subgrouped by variable \"" + CurrentData->Grouping->Name + "\"");
    // The value is taken from GetFilterText, so the test does not depend on how 90 is written.
    EXPECT_NE(info.find("\nVector pairs: a & b, c & d\nFiltering: a > '" + a->GetFilterText() + "'\n\nPier"),
              std::string::npos)
        << info;
}

TEST_F(AppFixture, TheEveryTypeFixtureShowsItsSubgroupingAndPair)
{
    start(everyTypeArgument());
    ASSERT_NE(StatusWin, nullptr);
    EXPECT_EQ(StatusWin->DataFilename->text().toStdString(), dir.file("every_type.zav").string());
    const QString info = StatusWin->FileInfo->text();
    EXPECT_TRUE(info.startsWith(QStringLiteral("14 variables and 3 cases, subgrouped by variable \""))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("\nVector pairs: Bearing & Length\n"))) << info.toStdString();
    EXPECT_TRUE(info.endsWith(QStringLiteral("\n\nEvery type"))) << info.toStdString();

    // Kept for looking at: the main window with the status window.
    frame->resize(1000, 640);
    // Lets the new size and the painting take effect before the picture is taken.
    QApplication::processEvents();
    // The path is relative, so the picture lands below the folder the tests are run from.
    std::filesystem::create_directories("test-artifacts");
    ASSERT_TRUE(frame->grab().toImage().save(QStringLiteral("test-artifacts/zavframe-status-window.png")));
}

TEST_F(AppFixture, CancelAtTheDataQuestionKeepsEverythingOpenAndStopsTheCommand)
{
    start();
    open(writeTwentyCases());
    CurrentData->SetModified(true);
    bool commandWentOn = false;
    // The action gets a handler of the test's own, whose second statement shows whether CloseAll
    // came back to it.
    frame->Wire(ActFileNew, {[&] {
                                 Desktop->CloseAll();
                                 commandWentOn = true;
                             },
                             {}, {}});
    sink.Answer(mrCancel);
    frame->Action(ActFileNew)->trigger();
    ASSERT_EQ(sink.Texts().size(), 1u);
    EXPECT_EQ(sink.Texts()[0], "Data have been modified; save to disk?");
    // Cancelling must leave CloseAll by an exception. If it simply returned, a command would go on
    // as though everything had been closed.
    EXPECT_FALSE(commandWentOn);
    EXPECT_NE(CurrentData, nullptr);
    EXPECT_NE(StatusWin, nullptr);
    // Both flags have to be taken back after a cancelled close, or later commands would believe
    // that closing is still under way.
    EXPECT_FALSE(Desktop->Closing);
    EXPECT_FALSE(StatusCtrls->ClosingAll);
}

TEST_F(AppFixture, NoAtTheDataQuestionClosesEverything)
{
    start();
    open(writeTwentyCases());
    auto *notes = new FakeNotepad;
    frame->MdiArea()->addSubWindow(notes);
    notes->show();
    CurrentData->SetModified(true);
    sink.Answer(mrNo);
    frame->Action(ActFileClose)->trigger();
    QApplication::processEvents();
    // The notes window is not modified and the desktop has no name, so the question about the data
    // is the only one.
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Data have been modified; save to disk?"});
    EXPECT_EQ(CurrentData, nullptr);
    EXPECT_EQ(StatusWin, nullptr);
    EXPECT_EQ(DocumentWindow(awNotepad), nullptr);
    EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(frame->windowTitle(), "Zavina 3");
    // The notepad was open: the next data file opens it again.
    EXPECT_TRUE(AppSettings->ReadBool("Zavina", "ShowNotepad", false));
    std::string notepadFor;
    // This hook replaces the real notepad and records the file name it is called with.
    Desktop->CreateNotepad = [&](const std::string &name) { notepadFor = name; };
    open(writeTwentyCases("again.zav"));
    EXPECT_EQ(notepadFor, dir.file("again.zav").string());
}

TEST_F(AppFixture, AnInnerCloseLeavesTheOuterCloseGoing)
{
    start();
    open(writeTwentyCases());
    // CloseAll closes through CloseEverything: when the inner one ends, the
    // results and graphics windows must still see that everything closes.
    Desktop->Closing = true;
    Desktop->CloseEverything();
    // The inner call found the flag set and must leave it set; it may clear only a flag it has set
    // itself, as the second call does.
    EXPECT_TRUE(Desktop->Closing);
    Desktop->Closing = false;
    Desktop->CloseEverything();
    EXPECT_FALSE(Desktop->Closing);
}

TEST_F(AppFixture, TheNotesOfAClosedFileNeverReachTheNextOne)
{
    start();
    open(writeTwentyCases());
    frame->Action(ActWinNotepad)->trigger();
    ASSERT_NE(Notepad, nullptr);
    QTest::keyClicks(Notepad->Memo1, "private notes");
    // The global notes follow each key at once, with no save or close in between. This is why they
    // have to be emptied together with the file.
    ASSERT_EQ(NotepadText, std::vector<std::string>{"private notes"});
    sink.Answer(mrNo); // desktop modified; save?
    frame->Action(ActFileClose)->trigger();
    QApplication::processEvents();
    ASSERT_EQ(CurrentData, nullptr);
    // Checked before the next file opens, so that emptying is shown to belong to closing and not
    // to opening.
    EXPECT_TRUE(NotepadText.empty());

    // The notepad was open, so it opens again with the next file: empty.
    open(writeTwentyCases("second.zav"));
    ASSERT_NE(Notepad, nullptr);
    EXPECT_TRUE(Notepad->Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(NotepadText.empty());
}

TEST_F(AppFixture, AModifiedWindowOfANamedDesktopAsksTheDesktopQuestionFirst)
{
    start();
    open(writeTwentyCases());
    auto *notes = new FakeNotepad;
    notes->modified = true;
    frame->MdiArea()->addSubWindow(notes);
    notes->show();
    EXPECT_TRUE(Desktop->IsModified());
    sink.Answer(mrCancel);
    EXPECT_FALSE(frame->CloseAllWindows());
    // Cancelling the first question ends the matter; nothing more is asked and the window stays.
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Desktop has been modified; save to disk?"});
    EXPECT_NE(DocumentWindow(awNotepad), nullptr);
    // Switched off, the question is not asked and everything closes.
    SetDialogKeyShown("DesktopNotSaved", false);
    // The window is still modified, so only the switched-off question can explain that nothing
    // holds up the closing.
    EXPECT_TRUE(frame->CloseAllWindows());
    EXPECT_EQ(DocumentWindow(awNotepad), nullptr);
}

TEST_F(AppFixture, ClosingTheStatusWindowClosesTheDesktop)
{
    start();
    open(writeTwentyCases());
    auto *notes = new FakeNotepad;
    frame->MdiArea()->addSubWindow(notes);
    notes->show();
    StatusWin->close();
    // The status window closes first and the others follow from posted events, so one round of
    // events may not be enough.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(StatusWin, nullptr);
    EXPECT_EQ(DocumentWindow(awNotepad), nullptr);
    EXPECT_EQ(CurrentData, nullptr);
}

TEST_F(AppFixture, ADocumentWindowClosedDuringAnOperationClosesAfterTheCommand)
{
    start();
    open(writeTwentyCases());
    auto *notes = new FakeNotepad;
    frame->MdiArea()->addSubWindow(notes);
    notes->show();
    bool notepadAliveThroughout = true;
    frame->Wire(ActAnalyStats, {[&] {
                                    // Marks a calculation as running. The timer of 0 ms cannot
                                    // fire here; it waits for the first ProcessMessages, so the
                                    // close request arrives in the middle of the loop.
                                    StatusCtrls->SetBusy(true);
                                    QTimer::singleShot(0, frame.get(), [&] { notes->close(); });
                                    try {
                                        for (int i = 0; i < 100; ++i) {
                                            StatusCtrls->ProcessMessages();
                                            // Once false, the flag stays false, so a window
                                            // missing in even one round is noticed after the
                                            // command.
                                            notepadAliveThroughout = notepadAliveThroughout && DocumentWindow(awNotepad);
                                        }
                                    } catch (...) {
                                        // Agreeing to the warning makes ProcessMessages throw. The
                                        // busy state must be lifted here and the exception passed
                                        // on, so that the command ends as an aborted one.
                                        StatusCtrls->SetBusy(false);
                                        throw;
                                    }
                                },
                                {}, {}});
    sink.Answer(mrYes);
    frame->Action(ActAnalyStats)->trigger();
    EXPECT_TRUE(notepadAliveThroughout);
    // The command has returned, but the window is still there: its code may be on the call stack
    // until control is back in the event loop.
    EXPECT_NE(DocumentWindow(awNotepad), nullptr);
    QApplication::processEvents();
    // Processing events does not by itself carry out deletions put off with deleteLater, so they
    // are sent explicitly before the check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DocumentWindow(awNotepad), nullptr);
    // Only the window asked to close has gone.
    EXPECT_NE(StatusWin, nullptr);
}

TEST_F(AppFixture, TheStatusWindowsWarningWhileBusyRequestsTheAbortAtOnce)
{
    start();
    open(writeTwentyCases());
    frame->Wire(ActAnalyStats, {[&] {
                                    StatusCtrls->SetBusy(true);
                                    // The window is looked up when the timer fires, not when it is
                                    // set.
                                    QTimer::singleShot(0, frame.get(), [] { StatusWin->close(); });
                                    try {
                                        for (int i = 0; i < 100; ++i)
                                            StatusCtrls->ProcessMessages();
                                    } catch (...) {
                                        StatusCtrls->SetBusy(false);
                                        throw;
                                    }
                                },
                                {}, {}});
    sink.Answer(mrYes);
    // With a hundred rounds in the loop, the command ends early through the exception that follows
    // the yes.
    frame->Action(ActAnalyStats)->trigger();
    EXPECT_EQ(sink.Texts().front(),
              "Do you want to close this window?\r\n\r\nWarning - closing this window while calculations are being "
              "performed can cause program errors. ");
    EXPECT_NE(StatusWin, nullptr);
    // Closing the status window closes the whole desktop, in steps that each post the next, hence
    // several rounds.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(StatusWin, nullptr);
    EXPECT_EQ(CurrentData, nullptr);
}

TEST_F(AppFixture, AVersion1FileAsksToConsolidateUnlessTheQuestionIsSwitchedOff)
{
    start();
    // The old format has a line with the number of variables and a title, then one line for each
    // variable: its name, its values and -1 as the end.
    const std::string file = write("old.zav", "2 VECTOR Old samples\r\nNorth 10 20 -1\r\nSouth 180 -1\r\n");
    // Begins as true so that the answer no makes a visible change.
    GlobalPrefs->SetGroupVer1(true);
    // Answers are used in the order given: OK for the notice about the conversion, then no to the
    // question about consolidating.
    sink.Answer(mrOk);
    sink.Answer(mrNo);
    open(file);
    ASSERT_EQ(sink.Texts().size(), 2u);
    EXPECT_EQ(sink.Texts()[0], "Converting Zavina 1 file\r\n\r\nThe file " + file +
                                   " is a Zavina ver. 1 file. It will be converted to a ver. 2 file when it is saved.");
    // The first 26 characters are the 24 of the heading and its line end. The wording of the
    // question itself is not checked.
    EXPECT_EQ(sink.Texts()[1].substr(0, 26), "Converting Zavina 1 file\r\n");
    EXPECT_FALSE(GlobalPrefs->GetGroupVer1());

    // Switched off, the question leaves the stored choice alone.
    GlobalPrefs->SetGroupVer1(true);
    SetDialogKeyShown("ConsolidateVer1", false);
    sink.Clear();
    open(file);
    // Only the notice is left; it has no part in the switch for the question.
    EXPECT_EQ(sink.Texts().size(), 1u);
    EXPECT_TRUE(GlobalPrefs->GetGroupVer1());
    ASSERT_NE(CurrentData, nullptr);
}
