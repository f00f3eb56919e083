// The update check's rules without a window: the version list, version
// order, proxy lists, download names and the schedule.
#include "foundation/UpdateInfo.h"

#include "base/DateUtils.h"
#include "base/Locale.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace zav;

TEST(UpdateList, HeadersNotesAndInstallerName)
{
    TUpdateInfo info;
    // Blanks inside a version are dropped, so "3. 30" becomes "3.30". The address is kept whole
    // with query and fragment, while the installer name is only the last part of its path. After
    // the headers each line is a note, and the blank one between them is kept.
    ASSERT_TRUE(ParseUpdateList("NewVer: 3. 30\r\nOldestFree: 3 .0\r\nDownload:https://example.org/dl/"
                                "setup.exe?ref=1#top\r\nFaster imports.\r\n\r\nNew graphs.",
                                info));
    EXPECT_EQ(info.NewVersion, "3.30");
    EXPECT_EQ(info.OldestFree, "3.0");
    EXPECT_EQ(info.DownloadUrl, "https://example.org/dl/setup.exe?ref=1#top");
    EXPECT_EQ(info.InstallerName, "setup.exe");
    EXPECT_EQ(info.ReleaseNotes, (std::vector<std::string>{"Faster imports.", "", "New graphs."}));
}

TEST(UpdateList, RefusedReplies)
{
    // Apart from the empty reply and the HTML page, each entry is a usable list with one thing
    // wrong, so an entry that gets accepted points straight at the rule that failed.
    const char *const replies[] = {
        "",
        "NewVer: 3.30\nOldestFree: 3.0\n",                                  // no Download line
        "NewVer: 3.30\nOldestFree: 3.0\nDownload: \n",                      // no address
        "newver: 3.30\nOldestFree: 3.0\nDownload:https://e.org/s.exe\n",    // case matters
        " NewVer: 3.30\nOldestFree: 3.0\nDownload:https://e.org/s.exe\n",   // at the line's start
        "<html><body>Not found</body></html>",
        "NewVer: 3.30\nOldestFree: 3.0\nDownload:https://e.org/dl/\n",      // no file name
        "NewVer: 3.30\nOldestFree: 3.0\nDownload:https://e.org/dl/..\n",
        "NewVer: 3.30\nOldestFree: 3.0\nDownload:http://e.org/s.exe\n",     // plain http elsewhere
        "NewVer: 3.30\nOldestFree: 3.0\nDownload:ftp://e.org/s.exe\n",
        "NewVer: 3.30\nOldestFree: 3.0\nDownload:file:///tmp/s.exe\n",
    };
    for (const char *reply : replies) {
        SCOPED_TRACE(reply);
        TUpdateInfo info;
        EXPECT_FALSE(ParseUpdateList(reply, info));
    }
}

TEST(UpdateList, HttpOnlyToThisComputer)
{
    // Plain http is accepted only for this computer's own names, with or without a port. An IPv6
    // address stands in brackets, so its colons must not be taken for the one before the port.
    EXPECT_TRUE(InstallerUrlAllowed("http://127.0.0.1:8080/setup.exe"));
    EXPECT_TRUE(InstallerUrlAllowed("http://localhost/setup.exe"));
    EXPECT_TRUE(InstallerUrlAllowed("http://[::1]:81/setup.exe"));
    EXPECT_TRUE(InstallerUrlAllowed("HTTPS://example.org/setup.exe"));
    // The host must match as a whole; merely beginning with the loopback address is not enough.
    EXPECT_FALSE(InstallerUrlAllowed("http://127.0.0.1.example.org/setup.exe"));
    // The host is what follows the "@", and the loopback address is only a folder in the path.
    EXPECT_FALSE(InstallerUrlAllowed("http://user@evil.org/127.0.0.1/setup.exe"));
}

TEST(UpdateVersions, NumbersWithAPointWhateverTheLocale)
{
    // Swaps the two separators for the length of the test. Reading "3.21" by this locale would
    // treat the point as a thousands separator, so the comparison has to ignore the locale.
    TLocale comma = EnglishLocale();
    comma.DecimalSeparator = ",";
    comma.ThousandSeparator = ".";
    const TScopedLocale scope(comma);
    // Versions compare as decimal numbers, so 3.21 comes before 3.3. Comparing part by part would
    // give the opposite, since 21 is more than 3.
    EXPECT_TRUE(VersionLess("3.21", "3.3"));
    EXPECT_FALSE(VersionLess("3.3", "3.21"));
    EXPECT_FALSE(VersionLess("3.21", "3.21"));
    EXPECT_TRUE(VersionLessOrEqual("3.21", "3.21"));
    // Text order would put "10" first; as numbers, 3.21 is less.
    EXPECT_TRUE(VersionLess("3.21", "10"));
    // Not numbers: text order without case.
    EXPECT_TRUE(VersionLess("3.2.1", "3.2.2"));
    // Without case the two are equal, so "less or equal" holds and "less" does not.
    EXPECT_TRUE(VersionLessOrEqual("3.2.A", "3.2.a"));
    EXPECT_FALSE(VersionLess("3.2.A", "3.2.a"));
}

