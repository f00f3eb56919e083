// The update wizard and the regular check against a version list served
// on this computer: what the check page says, the download with its
// numbered names and Cancel, the hand-over to the runner, and the
// schedule of the regular check.
#include "tests/app/AppFixture.h"

#include "app/CheckUpdDlg.h"
#include "app/UpdateCheck.h"
#include "app/UpdateFrequencyDialogs.h"
#include "base/Clock.h"
#include "base/DateUtils.h"
#include "datamodel/ui/RadioGroup.h"
#include "foundation/PlxDLib.h"
#include "foundation/UpdateInfo.h"
#include "foundation/ui/PlxFileDialogs.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TinyHttpServer.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QStyle>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

using namespace zav;
using zavtest::TinyHttpServer;
namespace fs = std::filesystem;

namespace {

// Content for the served installer. The pattern repeats every 251 bytes, which doesn't divide the
// usual buffer sizes, so a block that is lost, doubled or out of place shows up when the file is
// compared. For instance, a shift of 8192 bytes moves the pattern by 160.
std::string installerBytes()
{
    std::string bytes;
    for (int i = 0; i < 70000; ++i)
        bytes += char(i % 251);
    return bytes;
}

// Runs the wizard against a server inside the test. The installed version, the list address and
// the folder choice are set on the wizard itself, so a test needs neither the network nor a folder
// dialog.
class UpdateCheckTest : public AppFixture {
protected:
    void SetUp() override
    {
        // The base comes first, because the wizard takes the frame as its parent.
        AppFixture::SetUp();
        wizard = std::make_unique<TCheckUpdDlg>(frame.get());
        wizard->InstalledVersion = "3.21";
        wizard->UpdateListUrl = server.url("/list.txt");
        wizard->ChooseFolder = [this] { return dir.file("downloads").string(); };
        fs::create_directories(dir.file("downloads"));
    }
    void TearDown() override
    {
        // The wizard goes before the base is torn down. As a child of the frame it would otherwise
        // be deleted along with it, and the unique_ptr would then delete it a second time.
        wizard.reset();
        AppFixture::TearDown();
    }

    // Serves a version list and the installer it points to. The list starts with named lines, and
    // the text after the download line is free notes that the check page shows at its end. The
    // mixed spacing after the colons and the CRLF line ends are part of what the reader has to
    // cope with.
    void serveList(const std::string &newest, const std::string &installerPath = "/dl/setup.exe")
    {
        server.route("/list.txt", {200,
                                   "NewVer: " + newest + "\r\nOldestFree: 3.0\r\nDownload:" +
                                       server.url(installerPath) + "\r\nFaster imports.\r\nNew rose diagrams.",
                                   {}, 0, {}});
        server.route(installerPath, {200, installerBytes(), {}, 0, {}});
    }

    // Shows the wizard and goes to the check page, which reads the list.
    void toCheckPage()
    {
        wizard->show();
        QApplication::processEvents();
        wizard->next();
        QApplication::processEvents();
    }

    QString memo() const { return wizard->ResultsMemo->toPlainText(); }

    // Lets pending layout and paint events run first, so the picture shows the finished page. A
    // picture that can't be saved fails the test.
    void screenshot(const char *name)
    {
        QApplication::processEvents();
        fs::create_directories("test-artifacts");
        EXPECT_TRUE(wizard->grab().save(QStringLiteral("test-artifacts/%1.png").arg(QLatin1String(name))));
    }

    TinyHttpServer server;
    std::unique_ptr<TCheckUpdDlg> wizard;
};

} // namespace

TEST_F(UpdateCheckTest, WelcomePageNamesTheProduct)
{
    wizard->show();
    QApplication::processEvents();
    // Opening the wizard must not start the check by itself; that begins with the move to the next
    // page.
    EXPECT_EQ(wizard->currentId(), TCheckUpdDlg::WelcomePageId);
    EXPECT_TRUE(wizard->WelcomeLabel->text().contains(
        QStringLiteral("the most recent version of Zavina. If there is a new version")));
    EXPECT_EQ(wizard->button(QWizard::CustomButton1)->text(), QStringLiteral("&Options..."));
    screenshot("update-wizard-welcome");
}

