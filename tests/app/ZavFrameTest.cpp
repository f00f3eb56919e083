// The main window: its 61 actions as the user sees them, their enabling,
// the opening of files from the command line, the menus and drops, the
// messages it answers, its toolbars and the close while an operation runs.
#include "tests/app/AppFixture.h"
#include "tests/support/Checkers.h"
#include "tests/support/PdfText.h"
#include "tests/support/Unprivileged.h"

#include "app/ActionIcons.h"
#include "app/Desktop.h"
#include "app/Notepad.h"
#include "app/ResultsWin.h"
#include "app/StatusWin.h"
#include "base/Exceptions.h"
#include "foundation/StatusCtrls.h"
#include "foundation/ui/PendingClose.h"
#include "foundation/ui/PrinterSelection.h"
#include "foundation/ui/PrinterSetupDlg.h"
#include "foundation/ui/RecentFileList.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QDropEvent>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include <cstdio>
#include <filesystem>
#include <set>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace zav;

namespace {

// Holds the expected texts of one action as plain C strings, so the table needs no access to the
// program's own definitions. An empty shortcut or long hint is still compared and means the action
// must have none; an empty short hint means the tooltip is left unchecked.
struct ActionRow {
    const char *name;
    const char *caption;
    const char *shortcut;
    const char *shortHint;
    const char *longHint;
};

// What the user sees of each action, written out from the menus' design.
const ActionRow Rows[] = {
    {"ActFileNew", "&New", "", "New", "Create a new data file"},
    {"ActFileOpen", "&Open...", "Ctrl+O", "Open", "Open an existing data or desktop file"},
    {"ActFileReopen", "&Reopen", "", "", ""},
    {"ActFileClose", "&Close", "", "Close", "Close data file and all windows"},
    {"ActFileSave", "&Save Data", "Ctrl+S", "Save", "Save current data file"},
    {"ActFileSaveDataAs", "Save Data &As...", "", "Save As", "Save data with new name"},
    {"ActFileRestoreDesktop", "Open Des&ktop...", "", "Open Desktop", "Load a previously saved desktop"},
    {"ActFileSaveDesktop", "Save &Desktop", "", "Save Desktop", "Save current state of desktop"},
    {"ActFileSaveDesktopAs", "Save Des&ktop &As...", "", "Save Desktop As", "Save desktop with new name"},
    {"ActFileImport", "&Import...", "", "Import", "Import spreadsheet or database"},
    {"ActFileExport", "&Export...", "", "Export data", "Export data"},
    {"ActFilePrint", "&Print...", "Ctrl+P", "Print", "Print current window"},
    {"ActFilePrintSetup", "Printe&r Setup...", "", "Setup Printer", "Set printer options"},
    {"ActFilePageSetup", "Pa&ge Setup...", "", "Page Setup", "Set page dimensions"},
    {"ActFileExit", "E&xit", "", "Exit", "Exit Zavina"},
    {"ActEditUndo", "&Undo", "Ctrl+Z", "Undo", "Command not available; nothing to undo."},
    {"ActEditRedo", "&Redo", "Shift+Ctrl+Z", "Redo", "Command not available; nothing to redo."},
    {"ActEditCut", "Cu&t", "Ctrl+X", "Cut", "Cut to clipboard"},
    {"ActEditCopy", "&Copy", "Ctrl+C", "Copy", "Copy to clipboard"},
    {"ActEditPaste", "&Paste", "Ctrl+V", "Paste", "Paste from clipboard"},
    {"ActEditDelete", "&Delete", "Del", "Delete", "Delete selection"},
    {"ActEditSelectAll", "Select &All", "", "Select all", "Select all text"},
    {"ActEditDeletePage", "Delete Pa&ge", "", "Delete Page", "Delete current page"},
    {"ActEditInsRowCol", "&Insert Row/Column", "", "Insert Row/Col", "Insert row or column"},
    {"ActEditDelRowCol", "D&elete Row/Column", "", "Delete Row/Col", "Delete row or column"},
    {"ActDataTitle", "Edit T&itle...", "", "Edit Title", "Change the title of a file"},
    {"ActDataEdit", "&Edit Data", "", "Edit Data", "Open data editor for current file"},
    {"ActDataFreq", "Edit Fre&quencies...", "", "Edit Frequecies", "Edit current data column in a frequency table"},
    {"ActDataVarChange", "Change &Variable Type...", "", "Change variable type", "Change type of variable"},
    {"ActDatLayout", "Change &Data Structure...", "", "Change data layout",
     "Change between subgrouped data and independent columns"},
    {"ActDataConvertXY", "Convert &X/Y to Vector...", "", "Convert X/Y", "Convert X/Y data to vector"},
    {"ActDataGroup", "Set Sub&grouping Variable...", "", "Set Subgroup", "Select variable for subgrouping results"},
    {"ActDataFilter", "Fi&lter Data", "", "Filter Data", "Filter data to analyze a subset"},
    {"ActDataDefineVect", "Define &Vector Pair...", "", "Define Vector Pair",
     "Define Pair of Variables as Vector (Angle & Linear)"},
    {"ActDataSort", "&Sort Data...", "", "Sort Data", "Sort current data column"},
    {"ActDataFill", "&Fill...", "", "Fill Data", "Fill the current column with  the specified data"},
    {"ActDataFind", "Fi&nd...", "Ctrl+F", "Find", "Find data"},
    {"ActDataReplace", "R&eplace...", "Ctrl+H", "Replace", "Replace data"},
    {"ActAnalyStats", "&Stats...", "", "Stats", "Calculate basics stats"},
    {"ActAnalyPair", "&Multisample Tests...", "", "Multisample tests", "Calculate multisample tests"},
    {"ActAnalyCorr", "&Correlations...", "", "Correlations", "Pairwise correlations"},
    {"ActGraHisto", "&Histograms...", "", "Histograms", "Create histograms"},
    {"ActGraHisto2", "Two-var Histograms...", "", "2 Var Histograms", "Create 2-variable histograms"},
    {"ActGra2Vect", "Circular-linear...", "", "Circular-Linear", "Create circular-linear plots"},
    {"ActGraRaw", "Raw Data...", "", "Raw Data", "Create a raw data plot"},
    {"ActGraDistrib", "&Distribution...", "", "Distribution", "Create distribution graph"},
    {"ActGra2Samp", "Two Sample...", "", "Scatterplot", "Create scatterplot"},
    {"ActGraEdit", "&Edit Graph...", "", "Edit Graph", "Modify current graph"},
    {"ActOptFont", "&Font...", "", "Font", "Set font for current window"},
    {"ActOptFormat", "F&ormat...", "", "Change Format", "Change format of data in current window"},
    {"ActOptPref", "&Preferences...", "", "Preferences", "Change program settings"},
    {"ActWinNotepad", "Show &Notepad", "", "Notepad", "Show/hide notepad window"},
    {"ActWinArrange", "&Arrange Icons", "", "Arrange", "Arrange window icons at bottom of main window"},
    {"ActWinCascade", "&Cascade", "", "Cascade", "Arrange windows to overlap"},
    {"ActWinCloseAll", "C&lose All", "", "Close All", "Close all windows"},
    {"ActWinMinimizeAll", "&Minimize All", "", "Minimize All", "Minimize all windows"},
    {"ActWinTile", "&Tile", "", "Tile", "Arrange windows to be tiled"},
    {"ActHelpIndex", "&Index", "", "Help", "Display help index"},
    {"ActHelpUpdates", "Check for &updates...", "", "Updates", "Check for updates"},
    {"ActHelpWebsite", "&Visit Zavina website", "", "Visit Zavina website", "Visit Zavina website"},
    {"ActHelpAbout", "&About...", "", "About", "About Zavina"},
};

} // namespace