TEST(UpdateProxy, ListsOfEntries)
{
    struct Row {
        const char *list;
        const char *host;
        int port;
    };
    // The entry for the protocol is found wherever it stands in the list, and one without a
    // protocol name serves too. A port that is no number becomes 0 but the host is kept, while an
    // entry with no colon gives no host at all.
    const Row rows[] = {
        {"http=p:8080;ftp=f:21", "p", 8080},
        {"ftp=f:21;http=p:8080", "p", 8080},
        {"h:3128", "h", 3128},
        {"h:port", "h", 0},
        {"", "", 0},
        {"nocolon", "", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.list);
        // Both outputs start with values no row expects, so a lookup that finds nothing must still
        // overwrite them with "" and 0.
        std::string host = "x";
        int port = -1;
        GetProxyForProtocol(row.list, "http", host, port);
        EXPECT_EQ(host, row.host);
        EXPECT_EQ(port, row.port);
    }
}

TEST(UpdateDownload, InstallerNames)
{
    EXPECT_EQ(InstallerNameFromUrl("https://e.org/a/b/setup.exe"), "setup.exe");
    // The query holds a slash of its own, so it has to be cut off before the last slash is looked
    // for; otherwise the name would be "y.exe".
    EXPECT_EQ(InstallerNameFromUrl("https://e.org/setup.exe?x=/y.exe"), "setup.exe");
    EXPECT_EQ(InstallerNameFromUrl("https://e.org/setup.exe#/z"), "setup.exe");
    // The only slashes belong to "//", and the host must not pass for a file name.
    EXPECT_EQ(InstallerNameFromUrl("https://e.org"), "");
    EXPECT_EQ(InstallerNameFromUrl("https://e.org/"), "");
    EXPECT_EQ(InstallerNameFromUrl("https://e.org/."), "");
}

TEST(UpdateDownload, NumberGoesBeforeTheExtension)
{
    zavtest::TempDir dir;
    const std::string folder = dir.path().string();
    EXPECT_EQ(UniqueDownloadTarget(folder, "setup.exe"), dir.file("setup.exe").string());
    zavtest::writeFileBytes(dir.file("setup.exe"), "a");
    zavtest::writeFileBytes(dir.file("setup(1).exe"), "b");
    // Both the plain name and "(1)" are taken, so counting goes on to the first free number.
    EXPECT_EQ(UniqueDownloadTarget(folder, "setup.exe"), dir.file("setup(2).exe").string());
    zavtest::writeFileBytes(dir.file("zavina-3.30.tar.gz"), "c");
    // Only the last extension counts, so the number lands between ".tar" and ".gz".
    EXPECT_EQ(UniqueDownloadTarget(folder, "zavina-3.30.tar.gz"), dir.file("zavina-3.30.tar(1).gz").string());
    zavtest::writeFileBytes(dir.file("install"), "d");
    // With no extension to go before, the number is put at the end.
    EXPECT_EQ(UniqueDownloadTarget(folder, "install"), dir.file("install(1)").string());
}

TEST(UpdateSchedule, IntervalsInWholeDays)
{
    const double today = EncodeDateParts(2026, 12, 12) + 0.75;
    // A check is due only once more days have passed than the interval allows: for interval 1, 30
    // days are not enough and 31 are. Interval 0 changes between 7 and 8 days in the same way.
    EXPECT_FALSE(UpdateCheckDue(today - 30, today, 1));
    EXPECT_TRUE(UpdateCheckDue(today - 31, today, 1));
    EXPECT_FALSE(UpdateCheckDue(today - 7, today, 0));
    EXPECT_TRUE(UpdateCheckDue(today - 8, today, 0));
    EXPECT_FALSE(UpdateCheckDue(today - 91, today, 2));
    EXPECT_TRUE(UpdateCheckDue(today - 366, today, 3));
    EXPECT_FALSE(UpdateCheckDue(today - 5000, today, UpdateNever));
    // An interval number that is not known behaves like UpdateNever, however old the last check
    // is.
    EXPECT_FALSE(UpdateCheckDue(today - 5000, today, 9));
}

TEST(UpdateSchedule, DatesAsYearMonthDay)
{
    const double date = EncodeDateParts(2026, 3, 7);
    // Half a day is noon; the time of day is left out of the text.
    EXPECT_EQ(UpdateDateText(date + 0.5), "2026-03-07");
    double read = 0;
    ASSERT_TRUE(ReadUpdateDate("2026-03-07", read));
    EXPECT_EQ(read, date);
    // The form is strict: month and day need two digits, nothing may follow, and the day must
    // exist, so 30 February is refused although it has the right shape.
    for (const char *bad : {"", "07/03/2026", "2026-13-01", "2026-02-30", "2026-03-07x", "2026-3-7"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ReadUpdateDate(bad, read));
    }
}
