/*
 * Pins the results of free functions for number text, dates, rounding, angles, axis scales,
 * strings and files, and the ownership rules of TTempFile. The plain TEST cases call them with
 * literal inputs, and pin a locale of their own where the text depends on it. The TEST_F cases
 * share a fixture that points TMPDIR at a fresh folder before each test and restores it
 * afterwards, so that made files land in one place where they can be counted. Within a file test
 * the order of steps matters, as later checks rely on the files that earlier ones left.
 */
#include "base/ColumnLetters.h"
#include "base/Locale.h"
#include "foundation/PlxDLib.h"
#include "foundation/Stream.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace zav;
namespace fs = std::filesystem;

TEST(PlxDLib, FormatResultValue)
{
    // One row for each call; zeroAsLimit chooses whether a value at or near zero is shown as "0"
    // or as the limit "< 1E-12".
    struct Case {
        int decimals;
        bool zeroAsLimit;
        double x;
        const char *text;
    };
    // With three decimals the plain form holds for 999999 but gives way to exponent form for
    // 1234567, and likewise for small values such as 0.0004. The exponent form shows one digit
    // fewer after the point than asked for: 3 gives 1.23E-4, 2 gives 2.5E-7.
    const Case cases[] = {
        {3, false, 0.05, "0.05"},
        {3, false, 0.0004, "4.00E-4"},
        {3, false, 0.0001234, "1.23E-4"},
        {3, false, 1234567, "1.23E+6"},
        {3, false, -1234567, "-1.23E+6"},
        {3, false, 0, "0"},
        {3, true, 0, "< 1E-12"},
        {3, true, 1e-13, "< 1E-12"},
        {3, false, 0.001, "1.00E-3"}, // below the single-precision limit
        {3, false, 12.34567, "12.346"},
        {3, false, 999999, "999999"},
        {2, false, 2.5e-7, "2.5E-7"},
        {6, false, 0.000001234, "1E-6"}, // general text of the rounded value
        {3, false, NAN, "NAN"},
        {3, false, -INFINITY, "-INF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(FormatResultValue(c.decimals, c.zeroAsLimit, c.x), c.text);
    }
    TLocale comma = EnglishLocale();
    comma.DecimalSeparator = ",";
    // A named object, so that it lives through both calls; an unnamed one would end at the
    // semicolon. The table above needs the decimal point and therefore runs first.
    TScopedLocale pinned(comma);
    EXPECT_EQ(FormatResultValue(3, false, 0.05), "0,05");
    EXPECT_EQ(FormatResultValue(3, false, 1234567), "1,23E+6");
}

TEST(PlxDLib, NumberTexts)
{
    // The plain form is padded to the full count of decimals, as in 1234.50, while 12345 already
    // turns to exponent form with one digit fewer.
    EXPECT_EQ(FloatToStrDigits(2, 3.14159), "3.14");
    EXPECT_EQ(FloatToStrDigits(2, 1234.5), "1234.50");
    EXPECT_EQ(FloatToStrDigits(2, 12345), "1.2E+4");
    EXPECT_EQ(FloatToStrDigits(0, 2.00049), "2");
    EXPECT_EQ(FloatToStrDigits(2, INFINITY), "INF");
    EXPECT_EQ(FloatToGeneralStr(1.5e20), "1.5E20");
    EXPECT_EQ(FloatToGeneralStr(-0.1), "-0.1");
    // Text of fifteen decimals is parsed back and must agree to one part in 10^15. For 0 the
    // tolerance is itself 0, so the result must be exact. The fallback 99 is far from all the
    // inputs, which makes a failed parse stand out.
    for (double x : {0.0, 1.5, -123.456, 1.0 / 3, 1e-7, 2.5e12, -9.87654321e-300}) {
        SCOPED_TRACE(x);
        const std::string text = FloatToPlainStr(15, x);
        EXPECT_EQ(text.find(' '), std::string::npos);
        EXPECT_NEAR(StrToFloatDefault(text, 99), x, std::fabs(x) * 1e-15);
    }
    EXPECT_EQ(FloatToPlainStr(2, 1.5), "1.50");
    EXPECT_EQ(StrToFloatDefault("+1.5e3", 0), 1500);
    // A text is taken whole or not at all: a comma, a trailing letter, a word for infinity or a
    // second sign gives the fallback and no partial number.
    for (const char *bad : {"", "1,5", "1.5x", "inf", "nan", "--1", "+", "+-1", "++1", "-+1"})
        EXPECT_EQ(StrToFloatDefault(bad, -7), -7) << bad;

    // The unit changes above the full megabyte, not at it: 1048576 / 1024 is still shown as
    // 1024.00 KB, and one more byte gives 1.00 MB.
    EXPECT_EQ(FormatByteSize(1048576), "1024.00 KB");
    EXPECT_EQ(FormatByteSize(1048577), "1.00 MB");
    EXPECT_EQ(FormatByteSize(3LL << 30), "3.00 GB");
    EXPECT_EQ(FormatByteSize(0), "0.00 KB");

    // An exponent and a single sign are allowed; a leading blank, a thousands comma and trailing
    // letters are not.
    EXPECT_FALSE(IsNumberStr(""));
    EXPECT_TRUE(IsNumberStr("1e5"));
    EXPECT_TRUE(IsNumberStr("-2.5"));
    EXPECT_FALSE(IsNumberStr(" 1"));
    EXPECT_FALSE(IsNumberStr("1,000"));
    EXPECT_FALSE(IsNumberStr("12a"));
    EXPECT_TRUE(IsNumberStr("+5"));
    EXPECT_FALSE(IsNumberStr("+-5"));
}

TEST(PlxDLib, DateToLongStr)
{
    // 45000 is Wednesday 15 March 2023 (1899-12-30 + 45000 days).
    EXPECT_EQ(DateToLongStr(45000), "Wednesday, 15 March 2023");
    // The fraction is the time of day, 0.75 * 24 = 18 hours. A whole number, as above, gets no
    // time text at all.
    EXPECT_EQ(DateToLongStr(45000.75), "Wednesday, 15 March 2023 18:00:00");
    TLocale other = EnglishLocale();
    // The quoted parts are copied as they stand, so the letters in them are not read as date
    // fields.
    other.LongDateFormat = "'Day' d 'of' MMM yy";
    other.LongTimeFormat = "h:mm AP";
    TScopedLocale pinned(other);
    // Day 2 is 1899-12-30 plus two days, 1 January 1900, and 0.25 * 24 is 6 in the morning.
    EXPECT_EQ(DateToLongStr(2.25), "Day 1 of Jan 00 6:00 AM");
}

TEST(PlxDLib, RoundingAndComparison)
{
    // Halves go away from zero on both sides. RoundToDecimals below differs: there 2.5 gives 2.
    EXPECT_EQ(RoundHalfAway(2.5), 3);
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
    EXPECT_EQ(RoundHalfAway(2.4999), 2);
    // The range limit applies to the rounded value: 2147483647.4 rounds down to the largest 32-bit
    // integer, while 2147483647.5 would become 2147483648 and throws.
    EXPECT_EQ(RoundHalfAway(2147483647.4), 2147483647);
    EXPECT_THROW(RoundHalfAway(2147483647.5), ERangeError);
    EXPECT_EQ(RoundToDecimals(0, 2.5), 2);
    EXPECT_EQ(RoundToDecimals(2, 1.234), 1.23);
    EXPECT_EQ(static_cast<double>(PowerOfTen(3)), 1000);
    EXPECT_EQ(static_cast<double>(PowerOfTen(0)), 1);
    // 0.01 has no exact binary form, hence a tolerance here, while the whole powers above must
    // match exactly.
    EXPECT_NEAR(static_cast<double>(PowerOfTen(-2)), 0.01, 1e-18);

    // The tolerance grows with the values: a difference of 1 is nothing at 1e15, but 0.000001
    // counts at 1. Against zero the limit lies at 1e-12.
    EXPECT_TRUE(SameFloat(1e15, 1e15 + 1));
    EXPECT_TRUE(SameFloat(0, 1e-12));
    EXPECT_FALSE(SameFloat(0, 1.1e-12));
    EXPECT_FALSE(SameFloat(1, 1.000001));
    // The ends of the range share that small tolerance, so a value 1e-13 past the end is still
    // inside.
    EXPECT_TRUE(BetweenFloat(1 + 1e-13, 0, 1));
    EXPECT_FALSE(BetweenFloat(1.001, 0, 1));
    EXPECT_TRUE(IsWholeNumber(3));
    EXPECT_FALSE(IsWholeNumber(2.9999999));
    EXPECT_EQ(Log10OrZero(0), 0);
}

TEST(PlxDLib, AnglesWrapAndPointTheRightWay)
{
    // The modulus comes first, and the result lies from 0 up to, but not including, it: -725 + 3 *
    // 360 = 355.
    EXPECT_EQ(static_cast<double>(PosMod(360, -30)), 330);
    EXPECT_EQ(static_cast<double>(PosMod(360, 725)), 5);
    EXPECT_EQ(static_cast<double>(PosMod(360, -725)), 355);
    EXPECT_EQ(static_cast<double>(PosMod(360, 360)), 0);
    // A huge negative angle ends at once (10^20 = 280 mod 360).
    EXPECT_EQ(static_cast<double>(PosMod(360, -1e20L)), 80);
    // 360 - 1e-30 rounds to 360 itself in a long double, which is outside the half-open range. The
    // test therefore checks the range and not one exact value.
    const long double r = PosMod(360, -1e-30L);
    EXPECT_TRUE(r >= 0 && r < 360);
    EXPECT_THROW(PosMod(0, 5), ERangeError);
    // Here the value comes first and the modulus second, the reverse of PosMod, so it is the
    // modulus of -1 that throws.
    EXPECT_THROW(PosModFloat(5, -1), ERangeError);
    EXPECT_EQ(static_cast<double>(PosModFloat(-0.5L, 0.25L)), 0);

    // Angles run clockwise from the positive second axis, as on a compass: (1, 0) is 90 and (-1,
    // 1) lies halfway between 270 and 360. The zero vector has no direction and gives 0.
    EXPECT_EQ(static_cast<double>(VectorDirection(1, 0)), 90);
    EXPECT_EQ(static_cast<double>(VectorDirection(0, -1)), 180);
    EXPECT_EQ(static_cast<double>(VectorDirection(-1, 0)), 270);
    EXPECT_EQ(static_cast<double>(VectorDirection(0, 0)), 0);
    EXPECT_NEAR(static_cast<double>(VectorDirection(-1, 1)), 315, 1e-12);
}

TEST(PlxDLib, AxisScaleAndClassWidth)
{
    // 0 to 37 is widened to 0 to 40, four steps of 10, which lies within the 3 to 8 divisions
    // asked for.
    TPlxInterval r = PlxInterval(3, 8, 0, 37);
    EXPECT_EQ(r.Lo, 0);
    EXPECT_EQ(r.Hi, 40);
    EXPECT_EQ(r.Step, 10);
    // Equal ends leave no width to divide, so each is moved by one: 5 and 5 become 4 to 6, in four
    // steps of 0.5.
    r = PlxInterval(3, 8, 5, 5);
    EXPECT_EQ(r.Lo, 4);
    EXPECT_EQ(r.Hi, 6);
    EXPECT_EQ(r.Step, 0.5);
    r = PlxInterval(4, 8, 0.73, -0.12); // reversed and below 1
    EXPECT_LE(r.Lo, -0.12);
    EXPECT_GE(r.Hi, 0.73);
    EXPECT_NEAR(r.Step, 0.1, 1e-15);
    // Caught by hand because the message is checked too. ADD_FAILURE reports a call that did not
    // throw and lets the test go on.
    try {
        PlxInterval(3, 5, 0, 1);
        ADD_FAILURE();
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "PlxInterval divs too close");
    }
    EXPECT_THROW(PlxInterval(3, 8, 0, NAN), ERangeError);
    // Equal values too large to widen by one, and a range beyond the
    // largest double, have no scale.
    EXPECT_THROW(PlxInterval(3, 8, 1e20, 1e20), ERangeError);
    EXPECT_THROW(PlxInterval(3, 8, -1.7e308, 1.7e308), ERangeError);

    // The width is adjusted so that a whole number of classes fills the circle, or the half circle
    // when the flag is true: 360 / 7 is about 51.4, giving 51 classes, and 180 / 7 is about 25.7,
    // giving 26. Widths are held between 1 and 90.
    EXPECT_EQ(FitClassWidth(false, 30), 30);
    EXPECT_EQ(FitClassWidth(false, 7), 360.0 / 51);
    EXPECT_EQ(FitClassWidth(true, 7), 180.0 / 26);
    EXPECT_EQ(FitClassWidth(false, 25), 360.0 / 14);
    EXPECT_EQ(FitClassWidth(false, 120), 90);
    EXPECT_EQ(FitClassWidth(false, 0), 1);
}

