/*
 * Checks the recent-file list against a real settings file and a real menu. A fixture creates the
 * global AppSettings in a temporary folder, and attach() binds a list to those settings and to the
 * menu. Names then go in through AddFile or are written to the settings beforehand, and stored()
 * and menuTexts() read both sides back without asking the list. The caption shortening is a free
 * function and is tested without the fixture.
 */
#include "foundation/PlxIniFile.h"
#include "foundation/ui/RecentFileList.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

using namespace zav;

namespace {

// Each list is a local of its test, so it is gone before TearDown frees the settings and before
// the menu it points to is destroyed.
class RecentFileListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateAppSettings(dir.file("settings.ini"));
        // These stand for the fixed entries of the menu; the list has to append below them, after
        // a separator.
        menu.addAction("&Data file...");
        menu.addAction("&Desktop...");
    }
    void TearDown() override { FreeAppSettings(); }

    // The list as the main frame sets it up.
    void attach(TRecentFileList2 &list, int length)
    {
        // The order matters: SetMaxRecFiles loads and saves the list, so the settings key has to
        // be known by then.
        list.SetIniFileName(AppSettingsKey);
        list.SetReopenMenu(&menu);
        list.SetMaxRecFiles(length);
    }
    // Without a Num key the default -1 skips the loop and gives an empty vector. A File key
    // missing below the count shows up as "?", so a gap makes the comparison fail.
    std::vector<std::string> stored() const
    {
        std::vector<std::string> names;
        const int count = AppSettings->ReadInteger("RecentFiles", "Num", -1);
        for (int k = 1; k <= count; ++k)
            names.push_back(AppSettings->ReadString("RecentFiles", "File" + std::to_string(k), "?"));
        return names;
    }
    QStringList menuTexts() const
    {
        QStringList texts;
        for (QAction *action : menu.actions())
            texts << (action->isSeparator() ? "-" : action->text());
        return texts;
    }

    zavtest::TempDir dir;
    QMenu menu;
};

} // namespace

// The limit counts the characters of the result and is inclusive: "/.../Project/Sub/file.zav" has
// exactly 25, and "/.../file.zav" exactly 13. At 12 the leading slash goes as well, and below that
// the bare name remains, even where it is longer than the limit, as with 8 characters for a limit
// of 5.
TEST(ShortenRecentFileName, DropsLeadingFoldersUntilTheNameFits)
{
    const struct {
        const char *name;
        int max;
        const char *shown;
    } cases[] = {
        {"/Data/Project/Sub/file.zav", 20, "/.../Sub/file.zav"},
        {"/Data/Project/Sub/file.zav", 25, "/.../Project/Sub/file.zav"},
        {"/Data/Project/Sub/file.zav", 60, "/Data/Project/Sub/file.zav"},
        {"/Data/Project/Sub/file.zav", 13, "/.../file.zav"},
        {"/Data/Project/Sub/file.zav", 12, ".../file.zav"},
        {"/Data/Project/Sub/file.zav", 5, "file.zav"},
        {"/x.zav", 60, "/x.zav"},
        {"/home/a.b.zav", 9, "a.b.zav"}, // every point of the name is kept
        {"plain.zav", 3, "plain.zav"},   // no folder: unchanged
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShortenRecentFileName(c.name, c.max), c.shown) << c.name << " " << c.max;
}

// After six additions with a limit of 5, "/d/1.zav" has dropped out and the order is 6, 5, 4, 3,
// 2. Adding 4 again moves it to the front without pushing another name out: 4, 6, 5, 3, 2.
TEST_F(RecentFileListTest, NewestFirstWithoutDuplicatesNumberedCaptionsAndStoredLimit)
{
    TRecentFileList2 list;
    attach(list, 5);
    for (const char *name : {"/d/1.zav", "/d/2.zav", "/d/3.zav", "/d/4.zav", "/d/5.zav", "/d/6.zav"})
        list.AddFile(name);
    list.AddFile("/d/4.zav"); // again: moved to the top

    EXPECT_EQ(list.FileNames(), (std::vector<std::string>{"/d/4.zav", "/d/6.zav", "/d/5.zav", "/d/3.zav", "/d/2.zav"}));
    EXPECT_EQ(stored(), list.FileNames());
    EXPECT_EQ(menuTexts(), (QStringList{"&Data file...", "&Desktop...", "-", "&1 /d/4.zav", "&2 /d/6.zav",
                                        "&3 /d/5.zav", "&4 /d/3.zav", "&5 /d/2.zav"}));
}

// Names that differ in case name different files, each reopened as itself.
TEST_F(RecentFileListTest, NamesDifferingInCaseAreTwoEntries)
{
    TRecentFileList2 list;
    attach(list, 5);
    list.AddFile("/d/a.zav");
    list.AddFile("/d/A.zav");
    EXPECT_EQ(list.FileNames(), (std::vector<std::string>{"/d/A.zav", "/d/a.zav"}));
    EXPECT_EQ(stored(), list.FileNames());
}

