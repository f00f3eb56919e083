/*
 * Runs a four-page wizard that fetches a version list, compares it with the installed version,
 * downloads the installer and passes it to a separate runner program. The pages hold no state:
 * their callbacks read flags in the dialog, and completeChanged is emitted after those flags
 * change so that the buttons follow. Transfers block the GUI thread, so IdHTTPWork pumps events
 * while they run; this lets reject() be called in the middle of one and set m_cancelled. The same
 * progress call then throws EAbort out through the client. m_downloaded guards both leaving the
 * download page and installing.
 */
#include "app/CheckUpdDlg.h"

#include "app/ActionIcons.h"
#include "app/UpdateFrequencyDialogs.h"
#include "app/ZavFrame.h"
#include "base/StrFormat.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxDLib.h"
#include "foundation/PlxIniFile.h"
#include "foundation/ScopedFlag.h"
#include "foundation/SettingsFallback.h"
#include "foundation/StatusCtrls.h"
#include "foundation/ui/HelpContext.h"
#include "foundation/ui/PlxFileDialogs.h"
#include "platform/InstanceMarker.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>

namespace fs = std::filesystem;

namespace zav {

namespace {

constexpr const char *RunnerName = "zavina-runupdate";
// The update list is a few hundred bytes: a server that has not sent it
// whole in this time, or that stalls this long, is not worth waiting for.
constexpr long UpdateListTimeoutSeconds = 20;
// Goes into LowSpeedSeconds, while the limit above covers the whole transfer; ListClient sets
// both.
constexpr long UpdateListStallSeconds = 10;
constexpr const char *ProblemText =
    "There has been a problem in checking for updates. You can check for an update manually by clicking on the "
    "link below to go directly to our web site.";
constexpr const char *DownloadProblemText =
    "There has been a problem downloading the file. You can check for an update manually by clicking on the link "
    "below to go directly to our web site.";

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

// Both links start hidden and are shown only when a check or a download fails. The one arg() call
// fills both %1 places, so address and visible text are the same.
QLabel *linkLabel(const char *objectName)
{
    auto *label = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(QString::fromLatin1(DownloadPageAddress)));
    label->setObjectName(QString::fromLatin1(objectName));
    label->setOpenExternalLinks(true);
    label->hide();
    return label;
}

QLabel *wrapped(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

// A page whose completeness and successor the wizard decides.
class TUpdWizPage : public QWizardPage {
public:
    // Each callback may stay unset: the page then counts as complete, is followed by the page with
    // the next higher id, and does nothing on entry. QWizard calls initializePage again when the
    // user goes Back and then Next, so Enter can run more than once.
    std::function<bool()> Complete;
    std::function<int()> Next;
    std::function<void()> Enter;
    bool isComplete() const override { return Complete ? Complete() : true; }
    int nextId() const override { return Next ? Next() : QWizardPage::nextId(); }
    void initializePage() override
    {
        if (Enter)
            Enter();
    }
};

} // namespace

// Builds the pages in the order of their ids, which is also the order they follow each other
// wherever no Next callback is set. It then fills the replaceable services with their defaults, so
// a caller that wants others must assign them after construction.
TCheckUpdDlg::TCheckUpdDlg(QWidget *parent) : QWizard(parent)
{
    setObjectName(QStringLiteral("CheckUpdDlg"));
    setWindowTitle(QStringLiteral("Check for Updates"));
    setWizardStyle(QWizard::ClassicStyle);
    setOptions(QWizard::HaveHelpButton | QWizard::HaveCustomButton1 | QWizard::NoBackButtonOnStartPage);
    setButtonText(QWizard::BackButton, QStringLiteral("< &Back"));
    setButtonText(QWizard::NextButton, QStringLiteral("&Next >"));
    setButtonText(QWizard::FinishButton, QStringLiteral("&Finish"));
    setButtonText(QWizard::CancelButton, QStringLiteral("Cancel"));
    setButtonText(QWizard::HelpButton, QStringLiteral("&Help"));
    setButtonText(QWizard::CustomButton1, QStringLiteral("&Options..."));
    setPixmap(QWizard::WatermarkPixmap, ProgramIcon().pixmap(96, 96));
    connect(this, &QWizard::customButtonClicked, this, [this] { OptButtonClick(); });
    connect(this, &QWizard::helpRequested, this, [] { ShowHelpContext(0); });

    auto *welcome = static_cast<TUpdWizPage *>(makePage(WelcomePageId, QStringLiteral("Check for Updates")));
    WelcomeLabel = wrapped({});
    WelcomeLabel->setObjectName(QStringLiteral("WelcomeLabel"));
    welcome->layout()->addWidget(WelcomeLabel);
    static_cast<QVBoxLayout *>(welcome->layout())->addStretch();

    auto *check = static_cast<TUpdWizPage *>(makePage(CheckPageId, QStringLiteral("Checking for Updates")));
    ResultsMemo = new QPlainTextEdit;
    ResultsMemo->setObjectName(QStringLiteral("ResultsMemo"));
    ResultsMemo->setReadOnly(true);
    ResultsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    URLLabel = linkLabel("URLLabel");
    check->layout()->addWidget(ResultsMemo);
    check->layout()->addWidget(URLLabel);
    check->Enter = [this] { CheckPageEnterPage(); };
    // An id of -1 makes this the last page, so the wizard offers Finish instead of Next. A failed
    // check ends here too, because it sets m_upToDate.
    check->Next = [this] { return m_upToDate ? -1 : int(DownloadPageId); };

    auto *download = static_cast<TUpdWizPage *>(makePage(DownloadPageId, QStringLiteral("Download the Update")));
    DownloadButton = new QPushButton(QStringLiteral("&Download Update"));
    DownloadButton->setObjectName(QStringLiteral("DownloadButton"));
    ProgressBar = new QProgressBar;
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    // IdHTTPWork scales its progress to this range of 1000 steps; the two must change together.
    ProgressBar->setRange(0, 1000);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ProgLabel = new QLabel;
    ProgLabel->setObjectName(QStringLiteral("ProgLabel"));
    DownlCompleteLabel =
        wrapped(QStringLiteral("Update downloaded successfuly. Press the \"Next\" button to continue."));
    DownlCompleteLabel->setObjectName(QStringLiteral("DownlCompleteLabel"));
    DownlCompleteLabel->hide();
    URLLabel2 = linkLabel("URLLabel2");
    for (QWidget *widget : std::initializer_list<QWidget *>{
             wrapped(QStringLiteral("Click the button below to begin downloading the update. ")), DownloadButton,
             ProgressBar, ProgLabel, DownlCompleteLabel, URLLabel2})
        download->layout()->addWidget(widget);
    static_cast<QVBoxLayout *>(download->layout())->addStretch();
    DownloadButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Next stays disabled until a file has arrived whole and the transfer flag has been lowered
    // again.
    download->Complete = [this] { return m_downloaded && !m_transferRunning; };
    connect(DownloadButton, &QPushButton::clicked, this, [this] { DownloadUpdate(); });

    auto *install = static_cast<TUpdWizPage *>(makePage(InstallPageId, QStringLiteral("Install the Update")));
    DownLocLabel = wrapped({});
    DownLocLabel->setObjectName(QStringLiteral("DownLocLabel"));
    DownLocLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    InstallButton = new QPushButton(QStringLiteral("&Install"));
    InstallButton->setObjectName(QStringLiteral("InstallButton"));
    InstallButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (QWidget *widget : std::initializer_list<QWidget *>{
             wrapped(QStringLiteral("To install the update please press the \"Install\" button below. This will "
                                    "close down this program and start up the installation program.")),
             wrapped(QStringLiteral("Note that the update file has been downloaded to:")), DownLocLabel,
             wrapped(QStringLiteral("You may want to make a copy of the file for future use.")), InstallButton})
        install->layout()->addWidget(widget);
    static_cast<QVBoxLayout *>(install->layout())->addStretch();
    // Evaluated at each entry, so a button that installFailed disabled is enabled again when the
    // user goes Back and returns, as long as the download still stands.
    install->Enter = [this] { InstallButton->setEnabled(m_downloaded); };
    connect(InstallButton, &QPushButton::clicked, this, [this] { InstallButtonClick(); });

    // Without a main window there is nothing to close, which counts as success.
    CloseAllWindows = [] { return ZavFrame ? ZavFrame->CloseAllWindows() : true; };
    RunnerFolder = QCoreApplication::applicationDirPath().toStdString();
    // Started detached, so the runner goes on living after this program has ended.
    StartRunner = [](const std::string &program, const QStringList &arguments) {
        return QProcess::startDetached(qs(program), arguments);
    };
    // The zero timer puts the closing off until control is back in the event loop, so
    // InstallButtonClick can return before the main window goes away.
    Terminate = [] {
        QTimer::singleShot(0, qApp, [] {
            if (ZavFrame)
                ZavFrame->close();
            else
                QCoreApplication::quit();
        });
    };
    resize(560, 400);
}

TCheckUpdDlg::~TCheckUpdDlg() = default;

// The new layout installs itself on the page, which is why callers can use layout() at once, and
// setPage gives the page to the wizard. The return type is the base class because TUpdWizPage is
// known only in this file; the constructor casts back to it.
QWizardPage *TCheckUpdDlg::makePage(int id, const QString &title)
{
    auto *page = new TUpdWizPage;
    page->setTitle(title);
    new QVBoxLayout(page);
    setPage(id, page);
    return page;
}

// The start id is read when the wizard starts, so this has to be called before the dialog is
// shown.
void TCheckUpdDlg::SetStartOnCheckPage(bool value)
{
    setStartId(value ? CheckPageId : WelcomePageId);
}

void TCheckUpdDlg::showEvent(QShowEvent *event)
{
    // A window can receive several show events; the flag lets FormShow run for the first one only.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
    QWizard::showEvent(event);
}

void TCheckUpdDlg::FormShow()
{
    m_http.UserAgent = "Mozilla/3.0 (compatible; Plx software update)";
    std::string host;
    int port = 0;
    GetProxyForProtocol(SystemProxyFor("http"), "http", host, port);
    // The client takes the proxy as one "host:port" string, such as "proxy:8080". An empty host
    // leaves it empty, whatever the port says.
    m_http.Proxy = host.empty() ? std::string() : host + ":" + std::to_string(port);
    WelcomeLabel->setText(qs(Format(
        "This option lets you check the Dravikon web site for the most recent version of %s. If there is a new "
        "version you can then automatically download and install it.\n\nYou will need a connection to the "
        "Internet for this to succeed. Please note that this does not send any information about you or your "
        "computer over the Internet. It simply retrieves information from our web site.\n\nPress the Next button "
        "below to continue.",
        ProductName)));
}

// Works on a copy of the client, so the short limits for the list do not reach m_http, which later
// fetches the much larger installer. Download errors and an unreadable reply both come back as
// false.
bool TCheckUpdDlg::ReadUpdateList()
{
    THttpClient client = ListClient(m_http);
    client.OnWork = [this](int64_t total, int64_t received) { IdHTTPWork(total, received); };
    // While this flag is up, reject() asks for a cancel instead of closing the wizard.
    TScopedFlag transfer(m_transferRunning);
    m_cancelled = false;
    std::string reply;
    bool ok = true;
    try {
        reply = client.Get(UpdateListUrl);
    } catch (const Exception &) {
        ok = false;
    }
    transfer.Restore();
    IdHTTPWorkEnd();
    return ok && TakeUpdateList(reply);
}

bool TCheckUpdDlg::TakeUpdateList(const std::string &reply)
{
    // Parsed into a local first, so a bad reply leaves m_info and m_upToDate as they were.
    TUpdateInfo info;
    if (!ParseUpdateList(reply, info))
        return false;
    m_info = std::move(info);
    // An installed version equal to or newer than the listed one counts as up to date; only an
    // older one leads on to the download.
    m_upToDate = !VersionLess(InstalledVersion, m_info.NewVersion);
    return true;
}

THttpClient ListClient(const THttpClient &client)
{
    // The copy keeps the caller's other settings, such as proxy and user agent; only the two time
    // limits differ.
    THttpClient listClient = client;
    listClient.TimeoutSeconds = UpdateListTimeoutSeconds;
    listClient.LowSpeedSeconds = UpdateListStallSeconds;
    return listClient;
}

void TCheckUpdDlg::CheckPageEnterPage()
{
    // The check runs once per dialog: coming back to this page keeps the first result, even a
    // failed one. The flag goes up before the read because that pumps events.
    if (m_checked)
        return;
    m_checked = true;
    ResultsMemo->clear();
    std::string text = Format("Currently installed: Version %s\n", InstalledVersion);
    if (ReadUpdateList()) {
        text += "Latest version: " + m_info.NewVersion + "\n";
        if (m_upToDate) {
            text += "Your software is up to date.";
        } else {
            text += Format("A new version of %s is available.\n\nYou can upgrade to the latest version by clicking "
                           "the \"Next\" button below.\n",
                           ProductName);
            for (const std::string &line : m_info.ReleaseNotes)
                text += "\n" + line;
        }
    } else {
        text += ProblemText;
        URLLabel->show();
        // After a failure there is no download address to go on with, so the check page becomes
        // the last one. UpToDate() is therefore also true after a failed check.
        m_upToDate = true;
    }
    ResultsMemo->setPlainText(qs(text));
    // Nothing to download: Finish closes the wizard, and there is nothing to cancel.
    setOption(QWizard::NoCancelButton, m_upToDate);
    // The wizard works out its buttons again on this signal; the change of m_upToDate alone would
    // not turn Next into Finish.
    if (QWizardPage *page = currentPage())
        emit page->completeChanged();
}

// The program's own dialog, so that the folders used last are offered and
// kept; it starts on the desktop. Empty when cancelled.
std::string TCheckUpdDlg::ChooseDownloadFolder(QWidget *parent)
{
    TOpenPlxFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("DownloadFolderDialog"));
    dialog.RegistryRoot = AppSettings ? AppSettings->GetFileName() : std::string();
    dialog.TextFileMode = true;
    dialog.HideReadOnlyChoice();
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setWindowTitle(QStringLiteral("Choose folder for saving download"));
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    return dialog.Execute() ? dialog.FileName() : std::string();
}

