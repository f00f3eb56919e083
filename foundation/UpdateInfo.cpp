/*
 * Decides whether an update check is due, reads the server's reply, compares versions and picks
 * the proxy, installer address and file name for a download. The functions share no state and do
 * no network access; only UniqueDownloadTarget looks at the disk. ParseUpdateList relies on the
 * two installer functions to refuse a reply whose address is not acceptable.
 */
#include "foundation/UpdateInfo.h"

#include "base/DateUtils.h"
#include "base/Exceptions.h"
#include "foundation/PlxDLib.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

namespace fs = std::filesystem;

namespace zav {

namespace {

std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final line feed adds no empty line, but empty lines in between are kept.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool takeHeader(const std::string &line, const char *prefix, std::string &value)
{
    const std::string head(prefix);
    // A line shorter than the prefix simply compares unequal; case matters.
    if (line.compare(0, head.size(), head) != 0)
        return false;
    value = line.substr(head.size());
    return true;
}

std::string withoutBlanks(std::string text)
{
    // The unsigned char parameter matters: isspace is undefined for negative char values.
    std::erase_if(text, [](unsigned char c) { return std::isspace(c); });
    return text;
}

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The address's host, without credentials, port or brackets.
std::string hostOf(const std::string &url)
{
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return {};
    std::string authority = url.substr(scheme + 3, url.find_first_of("/?#", scheme + 3) - (scheme + 3));
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    if (!authority.empty() && authority.front() == '[')
        return authority.substr(1, authority.find(']') - 1);
    return authority.substr(0, authority.find(':'));
}

// NaN marks a text that is no number, which tells the comparisons to fall back to text.
double versionNumber(const std::string &text)
{
    return StrToFloatDefault(text, std::numeric_limits<double>::quiet_NaN());
}

} // namespace

bool ParseUpdateList(const std::string &reply, TUpdateInfo &info)
{
    std::vector<std::string> lines = splitLines(reply);
    // Filled apart from info, so a refused reply leaves the caller's data unchanged.
    TUpdateInfo parsed;
    if (lines.size() < 3 || !takeHeader(lines[0], "NewVer:", parsed.NewVersion) ||
        !takeHeader(lines[1], "OldestFree:", parsed.OldestFree) ||
        !takeHeader(lines[2], "Download:", parsed.DownloadUrl))
        return false;
    parsed.NewVersion = withoutBlanks(parsed.NewVersion);
    parsed.OldestFree = withoutBlanks(parsed.OldestFree);
    parsed.InstallerName = InstallerNameFromUrl(parsed.DownloadUrl);
    // The address keeps its blanks, so one right after "Download:" makes it refused.
    if (parsed.NewVersion.empty() || parsed.InstallerName.empty() || !InstallerUrlAllowed(parsed.DownloadUrl))
        return false;
    parsed.ReleaseNotes.assign(lines.begin() + 3, lines.end());
    info = std::move(parsed);
    return true;
}

bool VersionLess(const std::string &a, const std::string &b)
{
    // One text that is no number is enough to compare both as text: "3.10" then comes before
    // "3.9b", since '1' sorts before '9'.
    const double x = versionNumber(a), y = versionNumber(b);
    if (!std::isnan(x) && !std::isnan(y))
        return x < y;
    return lowerCase(a) < lowerCase(b);
}

bool VersionLessOrEqual(const std::string &a, const std::string &b)
{
    // Numeric equality counts here, so "3.3" and "3.30" are each less than or equal to the other.
    const double x = versionNumber(a), y = versionNumber(b);
    if (!std::isnan(x) && !std::isnan(y))
        return x <= y;
    return lowerCase(a) <= lowerCase(b);
}

void GetProxyForProtocol(const std::string &proxyList, const std::string &protocol, std::string &host, int &port)
{
    host.clear();
    port = 0;
    if (proxyList.empty())
        return;
    std::string entry = proxyList;
    const std::string key = protocol + "=";
    if (const std::size_t at = proxyList.find(key); at != std::string::npos) {
        const std::size_t start = at + key.size();
        // For "http" in "http=p:8080;ftp=f:21", start is 5 and the semicolon is at 11, giving
        // "p:8080". Without a semicolon the entry runs to the end of the list.
        entry = proxyList.substr(start, proxyList.find(';', start) - start);
    }
    const std::size_t colon = entry.find(':');
    if (colon == std::string::npos)
        return;
    host = entry.substr(0, colon);
    const std::string portText = entry.substr(colon + 1);
    const double number = StrToFloatDefault(portText, -1);
    // A fraction, a value above 65535 or a text that is no number gives port 0, while the host
    // stays set.
    port = number >= 0 && number <= 65535 && number == std::floor(number) ? int(number) : 0;
}

std::string InstallerNameFromUrl(const std::string &url)
{
    // The query goes first, as a slash inside it would otherwise be taken for the last one in the
    // path.
    const std::string path = url.substr(0, url.find_first_of("?#"));
    const std::size_t scheme = path.find("://");
    // The search starts after "://", so an address with only a host has no path and yields no name
    // instead of the host.
    const std::size_t pathStart = path.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (pathStart == std::string::npos)
        return {};
    const std::string name = path.substr(path.rfind('/') + 1);
    return name == "." || name == ".." ? std::string() : name;
}

bool InstallerUrlAllowed(const std::string &url)
{
    const std::string lower = lowerCase(url);
    if (lower.starts_with("https://"))
        return true;
    if (!lower.starts_with("http://"))
        return false;
    // The whole host must match; one that merely begins with "localhost" is refused.
    const std::string host = hostOf(lower);
    return host == "127.0.0.1" || host == "::1" || host == "localhost";
}

std::string UniqueDownloadTarget(const std::string &folder, const std::string &name)
{
    fs::path target = fs::path(folder) / name;
    const std::string stem = fs::path(name).stem().string();
    const std::string extension = fs::path(name).extension().string();
    // Each try starts again from the original stem, so "setup.exe" leads to "setup(1).exe", then
    // "setup(2).exe". Only the last extension is split off: "a.tar.gz" becomes "a.tar(1).gz".
    for (int n = 1; fs::exists(target); ++n)
        target = fs::path(folder) / (stem + "(" + std::to_string(n) + ")" + extension);
    return target.string();
}

bool UpdateCheckDue(double lastCheck, double today, int frequency)
{
    static constexpr int IntervalDays[] = {7, 30, 91, 365};
    // Also keeps the index within the four intervals.
    if (frequency < 0 || frequency >= UpdateNever)
        return false;
    // Strictly more: a weekly check made on day 100.9 is not due on day 107.1 (107 - 100 = 7), but
    // is on day 108.
    return std::floor(today) - std::floor(lastCheck) > IntervalDays[frequency];
}

std::string UpdateDateText(double date)
{
    uint16_t year = 0, month = 0, day = 0;
    DecodeDateParts(date, year, month, day);
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", unsigned(year), unsigned(month), unsigned(day));
    return text;
}

bool ReadUpdateDate(const std::string &text, double &date)
{
    unsigned year = 0, month = 0, day = 0;
    char tail = 0;
    // Exactly 3 conversions means nothing follows the day; a one-digit month with a stray letter
    // at the end also has ten characters, but converts 4.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4u-%2u-%2u%c", &year, &month, &day, &tail) != 3)
        return false;
    try {
        // A date that cannot be encoded raises, and date then keeps its old value.
        date = EncodeDateParts(uint16_t(year), uint16_t(month), uint16_t(day));
        return true;
    } catch (const Exception &) {
        return false;
    }
}

} // namespace zav