// Finds each action by its object name below the frame, so the order of the table does not matter,
// and compares what a live QAction reports rather than the entry it was made from.
TEST_F(AppFixture, EveryActionCarriesItsNameCaptionShortcutAndHints)
{
    start();
    ASSERT_EQ(std::size(Rows), 61u);
    // Ties the table to the program's own count. An action added there stops the test here until
    // it has a row, instead of going unchecked, and the literal 61 above has to move with it.
    ASSERT_EQ(static_cast<std::size_t>(ActionCount), std::size(Rows));
    for (const ActionRow &row : Rows) {
        SCOPED_TRACE(row.name);
        auto *action = frame->findChild<QAction *>(QString::fromLatin1(row.name));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text().toStdString(), row.caption);
        // An empty string gives an empty QKeySequence, which equals that of an action without a
        // shortcut. Rows with "" therefore also prove that no shortcut slipped in.
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(row.shortcut)));
        // A QAction without a tooltip of its own answers with its text, so comparing
        // ActFileReopen, the one row with an empty short hint, against "" would fail though no
        // hint was set.
        if (*row.shortHint) {
            EXPECT_EQ(action->toolTip().toStdString(), row.shortHint);
        }
        EXPECT_EQ(action->statusTip().toStdString(), row.longHint);
    }
}

// Checks the enabling rules in the state just after a start without a file: a few commands by
// name, then by rule all that need a window, and last that wiring a command is what lets its rule
// take effect.
TEST_F(AppFixture, WithNoWindowOnlyTheCommandsThatNeedNoneAreEnabled)
{
    start();
    for (TZavActionId id : {ActFileOpen, ActOptPref, ActFileExit, ActHelpIndex, ActHelpAbout, ActHelpWebsite})
        EXPECT_TRUE(enabled(id)) << ActionDef(id).ObjectName;
    // Walks the definitions instead of a list of names, so an action added later under one of
    // these three rules is covered without a change here.
    for (const TActionDef &def : ActionDefs())
        if (def.Rule == TActionRule::Safe || def.Rule == TActionRule::Contents || def.Rule == TActionRule::Editor) {
            EXPECT_FALSE(enabled(def.Id)) << def.ObjectName;
        }
    // Commands of windows built elsewhere stay greyed until they are wired,
    // and then follow their rule.
    EXPECT_TRUE(enabled(ActFileRestoreDesktop)) << "wired, and needs no window";
    // Each of the two is checked on both sides of the wiring. The empty members passed to Wire
    // leave out the optional handlers, so the enabling seen afterwards comes from the action's
    // rule and not from an update handler.
    for (TZavActionId id : {ActFileNew, ActFileImport}) {
        EXPECT_FALSE(enabled(id)) << ActionDef(id).ObjectName;
        frame->Wire(id, {[] {}, {}, {}});
        EXPECT_TRUE(enabled(id)) << ActionDef(id).ObjectName;
    }
}

// Opens a data file from the command line, which leaves the status window active, and checks which
// commands that window allows. Two analysis and data commands are wired here first, because an
// unwired command is greyed whatever window is active.
TEST_F(AppFixture, WithEveryTypeOpenTheStatusWindowEnablesTheDataCommands)
{
    start(everyTypeArgument());
    ASSERT_NE(CurrentData, nullptr);
    ASSERT_NE(StatusWin, nullptr);
    ASSERT_EQ(frame->ActiveWindowKind(), awStatusWin);
    // Counts the runs of the wired handler, so that the trigger below proves more than enabling:
    // one trigger must reach the handler exactly once.
    int statsRuns = 0;
    frame->Wire(ActAnalyStats, {[&] { ++statsRuns; }, {}, {}});
    frame->Wire(ActDataEdit, {[] {}, {}, {}});
    for (TZavActionId id : {ActFileClose, ActFileSaveDataAs, ActWinCascade, ActWinCloseAll, ActAnalyStats, ActDataEdit})
        EXPECT_TRUE(enabled(id)) << ActionDef(id).ObjectName;
    // Unmodified data need no saving; the status window has nothing to
    // print, copy or format, and the editor's commands need the editor.
    for (TZavActionId id : {ActFileSave, ActFilePrint, ActEditCopy, ActEditUndo, ActOptFont, ActDataSort})
        EXPECT_FALSE(enabled(id)) << ActionDef(id).ObjectName;
    EXPECT_EQ(frame->Action(ActFileExport)->statusTip(), "Export data");

    // The modified flag is the only thing that changes between the check above, where Save is
    // greyed, and the one below, where it is enabled.
    CurrentData->SetModified(true);
    EXPECT_TRUE(enabled(ActFileSave));
    frame->Action(ActAnalyStats)->trigger();
    EXPECT_EQ(statsRuns, 1);
}

