#pragma once

// The text of an error report as the error-report wizard composes it: the
// user's description, the error and its circumstances, the settings and
// the maker's address, each part in fixed-width lines.

#include <string>
#include <vector>

namespace zav {

class TPlxIniFile;

// Appends text as lines of at most width characters, each broken after its
// last blank or "-" between positions width and 31, or after 30 characters
// when there is none.
void AddWrapped(std::vector<std::string> &lines, std::string text, int width);

struct TErrorReportInfo {
    std::string Message;
    std::string ProgramName;
    std::string Version;
    std::vector<std::string> ExtraLines;     // the data set's summary
    std::vector<std::string> WindowCaptions; // the open document windows
    std::string Details;                     // the full report of the exception
};

// A line of 30 dashes, the separator of the report's parts.
extern const char *const ReportRule;

std::vector<std::string> ErrorInfoLines(const TErrorReportInfo &info);
// The settings key with its values, then every section but "Binary".
std::vector<std::string> SettingsLines(const TPlxIniFile &settings);
std::vector<std::string> MakerAddressLines();

// The maker's addresses used by the report and the mail settings' defaults.
extern const char *const MakerSupportEmail;
extern const char *const MakerMailHost;
extern const char *const MakerMailSettingsUrl;

} // namespace zav