TEST(PlxDLib, StringRoutines)
{
    std::string s = "a,b,c";
    std::string head;
    // The part before the first separator goes to head and the rest stays in s. Without a
    // separator head takes the whole text and s becomes empty, which ends a loop over the parts.
    SplitAtChar(s, ',', head);
    EXPECT_EQ(head, "a");
    EXPECT_EQ(s, "b,c");
    s = "abc";
    SplitAtChar(s, ',', head);
    EXPECT_EQ(head, "abc");
    EXPECT_EQ(s, "");
    EXPECT_EQ(RemoveSpaces(" a b "), "ab");
    // Only blanks are trimmed. The trailing tab stops the trimming, so the blank in front of it
    // stays.
    EXPECT_EQ(TrimSpaces("  a\tb \t "), "a\tb \t");
    EXPECT_TRUE(ContainsDigit("ab3"));
    EXPECT_FALSE(ContainsDigit("abc"));

    // The first group of digits is raised and the text around it kept, so x7y8 changes its 7 and
    // not its 8. The number may grow longer, as 99 does.
    EXPECT_EQ(IncNumberInStr("Var09", 1), "Var10");
    EXPECT_EQ(IncNumberInStr("Var99", 1), "Var100");
    EXPECT_EQ(IncNumberInStr("x7y8", 5), "x12y8");
    // Text without digits is a conversion error; a result past the largest 32-bit integer is a
    // range error and does not wrap.
    EXPECT_THROW(IncNumberInStr("Var", 1), EConvertError);
    EXPECT_THROW(IncNumberInStr("v2147483647", 1), ERangeError);

    // Letters carry to the left and keep their case. A letter that passes Z starts again at A
    // whatever is left of the step: Y with step 3 gives AA.
    for (auto [from, step, to] : std::initializer_list<std::tuple<const char *, int, const char *>>{
             {"A", 1, "B"}, {"Z", 1, "AA"}, {"AZ", 1, "BA"}, {"zz", 1, "aaa"}, {"Y", 3, "AA"}}) {
        std::string text = from;
        IncLetterStr(text, static_cast<uint8_t>(step));
        EXPECT_EQ(text, to) << from;
    }
    std::string empty;
    EXPECT_THROW(IncLetterStr(empty, 1), ERangeError);

    const std::vector<int> list{1, 2};
    // Index 2 is one past the end of two entries. A null list is not reported as a bad index,
    // whatever the index.
    EXPECT_TRUE(BadListIndex(&list, 2));
    EXPECT_FALSE(BadListIndex(&list, 1));
    EXPECT_FALSE(BadListIndex(static_cast<const std::vector<int> *>(nullptr), 5));
    const std::vector<std::string> strings{"a"};
    EXPECT_TRUE(BadStringsIndex(&strings, -1));
    EXPECT_FALSE(BadStringsIndex(nullptr, -1));
}