TEST_F(UpdateCheckTest, NewerVersionOffersTheDownload)
{
    // The space inside the number is deliberate: the wizard has to drop it and report 3.30.
    serveList("3. 30");
    toCheckPage();
    EXPECT_EQ(wizard->currentId(), TCheckUpdDlg::CheckPageId);
    EXPECT_EQ(wizard->Info().NewVersion, "3.30");
    EXPECT_TRUE(memo().startsWith(QStringLiteral("Currently installed: Version 3.21\nLatest version: 3.30\n"
                                                  "A new version of Zavina is available.")));
    EXPECT_TRUE(memo().endsWith(QStringLiteral("\nFaster imports.\nNew rose diagrams.")));
    EXPECT_TRUE(wizard->button(QWizard::NextButton)->isEnabled());
    EXPECT_FALSE(wizard->URLLabel->isVisible());
    // The wizard's requests name it, and nothing else asks the server.
    const auto requests = server.requests();
    // One request only: the list has been read, while the installer isn't fetched until the user
    // asks for it.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find("User-Agent: Mozilla/3.0 (compatible; Plx software update)"), std::string::npos);
    screenshot("update-wizard-check");
}

// The download folder is picked in the program's open dialog, which keeps
// it among the folders used last.
TEST_F(UpdateCheckTest, TheDownloadFolderIsPickedInTheProgramsOpenDialog)
{
    const std::string downloads = dir.file("downloads").string();
    QString title;
    // Has to be set up before the call below, which doesn't return until its dialog is answered.
    // The title is filled in when that dialog appears.
    zavtest::ChooseInNextFileDialog<TOpenPlxFileDialog>(downloads, title);
    EXPECT_EQ(TCheckUpdDlg::ChooseDownloadFolder(wizard.get()), downloads);
    EXPECT_EQ(title, "Choose folder for saving download");
    EXPECT_EQ(AppSettings->ReadString("RecentDir", "File1", ""), downloads);
}

// Taken part by part, 3.3 would be older than the installed 3.21, since 3 is less than 21. The
// check still calls it newer, as comparing the characters or the decimal numbers does.
TEST_F(UpdateCheckTest, NumericallyOlderTextStillCountsAsNewer)
{
    serveList("3.3");
    toCheckPage();
    EXPECT_FALSE(wizard->UpToDate());
}

TEST_F(UpdateCheckTest, SameVersionIsUpToDateAndEndsTheWizard)
{
    serveList("3.21");
    toCheckPage();
    EXPECT_TRUE(memo().endsWith(QStringLiteral("Latest version: 3.21\nYour software is up to date.")));
    EXPECT_TRUE(wizard->UpToDate());
    EXPECT_TRUE(wizard->button(QWizard::FinishButton)->isVisible());
    // Next may be either hidden or disabled. What counts is that the user can't go on to the
    // download, and that Finish is there in place of Cancel.
    EXPECT_FALSE(wizard->button(QWizard::NextButton)->isVisible() &&
                 wizard->button(QWizard::NextButton)->isEnabled());
    EXPECT_FALSE(wizard->button(QWizard::CancelButton)->isVisible());
    screenshot("update-wizard-up-to-date");
}

// Covers two ways to fail: a list that arrives without its download line, and a list that isn't on
// the server. Both must end in the same message with the link shown. Each round has a wizard of
// its own, so no state is carried over.
TEST_F(UpdateCheckTest, ProblemsGiveTheMessageAndTheLink)
{
    const std::string withoutDownload = "NewVer: 3.30\r\nOldestFree: 3.0\r\nNotes\r\n";
    for (bool missingFile : {false, true}) {
        SCOPED_TRACE(missingFile);
        TCheckUpdDlg check(frame.get());
        check.InstalledVersion = "3.21";
        if (missingFile) {
            check.UpdateListUrl = server.url("/nothing-here.txt");
        } else {
            server.route("/bad.txt", {200, withoutDownload, {}, 0, {}});
            check.UpdateListUrl = server.url("/bad.txt");
        }
        check.show();
        QApplication::processEvents();
        check.next();
        QApplication::processEvents();
        EXPECT_TRUE(check.ResultsMemo->toPlainText().endsWith(
            QStringLiteral("There has been a problem in checking for updates. You can check for an update manually "
                           "by clicking on the link below to go directly to our web site.")));
        EXPECT_TRUE(check.URLLabel->isVisible());
        // This is true after a failed check too, so it can't be taken as proof that the newest
        // version is installed.
        EXPECT_TRUE(check.UpToDate());
        if (missingFile) {
            fs::create_directories("test-artifacts");
            check.grab().save(QStringLiteral("test-artifacts/update-wizard-problem.png"));
        }
    }
}

