/*
 * Works the error report box as a user would, through its button handlers and child widgets, and
 * checks the composed report, the wizard's routes and the ways a report leaves the program:
 * clipboard, printer and mail. A typical test prepares an error, shows the box, expands it and
 * steps through the pages. The fixture keeps the settings in a temporary folder, answers questions
 * from a script and avoids looking up a mail host. Handlers that send or open a dialog block, so
 * some tests act on them through a timer set beforehand.
 */
#include "foundation/ui/MadErrorDlg.h"
#include "foundation/ui/PlxFileDialogs.h"

#include "foundation/ErrorReport.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "platform/RegistryStore.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TinySmtpServer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>
#include <QWizard>

#include <gtest/gtest.h>

#include <algorithm>

using namespace zav;

namespace {

class MadErrorDlgTest : public ::testing::Test {
protected:
    MadErrorDlgTest()
        : settings("Software\\Dravikon\\Zavina", TPlxIniFile::RegistryMode, dir.file("settings.ini")),
          sinkScope(sink), dialog("Zavina", "0.1.0")
    {
        dialog.SetSettingsFile(&settings);
        dialog.SetMailSettingsFolder(QString::fromStdString(dir.path().string()));
        // An empty answer keeps the tests from asking the network for a mail host.
        dialog.MailExchangerLookup = [](const std::string &) { return std::string(); };
    }

    // Only the name of the screenshot is passed on; a test that needs the file writes it first.
    // The helper may be called again after the box was closed, which prepares and shows the same
    // dialog anew.
    void showReport(const std::vector<std::string> *extraLines = nullptr)
    {
        dialog.PrepareError("Division by zero", "exception class : EZeroDivide\nmain thread ($1A2B)", extraLines,
                            true, screenshot);
        dialog.show();
    }

    QWizard *wizard() { return dialog.findChild<QWizard *>("ReportWizard"); }
    // The index counts only the methods on offer, so 0 is mailing normally but pasting when mail
    // is unavailable. The test is isHidden and not isVisible because the latter is also false for
    // a button whose page is not on show, and a method may be chosen from the start page.
    void chooseMethod(int index)
    {
        QList<QRadioButton *> shown;
        for (QRadioButton *radio : dialog.findChild<QGroupBox *>("ReportMethod")->findChildren<QRadioButton *>())
            if (!radio->isHidden())
                shown << radio;
        shown.at(index)->setChecked(true);
    }
    // Expects the box to be shown and collapsed, because DetailButClick toggles it. Two steps lead
    // over the description to the choice of method, and with method 0 two more lead over the
    // attachments to the mail page.
    void goToMailPage(const QString &email)
    {
        dialog.DetailButClick();
        wizard()->next();
        wizard()->next();
        chooseMethod(0);
        wizard()->next();
        wizard()->next();
        dialog.findChild<QLineEdit *>("UserEmail")->setText(email);
    }
    void writeMailSettings(int port)
    {
        QSettings ini(QString::fromStdString(dir.file("INetname.ini").string()), QSettings::IniFormat);
        ini.setValue("INetname/Host", QString("127.0.0.1:%1").arg(port));
        ini.setValue("INetname/AutoAddress", "bugs@dravikon.example");
    }

    // The order of these members matters: the screenshot name and the settings take their paths
    // from dir, and the sink must exist before the scope that installs it. Destruction runs the
    // other way, so the dialog goes first, while its settings are still there.
    zavtest::TempDir dir;
    std::string screenshot = (dir.path() / "~Plx1.PNG").string();
    TPlxIniFile settings;
    ScriptedMessageSink sink;
    ScopedMessageSink sinkScope;
    TMadErrorDlg dialog;
};

} // namespace

TEST_F(MadErrorDlgTest, ShowsTheMessageCollapsedWithTheProgramInTheCaption)
{
    showReport();
    EXPECT_EQ(dialog.windowTitle(), "Error - Zavina 0.1.0");
    EXPECT_EQ(dialog.findChild<QLabel *>("ErrorLabel")->text(), "Division by zero");
    EXPECT_TRUE(dialog.findChild<QAbstractButton *>("DetailBut")->isVisible());
    EXPECT_FALSE(dialog.findChild<QWidget *>("WizPanel")->isVisible());

    dialog.DetailButClick();
    EXPECT_TRUE(dialog.findChild<QWidget *>("WizPanel")->isVisible());
    EXPECT_EQ(dialog.findChild<QAbstractButton *>("DetailBut")->text(), "<< No &report");
    dialog.DetailButClick();
    EXPECT_EQ(dialog.findChild<QAbstractButton *>("DetailBut")->text(), "&Report >>");

    // With no details and false as the fourth argument there is no report to offer, so the button
    // that expands the box must disappear.
    dialog.PrepareError("Plain", "", nullptr, false, "");
    EXPECT_FALSE(dialog.findChild<QAbstractButton *>("DetailBut")->isVisible());
}