void TCheckUpdDlg::DownloadUpdate()
{
    // An empty folder means the user cancelled; returning here leaves every flag and label
    // untouched.
    const std::string folder = ChooseFolder ? ChooseFolder() : ChooseDownloadFolder(this);
    if (folder.empty())
        return;
    const std::string target = UniqueDownloadTarget(folder, m_info.InstallerName);
    if (!CanWriteToFolder(target)) {
        ShowInfoMsg(Format("Cannot write to the folder %s; please try again.", folder));
        return;
    }
    m_http.OnWork = [this](int64_t total, int64_t received) { IdHTTPWork(total, received); };
    TScopedFlag transfer(m_transferRunning);
    m_cancelled = false;
    // Cleared before the transfer starts, so the pages cannot take an earlier result for this one.
    m_downloaded = false;
    // Events are pumped during the transfer, so an enabled button could start a second download
    // inside the first.
    DownloadButton->setEnabled(false);
    DownlCompleteLabel->hide();
    URLLabel2->hide();
    bool cancelled = false;
    try {
        m_http.GetToFile(m_info.DownloadUrl, target);
        m_downloaded = true;
        // Set again each time, since an earlier failed attempt may have left the problem text in
        // this label.
        DownlCompleteLabel->setText(
            QStringLiteral("Update downloaded successfuly. Press the \"Next\" button to continue."));
    } catch (const EAbort &) {
        // This handler comes before the general one so that a cancel is told apart from a failure:
        // it shows neither message nor link, and the button is enabled again for another try.
        cancelled = true;
    } catch (const Exception &) {
        DownlCompleteLabel->setText(QString::fromLatin1(DownloadProblemText));
        URLLabel2->show();
    }
    // The client has deleted the file of a failed or cancelled transfer.
    transfer.Restore();
    // The path is kept only for a complete file. After a failure or a cancel it is empty, and so
    // is the label on the install page.
    m_downloadedFile = m_downloaded ? target : std::string();
    DownLocLabel->setText(qs(m_downloadedFile));
    DownlCompleteLabel->setVisible(!cancelled);
    DownloadButton->setEnabled(!m_downloaded);
    IdHTTPWorkEnd();
    // Must come after the transfer flag is lowered, because the page's Complete callback tests
    // that flag as well as m_downloaded.
    if (QWizardPage *page = currentPage())
        emit page->completeChanged();
}