TEST_F(UpdateCheckTest, DownloadTakesTheNextFreeNameAndOpensTheInstallPage)
{
    serveList("3.30");
    // Two names are taken before the download starts, so the numbering has to go on to
    // setup(2).exe. The old file is read again later to show that it wasn't overwritten.
    zavtest::writeFileBytes(dir.file("downloads/setup.exe"), "old");
    zavtest::writeFileBytes(dir.file("downloads/setup(1).exe"), "older");
    toCheckPage();
    wizard->next();
    QApplication::processEvents();
    ASSERT_EQ(wizard->currentId(), TCheckUpdDlg::DownloadPageId);
    // Next stays disabled until a file has been downloaded, which keeps the install page from
    // opening with nothing to install.
    EXPECT_FALSE(wizard->button(QWizard::NextButton)->isEnabled());
    screenshot("update-wizard-download");
    // The click returns only when the download is over, which is why the file can be checked on
    // the next lines without waiting.
    QTest::mouseClick(wizard->DownloadButton, Qt::LeftButton);
    const std::string target = dir.file("downloads/setup(2).exe").string();
    EXPECT_EQ(wizard->DownloadedFile(), target);
    EXPECT_EQ(zavtest::readFileBytes(target), installerBytes());
    EXPECT_EQ(zavtest::readFileBytes(dir.file("downloads/setup.exe")), "old");
    EXPECT_TRUE(wizard->DownlCompleteLabel->isVisible());
    EXPECT_EQ(wizard->DownlCompleteLabel->text(),
              QStringLiteral("Update downloaded successfuly. Press the \"Next\" button to continue."));
    EXPECT_TRUE(wizard->button(QWizard::NextButton)->isEnabled());
    EXPECT_TRUE(wizard->ProgLabel->text().isEmpty());
    screenshot("update-wizard-downloaded");
    wizard->next();
    QApplication::processEvents();
    EXPECT_EQ(wizard->currentId(), TCheckUpdDlg::InstallPageId);
    EXPECT_EQ(wizard->DownLocLabel->text(), QString::fromStdString(target));
    EXPECT_TRUE(wizard->InstallButton->isEnabled());
    screenshot("update-wizard-install");
}

TEST_F(UpdateCheckTest, CancelDuringASlowDownloadRemovesTheFile)
{
    serveList("3.30");
    // Replaces the route set by serveList. Pieces of 2000 bytes with a pause of 10 ms make 200
    // pauses, about two seconds in all, which leaves time to cancel on the way.
    server.route("/dl/setup.exe", {200, std::string(400000, 'z'), {}, 2000, std::chrono::milliseconds(10)});
    toCheckPage();
    wizard->next();
    QApplication::processEvents();
    QString progress;
    // DownloadUpdate keeps handling events while data arrive, so this timer fires in the middle of
    // it. The progress text is read before the cancel, and the answer is queued before reject asks
    // its question.
    QTimer::singleShot(300, wizard.get(), [&] {
        progress = wizard->ProgLabel->text();
        sink.Answer(mrYes); // "Cancel current operation?"
        wizard->reject();
    });
    const auto started = std::chrono::steady_clock::now();
    wizard->DownloadUpdate();
    // A generous limit that catches a cancel which leaves the download hanging. It doesn't measure
    // how fast the cancel works.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(progress.startsWith(QStringLiteral("Downloaded "))) << progress.toStdString();
    // 400000 bytes divided by 1024 are 390.625 KB, shown with two decimals.
    EXPECT_TRUE(progress.endsWith(QStringLiteral(" of 390.62 KB bytes"))) << progress.toStdString();
    EXPECT_FALSE(wizard->Downloaded());
    EXPECT_FALSE(fs::exists(dir.file("downloads/setup.exe")));
    EXPECT_FALSE(wizard->button(QWizard::NextButton)->isEnabled());
    // Rejecting during a download ends the download and not the wizard, so the user can try again
    // on the same page.
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_TRUE(wizard->DownloadButton->isEnabled());
}