TEST_F(RecentFileListTest, ShorterLengthCutsMenuAndStoredList)
{
    {
        TRecentFileList2 list;
        attach(list, 7);
        for (int i = 1; i <= 7; ++i)
            list.AddFile("/d/" + std::to_string(i) + ".zav");
    }
    // The first list is already destroyed, so the second can get its names only from the settings.
    // With the fixed entries cleared too, the three texts expected below are the file entries
    // alone, with no separator.
    menu.clear();
    TRecentFileList2 list;
    attach(list, 3);
    EXPECT_EQ(list.FileNames(), (std::vector<std::string>{"/d/7.zav", "/d/6.zav", "/d/5.zav"}));
    EXPECT_EQ(stored(), list.FileNames());
    EXPECT_EQ(menuTexts().size(), 3);
}

TEST_F(RecentFileListTest, ListLoadedBeforeItsMenuExistsIsNotSavedEmpty)
{
    AppSettings->WriteInteger("RecentFiles", "Num", 2);
    AppSettings->WriteString("RecentFiles", "File1", "/d/a.zav");
    AppSettings->WriteString("RecentFiles", "File2", "/d/b.zav");

    TRecentFileList2 list;
    list.SetIniFileName(AppSettingsKey);
    list.SetMaxRecFiles(7); // loads and saves before the menu is attached
    // No menu entries exist yet, so a save that took the names from them would have left nothing
    // stored.
    EXPECT_EQ(stored(), (std::vector<std::string>{"/d/a.zav", "/d/b.zav"}));
    list.SetReopenMenu(&menu);
    EXPECT_EQ(menuTexts(), (QStringList{"&Data file...", "&Desktop...", "-", "&1 /d/a.zav", "&2 /d/b.zav"}));
}

// A count that is no number is treated as no entries, so File1 is ignored although it is there.
// The next AddFile overwrites it and stores a readable count again.
TEST_F(RecentFileListTest, ADamagedCountGivesAnEmptyListThatFillsAgain)
{
    AppSettings->WriteString("RecentFiles", "Num", "two");
    AppSettings->WriteString("RecentFiles", "File1", "/d/a.zav");
    TRecentFileList2 list;
    attach(list, 5);
    EXPECT_EQ(list.Count(), 0);
    list.AddFile("/d/b.zav");
    EXPECT_EQ(stored(), std::vector<std::string>{"/d/b.zav"});
}

TEST_F(RecentFileListTest, AnAmpersandInTheNameShowsInTheCaption)
{
    TRecentFileList2 list;
    attach(list, 5);
    list.AddFile("/data/R&D/a.b.zav");
    list.AddFile("/data/x.zav");
    // Qt takes a single ampersand in a caption as the shortcut mark, so one in a name has to be
    // doubled to show. mid(3) skips the two fixed entries and the separator.
    EXPECT_EQ(menuTexts().mid(3), (QStringList{"&1 /data/x.zav", "&2 /data/R&&D/a.b.zav"}));
    EXPECT_EQ(list.FileNames().back(), "/data/R&D/a.b.zav");
}

TEST_F(RecentFileListTest, EmptyStoredNamesAreSkippedAndAVanishedFileLeavesWhenChosen)
{
    zavtest::writeFileBytes(dir.file("here.zav"), "x");
    const std::string here = dir.file("here.zav").string();
    AppSettings->WriteInteger("RecentFiles", "Num", 3);
    AppSettings->WriteString("RecentFiles", "File1", "/gone/away.zav");
    AppSettings->WriteString("RecentFiles", "File2", "");
    AppSettings->WriteString("RecentFiles", "File3", here);

    TRecentFileList2 list;
    std::string chosen;
    list.OnExecute = [&](QAction *action) { chosen = list.GetActionFileName(action); };
    attach(list, 5);
    // Three names are stored, but the empty File2 is no entry.
    ASSERT_EQ(list.Count(), 2);

    list.EntryAction(0)->trigger();
    EXPECT_EQ(chosen, "/gone/away.zav"); // still returned, so the caller can report it
    EXPECT_EQ(list.FileNames(), std::vector<std::string>{here});
    EXPECT_EQ(stored(), std::vector<std::string>{here});
    // The remaining file has moved up, so its number changes from 2 to 1.
    EXPECT_TRUE(list.EntryAction(0)->text().startsWith("&1 "));

    list.EntryAction(0)->trigger();
    EXPECT_EQ(chosen, here);
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(RecentFileListTest, LongNamesAreShortenedInTheCaptionOnly)
{
    TRecentFileList2 list;
    attach(list, 5);
    const std::string name = "/home/someone/Documents/Field work 2024/Coast survey/North bay/directions.zav";
    list.AddFile(name);
    const QString caption = list.EntryAction(0)->text();
    // Keeping "/Documents" too would give 68 characters; without it the name has 58 and fits the
    // limit of 60.
    EXPECT_EQ(caption, "&1 /.../Field work 2024/Coast survey/North bay/directions.zav");
    // The 3 takes off the "&1 " prefix, which does not count towards the limit.
    EXPECT_LE(caption.size() - 3, 60);
    EXPECT_EQ(stored(), std::vector<std::string>{name});
}