// Compares the same frame in the busy and the idle state. The file is opened first so that Close,
// Stats and Cascade would be enabled if the program were idle; without it their greying would say
// nothing about being busy.
TEST_F(AppFixture, WhileBusyOnlyExitHelpAndTheAbortStayAvailable)
{
    start(everyTypeArgument());
    // Without this wiring Stats would be greyed in both states, and the last check, that it comes
    // back when the operation ends, could not hold.
    frame->Wire(ActAnalyStats, {[] {}, {}, {}});
    StatusCtrls->SetBusy(true);
    for (TZavActionId id : {ActFileOpen, ActFileClose, ActAnalyStats, ActOptPref, ActWinCascade})
        EXPECT_FALSE(enabled(id)) << ActionDef(id).ObjectName;
    for (TZavActionId id : {ActFileExit, ActHelpIndex, ActHelpAbout})
        EXPECT_TRUE(enabled(id)) << ActionDef(id).ObjectName;
    StatusCtrls->SetBusy(false);
    EXPECT_TRUE(enabled(ActAnalyStats));
}

// An update handler that raises must not switch the updates off for good.
TEST_F(AppFixture, AnUpdateThatRaisesLeavesLaterUpdatesOn)
{
    start();
    // The handler captures this flag by reference, so the same handler can raise at first and then
    // return normally without being wired again.
    bool raise = true;
    const auto update = [&](QAction &) {
        if (raise)
            throw Exception("update refused");
    };
    // Wire itself brings the actions up to date, so the handler's exception comes out of this call
    // and not out of some later event.
    EXPECT_THROW(frame->Wire(ActFileNew, {[] {}, {}, update}), Exception);
    raise = false;
    // Import is not wired yet and must be greyed. The change to enabled two lines on can then only
    // come from an update that ran after the exception.
    EXPECT_FALSE(enabled(ActFileImport));
    frame->Wire(ActFileImport, {[] {}, {}, {}});
    EXPECT_TRUE(enabled(ActFileImport));
}

// Opens the same bytes under two names. Since the content is equal, the different outcomes can
// only come from the extension: upper-case ZAV loads the data, while zdkx is taken for a desktop
// and leaves no data behind.
TEST_F(AppFixture, ActionsAreDispatchedByExtensionInAnyCase)
{
    start();
    const std::string text = zavtest::readFileBytes(zavtest::fixturePath("every_type.zav"));
    open(write("CAPITALS.ZAV", text));
    ASSERT_NE(CurrentData, nullptr);
    // The number of variables shows that the file was really read, not merely that a data object
    // was created for it.
    EXPECT_EQ(CurrentData->GetVariableCount(), 14);
    // A desktop by its extension's first four characters, never read as data.
    frame->close();
    const std::string desktop = write("layout.zdkx", text);
    // The old frame is destroyed before the new one is built. Assigning the new frame directly
    // would construct it while the first still existed, and two main windows would be alive at
    // once.
    frame.reset();
    frame = std::make_unique<TZavFrame>();
    start();
    open(desktop);
    EXPECT_EQ(CurrentData, nullptr);
}

// Sets up two things that could open at start, a remembered desktop with restoring switched on and
// a data file after the option. The option must hold back both, and without a message.
TEST_F(AppFixture, AnOptionOnTheCommandLineOpensNothingAndRestoresNoDesktop)
{
    // Restoring has to be on and a last desktop recorded, or an empty desktop name at the end
    // would prove nothing about the option.
    GlobalPrefs->SetAutoRestore(true);
    AppSettings->WriteString("Zavina", "LastDesk", write("last.zdk", "x"));
    start({QStringLiteral("-x"), QString::fromStdString(zavtest::fixturePath("every_type.zav").string())});
    EXPECT_EQ(CurrentData, nullptr);
    EXPECT_TRUE(Desktop->DesktopName.empty());
    EXPECT_TRUE(sink.Texts().empty());
}

TEST_F(AppFixture, ALastDesktopDeletedSinceIsForgottenAtStartUp)
{
    GlobalPrefs->SetAutoRestore(true);
    // Only the path is made here; no file is written, so the recorded desktop does not exist when
    // the program starts.
    const std::string deleted = dir.file("deleted.zdk").string();
    AppSettings->WriteString("Zavina", "LastDesk", deleted);
    start();
    EXPECT_TRUE(Desktop->DesktopName.empty());
    // The default "?" would come back if the entry were missing. Expecting an empty string shows
    // that the entry is kept but emptied, so the next start has no desktop to look for.
    EXPECT_EQ(AppSettings->ReadString("Zavina", "LastDesk", "?"), "");
    EXPECT_EQ(frame->windowTitle(), "Zavina 3");

    // A change to the data alone is no change to a desktop that has no name.
    open(writeTwentyCases());
    CurrentData->SetModified(true);
    EXPECT_FALSE(Desktop->IsModified());
    EXPECT_FALSE(std::filesystem::exists(deleted));
}

// Passes a path that was never created as the command-line argument. The user must get one
// message, and it must carry the full path rather than the bare file name.
TEST_F(AppFixture, AMissingFileIsReportedByName)
{
    const std::string missing = dir.file("nowhere.zav").string();
    start({QString::fromStdString(missing)});
    EXPECT_EQ(CurrentData, nullptr);
    ASSERT_EQ(sink.Texts().size(), 1u);
    EXPECT_EQ(sink.Texts()[0], "File " + missing + " not found");
}

