#pragma once

// The rules of the update check that need no window: the version list
// the web server publishes, version comparison, the proxy list, the
// download's file name and the schedule of the regular check.

#include <string>
#include <vector>

namespace zav {

// The reply of the version list: "NewVer:", "OldestFree:" and "Download:"
// lines, then release notes.
struct TUpdateInfo {
    std::string NewVersion;  // blanks removed
    std::string OldestFree;  // blanks removed
    std::string DownloadUrl; // as given
    std::string InstallerName;
    std::vector<std::string> ReleaseNotes;
};

// False when a header line is missing or misspelt, when the download
// address is not https (http only to this computer) or names no file.
bool ParseUpdateList(const std::string &reply, TUpdateInfo &info);

// Both numbers (a point as separator, whatever the locale): compared as
// numbers, so 3.21 comes before 3.3; otherwise as text without case.
bool VersionLess(const std::string &a, const std::string &b);
bool VersionLessOrEqual(const std::string &a, const std::string &b);

// The entry of a proxy list ("http=p:8080;ftp=f:21" or "h:3128") for a
// protocol: host empty and port 0 when the list is empty; port 0 when it
// is no number.
void GetProxyForProtocol(const std::string &proxyList, const std::string &protocol, std::string &host,
                         int &port);

// The last segment of the address's path, without query or fragment;
// empty when it is empty, "." or "..".
std::string InstallerNameFromUrl(const std::string &url);
// https anywhere; http only to 127.0.0.1, ::1 or localhost.
bool InstallerUrlAllowed(const std::string &url);
// folder/name, or, while that exists, folder/stem(n).ext for n = 1, 2, ...
std::string UniqueDownloadTarget(const std::string &folder, const std::string &name);

// "UpdateCheckFreq": 0 weekly, 1 monthly, 2 quarterly, 3 yearly, 4 never.
inline constexpr const char *UpdateFrequencyNames[] = {"Weekly", "Monthly", "Quarterly", "Yearly", "Never"};
constexpr int UpdateNever = 4;
// Whether more whole days than the frequency's interval lie between the
// last check and today; never for "Never" or an unknown frequency.
bool UpdateCheckDue(double lastCheck, double today, int frequency);
// "LastUpdateCheck" as yyyy-mm-dd, whatever the locale.
std::string UpdateDateText(double date);
// The date of such a text; false when it is none.
bool ReadUpdateDate(const std::string &text, double &date);

} // namespace zav
