/*
 * Checks that settings written through TPlxIniFile read back unchanged, both in registry mode and
 * as a plain ini file, and that the TRegistryStore behind registry mode copes with whatever its
 * text file holds. The fixture opens one settings object on a file in a fresh folder, and several
 * tests open further objects on that file or on a copy of it to see what a write has left there.
 * Writes reach the file at once, with no call to save. The last tests build files by hand and go
 * to the store directly, checking both what it reads and what its next write leaves in the file.
 */
#include "base/Exceptions.h"
#include "foundation/PlxIniFile.h"
#include "platform/RegistryStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace zav;

namespace {

// The order of the members matters: they are built as declared, so the folder exists before the
// file name and the settings object that depend on it, and is destroyed after them.
class PlxIniFileTest : public ::testing::Test {
protected:
    zavtest::TempDir dir;
    std::filesystem::path storeFile = dir.file("settings.ini");
    TPlxIniFile settings{AppSettingsKey, TPlxIniFile::RegistryMode, storeFile};
};

} // namespace

TEST_F(PlxIniFileTest, TypedValuesRoundTripAndDefaultsFillGaps)
{
    settings.WriteString("Zavina", "LastDesk", "/home/u/Wind data.zdk");
    settings.WriteInteger("ImportExport", "InFileType", -16777201);
    settings.WriteBool("Zavina", "FirstRun", false);
    // An empty section name is accepted and reads back like the others.
    settings.WriteString("", "BugReportEmail", "a@b.example");

    EXPECT_EQ(settings.ReadString("Zavina", "LastDesk", ""), "/home/u/Wind data.zdk");
    EXPECT_EQ(settings.ReadInteger("ImportExport", "InFileType", 1), -16777201);
    EXPECT_FALSE(settings.ReadBool("Zavina", "FirstRun", true));
    EXPECT_EQ(settings.ReadString("", "BugReportEmail", ""), "a@b.example");

    // The caller's default is returned for a missing name, whether its section exists, as "Zavina"
    // does, or not.
    EXPECT_EQ(settings.ReadString("Zavina", "Missing", "dflt"), "dflt");
    EXPECT_EQ(settings.ReadInteger("Nowhere", "Missing", 7), 7);
    EXPECT_TRUE(settings.ReadBool("Zavina", "UseWizard", true));
    // In registry mode this is the path of the settings key, not of the file on disk.
    EXPECT_EQ(settings.GetFileName(), "Software\\Dravikon\\Zavina");
}

TEST_F(PlxIniFileTest, NamesMatchWithoutRegardToCaseAndKeepTheirSpelling)
{
    settings.WriteString("WindowsInfo", "TZavFrame", "x");
    EXPECT_EQ(settings.ReadString("windowsinfo", "TZAVFRAME", ""), "x");
    // Has to reach the entry made above: the lists below still hold one name each, in the spelling
    // of the first write, while the value is the new one.
    settings.WriteString("WINDOWSINFO", "tzavframe", "y");
    EXPECT_EQ(settings.ReadSection("WindowsInfo"), std::vector<std::string>{"TZavFrame"});
    EXPECT_EQ(settings.ReadSections(), std::vector<std::string>{"WindowsInfo"});
    EXPECT_EQ(settings.ReadString("WindowsInfo", "TZavFrame", ""), "y");
}

TEST_F(PlxIniFileTest, IntegerStoredAsTextIsConvertedOrRaises)
{
    // The stored type need not match the reader: text holding a decimal number is converted.
    settings.WriteString("ZavPreferences", "RecentFiles_Value", "12");
    EXPECT_EQ(settings.ReadInteger("ZavPreferences", "RecentFiles_Value", 7), 12);

    settings.WriteString("ZavPreferences", "Broken", "12a");
    try {
        // The default is for absent values and must not hide a bad one, so text that cannot be
        // converted raises. FAIL ends the test if nothing is thrown.
        settings.ReadInteger("ZavPreferences", "Broken", 0);
        FAIL() << "no conversion error";
    } catch (const EConvertError &e) {
        EXPECT_STREQ(e.what(), "'12a' is not a valid integer value");
    }
    // Only decimal digits that fit are converted; 2147483648 is one past the largest 32-bit
    // integer.
    settings.WriteString("ZavPreferences", "Hex", "$1F");
    EXPECT_THROW(settings.ReadInteger("ZavPreferences", "Hex", 0), EConvertError);
    settings.WriteString("ZavPreferences", "Huge", "2147483648");
    EXPECT_THROW(settings.ReadInteger("ZavPreferences", "Huge", 0), EConvertError);
    // Booleans read through the same rule: any non-zero number is true.
    settings.WriteInteger("Dialogs", "TypeConvCompat", 5);
    EXPECT_TRUE(settings.ReadBool("Dialogs", "TypeConvCompat", false));
}