void TCheckUpdDlg::IdHTTPWork(int64_t total, int64_t received)
{
    // Maps bytes to 0..1000 in 64-bit arithmetic: 300000 of 1200000 gives 250. An unknown total (0
    // or less) shows 0, and more bytes than announced stop at 1000.
    ProgressBar->setValue(total > 0 ? int(std::min<int64_t>(received, total) * 1000 / total) : 0);
    ProgLabel->setText(qs(Format("Downloaded %s of %s bytes", FormatByteSize(received), FormatByteSize(total))));
    // Repaints the progress and delivers clicks on Cancel, which can call reject() before this
    // call returns.
    if (StatusCtrls)
        StatusCtrls->ProcessMessages();
    else
        QCoreApplication::processEvents();
    // The request is used up before the throw. DownloadUpdate catches EAbort as a cancel.
    if (m_cancelled) {
        m_cancelled = false;
        throw EAbort();
    }
}

void TCheckUpdDlg::IdHTTPWorkEnd()
{
    ProgressBar->setValue(0);
    ProgLabel->clear();
}

// Reached by Cancel, Escape and the window's close button alike. During a transfer the wizard
// stays open and only m_cancelled is set, on which IdHTTPWork acts; closing the wizard then takes
// another Cancel.
void TCheckUpdDlg::reject()
{
    if (!m_transferRunning) {
        QWizard::reject();
        return;
    }
    if (StatusCtrls) {
        StatusCtrls->RequestAbort();
        m_cancelled = StatusCtrls->AbortRequested;
    } else {
        m_cancelled = TaskMessageDlg("Cancel current operation?", mtConfirmation, mbYesNo) == mrYes;
    }
}