TEST_F(MadErrorDlgTest, BackFollowsThePagesVisitedAndTheMethodChoosesTheRoute)
{
    showReport();
    dialog.DetailButClick();
    QWizard *w = wizard();
    ASSERT_EQ(w->currentId(), TMadErrorDlg::StartPage);
    w->next();
    w->next();
    ASSERT_EQ(w->currentId(), TMadErrorDlg::ReportMethodPage);

    // Each pair joins the index of a method with the page that Next must open from the method
    // page. Going back after each round returns to the same starting point.
    const std::vector<std::pair<int, int>> routes = {
        {0, TMadErrorDlg::AttachPage}, {1, TMadErrorDlg::CopyPage}, {2, TMadErrorDlg::PrintPage}};
    for (const auto &[method, page] : routes) {
        chooseMethod(method);
        w->next();
        EXPECT_EQ(w->currentId(), page);
        w->back();
        EXPECT_EQ(w->currentId(), TMadErrorDlg::ReportMethodPage);
    }
    chooseMethod(0);
    w->next();
    w->next();
    EXPECT_EQ(w->currentId(), TMadErrorDlg::MailPage);
    // The mail page ends its route, so there is nothing for Next to open.
    EXPECT_FALSE(w->button(QWizard::NextButton)->isEnabled());
    // The copy and print pages were opened earlier in this test, but going back took them off the
    // list, so only the present route remains.
    EXPECT_EQ(w->visitedIds(), (QList<int>{TMadErrorDlg::StartPage, TMadErrorDlg::DescrPage,
                                           TMadErrorDlg::ReportMethodPage, TMadErrorDlg::AttachPage,
                                           TMadErrorDlg::MailPage}));
    w->back();
    w->back();
    EXPECT_EQ(w->currentId(), TMadErrorDlg::ReportMethodPage);

    w->button(QWizard::CustomButton1)->click(); // To Start Page
    EXPECT_EQ(w->currentId(), TMadErrorDlg::StartPage);
    // The choice is made while the start page is showing. The jump to the last page must follow
    // the route of that method, and for index 1 the route ends at the copy page.
    chooseMethod(1);
    w->button(QWizard::CustomButton2)->click(); // To Last Page
    EXPECT_EQ(w->currentId(), TMadErrorDlg::CopyPage);
}

TEST_F(MadErrorDlgTest, WithoutMailTheMethodsStartWithPastingIntoAnEmail)
{
    // Without mail its radio button is hidden and the others move up, so index 0 now leads to the
    // copy page and 1 to the print page.
    dialog.SetMailAvailable(false);
    showReport();
    dialog.DetailButClick();
    QWizard *w = wizard();
    w->next();
    w->next();
    QStringList shown;
    for (QRadioButton *radio : dialog.findChild<QGroupBox *>("ReportMethod")->findChildren<QRadioButton *>())
        if (!radio->isHidden())
            shown << radio->text();
    EXPECT_EQ(shown, (QStringList{"&Paste into an e-mail message", "Send &hard copy by mail or fax"}));

    const std::vector<std::pair<int, int>> routes = {{0, TMadErrorDlg::CopyPage}, {1, TMadErrorDlg::PrintPage}};
    for (const auto &[method, page] : routes) {
        chooseMethod(method);
        w->next();
        EXPECT_EQ(w->currentId(), page) << method;
        w->back();
    }
}

