/*
 * Composes the parts of an error report as lists of lines: the error with its circumstances, the
 * settings, and the postal and mail addresses. Each list opens with the dashed rule, so the parts
 * can be joined in sequence. Only the message and the program line are wrapped; other lines go in
 * as they come.
 */
#include "foundation/ErrorReport.h"

#include "base/Utf8.h"
#include "foundation/PlxIniFile.h"

#include <sstream>

namespace zav {

const char *const ReportRule = "------------------------------";
const char *const MakerSupportEmail = "support@dravikon.example";
const char *const MakerMailHost = "mail.dravikon.example";
const char *const MakerMailSettingsUrl = "https://www.dravikon.example/support/INetname.ini";

void AddWrapped(std::vector<std::string> &lines, std::string text, int width)
{
    // Widths count code points, so a break never falls inside a UTF-8 sequence.
    std::u32string rest = Utf8ToU32(text);
    // A zero or negative width becomes 1; converted directly, a negative one would turn into a
    // huge limit.
    const std::size_t limit = width > 0 ? std::size_t(width) : 1;
    while (rest.size() > limit) {
        // 1-based positions width .. 31; without a blank or dash, 30
        std::size_t breakAt = 30;
        // The blank or dash stays at the end of its line. With width 50 and the last blank at
        // position 45, 45 characters go out and the rest starts at the 46th.
        for (std::size_t position = limit; position >= 31; --position)
            if (rest[position - 1] == U' ' || rest[position - 1] == U'-') {
                breakAt = position;
                break;
            }
        breakAt = std::min(breakAt, rest.size());
        lines.push_back(U32ToUtf8(rest.substr(0, breakAt)));
        rest.erase(0, breakAt);
    }
    // Runs for empty text too, so a call adds at least one line.
    lines.push_back(U32ToUtf8(rest));
}

std::vector<std::string> ErrorInfoLines(const TErrorReportInfo &info)
{
    std::vector<std::string> lines{ReportRule};
    AddWrapped(lines, info.Message, 50);
    lines.emplace_back();
    // The pointer size tells the bitness of the running program, not of the system: 8 bytes give
    // "64-bit".
    AddWrapped(lines, info.ProgramName + " " + info.Version + " (" + std::to_string(sizeof(void *) * 8) + "-bit)",
               50);
    lines.emplace_back(ReportRule);
    // An optional part brings its own closing rule, so leaving it out does not put two rules in a
    // row.
    if (!info.ExtraLines.empty()) {
        lines.insert(lines.end(), info.ExtraLines.begin(), info.ExtraLines.end());
        lines.emplace_back(ReportRule);
    }
    if (!info.WindowCaptions.empty()) {
        lines.emplace_back("Open windows:");
        lines.insert(lines.end(), info.WindowCaptions.begin(), info.WindowCaptions.end());
        lines.emplace_back(ReportRule);
    }
    if (!info.Details.empty()) {
        std::istringstream details(info.Details);
        for (std::string line; std::getline(details, line);) {
            // getline splits at the line feed only, so text with CR LF endings would keep a stray
            // CR on each line.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> SettingsLines(const TPlxIniFile &settings)
{
    std::vector<std::string> lines{ReportRule, "[" + settings.GetFileName() + "]"};
    // The values under the empty section name come first, below the file name as their heading.
    for (const std::string &line : settings.ReadSectionValues(""))
        lines.push_back(line);
    for (const std::string &section : settings.ReadSections()) {
        if (section == "Binary")
            continue;
        lines.push_back("[" + section + "]");
        for (const std::string &line : settings.ReadSectionValues(section))
            lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> MakerAddressLines()
{
    return {ReportRule,
            "Please send this report to:",
            "Dravikon, Error Reports",
            "Postal address: Dravikon Support, PO Box 2026, Zavina Lane",
            "Fax: +00 000 000 0000",
            std::string("E-mail: ") + MakerSupportEmail};
}

} // namespace zav