// The wizard stays open and the downloaded file is left in place, so the path on the page still
// tells the user what to run by hand.
void TCheckUpdDlg::installFailed()
{
    ShowInfoMsg(Format("A problem has occured trying to automatically run the installation. Please exit %s and "
                       "run the installation manually.",
                       ProductName));
    InstallButton->setEnabled(false);
}

void TCheckUpdDlg::InstallButtonClick()
{
    // Windows are closed before anything is copied or started, so a refusal here leaves nothing to
    // undo. An unset CloseAllWindows counts as a refusal.
    if (!m_downloaded || !CloseAllWindows || !CloseAllWindows())
        return;
    const fs::path runner = fs::path(RunnerFolder) / RunnerName;
    if (!fs::is_regular_file(runner)) {
        installFailed();
        return;
    }
    // The program started is this copy in the data folder, not the one in RunnerFolder, so the
    // running process does not occupy the file in the program's own folder.
    const fs::path copy = fs::path(GetAppDataDir()) / RunnerName;
    std::error_code error;
    try {
        CopyFileKeepDate(runner.string(), copy.string());
    } catch (const Exception &) {
        installFailed();
        return;
    }
    // Gives the copy exactly the permission bits of the original; without the execute bit it could
    // not be started.
    fs::permissions(copy, fs::status(runner, error).permissions(), fs::perm_options::replace, error);
    if (error || !StartRunner(copy.string(), {qs(m_downloadedFile), QString::fromLatin1(InstanceMutexName)})) {
        installFailed();
        return;
    }
    // Reached only once the runner has started; every failure above returns with the program still
    // running.
    accept();
    if (Terminate)
        Terminate();
}

void TCheckUpdDlg::OptButtonClick()
{
    TCheckUpdateOptsDialog dialog(this);
    dialog.SetProductName(ProductName);
    // The setting stores the position in the list, 1 if none is stored, so reordering the dialog's
    // entries would change the meaning of saved values.
    dialog.CheckFreq->SetItemIndex(ReadIntegerOrDefault(Section, "UpdateCheckFreq", 1));
    if (dialog.exec() == QDialog::Accepted && AppSettings)
        AppSettings->WriteInteger(Section, "UpdateCheckFreq", dialog.CheckFreq->ItemIndex());
}

} // namespace zav
