#include "app/UpdateCheck.h"

#include "app/CheckUpdDlg.h"
#include "app/UpdateFrequencyDialogs.h"
#include "foundation/Clock.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "foundation/SettingsFallback.h"
#include "foundation/StrFormat.h"
#include "foundation/UpdateInfo.h"
#include "foundation/ui/MainForm.h"

namespace zav {

std::string UpdateListAddress = "https://zavina.example.org/update/zavina-version.txt";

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

} // namespace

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
        if (stored.empty())
            AppSettings->WriteBool(section, "FirstUpdateCheck", true);
        return;
    }
    int frequency = ReadIntegerOrDefault(section, "UpdateCheckFreq", 1);
    if (!UpdateCheckDue(lastCheck, TodayDate(), frequency))
        return;

    if (ReadBoolOrDefault(section, "FirstUpdateCheck", true)) {
        AppSettings->WriteBool(section, "FirstUpdateCheck", false);
        if (AskCheckUpdate(productName, frequency) == mrYes) {
            TCheckUpdDlg wizard(MainForm());
            prepareWizard(wizard, section, productName, installedVersion, listUrl);
            ShowUpdateWizard(wizard);
        }
        storeToday(section);
        AppSettings->WriteInteger(section, "UpdateCheckFreq", frequency);
        return;
    }

    TCheckUpdDlg wizard(MainForm());
    prepareWizard(wizard, section, productName, installedVersion, listUrl);
    if (wizard.ReadUpdateList() && !wizard.UpToDate()) {
        if (TaskMessageDlg(Format("A newer version of %s is available. Do you want to download and install the "
                                  "update?",
                                  productName),
                           mtConfirmation, mbYesNo) == mrYes) {
            wizard.SetStartOnCheckPage(true);
            ShowUpdateWizard(wizard);
        } else if (TaskMessageDlg("Do you want to turn off regular checking for updates?", mtConfirmation,
                                  mbYesNo) == mrYes) {
            AppSettings->WriteInteger(section, "UpdateCheckFreq", UpdateNever);
        }
    }
    storeToday(section);
}

void CheckForUpdatesExecute()
{
    TCheckUpdDlg wizard(MainForm());
    prepareWizard(wizard, "Zavina", "Zavina", InstalledVersionText, UpdateListAddress);
    ShowUpdateWizard(wizard);
}

} // namespace zav