TEST_F(MadErrorDlgTest, TheReportIsComposedOnceInTheLayoutOfItsParts)
{
    settings.WriteString("", "BugReportEmail", "me@example.org");
    const std::vector<std::string> extra = {"Data file: angles.zav"};
    showReport(&extra);
    // The description has 69 letters, a space and 30 letters, 100 characters in all. It is broken
    // after the space, so the first line has 70 characters and keeps the space at its end.
    const std::string description = std::string(69, 'a') + " " + std::string(30, 'b');
    dialog.findChild<QPlainTextEdit *>("Memo1")->setPlainText(QString::fromStdString(description));

    dialog.CopyBtnClick();
    const QString first = QApplication::clipboard()->text();
    // The second copy must equal the first: a report that was already composed is not added to
    // itself. Copying also counts as reporting, so Sent is true afterwards.
    dialog.CopyBtnClick();
    EXPECT_EQ(QApplication::clipboard()->text(), first);
    EXPECT_TRUE(dialog.Sent());

    // The report names the width of the program, for example 64 when a pointer takes 8 bytes.
    const std::string bits = std::to_string(sizeof(void *) * 8);
    std::vector<std::string> expected = {
        std::string(69, 'a') + " ",
        std::string(30, 'b'),
        "------------------------------",
        "Division by zero",
        "",
        "Zavina 0.1.0 (" + bits + "-bit)",
        "------------------------------",
        "Data file: angles.zav",
        "------------------------------",
        "exception class : EZeroDivide",
        "main thread ($1A2B)",
        "------------------------------",
        "[Software\\Dravikon\\Zavina]",
        "BugReportEmail=me@example.org",
    };
    // The address lines come from the same function the program offers, so a change of address
    // does not break this test. The comparison covers the whole list, including the order of the
    // parts and the separators.
    const std::vector<std::string> maker = MakerAddressLines();
    expected.insert(expected.end(), maker.begin(), maker.end());
    EXPECT_EQ(dialog.ReportLines(), expected);
}

TEST_F(MadErrorDlgTest, LongLinesOfTheComposedPartsStayWholeWhenCopiedAgain)
{
    const std::string frame = "  /opt/zavina/bin/zavina(_ZN3zav9TZav2Dat12ReadDataFileERKNSt10filesystem4pathE+0x1c4) "
                              "[0x55d0c0a1b2c4]";
    // A shorter line would fit without wrapping and would prove nothing. The report is copied
    // twice because the composed parts must not be wrapped on the second pass either.
    ASSERT_GT(frame.size(), 80u);
    dialog.PrepareError("Division by zero", "Stack:\n" + frame, nullptr, true, "");
    dialog.show();
    dialog.findChild<QPlainTextEdit *>("Memo1")->setPlainText(QString::fromStdString(std::string(100, 'x')));

    dialog.CopyBtnClick();
    const QString first = QApplication::clipboard()->text();
    dialog.CopyBtnClick();
    EXPECT_EQ(QApplication::clipboard()->text(), first);
    const std::vector<std::string> lines = dialog.ReportLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), frame), lines.end());
    EXPECT_EQ(lines[0], std::string(30, 'x')); // the description itself is wrapped
}

