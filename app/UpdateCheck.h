#pragma once

#include <functional>
#include <string>

namespace zav {

class TCheckUpdDlg;

// Where the version list lies; tests point it at a listener of their own.
extern std::string UpdateListAddress;
// The version this program reports.
inline constexpr const char *InstalledVersionText = "3.21";

// The regular check after start-up: on the first start only the date is
// stored; when the interval of "UpdateCheckFreq" has passed, the first
// time a question, later a silent look at the version list that speaks
// only when a newer version exists. "LastUpdateCheck" is kept as
// yyyy-mm-dd; one that cannot be read is set to today.
// The look at the version list runs on a thread of its own and never holds
// up the program: the function returns at once, and the answer is given
// once it has come, within the list client's time limits.
void AutoCheckForUpdates(const std::string &section, const std::string &productName,
                         const std::string &installedVersion, const std::string &listUrl);
// Whether that look has not yet been answered.
bool UpdateCheckRunning();
// Ends a running look without an answer; the program calls it as it closes.
void CancelUpdateCheck();

// Help > Check for updates: the wizard from its welcome page.
void CheckForUpdatesExecute();

// How the question and the wizard are shown; tests replace them. The
// question returns mrYes or mrNo and the frequency the user left chosen.
extern std::function<int(const std::string &productName, int &frequency)> AskCheckUpdate;
extern std::function<void(TCheckUpdDlg &wizard)> ShowUpdateWizard;

} // namespace zav
