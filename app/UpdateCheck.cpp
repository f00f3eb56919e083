/*
 * Looks for a newer program version, either on the user's command or at regular intervals. The
 * command opens the wizard directly. The regular check first compares the stored date with the
 * chosen frequency, asks the user's consent the first time it is due, and after that fetches the
 * version list in the background, speaking up only if there is something newer. PendingFetch holds
 * the one background check and is handled on the user-interface thread; CancelUpdateCheck ends it
 * early.
 */
#include "app/UpdateCheck.h"

#include "app/CheckUpdDlg.h"
#include "app/UpdateFrequencyDialogs.h"
#include "base/Clock.h"
#include "base/StrFormat.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "foundation/SettingsFallback.h"
#include "foundation/StatusCtrls.h"
#include "foundation/UpdateInfo.h"
#include "foundation/ui/MainForm.h"
#include "platform/HttpClient.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace zav {

std::string UpdateListAddress = "https://zavina.example.org/update/zavina-version.txt";

// The frequency goes both ways: it preselects the choice and returns the user's, even when the
// answer is No. A result other than mrYes, such as from closing the dialog, counts as mrNo.
std::function<int(const std::string &, int &)> AskCheckUpdate = [](const std::string &productName, int &frequency) {
    TAskCheckUpdateDialog dialog(MainForm());
    dialog.SetProductName(productName);
    dialog.CheckFreq->SetItemIndex(frequency);
    const int result = dialog.exec();
    frequency = dialog.CheckFreq->ItemIndex();
    return result == mrYes ? mrYes : mrNo;
};

std::function<void(TCheckUpdDlg &)> ShowUpdateWizard = [](TCheckUpdDlg &wizard) { wizard.exec(); };

namespace {

// How often a finished background check looks again whether a modal box or
// a running operation still stands in the way of showing its answer.
constexpr int DeliveryRetryMs = 500;

void prepareWizard(TCheckUpdDlg &wizard, const std::string &section, const std::string &productName,
                   const std::string &installedVersion, const std::string &listUrl)
{
    wizard.Section = section;
    wizard.ProductName = productName;
    wizard.InstalledVersion = installedVersion;
    wizard.UpdateListUrl = listUrl;
}

void storeToday(const std::string &section)
{
    AppSettings->WriteString(section, "LastUpdateCheck", UpdateDateText(TodayDate()));
}

// The regular check's look at the version list. The transfer runs on a
// thread of its own, so that neither start-up nor shutdown waits for a
// slow server; the reply is handed back on the user-interface thread, once
// no dialog is open and no command runs.
class TListFetch : public QObject {
public:
    using TDone = std::function<void(bool ok, const std::string &reply)>;

    TListFetch(const std::string &url, TDone done) : m_done(std::move(done))
    {
        // The thread starts in the constructor's body, once all members are initialized, since
        // fetch uses ones declared after m_thread.
        m_thread.reset(QThread::create([this, url] { fetch(url); }));
        connect(m_thread.get(), &QThread::finished, this, &TListFetch::deliver, Qt::QueuedConnection);
        m_thread->start();
    }
    ~TListFetch() override
    {
        // The flag must be set before the wait, so that the next progress call can break off the
        // transfer. The wait is needed because the worker still uses this object's members.
        m_cancelled = true;
        m_thread->wait();
    }

private:
    void fetch(const std::string &url)
    {
        THttpClient client = ListClient();
        client.OnWork = [this](int64_t, int64_t) {
            if (m_cancelled)
                throw EAbort();
        };
        try {
            m_reply = client.Get(url);
            m_ok = true;
        } catch (const std::exception &) {
            // A failed transfer is not reported here; it only reaches the callback as ok = false.
            m_ok = false;
        }
    }