TEST_F(MadErrorDlgTest, ClosingTheExpandedBoxBeforeReportingAsksFirst)
{
    showReport();
    dialog.done(QDialog::Accepted);
    EXPECT_TRUE(sink.Texts().empty()); // collapsed: no question
    EXPECT_FALSE(dialog.isVisible());

    showReport();
    dialog.DetailButClick();
    // The reply is set before the call, because done asks the question before it returns. No must
    // keep the box open, and that lets the same box be closed again below with Yes.
    sink.Answer(mrNo);
    dialog.done(QDialog::Rejected);
    ASSERT_EQ(sink.Texts().size(), 1u);
    EXPECT_EQ(sink.Texts()[0], "Error report has not been e-mailed, printed or copied; quit anyway?");
    EXPECT_TRUE(dialog.isVisible());
    sink.Answer(mrYes);
    dialog.done(QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(MadErrorDlgTest, TheUsersAddressIsKeptBetweenShowings)
{
    settings.WriteString("", "BugReportEmail", "old@example.org");
    showReport();
    EXPECT_EQ(dialog.findChild<QLineEdit *>("UserEmail")->text(), "old@example.org");
    dialog.findChild<QLineEdit *>("UserEmail")->setText("new@example.org");
    // The address is stored when the box closes, even though no report was sent.
    dialog.done(QDialog::Accepted);
    EXPECT_EQ(settings.ReadString("", "BugReportEmail", ""), "new@example.org");
}

TEST_F(MadErrorDlgTest, SendsTheReportWithTheScreenshotBySmtp)
{
    // The file has to exist before sending, since the mail is expected to carry it as an
    // attachment under its own name.
    zavtest::writeFileBytes(screenshot, "PNGDATA");
    zavtest::TinySmtpServer server;
    // The port is known only once the server exists, so the mail settings are written after it.
    writeMailSettings(server.port());
    showReport();
    goToMailPage("user@example.org");
    dialog.findChild<QPlainTextEdit *>("Memo1")->setPlainText("It failed after OK.");

    // The call returns when the transfer has ended, so the message, the byte count and the
    // server's record can be checked at once.
    dialog.EmailButtonClick();
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Report sent successfully. Thank you."});
    EXPECT_TRUE(dialog.Sent());
    EXPECT_TRUE(dialog.findChild<QLabel *>("BytesSent")->text().endsWith(" bytes - Done"));
    const std::string &sent = server.transcript();
    // The recipient is the AutoAddress of the mail settings, not the address the user typed on the
    // page.
    EXPECT_NE(sent.find("RCPT TO:<bugs@dravikon.example>"), std::string::npos);
    EXPECT_NE(sent.find("Subject: Zavina Error Report"), std::string::npos);
    EXPECT_NE(sent.find("It failed after OK."), std::string::npos);
    EXPECT_NE(sent.find("Division by zero"), std::string::npos);
    EXPECT_NE(sent.find("filename=\"~Plx1.PNG\""), std::string::npos);
}

TEST_F(MadErrorDlgTest, MailFailuresAreExplained)
{
    showReport();
    goToMailPage("");
    // No mail settings have been written yet, and each of these addresses must be refused before
    // any sending. The last one holds a line break, which in SMTP would end the command and start
    // another.
    for (const char *address : {"no-at-sign", "", "   ", "me@example.org\r\nRCPT TO:<else@example.org>"}) {
        dialog.findChild<QLineEdit *>("UserEmail")->setText(address);
        dialog.EmailButtonClick();
        EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Please enter a valid email address."}) << address;
        // The sink collects messages, so it is emptied to judge each address by its own message.
        sink.Clear();
    }

    dialog.findChild<QLineEdit *>("UserEmail")->setText("user@example.org");
    // Nothing listens on this port, so the connection fails and the general advice about the
    // Internet is expected.
    writeMailSettings(zavtest::TinySmtpServer::closedPort());
    dialog.EmailButtonClick();
    ASSERT_EQ(sink.Texts().size(), 1u);
    const std::string refused = sink.Texts()[0];
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the message begins with this text. The reason in brackets depends on the system, and
    // only its closing bracket is checked.
    EXPECT_EQ(refused.rfind("There has been a problem trying to send the information over the Internet. Please make "
                            "sure you are connected to the Internet and try again. \r\n\r\nIf the error continues "
                            "you can press the Back button to go back and choose another method of sending the "
                            "information.\r\n\r\n(Error: ",
                            0),
              0u);
    EXPECT_EQ(refused.back(), ')');
    EXPECT_FALSE(dialog.Sent());
    sink.Clear();

    // This server is reached but replies with 550, which in SMTP is a permanent refusal. The
    // message must then point the user to the mail settings file and its folder.
    zavtest::TinySmtpServer server(550);
    // The settings are written again while the dialog is open and take effect at the next send, so
    // the dialog must not keep the earlier port.
    writeMailSettings(server.port());
    dialog.EmailButtonClick();
    ASSERT_EQ(sink.Texts().size(), 1u);
    EXPECT_NE(sink.Texts()[0].find("\"INetname.ini\""), std::string::npos);
    EXPECT_NE(sink.Texts()[0].find(dir.path().string()), std::string::npos);
    EXPECT_FALSE(dialog.Sent());
}

TEST_F(MadErrorDlgTest, ClosingTheBoxWhileSendingCancelsTheTransfer)
{
    zavtest::TinySmtpServer server(250, std::chrono::milliseconds(500));
    writeMailSettings(server.port());
    showReport();
    goToMailPage("user@example.org");
    // The timer fires once EmailButtonClick processes events, so the close arrives in the middle
    // of the transfer. The slow server makes sure that the transfer has not finished by then.
    QTimer::singleShot(0, &dialog, [this] { dialog.done(QDialog::Rejected); });
    dialog.EmailButtonClick();
    // Cancelling is quiet: there is no failure message and no question about quitting. The box
    // stays open with its byte count cleared, so the user can choose another way.
    EXPECT_TRUE(sink.Texts().empty());
    EXPECT_FALSE(dialog.Sent());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.findChild<QLabel *>("BytesSent")->text().isEmpty());
}

TEST_F(MadErrorDlgTest, PrintsTheReportToAPdfFileWhenThereIsNoPrinter)
{
    const std::filesystem::path pdf = dir.file("report.pdf");
    // Takes the place of the printer dialog; returning true lets the printing go ahead with the
    // settings made here.
    dialog.ChoosePrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        return true;
    };
    showReport();
    dialog.PrintButtonClick();
    EXPECT_TRUE(dialog.Sent());
    // A PDF file starts with this signature, so the check shows that a document was written
    // without depending on its contents.
    EXPECT_EQ(zavtest::readFileBytes(pdf).substr(0, 5), "%PDF-");
    EXPECT_TRUE(sink.Texts().empty());
}

