#pragma once

#include "foundation/UpdateInfo.h"
#include "platform/HttpClient.h"

#include <QStringList>
#include <QWizard>

#include <functional>
#include <string>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace zav {

// The update wizard: a welcome page, the check against the version list,
// the download of the installer into a folder the user picks, and the
// hand-over to the runner, which opens the installer once the program has
// ended. Transfers run on this thread; Cancel during one stops it.
class TCheckUpdDlg : public QWizard {
    Q_OBJECT
public:
    enum TPageId { WelcomePageId, CheckPageId, DownloadPageId, InstallPageId };

    explicit TCheckUpdDlg(QWidget *parent = nullptr);
    ~TCheckUpdDlg() override;

    std::string ProductName = "Zavina";
    std::string InstalledVersion;
    std::string UpdateListUrl;
    std::string Section = "Zavina";
    void SetStartOnCheckPage(bool value);

    // Reads and understands the version list; sets the newest version,
    // the download address, the installer's name, the release notes and
    // the up-to-date flag. Any failure gives false.
    bool ReadUpdateList();
    // The same for a reply read elsewhere (the regular check reads it on
    // a thread of its own).
    bool TakeUpdateList(const std::string &reply);
    const TUpdateInfo &Info() const { return m_info; }
    bool UpToDate() const { return m_upToDate; }
    bool Downloaded() const { return m_downloaded; }
    bool TransferRunning() const { return m_transferRunning; }
    const std::string &DownloadedFile() const { return m_downloadedFile; }
    THttpClient &Http() { return m_http; }

    // "&Download Update": into a folder the user picks.
    void DownloadUpdate();
    // The folder picked in the program's open dialog, where ChooseFolder
    // is not set; empty: cancelled.
    static std::string ChooseDownloadFolder(QWidget *parent);
    // "&Install": closes every window and starts the runner; the program
    // then ends. Nothing happens after a Cancel in the save questions.
    void InstallButtonClick();
    void OptButtonClick();

    // Platform services, replaceable in tests.
    std::function<std::string()> ChooseFolder;          // empty: cancelled
    std::function<bool()> CloseAllWindows;              // true: everything closed
    std::string RunnerFolder;                           // where the runner is installed
    std::function<bool(const std::string &program, const QStringList &arguments)> StartRunner;
    std::function<void()> Terminate;                    // ends the program after the hand-over

    QLabel *WelcomeLabel = nullptr;
    QPlainTextEdit *ResultsMemo = nullptr;
    QLabel *URLLabel = nullptr;
    QPushButton *DownloadButton = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QLabel *ProgLabel = nullptr;
    QLabel *DownlCompleteLabel = nullptr;
    QLabel *URLLabel2 = nullptr;
    QLabel *DownLocLabel = nullptr;
    QPushButton *InstallButton = nullptr;

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void CheckPageEnterPage();
    void IdHTTPWork(int64_t total, int64_t received);
    void IdHTTPWorkEnd();
    void installFailed();
    QWizardPage *makePage(int id, const QString &title);

    THttpClient m_http;
    TUpdateInfo m_info;
    std::string m_downloadedFile;
    bool m_transferRunning = false;
    bool m_checked = false;
    bool m_upToDate = false;
    bool m_downloaded = false;
    bool m_cancelled = false;
    bool m_shown = false;
};

// A client for the version list: a small text, so the whole transfer has
// a time limit and a silent server is given up soon.
THttpClient ListClient(const THttpClient &client = THttpClient());

// The maker's download page, offered as a link when something fails.
inline constexpr const char *DownloadPageAddress = "https://zavina.example.org/download/";

} // namespace zav