TEST_F(PlxIniFileTest, SecondInstanceAndSecondProcessViewSeeWritesAtOnce)
{
    // Opened before the write below, so the value can only reach it through a shared store or a
    // fresh look at the file.
    TPlxIniFile other(AppSettingsKey, TPlxIniFile::RegistryMode, storeFile);
    settings.WriteInteger("Toolbar", "Saved", 1);
    EXPECT_EQ(other.ReadInteger("Toolbar", "Saved", 0), 1);

    // A store that only knows the file, as another program instance would.
    const std::string before = zavtest::readFileBytes(storeFile);
    settings.WriteString("Zavina", "LastDir", "/data/");
    const std::string after = zavtest::readFileBytes(storeFile);
    EXPECT_NE(before, after);
    zavtest::writeFileBytes(dir.file("copy.ini"), after);
    // A path of its own, so that the values can come only from the bytes in the copy and not from
    // the store already open on the other file.
    TPlxIniFile copy(AppSettingsKey, TPlxIniFile::RegistryMode, dir.file("copy.ini"));
    EXPECT_EQ(copy.ReadString("Zavina", "LastDir", ""), "/data/");
    EXPECT_EQ(copy.ReadInteger("Toolbar", "Saved", 0), 1);

    // Rewritten behind the shared store's back, the file is taken up again.
    zavtest::writeFileBytes(dir.file("copy.ini"), before);
    // LastDir was read from this same object a moment ago. The default can come back only if the
    // changed file is noticed and read again.
    EXPECT_EQ(copy.ReadString("Zavina", "LastDir", "gone"), "gone");

    // No temporary file is left next to the settings.
    for (const auto &entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos) << entry.path();
}

TEST_F(PlxIniFileTest, TextSurvivesLineBreaksQuotesAndBackslashes)
{
    // Holds characters that have a meaning in the file itself: quotes, backslashes, one of them
    // right before a line break, an equals sign and brackets. The section and value names below
    // carry some of them too.
    const std::string awkward = "a \"quoted\" C:\\dir\\\r\nsecond line\tand = sign [x]";
    settings.WriteString("Odd=Section", "name \"with\" = sign", awkward);
    TPlxIniFile fresh(AppSettingsKey, TPlxIniFile::RegistryMode, storeFile);
    EXPECT_EQ(fresh.ReadString("Odd=Section", "name \"with\" = sign", ""), awkward);
}