TEST_F(MadErrorDlgTest, AttachedFilesCanBeRemoved)
{
    showReport();
    dialog.AttachFiles({"/data/a.zav", "/data/b.zav"});
    auto *list = dialog.findChild<QListWidget *>("AttachedFiles");
    // Only selected rows are removed, and the second file then moves up to row 0.
    list->item(0)->setSelected(true);
    dialog.RemoveButtonClick();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "/data/b.zav");
}

// The attach button offers the program's open dialog for text files:
// several files at once, no information panel, no read-only box, and the
// open data file preselected.
TEST_F(MadErrorDlgTest, AttachFilesDialogListsTheChosenFiles)
{
    const std::string data = dir.file("survey.zav").string();
    // This name has no extension, and it must come back from the dialog without one being added.
    const std::string notes = dir.file("notes").string();
    zavtest::writeFileBytes(data, "x");
    zavtest::writeFileBytes(notes, "y");
    dialog.SetAttachFileName(data);
    showReport();
    bool seen = false;
    // The attach handler blocks while its dialog is open, so the timer is set beforehand and does
    // its work from inside the dialog. A failed ASSERT leaves only the lambda, which is why seen
    // is checked again after the handler returns.
    QTimer::singleShot(0, [&] {
        auto *files = qobject_cast<TOpenPlxFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(files, nullptr);
        seen = true;
        EXPECT_EQ(files->windowTitle(), "Attach Files");
        EXPECT_EQ(files->fileMode(), QFileDialog::ExistingFiles);
        EXPECT_FALSE(files->FileInfoPanel->isVisible());
        EXPECT_FALSE(files->findChild<QCheckBox *>("ReadOnlyCheck")->isVisible());
        EXPECT_EQ(files->FileName(), data);
        // Several names are given in the form a user would type, each in quotation marks and
        // separated by a space.
        files->selectFile("\"survey.zav\" \"notes\"");
        // The cast is needed because QFileDialog declares accept as protected, while QDialog has
        // it public.
        static_cast<QDialog *>(files)->accept();
    });
    dialog.AttachButtonClick();
    ASSERT_TRUE(seen);
    auto *list = dialog.findChild<QListWidget *>("AttachedFiles");
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    // Sorted because the order of the chosen files is not part of the check; "notes" comes before
    // "survey.zav" in the same folder.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QString::fromStdString(notes), QString::fromStdString(data)}));
}

TEST(MadErrorDlgKeyTest, TheSettingsKeyIsNeverRemovedWithTheProgramFilesKey)
{
    // RemoveProgramFileKey is not given a store, so the test looks at the default one.
    const auto store = TRegistryStore::Open(TRegistryStore::DefaultFile());
    store->WriteValue("Software\\Dravikon\\Zavina", "Kept", TRegValue::FromString("yes"));
    store->WriteValue("Software\\Dravikon\\zavinaw", "Old", TRegValue::FromString("x"));

    // The program file "zavina" names the settings key but for case.
    RemoveProgramFileKey("/usr/bin/zavina", AppSettingsKey);
    EXPECT_TRUE(store->ValueExists("Software\\Dravikon\\Zavina", "Kept"));

    // Folder and extension do not count, so this path names the key "zavinaw" beside the settings
    // key, and that key is removed with its values.
    RemoveProgramFileKey("/opt/zavina/zavinaw.exe", AppSettingsKey);
    EXPECT_FALSE(store->KeyExists("Software\\Dravikon\\zavinaw"));
    EXPECT_TRUE(store->ValueExists("Software\\Dravikon\\Zavina", "Kept"));

    // Names that would reach the maker's key, or the settings key through
    // a separator, delete nothing.
    for (const char *programFile : {"", "/opt/zavina/", "/opt/\\", "/opt/.bin\\Zavina", "/opt/x\\..\\"}) {
        RemoveProgramFileKey(programFile, AppSettingsKey);
        EXPECT_TRUE(store->ValueExists("Software\\Dravikon\\Zavina", "Kept")) << programFile;
    }
    // A settings key lying under the program file's key is kept too.
    store->WriteValue("Software\\Dravikon\\Tool\\Zavina", "Kept", TRegValue::FromString("yes"));
    // The program file names the key "Tool", which contains the settings key passed here. Removing
    // it whole would take the settings along.
    RemoveProgramFileKey("/opt/Tool", "Software\\Dravikon\\Tool\\Zavina");
    EXPECT_TRUE(store->ValueExists("Software\\Dravikon\\Tool\\Zavina", "Kept"));
}