// Plays the other user by holding a lock on the file through a descriptor of its own, then lets
// the program open it. After a Yes the data must be marked read only, hold no lock, and still
// carry the name of the original.
TEST_F(AppFixture, AFileInUseOpensReadOnlyFromACopyWhenTheUserAgrees)
{
    const std::string name = writeTwentyCases();
    const int holder = ::open(name.c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    // An flock belongs to the open file description, not to the process, so a lock taken here
    // conflicts with one asked for through another open even inside the same program. A shared
    // lock is enough to refuse an exclusive one.
    ASSERT_EQ(::flock(holder, LOCK_SH), 0);
    start();
    // The answer is given before the file is opened, because the question is asked while open is
    // still running and the test gets no turn in between.
    sink.Answer(mrYes);
    open(name);
    ::close(holder);
    ASSERT_EQ(sink.Texts().size(), 1u) << sink.Texts().back();
    EXPECT_EQ(sink.Texts()[0], "File " + name + " is in use by another user; open read only?");
    ASSERT_NE(StatusWin, nullptr);
    EXPECT_EQ(StatusWin->DataFilename->text().toStdString(), name + " (read only)");
    EXPECT_FALSE(CurrentData->IsLocked());
    // The temporary copy is gone again; the data keep the real name.
    EXPECT_EQ(CurrentData->FileName, name);
}

// Uses the same lock as the test before, but answers No. Neither data nor a status window may
// remain, so that a refusal leaves the program as it was before the attempt.
TEST_F(AppFixture, AFileInUseStaysClosedWhenTheUserDeclines)
{
    const std::string name = writeTwentyCases();
    const int holder = ::open(name.c_str(), O_RDWR);
    ASSERT_EQ(::flock(holder, LOCK_SH), 0);
    start();
    sink.Answer(mrNo);
    open(name);
    ::close(holder);
    EXPECT_EQ(CurrentData, nullptr);
    EXPECT_EQ(StatusWin, nullptr);
}

TEST_F(AppFixture, AFileWithoutWritePermissionOpensReadOnlyWithoutAQuestion)
{
    // File modes do not hold back the superuser, who could write to the file all the same. The
    // test means something only when it runs as an ordinary user.
    ZAV_RUN_UNPRIVILEGED();
    const std::string name = writeTwentyCases();
    // Replaces the mode by read for owner, group and others (0444), so even the owner, under whom
    // the test runs, cannot write.
    std::filesystem::permissions(name, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    start();
    open(name);
    // A file in use asks first, but here there is nothing to decide: the user could not get write
    // access by waiting, so the file opens read only at once.
    EXPECT_TRUE(sink.Texts().empty());
    ASSERT_NE(StatusWin, nullptr);
    EXPECT_EQ(StatusWin->DataFilename->text().toStdString(), name + " (read only)");
}

// Sends the two events of a drop straight to the frame, with no window system in between: first
// the enter, which must be accepted for a real drop to follow, then the drop itself.
TEST_F(AppFixture, DroppingThreeFilesOpensTheFirst)
{
    start();
    const std::string first = writeTwentyCases("first.zav");
    const std::string second = writeTwentyCases("second.zav");
    const std::string third = writeTwentyCases("third.zav");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(first)), QUrl::fromLocalFile(QString::fromStdString(second)),
                  QUrl::fromLocalFile(QString::fromStdString(third))});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_NE(CurrentData, nullptr) << (sink.Texts().empty() ? "" : sink.Texts().back());
    EXPECT_EQ(CurrentData->FileName, first);
    // Looking at the recent files as well shows that the second and third file were not opened and
    // then replaced; either would have left an entry of its own.
    EXPECT_EQ(frame->RecentFileList->FileNames(), std::vector<std::string>{first});
}

TEST_F(AppFixture, TheErrorHooksPingIsAnsweredAndChangesNothing)
{
    start();
    // The caller gets back the number it passed in, and the empty list of messages shows that the
    // call was not taken for an error to report.
    EXPECT_EQ(frame->ErrorQueued(999), 999);
    EXPECT_TRUE(sink.Texts().empty());
}

// Pins down a delay that restarts with each change. Counted from the first change, the second
// comes at 500 ms and the first check at about 1200 ms. A delay of 1000 ms, say, would have fired
// by then if it had not restarted; restarted, it fires at about 1500 ms.
TEST_F(AppFixture, TwoLocaleChangesLeadToOneRefresh)
{
    start();
    QSignalSpy refreshed(frame.get(), &TZavFrame::localeRefreshed);
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(frame.get(), &change);
    QTest::qWait(500);
    QApplication::sendEvent(frame.get(), &change);
    QTest::qWait(700);
    EXPECT_EQ(refreshed.count(), 0) << "the wait starts again with the second change";
    // Waits up to another second, so the refresh has to come between about 700 and 1700 ms after
    // the second change. Slowing the program's delay beyond that breaks the test.
    EXPECT_TRUE(refreshed.wait(1000));
    // Leaves time for a second refresh to show up, in case each change had started a timer of its
    // own.
    QTest::qWait(200);
    EXPECT_EQ(refreshed.count(), 1);
}

// Closes the frame from inside a running command. The close asks whether to cancel, the Yes turns
// into an exception at an abort point, and the command unwinds with its data still there. Only
// when the event loop gets control again does the frame close and free data and status window.
TEST_F(AppFixture, ACommandPumpingEventsSurvivesTheCloseAndTheFrameClosesAfterIt)
{
    start(everyTypeArgument());
    bool commandReturned = false;
    bool dataAliveDuringCommand = true;
    frame->Wire(ActAnalyStats, {[&] {
                                    StatusCtrls->SetBusy(true);
                                    // A zero timer fires at the next pumping of events, so the
                                    // close arrives within ProcessMessages while the command is
                                    // still on the stack, as a user's click would.
                                    QTimer::singleShot(0, frame.get(), [&] { frame->close(); });
                                    try {
                                        for (int i = 0; i < 200; ++i) {
                                            StatusCtrls->ProcessMessages();
                                            // Once false, the flag stays false, so a window or
                                            // data object that vanished in any round is still
                                            // reported at the end.
                                            dataAliveDuringCommand = dataAliveDuringCommand && CurrentData && StatusWin;
                                        }
                                    } catch (...) {
                                        // The busy state has to be cleared on the way out, since
                                        // the exception skips whatever follows the loop. It is
                                        // then thrown on, as a real command would do, and must be
                                        // stopped before it reaches the caller of trigger, which
                                        // has no handler.
                                        StatusCtrls->SetBusy(false);
                                        commandReturned = true;
                                        throw;
                                    }
                                },
                                {}, {}});
    sink.Answer(mrYes); // "Cancel current operation?"
    frame->Action(ActAnalyStats)->trigger();
    EXPECT_TRUE(commandReturned) << "the confirmed abort ends the command at its next abort point";
    EXPECT_TRUE(dataAliveDuringCommand);
    EXPECT_EQ(sink.Texts().front(), "Cancel current operation?");
    EXPECT_TRUE(frame->isVisible()) << "nothing closes while the command is on the stack";
    // The postponed close waits in the event queue. Before this call the frame must still be
    // visible, after it the frame must be gone.
    QApplication::processEvents();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(CurrentData, nullptr);
    EXPECT_EQ(StatusWin, nullptr);
}