// Goes through the hand-over three times: with the closing of windows refused, with no runner in
// the program folder, and with everything in place. Starting the runner and ending the program are
// replaced by functions that only record the call.
TEST_F(UpdateCheckTest, InstallHandsTheFileToTheRunnerOnlyAfterEverythingClosed)
{
    serveList("3.30");
    toCheckPage();
    wizard->next();
    wizard->DownloadUpdate();
    ASSERT_TRUE(wizard->Downloaded());
    wizard->next();

    std::vector<std::pair<std::string, QStringList>> started;
    wizard->StartRunner = [&](const std::string &program, const QStringList &arguments) {
        started.emplace_back(program, arguments);
        return true;
    };
    bool terminated = false;
    wizard->Terminate = [&] { terminated = true; };
    const fs::path runnerFolder = dir.file("program");
    fs::create_directories(runnerFolder);
    wizard->RunnerFolder = runnerFolder.string();

    // A Cancel in the save questions: nothing starts, the program goes on.
    wizard->CloseAllWindows = [] { return false; };
    // The refusal comes from the user, so the attempt ends quietly: nothing is started, the
    // program isn't ended and no message appears.
    wizard->InstallButtonClick();
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(terminated);
    EXPECT_TRUE(sink.Requests().empty());

    // No runner beside the program.
    wizard->CloseAllWindows = [] { return true; };
    wizard->InstallButtonClick();
    EXPECT_TRUE(started.empty());
    ASSERT_EQ(sink.Texts().size(), 1u);
    EXPECT_EQ(sink.Texts()[0], "A problem has occured trying to automatically run the installation. Please exit "
                               "Zavina and run the installation manually.");
    // Without a runner the program has to stay open, since nothing would carry on with the
    // installation after it ended.
    EXPECT_FALSE(terminated);

    zavtest::writeFileBytes(runnerFolder / "zavina-runupdate", "#!/bin/sh\n");
    fs::permissions(runnerFolder / "zavina-runupdate", fs::perms(0755));
    wizard->InstallButton->setEnabled(true);
    wizard->InstallButtonClick();
    ASSERT_EQ(started.size(), 1u);
    // The runner is started from a copy in the data folder and not from the program folder. Its
    // arguments are the downloaded file, then a fixed text.
    const fs::path copy = fs::path(GetAppDataDir()) / "zavina-runupdate";
    EXPECT_EQ(started[0].first, copy.string());
    EXPECT_EQ(started[0].second,
              (QStringList{QString::fromStdString(wizard->DownloadedFile()), QStringLiteral("Zavina is running")}));
    // The copy must keep the right to execute, or it couldn't be started, and it also keeps the
    // time stamp of the original.
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    EXPECT_EQ(fs::last_write_time(copy), fs::last_write_time(runnerFolder / "zavina-runupdate"));
    EXPECT_TRUE(terminated);
}

// ---------------------------------------------------------------- schedule

namespace {

// Tests the regular check with a fixed clock. The first-time question and the wizard are replaced
// by functions that record the call and give the answer chosen by the test, so no dialog blocks
// the run.
class UpdateScheduleTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        server.route("/list.txt", {200, "NewVer: 3.30\nOldestFree: 3.0\nDownload:" + server.url("/s.exe") + "\n", {}, 0,
                                   {}});
        // Both hooks are global and outlive the fixture, so they are saved here and put back in
        // TearDown. Otherwise later tests would call functions that refer to a fixture which is
        // gone.
        savedAsk = AskCheckUpdate;
        savedShow = ShowUpdateWizard;
        // Stands in for the question: it passes the frequency back through the reference and
        // returns the button that was pressed.
        AskCheckUpdate = [this](const std::string &product, int &frequency) {
            askedProduct = product;
            frequency = chosenFrequency;
            return askAnswer;
        };
        ShowUpdateWizard = [this](TCheckUpdDlg &) { ++wizardsShown; };
    }
    void TearDown() override
    {
        AskCheckUpdate = savedAsk;
        ShowUpdateWizard = savedShow;
        AppFixture::TearDown();
    }
    // The regular check, and its answer once the list has come.
    void check(const std::string &path = "/list.txt")
    {
        // The call returns before the list has come, and the answer is handled in the event loop.
        // Events are therefore run until the check is over, with a limit of 60 seconds so that a
        // check which never ends becomes a failure.
        AutoCheckForUpdates("Zavina", "Zavina", "3.21", server.url(path));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (UpdateCheckRunning() && std::chrono::steady_clock::now() < deadline)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(UpdateCheckRunning());
    }
    std::string lastCheck() const { return AppSettings->ReadString("Zavina", "LastUpdateCheck", ""); }

    // The fraction 0.4 puts the clock at 09:36, so the tests also cover days counted from a time
    // that isn't midnight. It must be declared before the clock, because members are initialised
    // in that order.
    const double today = EncodeDateParts(2026, 12, 12) + 0.4;
    TScopedClock clock{today};
    TinyHttpServer server;
    decltype(AskCheckUpdate) savedAsk;
    decltype(ShowUpdateWizard) savedShow;
    std::string askedProduct;
    int askAnswer = mrNo;
    int chosenFrequency = 1;
    int wizardsShown = 0;
};

} // namespace