// Every page of the wizard, as a user sees it: the wizard sits inside the
// box, each text label gets the height its wrapped text needs and each
// button is as wide as its caption and lies whole inside the box. The
// pictures are kept for a look.
TEST_F(MadErrorDlgTest, EveryPageShowsItsTextsWhole)
{
    const QString folder = QCoreApplication::applicationDirPath() + "/rendered";
    QDir().mkpath(folder);
    showReport();
    QApplication::processEvents();
    ASSERT_TRUE(dialog.grab().toImage().save(folder + "/MadErrorDlg-collapsed.png"));
    dialog.DetailButClick();
    QWizard *w = wizard();
    // QWizard is a dialog and opens as a window of its own unless it is embedded as a plain child.
    EXPECT_FALSE(w->isWindow());
    // Pending events are processed first so that the layout has settled before sizes are read.
    // Labels are checked on the current page only, but buttons in the whole box, since the
    // wizard's own buttons lie outside the page.
    const auto checkShown = [&](const QString &name) {
        QApplication::processEvents();
        ASSERT_TRUE(dialog.grab().toImage().save(folder + "/MadErrorDlg-" + name + ".png"));
        for (QLabel *label : w->currentPage()->findChildren<QLabel *>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            // The height of a wrapped text depends on the width it was given, so it is asked for
            // at the label's present width. A label without wrapping has one natural size, and its
            // width is checked as well.
            const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            EXPECT_GE(label->height(), needed) << name.toStdString() << ": " << label->text().toStdString();
            if (!label->wordWrap()) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            }
        }
        for (QAbstractButton *button : dialog.findChildren<QAbstractButton *>()) {
            if (button->isVisible()) {
                EXPECT_GE(button->width(), button->sizeHint().width())
                    << name.toStdString() << ": " << button->text().toStdString();
                // A button's position is relative to its parent, so it is converted to the
                // coordinates of the box before the comparison.
                const QRect inBox(button->mapTo(&dialog, QPoint(0, 0)), button->size());
                EXPECT_TRUE(dialog.rect().contains(inBox)) << name.toStdString() << ": " << button->text().toStdString();
            }
        }
    };
    checkShown("StartPage");
    w->next();
    checkShown("DescrPage");
    w->next();
    checkShown("ReportMethodPage");
    chooseMethod(0);
    w->next();
    checkShown("AttachPage");
    w->next();
    checkShown("MailPage");
    // Two steps back from the mail page return to the choice of method, from which the copy and
    // print routes start.
    w->back();
    w->back();
    chooseMethod(1);
    w->next();
    checkShown("CopyPage");
    w->back();
    chooseMethod(2);
    w->next();
    checkShown("PrintPage");
}

// A long message wraps inside the collapsed box and shows whole.
TEST_F(MadErrorDlgTest, ALongMessageShowsWholeInTheCollapsedBox)
{
    const std::string message =
        "Cannot write file \"/home/someone/Documents/circular data/2026 field season/site 14/bearings.zav\": "
        "No space left on device. The data set was not saved; free some space and save it again.";
    dialog.PrepareError(message, "", nullptr, true, "");
    dialog.show();
    QApplication::processEvents();
    ASSERT_TRUE(dialog.grab().toImage().save(QCoreApplication::applicationDirPath() +
                                             "/rendered/MadErrorDlg-long.png"));
    auto *label = dialog.findChild<QLabel *>("ErrorLabel");
    // The needed height is asked for at the width the label really has. The limit on the box's
    // width keeps it from meeting this check by growing sideways instead of wrapping.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_LE(dialog.width(), 800);
}