// The counterpart of the test above: the same close during a command, answered with No. The
// command must run to its end without an exception, and no close may be left waiting for later.
TEST_F(AppFixture, AClosingRefusedDuringACommandLeavesEverythingRunning)
{
    start(everyTypeArgument());
    // Declared outside the handler so that the count outlives it. It reaches 50 only if no
    // ProcessMessages call raised; an abort would leave it lower.
    int rounds = 0;
    frame->Wire(ActAnalyStats, {[&] {
                                    StatusCtrls->SetBusy(true);
                                    QTimer::singleShot(0, frame.get(), [&] { frame->close(); });
                                    for (; rounds < 50; ++rounds)
                                        StatusCtrls->ProcessMessages();
                                    StatusCtrls->SetBusy(false);
                                },
                                {}, {}});
    sink.Answer(mrNo);
    frame->Action(ActAnalyStats)->trigger();
    // Gives a close that was wrongly postponed the chance to run, so that the frame still being
    // visible below means none was pending.
    QApplication::processEvents();
    EXPECT_EQ(rounds, 50);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_NE(CurrentData, nullptr);
}

TEST_F(AppFixture, TheFirstStartShowsFiveToolbarsAndResetBringsThatLayoutBack)
{
    start();
    // Collects the names in the order of the toolbar ids, so one comparison covers both which bars
    // are shown and that no other is.
    const auto visibleBars = [this] {
        std::vector<std::string> names;
        for (int id = 0; id < TZavFrame::ToolbarCount; ++id)
            if (frame->Toolbar(static_cast<TZavFrame::TToolbarId>(id))->isVisible())
                names.push_back(frame->Toolbar(static_cast<TZavFrame::TToolbarId>(id))->objectName().toStdString());
        return names;
    };
    const std::vector<std::string> firstStart{"FileToolbar", "EditToolbar", "DataToolbar", "StatisticsToolbar",
                                              "GraphsToolbar"};
    EXPECT_EQ(visibleBars(), firstStart);
    // Changes the layout in both directions, one standard bar hidden and one extra bar shown, so
    // the reset has to do both to pass.
    frame->Toolbar(TZavFrame::tbData)->hide();
    frame->Toolbar(TZavFrame::tbHelp)->show();
    {
        // QMainWindow hands the menu from createPopupMenu over to the caller, who has to delete
        // it. The block ends its life before the frame is closed and destroyed.
        std::unique_ptr<QMenu> menu(frame->createPopupMenu());
        QAction *reset = menu->findChild<QAction *>(QStringLiteral("Resettoolbars1"));
        ASSERT_NE(reset, nullptr);
        EXPECT_EQ(reset->text(), "&Reset toolbars");
        reset->trigger();
        EXPECT_EQ(visibleBars(), firstStart);
    }

    // The layout at closing is the next start's.
    frame->Toolbar(TZavFrame::tbHelp)->show();
    // The layout is stored by closing, so the close must come before the frame is destroyed. The
    // new frame then reads the settings as a next start would; Help is not among the first start's
    // bars, so seeing it proves they were used.
    frame->close();
    frame.reset();
    frame = std::make_unique<TZavFrame>();
    start();
    EXPECT_TRUE(frame->Toolbar(TZavFrame::tbHelp)->isVisible());
}

// Standard commands show the desktop theme's picture of them; the
// program's own show a drawing of their graph or test. Every toolbar
// picture has ink at the sizes toolbars and menus use, greyed when the
// command is disabled, and no two pictures on a toolbar are the same.
TEST_F(AppFixture, ToolbarButtonsShowPicturesOfTheirCommands)
{
    // The offscreen platform searches no icon folders; a desktop's
    // platform searches the system's, where the theme is installed.
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
    start();
    const std::pair<TZavActionId, const char *> themed[] = {
        {ActFileOpen, "document-open"}, {ActFileSave, "document-save"}, {ActFilePrint, "document-print"},
        {ActEditUndo, "edit-undo"},     {ActEditCopy, "edit-copy"},     {ActDataFind, "edit-find"}};
    // The names can be checked only where the icon theme is installed. The rest of the test, ink,
    // greying and differences, runs with or without it.
    if (zavtest::CheckerPresent(QIcon::hasThemeIcon(QStringLiteral("document-open")),
                                "the desktop's icon theme (adwaita-icon-theme)")) {
        for (const auto &[id, name] : themed)
            EXPECT_EQ(ActionIcon(id).name().toStdString(), name);
    }

    // Counts the pixels that are not fully transparent. An icon can be non-null and still draw
    // nothing, which only looking at its pixels can tell.
    const auto ink = [](const QImage &image) {
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) > 0;
        return opaque;
    };
    const int sizes[] = {16, 24, 32};
    std::vector<QAction *> actions;
    // Separators are actions too but have no picture, so they are left out; each remaining action
    // must have one.
    for (int bar = 0; bar < TZavFrame::ToolbarCount; ++bar)
        for (QAction *action : frame->Toolbar(static_cast<TZavFrame::TToolbarId>(bar))->actions())
            if (!action->isSeparator())
                actions.push_back(action);
    // One row per button: the picture at each size, then disabled.
    QImage sheet(40 * 4, 36 * static_cast<int>(actions.size()), QImage::Format_ARGB32);
    // A new QImage holds arbitrary memory, so it is filled before anything is drawn. Rows are 36
    // pixels high to hold the 32-pixel picture, and the four columns, 40 wide, start at 0, 40 and
    // 80 for the sizes and 120 for the disabled one.
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    // One set serves all toolbars, so a picture may not appear twice anywhere, not just within one
    // bar. Putting the same command on two bars would fail here too.
    std::set<std::string> seen;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(actions[i]->objectName().toStdString());
        const QIcon icon = actions[i]->icon();
        ASSERT_FALSE(icon.isNull());
        int x = 0;
        for (int size : sizes) {
            const QImage normal = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
            // Asks for more than a twentieth of the area in whole numbers: over 12 pixels at 16,
            // over 28 at 24 and over 51 at 32.
            EXPECT_GT(ink(normal), size * size / 20) << size;
            painter.drawImage(x, static_cast<int>(i) * 36, normal);
            x += 40;
        }
        const QImage disabled = icon.pixmap(QSize(24, 24), QIcon::Disabled).toImage();
        EXPECT_GT(ink(disabled.convertToFormat(QImage::Format_ARGB32)), 24 * 24 / 20);
        // A disabled picture could have enough ink and still look enabled, so it must also differ
        // from the normal one of the same size.
        EXPECT_NE(disabled, icon.pixmap(QSize(24, 24)).toImage());
        painter.drawImage(x, static_cast<int>(i) * 36, disabled);
        const QImage picture = icon.pixmap(24, 24).toImage();
        const std::string bytes(reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes());
        // The raw pixels are the key, and insert reports false in second when an equal picture is
        // already in the set.
        EXPECT_TRUE(seen.insert(bytes).second) << "the same picture as another button";
    }
    painter.end();
    // The sheet is kept for looking at by eye. It lands below the directory the test is run from.
    std::filesystem::create_directories("test-artifacts");
    EXPECT_TRUE(sheet.save("test-artifacts/toolbar-icons.png"));
}