// With no stored date there is nothing to count from, so the first start only writes today's. No
// question is asked and the server isn't contacted.
TEST_F(UpdateScheduleTest, FirstStartOnlyStoresTheDate)
{
    check();
    EXPECT_EQ(lastCheck(), "2026-12-12");
    // The default given here is false, so true can only come from an entry that was really stored.
    EXPECT_TRUE(AppSettings->ReadBool("Zavina", "FirstUpdateCheck", false));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(askedProduct.empty());
}

TEST_F(UpdateScheduleTest, MonthlyChecksAfterThirtyWholeDays)
{
    // Marks the first-time question as already dealt with, so that the date alone decides what
    // happens. No frequency is stored, which leaves the monthly default.
    AppSettings->WriteBool("Zavina", "FirstUpdateCheck", false);
    AppSettings->WriteString("Zavina", "LastUpdateCheck", UpdateDateText(today - 30));
    check();
    EXPECT_TRUE(server.requests().empty());
    // A check that isn't due must leave the date alone. Renewing it at every start would push the
    // next check ever further away.
    EXPECT_EQ(lastCheck(), UpdateDateText(today - 30));

    AppSettings->WriteString("Zavina", "LastUpdateCheck", UpdateDateText(today - 31));
    // The answers are used in the order of the questions. Only after the No to the download does
    // the second question come, and the Yes to that one sets the frequency to never.
    sink.Answer(mrNo); // download?
    sink.Answer(mrYes); // turn off regular checking?
    check();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The regular check introduces itself as such.
    EXPECT_NE(requests[0].find("User-Agent: Mozilla/3.0 (compatible; Plx version check)"), std::string::npos);
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{
                                "A newer version of Zavina is available. Do you want to download and install the "
                                "update?",
                                "Do you want to turn off regular checking for updates?"}));
    EXPECT_EQ(AppSettings->ReadInteger("Zavina", "UpdateCheckFreq", 1), UpdateNever);
    EXPECT_EQ(lastCheck(), "2026-12-12");
    EXPECT_EQ(wizardsShown, 0);
}

TEST_F(UpdateScheduleTest, YesOpensTheWizardAndFailuresStaySilent)
{
    AppSettings->WriteBool("Zavina", "FirstUpdateCheck", false);
    AppSettings->WriteString("Zavina", "LastUpdateCheck", "2026-01-01");
    sink.Answer(mrYes);
    check();
    EXPECT_EQ(wizardsShown, 1);

    // The check above has stored today's date, so it is set back to make the next one due.
    // Clearing the sink leaves only the requests of the second check to be looked at.
    AppSettings->WriteString("Zavina", "LastUpdateCheck", "2026-01-01");
    sink.Clear();
    check("/missing.txt");
    EXPECT_TRUE(sink.Requests().empty());
    // A failed check still counts as done for the schedule: the date is renewed, and the next
    // attempt waits for the usual interval.
    EXPECT_EQ(lastCheck(), "2026-12-12");
}

// A server that accepts and never answers: start-up goes on at once, and
// closing the program ends the check without a word.
TEST_F(UpdateScheduleTest, AStalledServerHoldsUpNeitherStartUpNorShutdown)
{
    AppSettings->WriteBool("Zavina", "FirstUpdateCheck", false);
    AppSettings->WriteString("Zavina", "LastUpdateCheck", "2026-01-01");
    zavtest::SilentListener stalled;
    AutoCheckForUpdates("Zavina", "Zavina", "3.21", stalled.url("/list.txt"));
    // The listener hasn't run out of patience yet, which shows that the call came back by itself
    // and not because the connection was dropped.
    EXPECT_FALSE(stalled.gaveUp());
    EXPECT_TRUE(UpdateCheckRunning());
    QApplication::processEvents();

    frame->show();
    frame->close();
    // Closing the main window is enough to end the check. No events are run in between, so it has
    // to be over by the time close returns.
    EXPECT_FALSE(UpdateCheckRunning());
    EXPECT_FALSE(stalled.gaveUp());
    EXPECT_TRUE(sink.Texts().empty());
    EXPECT_EQ(wizardsShown, 0);
    // Unanswered, the check is due again at the next start.
    EXPECT_EQ(lastCheck(), "2026-01-01");
}