TEST(PlxDLib, ColumnLettersCarryLikeASpreadsheet)
{
    // Columns count from 1 and the letters have no zero, so 26 is Z and 702 = 26 * 26 + 26 is ZZ.
    // Column 0 gives empty text.
    const std::pair<int64_t, const char *> cases[] = {
        {0, ""}, {1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"},
    };
    for (const auto &[column, letters] : cases)
        EXPECT_EQ(ColumnLetters(column), letters) << column;
}

TEST(PlxDLib, ShortenPathName)
{
    // Leading folders are dropped until the text fits: 17 characters for a limit of 20, then 13
    // for 14 and 12 for 12. The file name is never cut, even where its 8 characters exceed a limit
    // of 5.
    EXPECT_EQ(ShortenPathName("/Program Files/Data/Sub/file.txt", 20), "/.../Sub/file.txt");
    EXPECT_EQ(ShortenPathName("/Program Files/Data/Sub/file.txt", 14), "/.../file.txt");
    EXPECT_EQ(ShortenPathName("/Program Files/Data/Sub/file.txt", 12), ".../file.txt");
    EXPECT_EQ(ShortenPathName("/Program Files/Data/Sub/file.txt", 5), "file.txt");
    EXPECT_EQ(ShortenPathName("/a/b.c.d.txt", 40), "/a/b.c.d.txt");
    EXPECT_EQ(ShortenPathName("file.tar.gz", 3), "file.tar.gz");
}

// Each test gets a new fixture object and with it a new folder, but the environment belongs to the
// whole process and has to be put back by hand.
class PlxDLibFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *old = std::getenv("TMPDIR");
        // Copied before setenv runs, since changing the environment may invalidate the pointer
        // from getenv.
        m_oldTmp = old ? old : "";
        // Tells an unset variable from one set to empty text; both leave m_oldTmp empty.
        m_hadTmp = old != nullptr;
        ::setenv("TMPDIR", m_dir.path().c_str(), 1);
    }
    void TearDown() override
    {
        if (m_hadTmp)
            ::setenv("TMPDIR", m_oldTmp.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    std::string file(const std::string &name) const { return m_dir.file(name).string(); }

    zavtest::TempDir m_dir;
    std::string m_oldTmp;
    bool m_hadTmp = false;
};

TEST_F(PlxDLibFiles, AccessCodes)
{
    EXPECT_EQ(GetFileAccessCode(file("missing")), faNotFound);
    // A missing file counts as writable although its access code is faNotFound.
    EXPECT_TRUE(CanWriteFile(file("missing")));
    zavtest::writeFileBytes(file("data"), "x");
    EXPECT_EQ(GetFileAccessCode(file("data")), faReadWrite);
    {
        // Holds the file open with writing denied to others until the block ends; the same check
        // gives faReadWrite again after that.
        TFileStream holder(file("data"), fmOpenReadWrite | fmShareDenyWrite);
        EXPECT_EQ(GetFileAccessCode(file("data")), faInUse);
        EXPECT_FALSE(CanWriteFile(file("data")));
    }
    EXPECT_EQ(GetFileAccessCode(file("data")), faReadWrite);
    EXPECT_TRUE(CanWriteToFolder(file("new.zav")));
    EXPECT_FALSE(CanWriteToFolder(file("no/such/folder/new.zav")));
    // Only "data" may be there, so the folder checks have left no trial file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir.path()), fs::directory_iterator()), 1);
}

TEST_F(PlxDLibFiles, AFileWithoutWritePermissionIsDenied)
{
    // The superuser may write to a file of mode 0444, so the result means something only without
    // those rights.
    ZAV_RUN_UNPRIVILEGED();
    zavtest::writeFileBytes(file("data"), "x");
    ::chmod(file("data").c_str(), 0444);
    EXPECT_EQ(GetFileAccessCode(file("data")), faAccessDenied);
}

TEST_F(PlxDLibFiles, TemporaryFilesGoWithTheirOwner)
{
    // Declared outside the block, so that the deletion can be checked once both owners are gone.
    std::string name;
    {
        TTempFile temp;
        name = temp.FileName();
        EXPECT_EQ(fs::path(name).parent_path(), m_dir.path());
        EXPECT_EQ(fs::path(name).filename().string().substr(0, 4), "~Plx");
        EXPECT_TRUE(fs::exists(name));
        // The move hands over the same file under the same name; the file itself is not copied.
        TTempFile moved(std::move(temp));
        EXPECT_EQ(moved.FileName(), name);
    }
    EXPECT_FALSE(fs::exists(name));
    const std::string kept = MakeTempFileName();
    EXPECT_NE(kept, name);
    // file_size throws for a missing file, so this also shows that an empty file was created under
    // the name.
    EXPECT_EQ(fs::file_size(kept), 0u);
}

TEST_F(PlxDLibFiles, BackupsKeepContentAndDate)
{
    zavtest::writeFileBytes(file("d.zav"), "old data");
    // Two days back, so that a backup stamped with the time of copying would be noticed.
    const auto stamp = fs::last_write_time(file("d.zav")) - std::chrono::hours(48);
    fs::last_write_time(file("d.zav"), stamp);

    MakeBackupFile(file("d.zav"), ".~za", false);
    EXPECT_EQ(zavtest::readFileBytes(file("d.~za")), "old data");
    EXPECT_EQ(fs::last_write_time(file("d.~za")), stamp);
    EXPECT_TRUE(fs::exists(file("d.zav")));

    zavtest::writeFileBytes(file("d.zav"), "newer");
    // With true the original goes away after the backup, and the backup from the first call is
    // replaced.
    MakeBackupFile(file("d.zav"), ".~za", true);
    EXPECT_EQ(zavtest::readFileBytes(file("d.~za")), "newer");
    EXPECT_FALSE(fs::exists(file("d.zav")));
    // Only the two files are left: no temporary copies.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir.path()), fs::directory_iterator()), 1);

    zavtest::writeFileBytes(file("t"), "ab");
    zavtest::writeFileBytes(file("s"), "cd");
    // The separator goes between the old end of the first file and the content of the second.
    AppendFileToFile(file("t"), file("s"), '|');
    EXPECT_EQ(zavtest::readFileBytes(file("t")), "ab|cd");
}

TEST_F(PlxDLibFiles, NamesAndFolders)
{
    // Only the last extension is cut off.
    EXPECT_EQ(FileNameWithoutExt("/a/b/data.v1.zav"), "data.v1");
    EXPECT_EQ(FileDateOrDefault(file("missing")), 0);
    zavtest::writeFileBytes(file("now"), "");
    EXPECT_GT(FileDateOrDefault(file("now")), 45000); // after 2023

    fs::create_directory(m_dir.path() / "moved");
    zavtest::writeFileBytes(m_dir.path() / "moved" / "d.zav", "x");
    std::string name = "/old/place/d.zav";
    // The last part of the stored name is looked for in the folder of the second path; desk.zdk
    // itself does not exist here. The name is changed only when the file is found.
    EXPECT_TRUE(FindMovedFile(name, file("moved/desk.zdk")));
    EXPECT_EQ(name, file("moved/d.zav"));
    // The backslashes have to count as separators here, although the platform's own is the slash.
    name = "C:\\Surveys\\d.zav"; // stored by a program on another system
    EXPECT_TRUE(FindMovedFile(name, file("moved/desk.zdk")));
    EXPECT_EQ(name, file("moved/d.zav"));
    name = "/old/place/other.zav";
    EXPECT_FALSE(FindMovedFile(name, file("moved/desk.zdk")));
    EXPECT_EQ(name, "/old/place/other.zav");

    ::setenv("XDG_DATA_HOME", m_dir.path().c_str(), 1);
    // The folder has to be created by the call and not merely named, as the next check shows.
    EXPECT_EQ(GetAppDataDir("Zavina"), file("Dravikon/Zavina"));
    EXPECT_TRUE(fs::is_directory(file("Dravikon/Zavina")));
    ::unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(ExpandLongPath(file("moved/../moved/d.zav")), file("moved/d.zav"));
    try {
        ExpandLongPath(file("nothing"));
        ADD_FAILURE();
    } catch (const Exception &e) {
        EXPECT_EQ(std::string(e.what()), "Path " + file("nothing") + " does not exist!");
    }
}

TEST_F(PlxDLibFiles, UnixTextFilesAndIOErrors)
{
    zavtest::writeFileBytes(file("lf"), "a\nb\n");
    zavtest::writeFileBytes(file("crlf"), "a\r\nb");
    zavtest::writeFileBytes(file("crlast"), "ab\r"); // the last byte is not looked at
    zavtest::writeFileBytes(file("empty"), "");
    EXPECT_TRUE(IsUnixTextFile(file("lf"), false));
    EXPECT_FALSE(IsUnixTextFile(file("crlf"), false));
    EXPECT_TRUE(IsUnixTextFile(file("crlast"), false));
    // An empty file cannot be judged. The flag chooses between EAbort and an exception that
    // carries a message.
    EXPECT_THROW(IsUnixTextFile(file("empty"), true), EAbort);
    try {
        // Handlers are tried in order, so an EAbort is reported as a failure before the general
        // handler can take it.
        IsUnixTextFile(file("empty"), false);
        ADD_FAILURE();
    } catch (const EAbort &) {
        ADD_FAILURE();
    } catch (const Exception &e) {
        EXPECT_EQ(std::string(e.what()), "File " + file("empty") + " is empty (length is zero bytes)");
    }

    try {
        TFileStream missing(file("missing"), fmOpenRead);
    } catch (const EInOutError &e) {
        EXPECT_EQ(IOErrorText(e), "File not found");
    }
    // The text follows from the kind of exception and its error code; with the unknown code 9999
    // the exception's own message is used.
    EXPECT_EQ(IOErrorText(EReadError()), "Disk read error, read past end of file");
    EXPECT_EQ(IOErrorText(EWriteError("x", ENOSPC)), "Disk write error, disk full");
    EXPECT_EQ(IOErrorText(EInOutError("Something else", 9999)), "Something else");
}