    void deliver();

    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_cancelled{false};
    // Neither this nor m_reply needs a lock: the worker writes them, and deliver reads them only
    // after the thread has finished.
    bool m_ok = false;
    std::string m_reply;
    TDone m_done;
};

// Set from the start of a fetch until its answer is delivered or it is cancelled, including the
// time a finished answer waits for a dialog to close.
std::unique_ptr<TListFetch> PendingFetch;

void TListFetch::deliver()
{
    if (QApplication::activeModalWidget() || (StatusCtrls && StatusCtrls->Busy())) {
        // The timer is tied to this object, so cancelling during the delay also drops the retry.
        QTimer::singleShot(DeliveryRetryMs, this, &TListFetch::deliver);
        return;
    }
    // The check is over: the thread has ended and nothing can cancel it now.
    const TDone done = std::move(m_done);
    const bool ok = m_ok;
    const std::string reply = std::move(m_reply);
    // Everything needed has been moved to locals, because the callback may open dialogs and must
    // not depend on this object. Deletion is deferred since one of its own methods is still
    // running. With the pointer already empty, UpdateCheckRunning is false while the callback
    // runs.
    PendingFetch.release()->deleteLater();
    done(ok, reply);
}

// Declining the update leads to the second question; declining that as well leaves the frequency
// alone, so the offer can return at the next interval.
void offerNewerVersion(TCheckUpdDlg &wizard, const std::string &section, const std::string &productName)
{
    if (TaskMessageDlg(Format("A newer version of %s is available. Do you want to download and install the update?",
                              productName),
                       mtConfirmation, mbYesNo) == mrYes) {
        wizard.SetStartOnCheckPage(true);
        ShowUpdateWizard(wizard);
    } else if (TaskMessageDlg("Do you want to turn off regular checking for updates?", mtConfirmation, mbYesNo) ==
               mrYes) {
        AppSettings->WriteInteger(section, "UpdateCheckFreq", UpdateNever);
    }
}

} // namespace

bool UpdateCheckRunning()
{
    return PendingFetch != nullptr;
}

void CancelUpdateCheck()
{
    // Destroys the fetch, which waits for its thread. The callback is not run, so LastUpdateCheck
    // keeps its old date and the check stays due.
    PendingFetch.reset();
}

void AutoCheckForUpdates(const std::string &section, const std::string &productName,
                         const std::string &installedVersion, const std::string &listUrl)
{
    if (!AppSettings)
        return;
    const std::string stored = AppSettings->ReadString(section, "LastUpdateCheck", "");
    double lastCheck = 0;
    if (stored.empty() || !ReadUpdateDate(stored, lastCheck)) {
        // The first start, or a date damaged by hand: the interval counts from today.
        storeToday(section);
        // Only a missing date marks the first check as still to come; a damaged one leaves that
        // setting as it was.
        if (stored.empty())
            AppSettings->WriteBool(section, "FirstUpdateCheck", true);
        return;
    }
    int frequency = ReadIntegerOrDefault(section, "UpdateCheckFreq", 1);
    if (!UpdateCheckDue(lastCheck, TodayDate(), frequency))
        return;

    if (ReadBoolOrDefault(section, "FirstUpdateCheck", true)) {
        // Cleared before the question is shown, so it is not asked again even if the program ends
        // while the dialog is open.
        AppSettings->WriteBool(section, "FirstUpdateCheck", false);
        if (AskCheckUpdate(productName, frequency) == mrYes) {
            TCheckUpdDlg wizard(MainForm());
            prepareWizard(wizard, section, productName, installedVersion, listUrl);
            ShowUpdateWizard(wizard);
        }
        // Stored after Yes and No alike, so the next check is a full interval away, at the
        // frequency just chosen.
        storeToday(section);
        AppSettings->WriteInteger(section, "UpdateCheckFreq", frequency);
        return;
    }

    if (PendingFetch)
        return;
    // The strings are captured by value because the callback runs long after this function has
    // returned. AppSettings is tested again for the same reason.
    PendingFetch = std::make_unique<TListFetch>(listUrl, [=](bool ok, const std::string &reply) {
        if (!AppSettings)
            return;
        TCheckUpdDlg wizard(MainForm());
        prepareWizard(wizard, section, productName, installedVersion, listUrl);
        // The order matters: a failed fetch has no list to take, and UpToDate is asked only once
        // the list has been accepted.
        if (ok && wizard.TakeUpdateList(reply) && !wizard.UpToDate())
            offerNewerVersion(wizard, section, productName);
        // The date is stored after a failed fetch too, so an unreachable server is tried again
        // only when the next interval is over.
        storeToday(section);
    });
}

// Ignores the stored date and frequency, and leaves a background check that may be running alone.
void CheckForUpdatesExecute()
{
    TCheckUpdDlg wizard(MainForm());
    prepareWizard(wizard, "Zavina", "Zavina", InstalledVersionText, UpdateListAddress);
    ShowUpdateWizard(wizard);
}

} // namespace zav