TEST_F(UpdateScheduleTest, FirstDueCheckAsksAndKeepsTheChoice)
{
    // A date must be stored, or this would count as the very first start, which asks nothing. The
    // flag for the first question is left unset and is then taken as still open.
    AppSettings->WriteString("Zavina", "LastUpdateCheck", "2026-01-01");
    chosenFrequency = 3;
    askAnswer = mrNo;
    check();
    EXPECT_EQ(askedProduct, "Zavina");
    EXPECT_EQ(wizardsShown, 0);
    EXPECT_EQ(lastCheck(), "2026-12-12");
    // The chosen frequency is kept even when the answer is No, and the date is renewed, so the
    // next check follows the new interval. Nothing is requested from the server.
    EXPECT_EQ(AppSettings->ReadInteger("Zavina", "UpdateCheckFreq", 1), 3);
    EXPECT_FALSE(AppSettings->ReadBool("Zavina", "FirstUpdateCheck", true));
    EXPECT_TRUE(server.requests().empty());

    AppSettings->WriteString("Zavina", "LastUpdateCheck", "2020-01-01");
    // The first round has cleared the flag, so it is raised again to bring the question back. A
    // Yes then opens the wizard directly.
    AppSettings->WriteBool("Zavina", "FirstUpdateCheck", true);
    askAnswer = mrYes;
    check();
    EXPECT_EQ(wizardsShown, 1);
}

// The stored text has another order and other separators than the dates written by the check. It
// is treated like a missing date, replaced by today's, and not like a very old one that would make
// a check due.
TEST_F(UpdateScheduleTest, UnreadableDateBecomesToday)
{
    AppSettings->WriteBool("Zavina", "FirstUpdateCheck", false);
    AppSettings->WriteString("Zavina", "LastUpdateCheck", "12/01/2020");
    check();
    EXPECT_EQ(lastCheck(), "2026-12-12");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(UpdateCheckTest, OptionsKeepTheFrequency)
{
    AppSettings->WriteInteger("Zavina", "UpdateCheckFreq", 2);
    wizard->show();
    QApplication::processEvents();
    // OptButtonClick doesn't return while its dialog is open, so the dialog is inspected and
    // answered from a timer that fires inside its event loop.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TCheckUpdateOptsDialog *>(QApplication::activeModalWidget());
        // If a different window or none is open, the function leaves without changing anything.
        // The stored frequency then stays at 2 and the check for 0 further down fails.
        if (!dialog)
            return;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Zavina - Update check frequency"));
        // Wide enough for the caption in a bold title bar, beside the
        // window's icon and three buttons.
        QFont bold = dialog->font();
        bold.setBold(true);
        const int titleBar = dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, dialog);
        EXPECT_GE(dialog->width(), QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()) + 4 * titleBar);
        EXPECT_EQ(dialog->CheckFreq->ItemIndex(), 2);
        EXPECT_EQ(dialog->CheckFreq->Button(4)->text(), QStringLiteral("Never"));
        fs::create_directories("test-artifacts");
        dialog->grab().save(QStringLiteral("test-artifacts/update-frequency-options.png"));
        dialog->CheckFreq->SetItemIndex(0);
        dialog->accept();
    });
    wizard->OptButtonClick();
    // Index 0 was chosen and accepted in the dialog. The default of 1 differs from it, so a
    // missing entry would be noticed.
    EXPECT_EQ(AppSettings->ReadInteger("Zavina", "UpdateCheckFreq", 1), 0);

    TAskCheckUpdateDialog ask(frame.get());
    ask.SetProductName("Zavina");
    ask.show();
    QApplication::processEvents();
    EXPECT_EQ(ask.windowTitle(), QStringLiteral("Zavina - Check for updates"));
    // The question starts at index 1 although 0 has just been stored, so it doesn't take over the
    // saved frequency.
    EXPECT_EQ(ask.CheckFreq->ItemIndex(), 1);
    ask.grab().save(QStringLiteral("test-artifacts/update-first-question.png"));
    // The button is found by its object name. Clicking it must give the dialog the result mrNo,
    // the value that the regular check receives as its answer.
    QTest::mouseClick(ask.findChild<QPushButton *>(QStringLiteral("NoBtn")), Qt::LeftButton);
    EXPECT_EQ(ask.result(), mrNo);
}