// Until the user has placed it, the main window takes most of the screen,
// centred; the notepad and the results window open at a size that shows
// their contents rather than a corner of them.
TEST_F(AppFixture, TheFirstStartFillsMostOfTheScreenAndWindowsOpenLargeEnoughToRead)
{
    start();
    const QRect screen = frame->screen()->availableGeometry();
    const QRect placed = frame->frameGeometry();
    // About 80%: the window manager's frame is only known once shown.
    EXPECT_NEAR(placed.width(), screen.width() * 0.8, screen.width() * 0.02);
    // The tolerance is a fiftieth of the screen: at an available height of 800 the frame may be
    // 624 to 656 high, around the wanted 640.
    EXPECT_NEAR(placed.height(), screen.height() * 0.8, screen.height() * 0.02);
    EXPECT_NEAR(placed.center().x(), screen.center().x(), 2);
    EXPECT_NEAR(placed.center().y(), screen.center().y(), 2);

    QMdiArea *area = frame->findChild<QMdiArea *>();
    ASSERT_NE(area, nullptr);
    const QSize room = area->viewport()->size();
    TNotepad *notepad = ShowNotepad(area);
    // The smaller of the wanted size and the room counts, so on a small screen a notepad that
    // fills the area still passes.
    EXPECT_GE(notepad->width(), std::min(440, room.width()));
    EXPECT_GE(notepad->height(), std::min(320, room.height()));
    auto *results = new TResultsWin(nullptr, 0, TResultKind::Statistics, "");
    // The wanted width is three quarters of the room but at least 640, and the room is the limit.
    // A room of 1000 asks for 750, one of 800 for 640, one of 500 for 500.
    EXPECT_GE(results->width(), std::min(room.width(), std::max(640, room.width() * 3 / 4)));
    EXPECT_GE(results->height(), std::min(room.height(), std::max(480, room.height() * 3 / 4)));
    EXPECT_LE(results->width(), room.width());
}