TEST_F(PlxIniFileTest, ReadSectionValuesListsTextAndNumbersButNotEmptyOrBinary)
{
    settings.WriteString("Dump", "Text", "abc");
    settings.WriteString("Dump", "Empty", "");
    settings.WriteInteger("Dump", "Number", 42);
    // The store takes the full key path, whereas section names are relative to the settings key.
    settings.Store()->WriteValue(std::string(AppSettingsKey) + "\\Dump", "Blob",
                                 TRegValue::FromBinary({1, 2, 3}));
    TRegValue expand = TRegValue::FromString("%HOME%");
    expand.Type = TRegValueType::ExpandString;
    settings.Store()->WriteValue(std::string(AppSettingsKey) + "\\Dump", "Path", expand);

    // The empty and the binary value have no line here, and the expandable text is given as
    // stored, without replacing %HOME%. ReadSection below still names all five, in the order they
    // were written.
    EXPECT_EQ(settings.ReadSectionValues("Dump"),
              (std::vector<std::string>{"Text=abc", "Number=42", "Path=%HOME%"}));
    EXPECT_EQ(settings.ReadSection("Dump"),
              (std::vector<std::string>{"Text", "Empty", "Number", "Blob", "Path"}));
    // The binary value comes back intact from the file.
    TPlxIniFile fresh(AppSettingsKey, TPlxIniFile::RegistryMode, storeFile);
    const auto blob = fresh.Store()->ReadValue(std::string(AppSettingsKey) + "\\dump", "BLOB");
    // Ends the test when the value is absent, as the next line dereferences it.
    ASSERT_TRUE(blob.has_value());
    EXPECT_EQ(blob->Bytes, (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(PlxIniFileTest, SectionsAreSubkeysAndCanBeDeleted)
{
    settings.WriteString("RecentFiles", "File1", "a.zav");
    settings.WriteString("RecentFiles", "File2", "b.zav");
    settings.WriteInteger("RecentFiles", "Num", 2);
    settings.WriteString("StatDialog", "Placement", "p");

    EXPECT_EQ(settings.ReadSections(), (std::vector<std::string>{"RecentFiles", "StatDialog"}));
    // Removes a single value, while DeleteKey of the store, used further down, removes a key with
    // all that lies below it. Like EraseSection, it finds the name in another case.
    settings.DeleteKey("RecentFiles", "file1");
    EXPECT_FALSE(settings.ValueExists("RecentFiles", "File1"));
    EXPECT_TRUE(settings.ValueExists("RecentFiles", "File2"));
    settings.EraseSection("recentfiles");
    EXPECT_FALSE(settings.SectionExists("RecentFiles"));
    EXPECT_EQ(settings.ReadSections(), std::vector<std::string>{"StatDialog"});

    // Units that keep their own keys below the settings key see them as
    // sections too.
    settings.Store()->WriteValue(settings.GetFileName() + "\\Toolbar\\TopDock", "Count", TRegValue::FromInteger(3));
    // Toolbar has no value of its own; it is listed because writing the deeper key brought it into
    // being.
    EXPECT_EQ(settings.ReadSections(), (std::vector<std::string>{"StatDialog", "Toolbar"}));
    // A section name may be a path through several keys.
    EXPECT_EQ(settings.ReadInteger("Toolbar\\TopDock", "Count", 0), 3);

    // Clearing the preferences removes the whole key.
    EXPECT_TRUE(settings.Store()->DeleteKey(settings.GetFileName()));
    // Opened after the deletion, to show that the values have not stayed in the file.
    TPlxIniFile fresh(AppSettingsKey, TPlxIniFile::RegistryMode, storeFile);
    EXPECT_TRUE(fresh.ReadSections().empty());
    EXPECT_EQ(fresh.ReadString("StatDialog", "Placement", "none"), "none");
}

TEST_F(PlxIniFileTest, FontsAreStoredAsNameSizeColourAndStyleSet)
{
    TFont font;
    font.name = "Arial";
    font.size = 10;
    font.color = 0;
    // The style is a set of bits: 1 is written as fsBold, and all four names together read back as
    // 15.
    font.style = 1;
    settings.WriteFont("WindowsInfo", "TNotepad_Font", font);
    EXPECT_EQ(settings.ReadString("WindowsInfo", "TNotepad_Font", ""), "Arial,10,0,[fsBold]");

    TFont styled;
    styled.name = "DejaVu Sans, Condensed";
    styled.size = 12;
    styled.color = static_cast<TColor>(-16777208);
    styled.style = 2 | 8;
    settings.WriteFont("WindowsInfo", "Styled", styled);
    EXPECT_EQ(settings.ReadString("WindowsInfo", "Styled", "").substr(0, 12), "DejaVu Sans,");

    settings.WriteString("WindowsInfo", "Given", "Arial,10,0,[fsBold]");
    // Starts with a name, size and colour other than the stored ones, so that a field left unread
    // is noticed.
    TFont read;
    read.name = "Courier";
    read.size = 8;
    read.color = 255;
    settings.ReadFont("WindowsInfo", "Given", read);
    EXPECT_EQ(read.name, "Arial");
    EXPECT_EQ(read.size, 10);
    EXPECT_EQ(read.color, 0u);
    EXPECT_EQ(read.style, 1);

    settings.WriteString("WindowsInfo", "All", "Sans,9,-16777208,[fsBold,fsItalic,fsUnderline,fsStrikeOut]");
    settings.ReadFont("WindowsInfo", "All", read);
    EXPECT_EQ(read.style, 15);
    // The colour is an unsigned number but its text is signed, so -16777208 has to keep its 32
    // bits on the way in; the cast turns it back for the comparison.
    EXPECT_EQ(static_cast<int32_t>(read.color), -16777208);

    // Empty text and an absent name both leave the font as it was, so what the caller passes in
    // serves as the default.
    const TFont untouched = read;
    settings.WriteString("WindowsInfo", "Empty", "");
    settings.ReadFont("WindowsInfo", "Empty", read);
    settings.ReadFont("WindowsInfo", "Absent", read);
    EXPECT_EQ(read, untouched);
}

TEST_F(PlxIniFileTest, IniFileModeStoresTheSameValuesAsText)
{
    const auto iniPath = dir.file("plain.ini");
    // The second argument selects the mode; 0 here and 2 below both work on the plain ini file.
    TPlxIniFile ini(iniPath.string(), 0);
    EXPECT_FALSE(ini.IsRegistryMode());
    EXPECT_EQ(ini.GetFileName(), iniPath.string());
    ini.WriteString("Main", "Name", "value");
    ini.WriteInteger("Main", "Count", -3);
    ini.WriteBool("Other", "Flag", true);
    // Compared byte for byte: line ends are CR LF on this platform too, one blank line parts the
    // sections, and values carry neither quotes nor a type, so a Boolean is just 1.
    EXPECT_EQ(zavtest::readFileBytes(iniPath), "[Main]\r\nName=value\r\nCount=-3\r\n\r\n[Other]\r\nFlag=1\r\n");

    TPlxIniFile again(iniPath.string(), 2);
    EXPECT_EQ(again.ReadString("MAIN", "name", ""), "value");
    EXPECT_EQ(again.ReadInteger("Main", "Count", 0), -3);
    EXPECT_TRUE(again.ReadBool("Other", "Flag", false));
    // Text that is no number raises here as it does in registry mode; the default does not cover
    // it.
    EXPECT_THROW(again.ReadInteger("Main", "Name", 0), EConvertError);
    EXPECT_EQ(again.ReadSections(), (std::vector<std::string>{"Main", "Other"}));
    EXPECT_EQ(again.ReadSection("Main"), (std::vector<std::string>{"Name", "Count"}));
    again.DeleteKey("Main", "Name");
    again.EraseSection("Other");
    // Erasing the second section also takes away the blank line that stood before it.
    EXPECT_EQ(zavtest::readFileBytes(iniPath), "[Main]\r\nCount=-3\r\n");
}

TEST(AppSettings, CreatedOnAGivenFileAndFreed)
{
    zavtest::TempDir dir;
    CreateAppSettings(dir.file("s.ini"));
    ASSERT_NE(AppSettings, nullptr);
    AppSettings->WriteBool("Zavina", "ShowNotepad", true);
    // Checked while the object is still alive, so the file must come from the write and not from
    // freeing the settings.
    EXPECT_TRUE(std::filesystem::exists(dir.file("s.ini")));
    FreeAppSettings();
    EXPECT_EQ(AppSettings, nullptr);
    // The global object is built anew on the same file, which shows that the value outlived the
    // first one. The pointer is null in between.
    CreateAppSettings(dir.file("s.ini"));
    EXPECT_TRUE(AppSettings->ReadBool("Zavina", "ShowNotepad", false));
    FreeAppSettings();
}

TEST(RegistryStoreFile, DefaultFileFollowsXdgConfigHome)
{
    const char *old = std::getenv("XDG_CONFIG_HOME");
    // The text is copied because setenv may invalidate the pointer. After that, old serves only to
    // tell whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(TRegistryStore::DefaultFile(), std::filesystem::path("/tmp/cfg/Dravikon/Zavina/settings.ini"));
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST(RegistryStoreFile, DamagedLinesAreSkippedNotFatal)
{
    zavtest::TempDir dir;
    zavtest::writeFileBytes(dir.file("s.ini"), "; comment\n[Software\\Dravikon\\Zavina\\A]\n"
                                               "\"Good\"=int:5\n\"Bad\"=int:five\ngarbage line\n"
                                               "\"Unclosed=sz:\"x\n\"Text\"=sz:\"ok\"\n[broken\n\"Lost\"=int:1\n");
    TPlxIniFile s(AppSettingsKey, TPlxIniFile::RegistryMode, dir.file("s.ini"));
    EXPECT_EQ(s.ReadInteger("A", "Good", 0), 5);
    // The damaged number counts as absent and gives the default. It raises no conversion error,
    // unlike text that was stored properly but is no number.
    EXPECT_EQ(s.ReadInteger("A", "Bad", -1), -1);
    EXPECT_EQ(s.ReadString("A", "Text", ""), "ok");
    // Lost is missing because the header before it has no closing bracket; its entry must not fall
    // to section A, the last one that was read.
    EXPECT_EQ(s.ReadSection("A"), (std::vector<std::string>{"Good", "Text"}));
}

TEST(RegistryStoreFile, UnwritableFileRaisesTheStoreError)
{
    zavtest::TempDir dir;
    // The settings folder is taken by a plain file, so nothing can be
    // created in it (whatever the rights of the user running the tests).
    zavtest::writeFileBytes(dir.file("blocked"), "");
    // The constructor itself has to throw, before any value is read or written.
    EXPECT_THROW(TPlxIniFile(AppSettingsKey, TPlxIniFile::RegistryMode, dir.file("blocked") / "s.ini"),
                 ERegistryException);
}

// A section header nested thousands of levels deep: reading it, writing
// next to it and reading again cost time and room in proportion to the
// file, with no recursion per level.
TEST(RegistryStoreFile, DeeplyNestedKeysCostTheirLengthOnce)
{
    zavtest::TempDir dir;
    // The second depth is twelve times the first, so a cost that grew with the square of the depth
    // would be 144 times as high.
    for (const int levels : {5000, 60000}) {
        SCOPED_TRACE(levels);
        std::string path = "a";
        // Starts at 1 because the path already holds its first level.
        for (int i = 1; i < levels; ++i)
            path += "\\a";
        const std::string original = "[" + path + "]\n\"V\"=int:7\n";
        const auto file = dir.file("deep" + std::to_string(levels) + ".ini");
        zavtest::writeFileBytes(file, original);
        auto store = TRegistryStore::Open(file);
        EXPECT_EQ(store->ReadValue(path, "v")->Number, 7);
        // A path of n levels has 2n - 1 characters, so the first 999 end exactly after level 500.
        EXPECT_TRUE(store->KeyExists(path.substr(0, 999))); // an ancestor 500 levels down
        EXPECT_EQ(store->SubKeyNames("a"), (std::vector<std::string>{"a"}));
        store->WriteValue("Other", "W", TRegValue::FromString("x"));
        const std::string rewritten = zavtest::readFileBytes(file);
        // The write adds one key and one value. A header line for each level above the deep key
        // would add far more than 100 bytes.
        EXPECT_LT(rewritten.size(), original.size() + 100);
        // Dropping two characters removes the first level and its backslash, and the capital A
        // takes its place, so case is ignored within a deep path too.
        EXPECT_EQ(store->ReadValue("A\\" + path.substr(2), "V")->Number, 7);
    }
}

// A file may hold anything; what the store takes from it is bounded as the
// registry bounds it (key names 255 bytes, value names 16,383) and by a
// value of 64 KiB and the file's first MiB, far above what the program
// writes. What lies past the bounds is skipped as a damaged line is, and
// the next write leaves it out of the file.
TEST(RegistryStoreFile, NamesValuesAndFilesPastTheBoundsAreSkipped)
{
    zavtest::TempDir dir;
    const std::string key = "[Software\\Dravikon\\Zavina\\RecentFiles]\n";
    const auto entry = [](const std::string &name, const std::string &value) {
        return "\"" + name + "\"=sz:\"" + value + "\"\n";
    };
    // 64 << 10 is 65536 bytes, the largest value that is still accepted.
    const std::string longest(std::size_t{64} << 10, 'd');
    const std::string longestName(16383, 'n');
    const std::string longestKey(255, 'k');
    // Each bound is tried from both sides: File1 is one byte too long because of its slash and
    // File2 just fits, and the value names and key names likewise come once at their limit and
    // once with one more letter.
    std::string file = key + entry("File1", "/" + longest) + entry("File2", longest) + entry(longestName + "n", "x") +
                       entry(longestName, "y") + "[Software\\Dravikon\\" + longestKey + "]\n" + entry("A", "1") +
                       "[Software\\Dravikon\\" + longestKey + "k]\n" + entry("B", "2");
    // Lines that begin past the first MiB are not read.
    file += "[Tail]\n";
    // The same name is repeated, so the file grows while the section keeps a single value. The
    // loop stops at or just past 1 MiB, which puts the line added after it beyond the bound.
    while (file.size() < (std::size_t{1} << 20))
        file += entry("Filler", "f");
    file += entry("Past", "p");
    zavtest::writeFileBytes(dir.file("s.ini"), file);

    auto store = TRegistryStore::Open(dir.file("s.ini"));
    EXPECT_EQ(store->ValueNames("Software\\Dravikon\\Zavina\\RecentFiles"),
              (std::vector<std::string>{"File2", longestName}));
    EXPECT_EQ(store->ReadValue("Software\\Dravikon\\" + longestKey, "A")->Text, "1");
    // The key of 256 bytes is missing from the list together with its value.
    EXPECT_EQ(store->SubKeyNames("Software\\Dravikon"), (std::vector<std::string>{"Zavina", longestKey}));
    EXPECT_EQ(store->ValueNames("Tail"), std::vector<std::string>{"Filler"});

    store->WriteValue("Zavina", "LastDesk", TRegValue::FromString(""));
    // The file is written from what the store holds, so the skipped lines and the repeated Filler
    // lines disappear and more than 1 MiB shrinks below 256 KiB.
    EXPECT_LT(zavtest::readFileBytes(dir.file("s.ini")).size(), std::size_t{1} << 18);
    EXPECT_FALSE(store->ReadValue("Tail", "Past"));

    // Writes past the bounds fail and change nothing.
    EXPECT_THROW(store->WriteValue("Zavina", "Long", TRegValue::FromString(longest + "d")), ERegistryException);
    // The bound for binary data is the same 65536 bytes as for text; this is one byte more.
    EXPECT_THROW(store->WriteValue("Zavina", "Long", TRegValue::FromBinary(std::vector<uint8_t>(longest.size() + 1))),
                 ERegistryException);
    EXPECT_THROW(store->WriteValue("Zavina", longestName + "n", TRegValue::FromInteger(1)), ERegistryException);
    EXPECT_THROW(store->WriteValue(longestKey + "k", "A", TRegValue::FromInteger(1)), ERegistryException);
    // A failed write must not leave a name behind, not even one without a value.
    EXPECT_EQ(store->ValueNames("Zavina"), std::vector<std::string>{"LastDesk"});
}

// Empty keys and keys created before their siblings keep their place in
// the listings after the file is written and read again.
TEST(RegistryStoreFile, KeysKeepTheirOrderThroughTheFile)
{
    zavtest::TempDir dir;
    const auto file = dir.file("order.ini");
    {
        // Lives only within the block, so that the listings further down come from a store opened
        // anew.
        auto store = TRegistryStore::Open(file);
        store->CreateKey("P");
        store->CreateKey("Q");
        // Gives P a child after Q was created. P must keep its place before Q in the file even so.
        store->WriteValue("P\\Child", "x", TRegValue::FromInteger(1));
        store->CreateKey("R\\Empty");
        // An empty path means the root, which can hold values of its own.
        store->WriteValue("", "Root", TRegValue::FromInteger(2));
        // Deleting Q and creating it again moves it to the end: P, Q, R becomes P, R, Q.
        EXPECT_TRUE(store->DeleteKey("q"));
        store->CreateKey("Q");
    }
    auto store = TRegistryStore::Open(file);
    EXPECT_EQ(store->SubKeyNames(""), (std::vector<std::string>{"P", "R", "Q"}));
    EXPECT_EQ(store->SubKeyNames("p"), (std::vector<std::string>{"Child"}));
    // This key has no values, so it lasts only if empty keys are written to the file as well.
    EXPECT_TRUE(store->KeyExists("R\\EMPTY"));
    EXPECT_EQ(store->ValueNames(""), (std::vector<std::string>{"Root"}));
    EXPECT_EQ(store->ReadValue("P\\CHILD", "X")->Number, 1);
}
