// The version list the web server publishes, read by the update check,
// and the rules applied to what it holds: the download's file name and
// target, version comparison, the proxy list and the stored check date.
// A list that is taken names a file the download can only put inside its
// folder.

#include "FuzzSupport.h"

#include "base/Exceptions.h"
#include "foundation/UpdateInfo.h"

#include <string_view>

namespace {

void UpdateList(const std::string &reply)
{
    zav::TUpdateInfo info;
    if (!zav::ParseUpdateList(reply, info))
        return;
    FUZZ_CHECK(!info.NewVersion.empty());
    FUZZ_CHECK(zav::InstallerUrlAllowed(info.DownloadUrl));
    FUZZ_CHECK(!info.InstallerName.empty() && info.InstallerName != "." && info.InstallerName != "..");
    FUZZ_CHECK(info.InstallerName.find('/') == std::string::npos);
    const std::filesystem::path folder = zavfuzz::Env().Folder.File("downloads");
    const std::filesystem::path target = zav::UniqueDownloadTarget(folder.string(), info.InstallerName);
    FUZZ_CHECK(target.parent_path() == folder);
}

// Two versions of the list's lines compare one way only.
void Versions(const std::string &a, const std::string &b)
{
    FUZZ_CHECK(!(zav::VersionLess(a, b) && zav::VersionLess(b, a)));
    FUZZ_CHECK(!zav::VersionLess(a, b) || zav::VersionLessOrEqual(a, b));
    FUZZ_CHECK(zav::VersionLessOrEqual(a, a));
}

void Proxy(const std::string &list)
{
    std::string host;
    int port = -1;
    zav::GetProxyForProtocol(list, "http", host, port);
    FUZZ_CHECK(port >= 0 && port <= 65535);
}

// A date read from the settings writes as a text that reads as the same
// date.
void CheckDate(const std::string &text)
{
    double date = 0;
    if (!zav::ReadUpdateDate(text, date))
        return;
    double again = -1;
    FUZZ_CHECK(zav::ReadUpdateDate(zav::UpdateDateText(date), again) && again == date);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    zavfuzz::Env();
    const zavfuzz::GrowthLimit limit(size);
    const std::string reply = zavfuzz::Bytes(data, size);
    try {
        UpdateList(reply);
        const std::string_view text(reply);
        const std::size_t newline = text.find('\n');
        const std::string first(text.substr(0, newline));
        const std::string rest(newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1));
        Versions(first, rest);
        Proxy(reply);
        CheckDate(first);
    } catch (const zav::Exception &) {
    }
    return 0;
}