// Sends the event Qt raises when the pointer rests on a menu entry or button, and looks for its
// text in the panel label, which shows that the frame handles the event itself.
TEST_F(AppFixture, HintsGoToTheStatusTextOnly)
{
    start();
    QStatusTipEvent tip(QStringLiteral("Open an existing data or desktop file"));
    QApplication::sendEvent(frame.get(), &tip);
    auto *panel = frame->findChild<QLabel *>(QStringLiteral("StatusPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text(), "Open an existing data or desktop file");
}

// Follows one file through the list: opened, closed, reopened from its entry, closed again and
// then deleted. Reopen is greyed while the list is empty, and a failed reopening must both report
// the file and drop its entry.
TEST_F(AppFixture, ARecentFileReopensFromTheReopenMenu)
{
    start();
    EXPECT_FALSE(enabled(ActFileReopen));
    const std::string name = writeTwentyCases();
    open(name);
    frame->Action(ActFileClose)->trigger();
    ASSERT_EQ(CurrentData, nullptr);
    EXPECT_TRUE(enabled(ActFileReopen));
    ASSERT_EQ(frame->Action(ActFileReopen)->menu(), frame->ReopenMenu);
    frame->RecentFileList->EntryAction(0)->trigger();
    ASSERT_NE(CurrentData, nullptr);
    EXPECT_EQ(CurrentData->FileName, name);

    // A file gone since is reported and leaves the list.
    frame->Action(ActFileClose)->trigger();
    std::filesystem::remove(name);
    frame->RecentFileList->EntryAction(0)->trigger();
    EXPECT_EQ(CurrentData, nullptr);
    EXPECT_EQ(sink.Texts().back(), "File " + name + " not found");
    EXPECT_EQ(frame->RecentFileList->Count(), 0);
}

TEST_F(AppFixture, FileOpenTakesTheReadOnlyChoiceAndRemembersTheFolder)
{
    start();
    const std::string name = writeTwentyCases();
    // Stands in for the file dialog, which would wait for a user. It fills in the two reference
    // parameters and returns true, as a confirmed dialog would.
    frame->OpenDialog = [&](std::string &fileName, bool &readOnly) {
        fileName = name;
        readOnly = true;
        return true;
    };
    frame->Action(ActFileOpen)->trigger();
    ASSERT_NE(StatusWin, nullptr);
    EXPECT_EQ(StatusWin->DataFilename->text().toStdString(), name + " (read only)");
    EXPECT_FALSE(CurrentData->IsLocked());
    // The setting holds the folder alone, without the file's name, ready for the next dialog to
    // start in.
    EXPECT_EQ(AppSettings->ReadString("Zavina", "LastDir", ""), dir.path().string());
    // Wired first, because an unwired command is greyed anyway and the check below would then say
    // nothing about read-only data.
    frame->Wire(ActDataTitle, {[] {}, {}, {}});
    EXPECT_FALSE(enabled(ActDataTitle)) << "a read-only title cannot change";
    CurrentData->ReadOnly = 0;
    EXPECT_TRUE(enabled(ActDataTitle));
}

TEST_F(AppFixture, ArrangeIconsLinesTheMinimizedWindowsUpAtTheBottom)
{
    start();
    open(writeTwentyCases());
    frame->Action(ActWinMinimizeAll)->trigger();
    ASSERT_TRUE(StatusWin->isMinimized());
    // Moves the minimised window away from where it was put, so that arranging has something to do
    // and the check cannot pass by chance.
    StatusWin->move(200, 10);
    frame->Action(ActWinArrange)->trigger();
    EXPECT_EQ(StatusWin->x(), 0);
    // QRect::bottom is the last row inside the window, one less than top plus height. A window at
    // 300 that is 30 high gives 329, and the added 1 makes it 330, comparable with the height of
    // the area.
    EXPECT_EQ(StatusWin->geometry().bottom() + 1, frame->MdiArea()->viewport()->height());
}

// Choosing a minimised window from the Window menu shows it as it was:
// maximised (with its name in the caption) or in its own place.
TEST_F(AppFixture, TheWindowMenuShowsAMinimisedWindowAsItWas)
{
    start();
    open(writeTwentyCases());
    QMdiArea *area = frame->MdiArea();
    TNotepad *notepad = ShowNotepad(area);
    area->setActiveSubWindow(notepad);
    notepad->showNormal();
    // The place the notepad must return to. It is set after showNormal, so it is the geometry of
    // the normal state and not of a maximised one.
    notepad->setGeometry(30, 40, 300, 200);
    area->setActiveSubWindow(StatusWin);
    StatusWin->showMaximized();
    QApplication::processEvents();
    for (QMdiSubWindow *window : {static_cast<QMdiSubWindow *>(StatusWin), static_cast<QMdiSubWindow *>(notepad)})
        window->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(StatusWin->isMinimized()) << int(StatusWin->windowState());
    ASSERT_TRUE(notepad->isMinimized()) << int(notepad->windowState());
    const auto choose = [&](const QString &caption) {
        // The list is brought up to date when the menu is about to show. Nothing opens the menu
        // here, so the signal is raised by hand before the entries are read.
        emit frame->WindowMenu->aboutToShow();
        // An entry's text has something before the caption, so only the end is compared, with the
        // space in front: "Notepad" matches a text that ends in " Notepad".
        for (QAction *item : frame->WindowMenu->actions())
            if (item->text().endsWith(QLatin1Char(' ') + caption))
                return item->trigger();
        ADD_FAILURE() << caption.toStdString() << " is not listed";
    };
    choose(notepad->windowTitle());
    QApplication::processEvents();
    EXPECT_FALSE(notepad->isMinimized());
    EXPECT_FALSE(notepad->isMaximized());
    EXPECT_EQ(notepad->geometry(), QRect(30, 40, 300, 200));
    EXPECT_EQ(area->activeSubWindow(), notepad);
    choose(StatusWin->windowTitle());
    QApplication::processEvents();
    EXPECT_TRUE(StatusWin->isMaximized());
    EXPECT_EQ(area->activeSubWindow(), StatusWin);
    EXPECT_EQ(frame->windowTitle().toStdString(), "Zavina 3 - [Currently open file]");
}

namespace {

// Stands for a computer without printers. An empty list has no valid position, hence the default
// index of -1.
class NoPrinters : public zav::TPrinterList {
public:
    std::vector<std::string> PrinterNames() const override { return {}; }
    int DefaultIndex() const override { return -1; }
};

} // namespace

// The paper and orientation chosen in Printer Setup are those the next
// print comes out on, here a PDF file for want of a printer.
TEST_F(AppFixture, PrinterSetupChoosesThePaperOfTheNextPrint)
{
    NoPrinters none;
    // The list is a local object that is passed by address. It is withdrawn with nullptr after the
    // print, so that the program does not keep a pointer to it once the test is over.
    SetPrinterList(&none);
    start();
    open(writeTwentyCases());
    TNotepad *notepad = ShowNotepad(frame->MdiArea());
    frame->MdiArea()->setActiveSubWindow(notepad);
    notepad->Memo1->setPlainText("Wind at the pier");
    ASSERT_TRUE(enabled(ActFilePrintSetup));
    QString confirm;
    // The runner plays the user: it gets the finished dialog, makes the choices and returns the
    // result instead of showing it. SetRunner hands back the runner before it, which is put in
    // place again right after the command.
    const auto previous = TPrinterSetupDlg::SetRunner([&](TPrinterSetupDlg &dialog) {
        confirm = dialog.OKBtn()->text();
        dialog.PaperSize->setCurrentIndex(dialog.PaperSize->findText("A5"));
        dialog.Landscape->setChecked(true);
        dialog.accept();
        return dialog.result();
    });
    frame->Action(ActFilePrintSetup)->trigger();
    TPrinterSetupDlg::SetRunner(previous);
    EXPECT_EQ(confirm, "OK");

    const std::filesystem::path pdf = dir.file("notes.pdf");
    // Sets only the output format and the file name. Paper and orientation are left alone, so what
    // the PDF shows can only have come from the setup dialog.
    notepad->ChoosePrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        return true;
    };
    ASSERT_TRUE(enabled(ActFilePrint));
    frame->Action(ActFilePrint)->trigger();
    SetPrinterList(nullptr);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    ZAV_NEED_CHECKER(zavtest::HaveProgram("pdfinfo"), "pdfinfo (poppler-utils)");
    // A5 across: wider than high.
    const std::string size = zavtest::pdfPageSize(pdf);
    double width = 0, height = 0;
    ASSERT_EQ(std::sscanf(size.c_str(), "Page size: %lf x %lf", &width, &height), 2) << size;
    // A5 is 148 by 210 mm. In points, at 72 to an inch of 25.4 mm, 210 mm gives 595.3 and 148 mm
    // gives 419.5; lying across, the longer side is the width.
    EXPECT_NEAR(width, 595.3, 1) << size;
    EXPECT_NEAR(height, 419.5, 1) << size;
}

// Stands for a computer with two printers. The first is the default, so a test that picks index 1
// makes a choice that differs from what it would get by doing nothing.
class TwoPrinters : public zav::TPrinterList {
public:
    std::vector<std::string> PrinterNames() const override { return {"Office laser", "Plotter"}; }
    int DefaultIndex() const override { return 0; }
};

// With printers installed, the printer chosen is the one the active window
// prints with from then on, on the paper chosen with it.
TEST_F(AppFixture, PrinterSetupChoosesThePrinterOfTheActiveWindow)
{
    TwoPrinters two;
    SetPrinterList(&two);
    start();
    open(writeTwentyCases());
    TNotepad *notepad = ShowNotepad(frame->MdiArea());
    frame->MdiArea()->setActiveSubWindow(notepad);
    notepad->Memo1->setPlainText("Wind at the pier");
    ASSERT_TRUE(enabled(ActFilePrintSetup));
    const auto previous = TPrinterSetupDlg::SetRunner([&](TPrinterSetupDlg &dialog) {
        // The dialog must open on the default printer. The Plotter found below is then the result
        // of the choice made here.
        EXPECT_EQ(dialog.PrinterName->currentText(), "Office laser");
        dialog.PrinterName->setCurrentIndex(1);
        dialog.Landscape->setChecked(true);
        dialog.accept();
        return dialog.result();
    });
    frame->Action(ActFilePrintSetup)->trigger();
    TPrinterSetupDlg::SetRunner(previous);
    QApplication::processEvents();
    EXPECT_EQ(SelectedPrinterName(), "Plotter");
    // The choice has to arrive in two places: in the program's selected printer, checked above,
    // and in the active window, which keeps the name for its own printing.
    EXPECT_EQ(notepad->PrinterName, "Plotter");
    EXPECT_EQ(CurrentPrinter().pageLayout().orientation(), QPageLayout::Landscape);
    SetPrinterList(nullptr);
}

TEST_F(AppFixture, TheCaptionNamesTheActiveWindowOnlyWhileItIsMaximised)
{
    start();
    open(writeTwentyCases());
    QMdiArea *area = frame->MdiArea();
    // Lets waiting events run before reading the title, since a change of window state or
    // activation may reach the caption only through the event loop.
    const auto caption = [&] {
        QApplication::processEvents();
        return frame->windowTitle().toStdString();
    };
    StatusWin->showMaximized();
    EXPECT_EQ(caption(), "Zavina 3 - [Currently open file]");
    // Windows opening while one is maximised open maximised in front.
    TNotepad *notepad = ShowNotepad(area);
    EXPECT_EQ(caption(), "Zavina 3 - [Notepad]");
    auto *results = new TResultsWin(nullptr, 0, TResultKind::Statistics, "");
    results->show();
    area->setActiveSubWindow(results);
    EXPECT_EQ(caption(), "Zavina 3 - [Zavina Results]");
    // Activates each window in turn to show that the caption follows. The results window comes
    // last and stays active, which the next expectation relies on.
    for (QMdiSubWindow *window : {static_cast<QMdiSubWindow *>(StatusWin), static_cast<QMdiSubWindow *>(notepad),
                                  static_cast<QMdiSubWindow *>(results)}) {
        area->setActiveSubWindow(window);
        EXPECT_EQ(caption(), "Zavina 3 - [" + window->windowTitle().toStdString() + "]");
    }
    // Changes only the part in front. The frame itself must add the bracketed name of the
    // maximised window again.
    frame->SetCaption("Zavina 3 - wind.zdk");
    EXPECT_EQ(caption(), "Zavina 3 - wind.zdk - [Zavina Results]");

    frame->Action(ActWinCascade)->trigger();
    EXPECT_FALSE(results->isMaximized());
    EXPECT_EQ(caption(), "Zavina 3 - wind.zdk");
    notepad->showMaximized();
    EXPECT_EQ(caption(), "Zavina 3 - wind.zdk - [Notepad]");
    notepad->showNormal();
    EXPECT_EQ(caption(), "Zavina 3 - wind.zdk");
}

TEST_F(AppFixture, CascadeOverlapsTheWindowsAtASizeThatShowsTheirContents)
{
    start();
    // A fixed, large frame keeps the expected sizes independent of the screen, and leaves the
    // three windows enough room for steps that can be seen.
    frame->resize(1580, 960);
    open(writeTwentyCases());
    QMdiArea *area = frame->MdiArea();
    ShowNotepad(area);
    auto *results = new TResultsWin(nullptr, 0, TResultKind::Statistics, "");
    // Maximised before the cascade, so the command also has to bring a window back to its normal
    // state before it can place it.
    results->showMaximized();
    QApplication::processEvents();
    const QSize room = area->viewport()->size();

    frame->Action(ActWinCascade)->trigger();
    QApplication::processEvents();
    // StackingOrder lists the lowest window first and the topmost last. The cascade therefore
    // begins with the first at the corner, and the active window has to be the last.
    const QList<QMdiSubWindow *> windows = area->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(windows.size(), 3);
    EXPECT_EQ(windows.first()->pos(), QPoint(0, 0));
    EXPECT_EQ(area->activeSubWindow(), windows.last());
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const QRect placed = windows[i]->geometry();
        SCOPED_TRACE(windows[i]->windowTitle().toStdString());
        EXPECT_FALSE(windows[i]->isMaximized());
        EXPECT_EQ(placed.width(), room.width() * 3 / 4);
        // Whole-number three quarters: a room 900 high gives windows of 675 and leaves 225 for the
        // steps. Two steps have to fit into that for the third window to stay inside the area.
        EXPECT_EQ(placed.height(), room.height() * 3 / 4);
        EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(placed));
        if (i > 0) {
            // The offset from the window below must be the same across and down, and more than 10
            // pixels, so that an edge of each lower window stays visible to click on.
            const QPoint step = placed.topLeft() - windows[i - 1]->pos();
            EXPECT_GT(step.x(), 10);
            EXPECT_EQ(step.x(), step.y());
        }
    }
}
