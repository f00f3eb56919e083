// The native data file: header probe, both readers, both writers, saving
// through a temporary file, and the delimited-text export.

#include "base/DateUtils.h"
#include "base/Locale.h"
#include "datamodel/CalendarVariables.h"
#include "datamodel/CircConvert.h"
#include "datamodel/CompassVariable.h"
#include "datamodel/DataFileHeader.h"
#include "datamodel/DataFileText.h"
#include "datamodel/DateVariable.h"
#include "datamodel/SpreadsheetExport.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavGroup.h"
#include "datamodel/ZavLabel.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "foundation/ScopedFlag.h"
#include "foundation/StatusCtrls.h"
#include "foundation/Stream.h"
#include "tests/editor/SpreadTestSupport.h"
#include "tests/support/Checkers.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sys/resource.h>

using namespace zav;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// The tests compare this text with the sink's entire list of messages, so they check the wording
// and also that a load with many bad values warns a single time.
const char *const ConversionWarning =
    "Error converting data\r\n\r\nSome data being read from the file are not compatible with the type of "
    "variable. These have been replaced with missing values.";

// Each test starts with English number and date formats, a sink that records messages and answers
// questions from a script, and an empty temporary directory. The destructor body runs before the
// members are destroyed, so settings a test has opened inside the directory are closed while the
// directory still exists.
class DataFile : public ::testing::Test {
protected:
    TScopedLocale locale{EnglishLocale()};
    ScriptedMessageSink sink;
    // This holds a reference to the sink above, so it has to be declared after it: members are
    // built in order and destroyed in reverse, which takes the sink out of use before it goes
    // away.
    ScopedMessageSink scopedSink{sink};
    zavtest::TempDir dir;

    ~DataFile() override { FreeAppSettings(); }

    std::string Path(const std::string &name) const { return dir.file(name).string(); }

    // Returning the full path lets a test write a file and load it in one expression. A second
    // call with the same name replaces the bytes, which the loops over many contents rely on.
    std::string WriteFile(const std::string &name, const std::string &bytes) const
    {
        zavtest::writeFileBytes(dir.file(name), bytes);
        return Path(name);
    }

    // Loads without locking the file; EAbort when the reader showed an error.
    void Load(TZav2Dat &data, const std::string &path)
    {
        // This must be set before the load, since a plain LoadFromFile takes the lock. Without it
        // a test could not rewrite a file that its data set has just read, as the padding test
        // does, and the shared fixtures would be locked too.
        data.ReadOnly = 1;
        data.LoadFromFile(path);
    }

    // The preference has to be stored before the load or save that looks it up. The settings file
    // lies in the test's own directory, so no choice carries over to another test; the fixture's
    // destructor closes it.
    void SetPreference(const char *key, bool value)
    {
        CreateAppSettings(dir.file("settings.store"));
        AppSettings->WriteBool("ZavPreferences", key, value);
    }
};

// Callers keep the returned reference while they add further variables, so they count on a
// variable staying at its address as the data set grows.
TZavVariable &Add(TZav2Dat &data, int type, const char *name)
{
    TZavVariable *variable = data.AddVariable(type, name);
    EXPECT_NE(variable, nullptr);
    return *variable;
}

// The data set of tests/fixtures/every_type.zav, built through the
// variables' own entry operations.
void BuildEveryType(TZav2Dat &data)
{
    // The order of the additions below is part of the fixture: the file refers to variables by
    // their place, so When must stay 11th and Length 12th for the grouping and the vector pair to
    // match. A new variable belongs at the end, together with a new fixture file.
    data.Title = "Every type";
    auto &bearing = dynamic_cast<TZavCircular &>(Add(data, vtAngles, "Bearing"));
    auto &axis = Add(data, vtAxial, "Axis");
    auto &prop = Add(data, vtCircProport, "Prop");
    auto &pct = Add(data, vtCircPercent, "Pct");
    auto &clock = dynamic_cast<TZavCircular &>(Add(data, vtTime, "Clock"));
    auto &weekday = Add(data, vtDayOfWeek, "Weekday");
    auto &month = Add(data, vtMonthOfYear, "Month");
    auto &week = Add(data, vtWeekOfYear, "Week");
    auto &yday = Add(data, vtDayOfYear, "Yday");
    auto &wind = Add(data, vtCompass, "Wind");
    auto &when = Add(data, vtDate, "When");
    auto &length = Add(data, vtLinear, "Length");
    auto &note = Add(data, vtLabel, "Note");
    auto &site = Add(data, vtSubgroup, "Site");
    // Three states of the class width are covered: Bearing has a width and was asked about, Clock
    // was asked about without a width being set here, and the other circular variables were not
    // asked about. The type tokens of the file tell these apart, so the byte comparison would
    // notice a mix-up.
    bearing.GroupWidth = 10;
    bearing.SetGroupingAsked(true);
    clock.SetGroupingAsked(true);

    // Most columns leave case 3 missing, but Axis and Note fill it. Saving drops cases that are
    // missing throughout, so without those two values the file would hold two cases instead of
    // three.
    bearing.SetAsFloat(1, 10), bearing.SetAsFloat(2, 20), bearing.SetMissing(3);
    axis.SetAsFloat(1, 45), axis.SetMissing(2), axis.SetAsFloat(3, 180);
    prop.SetAsFloat(1, 0.25), prop.SetAsFloat(2, 0.5), prop.SetMissing(3);
    // The percentages are stored as angles: 12.5 percent of 360 degrees is 45, the value the
    // reading test expects from GetDat. Clock works likewise at 15 degrees an hour, so 6:30
    // becomes 6.5 * 15 = 97.5.
    pct.SetAsFloat(1, 50), pct.SetAsFloat(2, 12.5), pct.SetMissing(3);
    clock.SetAsString(1, "6:30"), clock.SetAsString(2, "18:00:15"), clock.SetMissing(3);
    weekday.SetAsString(1, "Monday"), weekday.SetAsString(2, "Sun"), weekday.SetMissing(3);
    month.SetAsString(1, "March"), month.SetAsInteger(2, 12), month.SetMissing(3);
    week.SetAsString(1, "53"), week.SetAsString(2, "1"), week.SetMissing(3);
    yday.SetAsString(1, "366"), yday.SetAsString(2, "1"), yday.SetMissing(3);
    wind.SetAsString(1, "NNE"), wind.SetAsString(2, "N"), wind.SetMissing(3);
    // The first date is set by number and the second by text, which covers both ways of entry. The
    // text is read day first under the English locale, and 29 February needs the leap year 2024.
    when.SetAsDateTime(1, EncodeDateInt(2021, 3, 15)), when.SetAsString(2, "29/2/2024"), when.SetMissing(3);
    length.SetAsFloat(1, 1.26), length.SetAsFloat(2, 3), length.SetMissing(3);
    // The blanks around the text are deliberate: the fixture reads back as 'North site', so the
    // outer blanks are gone while the one inside stays.
    note.SetAsString(1, "  North site "), note.SetMissing(2), note.SetAsString(3, "x");
    site.SetAsString(1, "A"), site.SetAsString(2, "B c"), site.SetMissing(3);

    // Both links are made after the cells are filled. Grouping the dates by month gives twelve
    // labels, and case 1, 15 March 2021, falls under March.
    data.SetGrouping(&when, dsMonth);
    dynamic_cast<TZavFloat &>(bearing).SetPairedVar(&length);
}

} // namespace

// ------------------------------------------------------------- round trips

TEST_F(DataFile, EveryTypeIsWrittenAsTheFixture)
{
    TZav2Dat data;
    BuildEveryType(data);
    // Besides writing the bytes, a version 2 save makes the path the data set's own file name and
    // takes the lock on it, which the checks below confirm. A version 1 export leaves the name
    // alone.
    ASSERT_TRUE(data.WriteDataFile(Path("out.zav"), 2));
    EXPECT_EQ(zavtest::readFileBytes(Path("out.zav")), zavtest::readFileBytes(zavtest::fixturePath("every_type.zav")));
    EXPECT_EQ(data.FileName, Path("out.zav"));
    EXPECT_TRUE(data.IsLocked());
    EXPECT_TRUE(sink.Requests().empty());
}

TEST_F(DataFile, FixtureReadsBackAndWritesTheSameBytes)
{
    TZav2Dat data;
    Load(data, zavtest::fixturePath("every_type.zav").string());
    ASSERT_EQ(data.GetVariableCount(), 14);
    ASSERT_EQ(data.GetCaseCount(), 3);
    EXPECT_EQ(data.Title, "Every type");
    // Filling the variables during a load must not count as editing; otherwise the user would be
    // asked to save a file that was merely opened.
    EXPECT_FALSE(data.IsModified());
    EXPECT_TRUE(sink.Requests().empty());

    const auto &bearing = dynamic_cast<const TZavCircular &>(*data.GetVariable(1));
    EXPECT_DOUBLE_EQ(bearing.GroupWidth, 10);
    EXPECT_TRUE(bearing.GroupingAsked);
    EXPECT_EQ(dynamic_cast<const TZavCircular &>(*data.GetVariable(3)).GroupingAsked, 0);
    EXPECT_DOUBLE_EQ(data.GetVariable(3)->GetAsFloat(1), 0.25);
    EXPECT_DOUBLE_EQ(dynamic_cast<const TZavFloat &>(*data.GetVariable(4)).GetDat(2), 45);
    EXPECT_DOUBLE_EQ(dynamic_cast<const TZavFloat &>(*data.GetVariable(5)).GetDat(1), 97.5);
    EXPECT_EQ(data.GetVariable(6)->GetAsString(2), "Sunday");
    // The column holds week 53, and the variable has to count 53 weeks for that value to have a
    // place on the circle.
    EXPECT_EQ(dynamic_cast<const TZavWOY &>(*data.GetVariable(8)).GetWeekCount(), 53);
    EXPECT_EQ(data.GetVariable(10)->GetAsString(1), "NNE");
    EXPECT_EQ(data.GetVariable(11)->GetAsString(2), "29/02/2024");
    EXPECT_EQ(data.GetVariable(13)->GetAsString(1), "North site");
    EXPECT_EQ(data.GetVariable(14)->GetAsString(2), "B c");
    EXPECT_TRUE(data.GetVariable(14)->IsMissing(3));

    ASSERT_TRUE(data.Grouping);
    // The grouping is stored as the number of its source variable and a summary kind, and its
    // labels are built again on reading. The pair is checked by pointer: it must be the loaded
    // data set's own 12th variable, not a copy with equal values.
    EXPECT_EQ(data.Grouping->SourceIndex, 11);
    EXPECT_EQ(data.Grouping->Summary, dsMonth);
    EXPECT_EQ(data.Grouping->GetLabelCount(), 12);
    EXPECT_EQ(data.Grouping->GetAsString(1), "March");
    ASSERT_TRUE(data.HasVectorPairs());
    EXPECT_EQ(dynamic_cast<const TZavFloat &>(*data.GetVariable(1)).GetPairedVar(), data.GetVariable(12));

    // Writing the loaded data again and comparing bytes covers whatever the checks above do not
    // name: a property lost in reading would show as a difference from the fixture.
    ASSERT_TRUE(data.WriteDataFile(Path("again.zav"), 2));
    EXPECT_EQ(zavtest::readFileBytes(Path("again.zav")),
              zavtest::readFileBytes(zavtest::fixturePath("every_type.zav")));
}

TEST_F(DataFile, NamesAndLabelsWithLineBreaksAndTabsReadBack)
{
    TZav2Dat data;
    data.Title = "Two\r\nlines";
    auto &label = Add(data, vtLabel, "");
    // The name is assigned to the field after the variable was added without one, so the tab and
    // the line break are sure to reach the writer as they are.
    label.Name = "a\tb\r\nc";
    label.SetAsString(1, "x\ny");
    auto &group = Add(data, vtSubgroup, "G");
    group.SetAsString(1, "p\tq");
    ASSERT_TRUE(data.WriteDataFile(Path("breaks.zav"), 2));

    TZav2Dat back;
    Load(back, Path("breaks.zav"));
    ASSERT_EQ(back.GetVariableCount(), 2);
    // Each tab, carriage return and line feed becomes one blank. A CR LF pair therefore leaves two
    // blanks, in the title and the name, while the lone line feed in the label and the tab in the
    // group leave one.
    EXPECT_EQ(back.Title, "Two  lines");
    EXPECT_EQ(back.GetVarName(1), "a b  c");
    EXPECT_EQ(back.GetVariable(1)->GetAsString(1), "x y");
    EXPECT_EQ(back.GetVariable(2)->GetAsString(1), "p q");
}

// The blanks a save put for tabs and line breaks are told once, naming
// the title and every variable whose name, subgroup labels or label texts
// held one; a save with none says nothing.
TEST_F(DataFile, ASaveTellsOnceWhichTextsLostTheirTabsAndLineBreaks)
{
    TZav2Dat data;
    data.Title = "Two\r\nlines";
    auto &plainTexts = Add(data, vtLabel, "Plain");
    plainTexts.SetAsString(1, "x y");
    plainTexts.SetAsString(2, "y x");
    auto &cases = Add(data, vtLabel, "Cases");
    cases.SetAsString(1, "x");
    cases.SetAsString(2, "x\ny");
    auto &groups = Add(data, vtSubgroup, "Groups");
    groups.SetAsString(1, "p\tq");
    groups.SetAsString(2, "r");
    auto &line = Add(data, vtLinear, "Line\tname");
    line.SetAsFloat(1, 2);
    line.SetAsFloat(2, 3);
    ASSERT_TRUE(data.WriteDataFile(Path("breaks.zav"), 2));
    // The variables are listed in column order and Plain is left out because its texts lost
    // nothing. 'Line name' is shown with the blank already in place, so the message itself holds
    // no tab.
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{
                                "The tabs and line breaks in the title and in the texts of 'Cases', 'Groups' and "
                                "'Line name' were saved as blanks: a text in a Zavina data file cannot hold one."});

    TZav2Dat plain;
    plain.Title = "One line";
    Add(plain, vtLabel, "Plain").SetAsString(1, "x y");
    // The first save's message has to be dropped here, or the silence of the second save could not
    // be told from it.
    sink.Clear();
    ASSERT_TRUE(plain.WriteDataFile(Path("plain.zav"), 2));
    EXPECT_TRUE(sink.Texts().empty());
}

TEST_F(DataFile, ALabelReadingAFullStopIsNoMissingCase)
{
    TZav2Dat data;
    auto &label = Add(data, vtLabel, "Note");
    auto &count = Add(data, vtLinear, "Count");
    label.SetAsString(1, ".");
    label.SetMissing(2);
    label.SetAsString(3, "..");
    // The counter gives the case with the missing label a value. Without it case 2 would be
    // missing throughout, and the preparation before the save would remove it.
    for (int32_t i = 1; i <= 3; ++i)
        count.SetAsFloat(i, i);
    ASSERT_TRUE(data.WriteDataFile(Path("stops.zav"), 2));
    // The quotes make the difference: a label reading a full stop is written as \".\" in quotes, a
    // missing one as the bare character. The search text starts with the line end of the type
    // line, so it also pins that the rows come straight after it.
    EXPECT_NE(zavtest::readFileBytes(Path("stops.zav")).find("\r\n\".\"\t1.000\r\n.\t2.000\r\n\"..\"\t3.000\r\n"),
              std::string::npos);

    TZav2Dat back;
    Load(back, Path("stops.zav"));
    ASSERT_EQ(back.GetCaseCount(), 3);
    EXPECT_EQ(back.GetVariable(1)->GetAsString(1), ".");
    EXPECT_TRUE(back.GetVariable(1)->IsMissing(2));
    EXPECT_EQ(back.GetVariable(1)->GetAsString(3), "..");

    // Files written before keep their meaning: a bare full stop is a
    // missing case, empty quotes are no text, and neither is warned about.
    TZav2Dat old;
    // The third row begins with a blank before its quoted full stop. The blank is skipped as a
    // separator, and the quotes still make the full stop a text.
    Load(old, WriteFile("old.zav", "*ZAV2 2 3 t\r\n\"N\"\t\"L\"\r\n\"Label\"\t\"Linear\"\r\n"
                                   ".\t1\r\n\"\"\t2\r\n \".\"\t3\r\n"));
    ASSERT_EQ(old.GetCaseCount(), 3);
    EXPECT_TRUE(old.GetVariable(1)->IsMissing(1));
    EXPECT_TRUE(old.GetVariable(1)->IsMissing(2));
    EXPECT_EQ(old.GetVariable(1)->GetAsString(3), ".");
    EXPECT_DOUBLE_EQ(old.GetVariable(2)->GetAsFloat(3), 3);
    EXPECT_TRUE(sink.Requests().empty());
}

TEST(DataFileText, Utf8OrWindows1252)
{
    const struct {
        const char *text;
        bool valid;
    } cases[] = {
        {"plain", true},
        {"Caf\xC3\xA9", true},
        {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x99\x82", true},
        {"Caf\xE9", false},
        {"\xC3", false},             // cut short
        {"\xC0\xAF", false},         // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // beyond U+10FFFF
        {"\xFF\xFF\xFF\xFF\xFF", false},
        // Long ASCII runs are passed eight bytes at a time: what follows
        // or ends one is still checked.
        {"0123456789abcdef\xC3\xA9 and more", true},
        {"0123456789abcdef01234\xE9", false},
        {"01234567\x80", false},
        {"012345678901234\xC3", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsValidUtf8(c.text), c.valid);
    }
    // Bytes 80, 93 and 94 are the euro sign and the curly quotes in Windows-1252, which lie far
    // from those positions in Unicode, so they need a table and not a plain widening as FC does.
    // Byte 81 has no character there and passes through as U+0081.
    EXPECT_EQ(Windows1252ToUtf8("Z\xFCrich \x80 \x93q\x94 \x81"), "Z\xC3\xBCrich \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xC2\x81");
    // Text that is already valid UTF-8 comes back unchanged. Converting it again would turn the
    // two bytes of the accented letter into two characters.
    EXPECT_EQ(TextAsUtf8("Caf\xC3\xA9"), "Caf\xC3\xA9");
    EXPECT_EQ(TextAsUtf8("Caf\xE9"), "Caf\xC3\xA9");
}

// Tokens without quotes decide how the file's texts are taken as much as
// quoted ones: here they alone hold bytes that are no UTF-8.
TEST_F(DataFile, UnquotedWindows1252TokensReadAsUtf8)
{
    TZav2Dat data;
    // The header and the quoted tokens are plain ASCII, so the three bare tokens with a high byte
    // are what shows the encoding. A reader that looked at quoted tokens alone would pass these
    // bytes on unconverted.
    Load(data, WriteFile("bare.zav", "*ZAV2 2 2 T\r\nCaf\xE9\t\"Note\"\r\n\"Linear\"\t\"Label\"\r\n"
                                     "1\tM\xFCller\r\n2\tZ\xFCrich\r\n"));
    ASSERT_EQ(data.GetCaseCount(), 2);
    EXPECT_EQ(data.GetVarName(1), "Caf\xC3\xA9");
    EXPECT_EQ(data.GetVariable(2)->GetAsString(1), "M\xC3\xBCller");
    EXPECT_EQ(data.GetVariable(2)->GetAsString(2), "Z\xC3\xBCrich");
}

TEST_F(DataFile, FilesOfOlderVersionsInWindows1252ReadAsUtf8)
{
    // The SubgroupLabels line names column 3, gives the number of labels as 1 and then the label.
    // The cells of that column hold positions counted from zero, so the 0 in both rows means the
    // first label.
    const std::string body = "\"Caf\xE9\"\t\"Note\"\t\"Site\"\r\n\"Linear\"\t\"Label\"\t\"Subgroup\"\r\n"
                             "SubgroupLabels\t3\t1\t\"Z\xFCrich\"\r\n"
                             "1\t\"M\xFCller\"\t0\r\n2\t\"\xFF\xFF\xFF\xFF\xFF\"\t0\r\n";
    TZav2Dat old;
    Load(old, WriteFile("old.zav", "*ZAV2 3 2 M\xE9t\xE9o\r\n" + body));
    ASSERT_EQ(old.GetCaseCount(), 2);
    EXPECT_EQ(old.Title, "M\xC3\xA9t\xC3\xA9o");
    EXPECT_EQ(old.GetVarName(1), "Caf\xC3\xA9");
    EXPECT_EQ(old.GetVariable(2)->GetAsString(1), "M\xC3\xBCller");
    // Five letters y with diaeresis are text, not the missing marker.
    EXPECT_FALSE(old.GetVariable(2)->IsMissing(2));
    EXPECT_EQ(old.GetVariable(2)->GetAsString(2), "\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF");
    EXPECT_EQ(old.GetVariable(3)->GetAsString(1), "Z\xC3\xBCrich");

    // A file of valid UTF-8 is taken as it is.
    TZav2Dat current;
    Load(current, WriteFile("utf8.zav", "*ZAV2 1 1 M\xC3\xA9t\xC3\xA9o\r\n\"Caf\xC3\xA9\"\r\n\"Label\"\r\n\"Z\xC3\xBCrich\"\r\n"));
    EXPECT_EQ(current.Title, "M\xC3\xA9t\xC3\xA9o");
    EXPECT_EQ(current.GetVarName(1), "Caf\xC3\xA9");
    EXPECT_EQ(current.GetVariable(1)->GetAsString(1), "Z\xC3\xBCrich");

    // A character cut by the stream's reading blocks is still one UTF-8
    // character.
    std::string head = "*ZAV2 1 1 t\r\n\"N\"\r\n\"Label\"\r\n\"";
    // The head and the padding fill 65535 bytes, so the first byte of the two-byte character is
    // the last one of a 64 KB block and the second byte opens the next block. Judged block by
    // block, both halves would look invalid and the text would be taken for Windows-1252.
    const std::string padding(65535 - head.size(), 'a');
    const std::string longText = padding + "\xC3\xA9";
    TZav2Dat large;
    Load(large, WriteFile("large.zav", head + longText + "\"\r\n"));
    EXPECT_EQ(large.GetVariable(1)->GetAsString(1), longText);

    // Version 1: the sample names.
    TZav2Dat samples;
    // In a version 1 file the header's number counts samples, and a sample is a bare name, its
    // values and a closing -1. There are no quotes here, so title and sample name have to be
    // converted on their own path.
    Load(samples, WriteFile("old1.zav", "1 VECTOR Kompa\xDF\r\nNord\xE9 10 20 -1\r\n"));
    EXPECT_EQ(samples.Title, "Kompa\xC3\x9F");
    EXPECT_EQ(samples.GetVarName(1), "Nord\xC3\xA9");
    EXPECT_TRUE(sink.Requests().empty());
}

// One stray byte in a UTF-8 file is read as its Windows-1252 character;
// the rest of the file stays UTF-8.
TEST_F(DataFile, AStrayByteInAUtf8FileGarblesNothingElse)
{
    TZav2Dat data;
    // The row after the stray byte starts with C3 85, valid UTF-8 that would also be two
    // characters in Windows-1252. It reads as one letter, so the stray token does not change how
    // later ones are taken.
    Load(data, WriteFile("stray.zav", "*ZAV2 1 3 Z\xC3\xBCrich\r\n\"Z\xC3\xBCrich\"\r\n\"Label\"\r\n"
                                      "\"M\xC3\xBCnchen\"\r\n\"Caf\xE9\"\r\n\"\xC3\x85s\"\r\n"));
    ASSERT_EQ(data.GetCaseCount(), 3);
    EXPECT_EQ(data.Title, "Z\xC3\xBCrich");
    EXPECT_EQ(data.GetVarName(1), "Z\xC3\xBCrich");
    EXPECT_EQ(data.GetVariable(1)->GetAsString(1), "M\xC3\xBCnchen");
    EXPECT_EQ(data.GetVariable(1)->GetAsString(2), "Caf\xC3\xA9");
    EXPECT_EQ(data.GetVariable(1)->GetAsString(3), "\xC3\x85s");
    EXPECT_TRUE(sink.Requests().empty());
}

// A number is written with its variable's decimals, and never with fewer
// than the data editor shows it with.
TEST_F(DataFile, NumbersAreWrittenWithTheVariablesDecimalsOrTheEditors)
{
    // The larger of the two decimal counts wins: with 3 for the variable and 5 in the editor,
    // 10.123456 is written as 10.12346, and with 2 in the editor it keeps the variable's 3 and
    // gives 10.123. A compass variable ignores the editor's count and writes 22.5 with its single
    // decimal.
    struct Case {
        int editorDecimals;
        int type;
        int decimals;
        double value;
        const char *written;
    };
    const Case cases[] = {
        {0, vtLinear, 3, 1.26, "1.260"},      {0, vtLinear, 1, 1.26, "1.3"},
        {0, vtLinear, 0, 3, "3"},             {5, vtLinear, 3, 10.123456, "10.12346"},
        {5, vtAngles, 3, 10.123456, "10.12346"}, {5, vtCircProport, 3, 0.1234567, "0.12346"},
        {2, vtLinear, 3, 10.123456, "10.123"},
        // A compass cell shows a point's name, not its angle.
        {5, vtCompass, 1, 22.5, "22.5"},
    };
    CreateAppSettings(dir.file("settings.store"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written);
        // The setting is changed inside the loop, before the variable is made and the file
        // written, so both steps work with this row's count.
        AppSettings->WriteInteger("WindowsInfo", "TDataEditor_Deci", c.editorDecimals);
        TZav2Dat data;
        TZavVariable &variable = Add(data, c.type, "V");
        variable.Decimals = c.decimals;
        variable.SetAsFloat(1, c.value);
        ASSERT_TRUE(data.WriteDataFile(Path("decimals.zav"), 2));
        const std::string bytes = zavtest::readFileBytes(Path("decimals.zav"));
        // The line ends on both sides make the search match the whole row. Without them 10.123
        // would also be found inside 10.12346.
        EXPECT_NE(bytes.find(std::string("\r\n") + c.written + "\r\n"), std::string::npos) << bytes;
    }
}

// ------------------------------------------------------------ header probe

TEST_F(DataFile, HeaderErrorsGiveTheirMessages)
{
    // Among these messages, the one for the wrong marker alone contains the path. The loop names
    // the files h1, h2 and so on, so that case has to stay third in the table or its expected text
    // names the wrong file.
    const std::string wrongMarker = Path("h3.zav");
    struct Case {
        const char *bytes;
        std::string message;
    } cases[] = {
        {"*ZAV2 0 5 T\r\n", "Invalid File\r\n\r\nInvalid Zavina data file; '0' read instead of the number of variables."},
        {"*ZAV2 2 -1 T\r\n", "Invalid File\r\n\r\nInvalid Zavina data file; '-1' read instead of the number of cases."},
        {"*XAV2 2 2 T\r\n", "Invalid File\r\n\r\nFile " + wrongMarker +
                                " does not appear to be a Zavina data file; first line not of required format."},
        {"0 VECTOR T\r\n", "Invalid File\r\n\r\nInvalid Zavina data file; '0' read instead of the number of samples."},
        {"2 round T\r\n", "Error reading file\r\n\r\nInvalid Zavina data file; ROUND read instead of a valid data type."},
        {"", "Invalid File\r\n\r\nInvalid Zavina data file; '' read instead of the number of samples."},
    };
    int n = 0;
    for (const auto &c : cases) {
        const std::string path = WriteFile("h" + std::to_string(++n) + ".zav", c.bytes);
        SCOPED_TRACE(path);
        TZavDataHeader header;
        // The same header is probed twice. The quiet call reports failure by its result alone, and
        // the other call shows the message and then throws EAbort. Checking the sink in between
        // proves that the single message comes from the second call.
        EXPECT_FALSE(ReadDataHeader(path, header, true));
        EXPECT_TRUE(sink.Requests().empty());
        EXPECT_THROW(ReadDataHeader(path, header, false), EAbort);
        ASSERT_EQ(sink.Texts().size(), 1u);
        EXPECT_EQ(sink.Texts()[0], c.message);
        sink.Clear();
    }
}

TEST_F(DataFile, HeaderProbeAcceptsWhatTheFormatAllows)
{
    TZavDataHeader header;
    // The marker is accepted in lower case and zero cases are allowed. One blank after the case
    // count separates the title, so the second one belongs to the title and is kept, while blanks
    // at the end are cut.
    ASSERT_TRUE(ReadDataHeader(WriteFile("a.zav", "*zav2 3 0  Two  blanks  \r\n"), header, false));
    EXPECT_EQ(header.Version, 2);
    EXPECT_EQ(header.Variables, 3);
    EXPECT_EQ(header.Cases, 0);
    EXPECT_EQ(header.Title, " Two  blanks");

    ASSERT_TRUE(ReadDataHeader(WriteFile("b.zav", "3 axial Old file\nN 1 -1\n"), header, false));
    EXPECT_EQ(header.Version, 1);
    // A version 1 header states no number of cases, and its count of samples is what this field
    // carries. The file also uses bare line feeds, which the probe takes as line ends.
    EXPECT_EQ(header.Cases, 3);
    EXPECT_EQ(header.AxialFlag, 1);
    EXPECT_EQ(header.Title, "Old file");

    // The first token is cut to 80 characters before it is examined.
    ASSERT_TRUE(ReadDataHeader(WriteFile("c.zav", "*ZAV" + std::string(100, '0') + " 1 1 T"), header, true));
    // After the cut the token is the marker and 76 zeros. That still reads as a number, so the
    // probe succeeds with version 0: it reports the version it finds and does not check that such
    // a version exists.
    EXPECT_EQ(header.Version, 0);

    // A version that is no number: false when quiet, the conversion error otherwise.
    const std::string badVersion = WriteFile("d.zav", "*ZAVx 1 1 T\r\n");
    EXPECT_FALSE(ReadDataHeader(badVersion, header, true));
    // This is a different exception from the other header errors: the failed conversion itself
    // comes through instead of EAbort after a message.
    EXPECT_THROW(ReadDataHeader(badVersion, header, false), EConvertError);
    EXPECT_FALSE(ReadDataHeader(Path("missing.zav"), header, true));

    // Binary noise without a line end: the probe reads only a bounded prefix.
    std::string noise(300000, '\0');
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 251 + 1);
    EXPECT_FALSE(ReadDataHeader(WriteFile("noise.zav", noise), header, true));
}

// ---------------------------------------------------------- version-2 body

TEST_F(DataFile, BadValuesBecomeMissingWithOneWarning)
{
    TZav2Dat data;
    // The comma in 1,5 is taken as a decimal sign, so it is a good value. Three others are not:
    // abc and zz are no numbers, and 400 lies outside the range of an angle. Together they give
    // one warning, and the good cells around them keep their values.
    Load(data, WriteFile("bad.zav", "*ZAV2 2 3 T\r\n\"X\"\t\"Y\"\r\n\"Linear\"\t\"Angles\"\r\n"
                                    "1,5\t10\r\nabc\t400\r\n2\tzz\r\n"));
    ASSERT_EQ(data.GetCaseCount(), 3);
    EXPECT_DOUBLE_EQ(data.GetVariable(1)->GetAsFloat(1), 1.5);
    EXPECT_TRUE(data.GetVariable(1)->IsMissing(2));
    EXPECT_DOUBLE_EQ(data.GetVariable(1)->GetAsFloat(3), 2);
    EXPECT_DOUBLE_EQ(data.GetVariable(2)->GetAsFloat(1), 10);
    EXPECT_TRUE(data.GetVariable(2)->IsMissing(2));
    EXPECT_TRUE(data.GetVariable(2)->IsMissing(3));
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{ConversionWarning});
}

// The tokens the reader takes in place (plain decimals, times, dates, the
// full stop of a missing case) give what the variable's own SetFileText
// gives, stored double for stored double; so do the tokens it leaves to
// SetFileText, in every type that stores a double.
TEST_F(DataFile, EveryTokenReadsAsSetFileTextTakesIt)
{
    const int types[] = {vtAngles,     vtAxial,     vtCircProport, vtCircPercent, vtTime, vtDayOfWeek,
                         vtMonthOfYear, vtWeekOfYear, vtDayOfYear,  vtCompass,     vtDate, vtLinear};
    // The tokens sit at the edges of the reader's shortcuts: range ends such as 360 and 24:00:00,
    // signs, a missing digit on either side of the point, a whole number too long for a double to
    // hold exactly, dates with and without a leap day, and quoted numbers, one of them with a
    // blank inside.
    const std::string tokens[] = {
        "0",          "360",        "360.01",     "-0",         "-1",         "0.25",     "1,5",
        "1.5e2",      "+5",         "5.",         ".5",         "007",        "2147483646", "2147483645",
        "9007199254740993",         ".",          "00:00:00",   "23:59:59",   "24:00:00", "12:30",
        "12x30y15",   "2021-03-15", "2024-02-29", "2023-02-29", "+999-01-01", "2021-3-15", "abc",
        "\"7\"",      "\"3 \""};
    const int32_t variables = static_cast<int32_t>(std::size(types));
    const int32_t cases = static_cast<int32_t>(std::size(tokens));

    // The file crosses the tokens with the types: each token fills one row, once for every
    // variable. The name and type lines end in a tab and the rows do not, so the reader has to
    // cope with both forms.
    std::string file = "*ZAV2 " + std::to_string(variables) + " " + std::to_string(cases) + " T\r\n";
    std::string typeLine;
    for (const int type : types) {
        file += "\"" + VarTypeName(type) + "\"\t";
        typeLine += "\"" + VarTypeName(type) + "\"\t";
    }
    file += "\r\n" + typeLine + "\r\n";
    for (const std::string &token : tokens) {
        for (int32_t v = 0; v < variables; ++v)
            file += token + (v + 1 < variables ? "\t" : "\r\n");
    }
    TZav2Dat data;
    Load(data, WriteFile("tokens.zav", file));
    ASSERT_EQ(data.GetVariableCount(), variables);
    ASSERT_EQ(data.GetCaseCount(), cases);
    // Many cells of this table are unreadable for their type, yet the load as a whole warns once.
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{ConversionWarning});

    for (int32_t v = 1; v <= variables; ++v) {
        TZav2Dat expected;
        auto &variable = dynamic_cast<TZavFloat &>(Add(expected, types[v - 1], ""));
        const auto &read = dynamic_cast<const TZavFloat &>(*data.GetVariable(v));
        for (int32_t i = 1; i <= cases; ++i) {
            std::string token = tokens[i - 1];
            // SetFileText receives what stands between the quotes, so the quotes are taken off
            // here as the reader does. The blank in the last token stays, because it belongs to
            // the text.
            if (token.front() == '"')
                token = token.substr(1, token.size() - 2);
            try {
                variable.SetFileText(i, token);
            } catch (const Exception &) {
                // A token that the variable refuses becomes a missing case in the reader. Doing
                // the same here keeps the two columns comparable row by row.
                variable.SetMissingValue(i);
            }
            const double stored[] = {read.Data.GetItem(i), variable.Data.GetItem(i)};
            // The bytes are compared because equality of doubles is too weak: 0 and -0 compare
            // equal but are stored differently, and the -0 token is there to show whether the
            // shortcut keeps the sign.
            EXPECT_EQ(std::memcmp(&stored[0], &stored[1], sizeof(double)), 0)
                << VarTypeName(types[v - 1]) << " " << token << ": " << stored[0] << " " << stored[1];
        }
        EXPECT_EQ(read.Count, variable.Count);
    }
}

// A number, time or date that the end of a read-ahead block (64 KB) cuts
// reads whole, wherever the block ends.
TEST_F(DataFile, ValuesCutByABlockEndReadWhole)
{
    const std::string head = "*ZAV2 4 1 T\r\n\"N\"\t\"X\"\t\"T\"\t\"D\"\r\n\"Label\"\t\"Linear\"\t\"Time\"\t\"Date\"\r\n";
    const std::string values = "\t-1234.5678\t12:34:56\t2021-03-15\r\n";
    // The label is sized so that the first row up to its closing quote takes 65536 - cut bytes of
    // the file, and the next cut bytes of the values still fit the first block. With cut = 5 the
    // block ends after the tab and -123, and 4.5678 opens the next one. The two ends of the loop
    // place the boundary just before and just after all the values.
    for (size_t cut = 0; cut <= values.size(); ++cut) {
        SCOPED_TRACE(cut);
        // The label's quotes take two bytes.
        const std::string label(65536 - cut - head.size() - 2, 'x');
        TZav2Dat data;
        Load(data, WriteFile("cut.zav", head + "\"" + label + "\"" + values));
        ASSERT_EQ(data.GetCaseCount(), 1);
        EXPECT_EQ(data.GetVariable(1)->GetAsString(1), label);
        // The comparison is exact on purpose: a number put together from two pieces must give the
        // same double as one read in a single piece.
        EXPECT_EQ(data.GetVariable(2)->GetAsFloat(1), -1234.5678);
        EXPECT_EQ(dynamic_cast<const TZavFloat &>(*data.GetVariable(3)).GetDat(1), TimeStrToAngle("12:34:56"));
        EXPECT_EQ(data.GetVariable(4)->GetAsFloat(1), EncodeDateInt(2021, 3, 15));
    }
    EXPECT_TRUE(sink.Requests().empty());
}

TEST_F(DataFile, LineFeedFilesReadLikeCrLfFiles)
{
    TZav2Dat data;
    // The header has no title and ends right after the case count, so the title must be empty and
    // not be taken from the next line. The empty line after the types is skipped and does not
    // count as a case.
    Load(data, WriteFile("lf.zav", "*ZAV2 2 2\n\"A\"\t\"B\"\n\"Linear\"\t\"Label\"\n\n1\t\"one\"\n2\t.\n"));
    EXPECT_EQ(data.Title, "");
    ASSERT_EQ(data.GetCaseCount(), 2);
    EXPECT_EQ(data.GetVarName(1), "A");
    EXPECT_EQ(data.GetVariable(2)->GetAsString(1), "one");
    EXPECT_TRUE(data.GetVariable(2)->IsMissing(2));
    EXPECT_TRUE(sink.Requests().empty());
}

TEST_F(DataFile, TypeTokensCarryTheClassWidth)
{
    TZav2Dat data;
    // A class width has to divide the circle evenly. For a width of 7, 360 / 7 is 51.4, which
    // gives 51 classes and a width of 360 / 51, about 7.06. The names and types here are separated
    // by blanks, which the reader accepts as well as tabs.
    Load(data, WriteFile("widths.zav", "*ZAV2 6 0 T\r\n\"A\" \"B\" \"C\" \"D\" \"E\" \"F\"\r\n"
                                       "\"Angles-7\" \"Angles-0\" \"Angles\" \"Angles-400\" \"Axial--5\" "
                                       "\"Time-abc\"\r\n"));
    // Zero counts as an answered question without a width, and so does a suffix that is no number.
    // Widths out of range, 400 and -5, are dropped together with the answer, as if the token had
    // carried no suffix.
    struct Expect {
        double width;
        bool settled;
    } expected[] = {{360.0 / 51, true}, {0, true}, {0, false}, {0, false}, {0, false}, {0, true}};
    ASSERT_EQ(data.GetVariableCount(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        const auto &variable = dynamic_cast<const TZavCircular &>(*data.GetVariable(i + 1));
        EXPECT_DOUBLE_EQ(variable.GroupWidth, expected[i].width);
        EXPECT_EQ(variable.GroupingAsked != 0, expected[i].settled);
    }
}

TEST_F(DataFile, TrailerSectionsAreValidated)
{
    const std::string body = "*ZAV2 2 1 T\r\n\"D\"\t\"L\"\r\n\"Date\"\t\"Linear\"\r\n2021-01-01\t5\r\n";
    TZav2Dat lowerSuffix;
    // The suffix is recognised in capitals only: with moy in small letters the grouping on column
    // 1 is still made, but without a summary by month. The malformed entries after the pairs must
    // not stop the load.
    Load(lowerSuffix, WriteFile("t1.zav", body + "SubgroupingVar\t1-moy\r\nVectorPairs\t1:2\t2:1\tjunk\t-1\r\n"));
    ASSERT_TRUE(lowerSuffix.Grouping);
    EXPECT_EQ(lowerSuffix.Grouping->Summary, dsNone);
    // A date is not circular, so neither pair is taken.
    EXPECT_FALSE(lowerSuffix.HasVectorPairs());

    TZav2Dat outOfRange;
    // The data set has two variables, so 9, 5 and 7 point at nothing. Such links are dropped
    // without a message, and the cases are read all the same.
    Load(outOfRange, WriteFile("t2.zav", body + "SubgroupingVar\t9-MOY\r\nVectorPairs\t5:7\r\n"));
    EXPECT_FALSE(outOfRange.Grouping);
    EXPECT_EQ(outOfRange.GetCaseCount(), 1);
    EXPECT_TRUE(sink.Requests().empty());
}

// A file of that many linear variables named V1, V2, ... and one case.
std::string ManyVariables(int32_t variables)
{
    std::string names, types, values;
    for (int32_t v = 1; v <= variables; ++v) {
        names += "\"V" + std::to_string(v) + "\"\t";
        types += "\"Linear\"\t";
        values += "1\t";
    }
    return "*ZAV2 " + std::to_string(variables) + " 1 T\r\n" + names + "\r\n" + types + "\r\n" + values + "\r\n";
}

TEST_F(DataFile, CorruptBodiesGiveAMessageAndNoData)
{
    const std::string header1 = "*ZAV2 1 1 T\r\n\"G\"\r\n";
    // The byte counts in the messages are the lengths of the files beside them, 27 and 56, so
    // changing such a text means counting again. The two million blanks in the last row merely
    // enlarge the file: the case count then meets the limit of a data set, and not the comparison
    // with the file's size that the row above it fails.
    struct Case {
        std::string bytes;
        std::string message;
    } cases[] = {
        {header1 + "\"Bogus\"\r\n1\r\n", "An unknown variable type (Bogus) has been read from the data file (%s)."},
        {header1 + "\"Subgroup\"\r\n0\r\n",
         "This file (%s) contains subgrouping variables, but the subgroup labels were not found."},
        {header1 + "\"Subgroup\"\r\nSubgroupLabels\t5\t1\t\"a\"\r\n0\r\n",
         "This file (%s) contains subgrouping variables, but the subgroup labels were not found."},
        {header1 + "\"Subgroup\"\r\nSubgroupLabels\t1\t999999999\t\"a\"\r\n0\r\n", "Unexpected end of file encountered"},
        // Counts the header claims are checked before anything is read:
        // more variables than the bytes can name, or than a data set holds.
        {"*ZAV2 2000000000 1 T\r\n\"A\"\r\n",
         "The data file is damaged: 2000000000 variables cannot come from 27 bytes."},
        {ManyVariables(100001), "The data file is too large: it holds 100001 variables, and a data set at most 100000."},
        // So are cases past what such a file could make, or a data set hold.
        {"*ZAV2 2 2000000000 T\r\n\"A\"\t\"B\"\r\n\"Linear\"\t\"Linear\"\r\n1\t2\r\n3",
         "The data file is damaged: 2000000000 cases of 2 variables cannot come from 56 bytes."},
        {"*ZAV2 1 100000001 T\r\n" + std::string(2'000'000, ' ') + "\"A\"\r\n\"Linear\"\r\n1\r\n",
         "The data file is too large: it holds 100000001 cases of 1 variables, and a data set at most 100000000 "
         "cases and 400000000 values."},
    };
    int n = 0;
    for (const auto &c : cases) {
        const std::string path = WriteFile("c" + std::to_string(++n) + ".zav", c.bytes);
        SCOPED_TRACE(path);
        TZav2Dat data;
        // The message is shown first and EAbort then ends the load without a second one. No
        // variable may remain, even where names and types had been read before the error was
        // found.
        EXPECT_THROW(Load(data, path), EAbort);
        EXPECT_EQ(data.GetVariableCount(), 0);
        ASSERT_EQ(sink.Texts().size(), 1u);
        char expected[512];
        // The expected text serves as the format here. A message containing %s gets the path, and
        // for one without it the extra argument has no effect.
        std::snprintf(expected, sizeof expected, c.message.c_str(), path.c_str());
        EXPECT_EQ(sink.Texts()[0], expected);
        sink.Clear();
    }

    // A label count that is no number is a conversion error.
    TZav2Dat data;
    EXPECT_THROW(Load(data, WriteFile("c9.zav", header1 + "\"Subgroup\"\r\nSubgroupLabels\t1\tmany\r\n")),
                 EConvertError);
    EXPECT_EQ(data.GetVariableCount(), 0);
}

TEST_F(DataFile, AFileThatEndsEarlyHasTheRestOfItsCasesMissing)
{
    // The header claims three cases; the body holds one value, with or
    // without a line end after it.
    for (const char *end : {"", "\r\n"}) {
        SCOPED_TRACE(end);
        TZav2Dat data;
        // After the 7 the file gives nothing for B in case 1 nor for the two cases after it. These
        // cells count as values that could not be read, so the load succeeds but warns, and a line
        // end after the 7 makes no difference.
        Load(data, WriteFile("short.zav", "*ZAV2 2 3 T\r\n\"A\"\t\"B\"\r\n\"Linear\"\t\"Label\"\r\n7"s + end));
        ASSERT_EQ(data.GetCaseCount(), 3);
        EXPECT_DOUBLE_EQ(data.GetVariable(1)->GetAsFloat(1), 7);
        for (int32_t i = 1; i <= 3; ++i)
            EXPECT_TRUE(data.GetVariable(2)->IsMissing(i));
        EXPECT_TRUE(data.GetVariable(1)->IsMissing(2));
        EXPECT_TRUE(data.GetVariable(1)->IsMissing(3));
        EXPECT_EQ(sink.Texts(), std::vector<std::string>{ConversionWarning});
        sink.Clear();
    }
}

namespace {

// A status bar that keeps the percentages shown and the texts left, and
// whose user asks to cancel once the bar reaches a given percentage.
class CancellingStatusBar : public TStatusAdapter {
public:
    explicit CancellingStatusBar(int cancelAt) : m_cancelAt(cancelAt) {}
    std::string StatusText() const override { return text; }
    void SetStatusText(const std::string &value) override { text = value; }
    void SetModifiedText(const std::string &) override {}
    void SetAbortEnabled(bool) override {}
    void SetProgressPercent(int percent) override
    {
        // The percentage is recorded before the request to cancel, so the list includes the one
        // that triggered it. The flag is merely set here, and the reader stops when it next looks
        // at it.
        percents.push_back(percent);
        if (percent >= m_cancelAt)
            StatusCtrls->AbortRequested = true;
    }
    void SetHintsSuspended(bool) override {}
    void UpdatePointerCursor(bool) override {}
    void ProcessPendingEvents() override {}
    // Agreeing at once stands for a user who confirms the question whether to stop. Any other
    // answer would let the reading run on.
    bool ConfirmAbort(const std::string &) override { return true; }

    std::string text;
    std::vector<int> percents;

private:
    int m_cancelAt;
};

// The bar rose step by step and was cleared when the reading ended.
bool RisesThenClears(const std::vector<int> &percents)
{
    // The last entry is the clearing to 0, so it is left out of the test for rising order. At
    // least three entries are asked for, since a bar that jumped once and cleared would show no
    // progress.
    return percents.size() > 2 && percents.back() == 0 &&
           std::is_sorted(percents.begin(), percents.end() - 1);
}

// The program's status controller over a bar for the life of the object.
struct ScopedStatusCtrls {
    // The controller refers to the bar, so the bar has to be declared first in the test. It is
    // then destroyed last, after the destructor here has removed the controller.
    explicit ScopedStatusCtrls(TStatusAdapter &bar) { StatusCtrls = std::make_unique<TStatusCtrls>(bar); }
    ~ScopedStatusCtrls() { StatusCtrls.reset(); }
};

} // namespace

// Reading shows its progress rising and stops soon after the user
// cancels, leaving no data; the busy state ends either way.
TEST_F(DataFile, ReadingShowsProgressAndStopsWhenCancelled)
{
    std::string bytes = "*ZAV2 1 3500 T\r\n\"X\"\r\n\"Linear\"\r\n";
    for (int i = 0; i < 3500; ++i)
        bytes += "1.5\r\n";
    const std::string path = WriteFile("progress.zav", bytes);
    {
        // A percentage of 101 is beyond the end of the bar, so this run is never cancelled and
        // shows what an undisturbed load reports: at least 80 percent, then a cleared bar, no text
        // left and no busy state.
        CancellingStatusBar bar(101);
        ScopedStatusCtrls status(bar);
        TZav2Dat data;
        Load(data, path);
        EXPECT_EQ(data.GetCaseCount(), 3500);
        EXPECT_TRUE(RisesThenClears(bar.percents));
        EXPECT_GE(*std::max_element(bar.percents.begin(), bar.percents.end()), 80);
        EXPECT_FALSE(StatusCtrls->Busy());
        EXPECT_EQ(bar.text, "");
    }
    {
        CancellingStatusBar bar(50);
        ScopedStatusCtrls status(bar);
        TZav2Dat data;
        // The request comes at the first step of 50 percent or more, and the reading has to end
        // before the bar reaches 80. That leaves room for a few further steps but not for reading
        // the file to its end. The variables already filled are thrown away.
        EXPECT_THROW(Load(data, path), EAbort);
        EXPECT_EQ(data.GetVariableCount(), 0);
        EXPECT_TRUE(RisesThenClears(bar.percents));
        const int reached = *std::max_element(bar.percents.begin(), bar.percents.end());
        EXPECT_GE(reached, 50);
        EXPECT_LT(reached, 80);
        EXPECT_FALSE(StatusCtrls->Busy());
    }
    EXPECT_TRUE(sink.Requests().empty());
}

TEST_F(DataFile, DamagedCopiesOfTheFixtureNeverCrash)
{
    const std::string good = zavtest::readFileBytes(zavtest::fixturePath("every_type.zav"));
    std::vector<std::string> damaged;
    // These copies end early, after 0, 11, 22 and so on bytes, so the cuts fall in the header, the
    // names, the rows and the trailer.
    for (size_t cut = 0; cut < good.size(); cut += 11)
        damaged.push_back(good.substr(0, cut));
    // The generator starts from a fixed seed and wraps around in 32 bits, so the same damaged
    // files are made in each run and a failing number in the trace can be repeated.
    uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    const char noise[] = {'\0', '"', '-', '\t', '\r', '9', 'x', ':', '.', '\xFF'};
    for (int k = 0; k < 150; ++k) {
        std::string bytes = good;
        // One to four places are overwritten with bytes that mean something to the reader, such as
        // quotes, separators, digits and signs. Random letters would mostly end up inside a text
        // and change little.
        for (int flips = 1 + next() % 4; flips > 0; --flips)
            bytes[next() % bytes.size()] = noise[next() % sizeof noise];
        damaged.push_back(bytes);
    }
    for (size_t k = 0; k < damaged.size(); ++k) {
        SCOPED_TRACE(k);
        TZav2Dat data;
        try {
            Load(data, WriteFile("damaged.zav", damaged[k]));
            data.GetCaseCount();
        } catch (const Exception &) {
            // A damaged file may either load or be refused, but a refused one must leave nothing
            // behind. The catch takes the program's own exceptions alone; anything else that is
            // thrown ends the test as a failure.
            EXPECT_EQ(data.GetVariableCount(), 0);
        }
    }
}

// ---------------------------------------------------------------- version 1

TEST_F(DataFile, Version1SamplesArePaddedWithMissing)
{
    TZav2Dat data;
    // The -1 closes a sample wherever it stands: South has it on a line of its own. The longest
    // sample has three values, so South gets one missing case and East two, and the columns have
    // room for exactly three.
    Load(data, WriteFile("v1.zav", "3 VECTOR Sample data\r\nNorth 10 20 30 -1\r\nSouth 180.5 190\r\n-1\r\nEast 90 -1\r\n"));
    ASSERT_EQ(data.GetVariableCount(), 3);
    EXPECT_EQ(data.GetCaseCount(), 3);
    EXPECT_EQ(data.Title, "Sample data");
    EXPECT_EQ(data.GetVarName(2), "South");
    EXPECT_EQ(data.GetVariable(1)->VarType, vtAngles);
    EXPECT_DOUBLE_EQ(data.GetVariable(2)->GetAsFloat(1), 180.5);
    EXPECT_TRUE(data.GetVariable(2)->IsMissing(3));
    EXPECT_TRUE(data.GetVariable(3)->IsMissing(2));
    EXPECT_EQ(data.GetVariable(3)->GetCapacity(), 3);
}

TEST_F(DataFile, Version1TimesWithAnAfternoonPart)
{
    TZav2Dat data;
    // The afternoon part changes the hour before it becomes an angle at 15 degrees an hour. 6:30
    // PM is 18.5 hours and so 277.5 degrees, 12:00 pm stays at noon with 180, and 12:15 AM is a
    // quarter of an hour after midnight, 3.75.
    Load(data, WriteFile("time.zav", "2 TIME Times\r\nMorning 6:30 PM 7:00 AM -1\r\nNoon 12:00 pm 12:15 AM -1\r\n"));
    ASSERT_EQ(data.GetVariableCount(), 2);
    EXPECT_EQ(data.GetVariable(1)->VarType, vtTime);
    const auto &morning = dynamic_cast<const TZavFloat &>(*data.GetVariable(1));
    const auto &noon = dynamic_cast<const TZavFloat &>(*data.GetVariable(2));
    EXPECT_DOUBLE_EQ(morning.GetDat(1), 277.5);
    EXPECT_DOUBLE_EQ(morning.GetDat(2), 105);
    EXPECT_DOUBLE_EQ(noon.GetDat(1), 180);
    EXPECT_DOUBLE_EQ(noon.GetDat(2), 3.75);

    TZav2Dat dotted;
    // Full stops may stand for the colons: 18.45.30 is 270 degrees for the hours, 11.25 for the
    // minutes and 0.125 for the seconds, 281.375 together. A plain number parser would stop at the
    // second full stop.
    Load(dotted, WriteFile("dots.zav", "1 TIME T\r\nA 6.30 18.45.30 -1\r\n"));
    EXPECT_DOUBLE_EQ(dynamic_cast<const TZavFloat &>(*dotted.GetVariable(1)).GetDat(2), 281.375);
}

TEST_F(DataFile, Version1GroupedReadingPreference)
{
    // With this preference the samples become labels of a subgroup variable instead of columns of
    // their own, and their values are strung together in one column named after the title. Samples
    // of 3, 1 and 2 values give 6 cases, so case 5 is the first one of East.
    SetPreference("GroupVer1_Checked", true);
    TZav2Dat data;
    Load(data, WriteFile("v1g.zav", "3 AXIAL Sample data\r\nNorth 10 20 30 -1\r\nSouth 180 -1\r\nEast 90 100 -1\r\n"));
    ASSERT_EQ(data.GetVariableCount(), 2);
    const auto &group = dynamic_cast<const TZavGroup &>(*data.GetVariable(1));
    EXPECT_EQ(group.Name, "Subgroup");
    EXPECT_EQ(group.Labels, (std::vector<std::string>{"North", "South", "East"}));
    EXPECT_EQ(data.GetVarName(2), "Sample data");
    EXPECT_EQ(data.GetVariable(2)->VarType, vtAxial);
    EXPECT_EQ(data.GetCaseCount(), 6);
    EXPECT_EQ(group.GetAsString(5), "East");
    EXPECT_DOUBLE_EQ(data.GetVariable(2)->GetAsFloat(5), 90);
}

// A version-1 file of that many samples of one angle each.
std::string Version1Samples(int32_t samples)
{
    std::string bytes = std::to_string(samples) + " VECTOR T\r\n";
    // The shape is as short as a sample can reasonably be, so that the count in the header agrees
    // with the file's contents and a large number of samples is refused for the limit alone and
    // not as damage.
    for (int32_t i = 1; i <= samples; ++i)
        bytes += "S" + std::to_string(i) + " 1 -1\r\n";
    return bytes;
}

TEST_F(DataFile, Version1BodyErrors)
{
    // The messages name the sample being read. The third one has an empty name, because no time
    // was found right after the A; in the fourth a good time has been read first, and the name is
    // known.
    struct Case {
        std::string bytes;
        std::string message;
    } cases[] = {
        {"1 VECTOR T\r\nA 10 abc -1\r\n", "'abc' was read when a numeral was expected (sample 'A')"},
        {"1 AXIAL T\r\nA 400 -1\r\n", "'400' was read when an angle in the range of 0-360 was expected (sample 'A')"},
        {"1 TIME T\r\nA 630 -1\r\n", "'630' was read when a time datum was expected (sample '')"},
        {"1 TIME T\r\nA 6:30 25:00 -1\r\n", "'25:00' was read when a time datum was expected (sample 'A')"},
        {"9999999 VECTOR T\r\nA 1 -1\r\n", "The data file is damaged: 9999999 samples cannot come from 26 bytes."},
        {Version1Samples(100001), "The data file is too large: it holds 100001 variables, and a data set at most 100000."},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 40));
        TZav2Dat data;
        EXPECT_THROW(Load(data, WriteFile("e" + std::to_string(++n) + ".zav", c.bytes)), EAbort);
        EXPECT_EQ(data.GetVariableCount(), 0);
        EXPECT_EQ(sink.Texts(), std::vector<std::string>{c.message});
        sink.Clear();
    }
}

TEST_F(DataFile, Version1Export)
{
    TZav2Dat data;
    data.Title = "Old style";
    auto &angles = Add(data, vtAngles, "A very long variable name");
    // Twelve values with the fifth missing make the export break the line: the first one ends
    // after 10.0000 and the rest follows without the name. The name is cut to 14 characters, with
    // underscores for its blanks because a blank would end it on reading.
    for (int i = 1; i <= 12; ++i)
        angles.SetAsFloat(i, i);
    angles.SetMissing(5);
    // Case 5 keeps its length, so it is no blank row for the preparation
    // that every save runs, and the export skips only the missing angle.
    auto &length = Add(data, vtLinear, "Length");
    // The column gets its full length before it is filled, so it covers the same twelve cases as
    // the angles.
    length.SetLength(12, 12);
    for (int i = 1; i <= 12; ++i)
        length.SetAsFloat(i, 10 * i);
    ASSERT_TRUE(data.WriteDataFile(Path("v1.zav"), 1));
    EXPECT_EQ(zavtest::readFileBytes(Path("v1.zav")),
              "1 VECTOR Old style\r\n"
              "A_very_long_va 1.0000 2.0000 3.0000 4.0000 6.0000 7.0000 8.0000 9.0000 10.0000 \r\n"
              "11.0000 12.0000 -1\r\n");
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Some data did not fit the file:\r\n\r\nA Zavina ver. 1 file "
                                                     "holds one kind of circular data, so it leaves out 'Length'."});
    sink.Clear();
    // An export leaves the data set's own file name alone.
    EXPECT_EQ(data.FileName, "");

    // Several kinds: the chooser decides; cancelling ends the export.
    auto &time = Add(data, vtTime, "T");
    time.SetAsString(1, "6:30");
    // The time has one value and eleven missing cases. Those cases stay in the data because the
    // other columns fill them, and the export writes the single time and closes the sample.
    time.SetLength(12, 12);
    // The chooser is a static member shared by all data sets, so it is cleared again at the end of
    // the test. It is told which kinds are present and returns the one to write; a negative result
    // means that the user cancelled.
    TZav2Dat::ChooseVersion1Kind = [](bool hasTime, bool hasAxial, bool others) {
        EXPECT_TRUE(hasTime && others && !hasAxial);
        return int(TZav2Dat::v1Time);
    };
    ASSERT_TRUE(data.WriteDataFile(Path("v1t.zav"), 1));
    EXPECT_EQ(zavtest::readFileBytes(Path("v1t.zav")), "1 TIME Old style\r\nT 06:30:00 -1\r\n");
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Some data did not fit the file:\r\n\r\nA Zavina ver. 1 file "
                                                     "holds one kind of circular data, so it leaves out 'A very long "
                                                     "variable name' and 'Length'."});
    sink.Clear();
    TZav2Dat::ChooseVersion1Kind = [](bool, bool, bool) { return -1; };
    EXPECT_THROW(data.WriteDataFile(Path("v1c.zav"), 1), EAbort);
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Data export cancelled"});
    // The question is put before the file is made, or its traces are removed: either way a
    // cancelled export leaves no file behind.
    EXPECT_FALSE(fs::exists(Path("v1c.zav")));
    TZav2Dat::ChooseVersion1Kind = nullptr;
}

// Angles go out with four decimals, or with every decimal the data editor
// shows when it shows more.
TEST_F(DataFile, Version1ExportKeepsTheDecimalsTheEditorShows)
{
    // The count is the larger of four and the editor's: with 3 in the editor 10.1234567 is written
    // as 10.1235, with 6 as 10.123457. A proportion is first turned into an angle, 0.0123456 * 360
    // = 4.444416, and rounded to five decimals after that.
    struct Case {
        int editorDecimals;
        int type;
        double value;
        const char *written;
    };
    const Case cases[] = {
        {3, vtAngles, 10.1234567, "10.1235"},
        {6, vtAngles, 10.1234567, "10.123457"},
        {6, vtAxial, 170.0000004, "170.000000"},
        {5, vtCircProport, 0.0123456, "4.44442"},   // written as its angle
    };
    CreateAppSettings(dir.file("settings.store"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written);
        AppSettings->WriteInteger("WindowsInfo", "TDataEditor_Deci", c.editorDecimals);
        TZav2Dat data;
        data.Title = "T";
        Add(data, c.type, "V").SetAsFloat(1, c.value);
        ASSERT_TRUE(data.WriteDataFile(Path("v1d.zav"), 1));
        EXPECT_EQ(zavtest::readFileBytes(Path("v1d.zav")),
                  std::string("1 ") + (c.type == vtAxial ? "AXIAL" : "VECTOR") + " T\r\nV " + c.written + " -1\r\n");
    }
}

TEST_F(DataFile, Version1ExportBySubgroup)
{
    TZav2Dat data;
    data.Title = "Sites";
    auto &axis = Add(data, vtAxial, "Orientation");
    auto &site = Add(data, vtSubgroup, "Site");
    const char *labels[] = {"East bank", "West", "East bank"};
    for (int i = 1; i <= 3; ++i) {
        // Cases 1 and 3 share a label, so they have to end up in one sample although case 2 lies
        // between them. The samples come in the order in which their labels first appear.
        axis.SetAsFloat(i, 10.0 * i);
        site.SetAsString(i, labels[i - 1]);
    }
    data.SetGrouping(&site, dsNone);
    ASSERT_TRUE(data.WriteDataFile(Path("sites.zav"), 1));
    // A sample's name joins seven characters of the variable, a hyphen and six of the label, which
    // again makes 14. 'East bank' gives East_b in this way.
    EXPECT_EQ(zavtest::readFileBytes(Path("sites.zav")),
              "2 AXIAL Sites\r\nOrienta-East_b 10.0000 30.0000 -1\r\nOrienta-West 20.0000 -1\r\n");

    TZav2Dat none;
    Add(none, vtLinear, "L").SetAsFloat(1, 1);
    // A linear variable cannot go into a version 1 file, so nothing is left to write and the
    // export ends with a message and EAbort.
    EXPECT_THROW(none.WriteDataFile(Path("none.zav"), 1), EAbort);
    EXPECT_EQ(sink.Texts().back(), "No circular data found to export");
}

// A subgroup's samples hold the cases of their label: one warning names
// the variables whose cases had none, besides those of no circular kind
// written; a file that took everything says nothing.
TEST_F(DataFile, Version1ExportNamesTheVariablesAndCasesItLeavesOut)
{
    TZav2Dat data;
    data.Title = "Sites";
    auto &wind = Add(data, vtAngles, "Wind");
    auto &gust = Add(data, vtAngles, "Gust");
    auto &site = Add(data, vtSubgroup, "Site");
    // Case 2 has no label. Wind has a value there, which no sample can take, and Gust has none, so
    // the warning names Wind alone.
    const char *labels[] = {"East", "", "East"};
    for (int i = 1; i <= 3; ++i) {
        wind.SetAsFloat(i, 10.0 * i);
        if (i != 2)
            gust.SetAsFloat(i, 5.0 * i);
        site.SetAsString(i, labels[i - 1]);
    }
    data.SetGrouping(&site, dsNone);
    ASSERT_TRUE(data.WriteDataFile(Path("left.zav"), 1));
    EXPECT_EQ(zavtest::readFileBytes(Path("left.zav")),
              "2 VECTOR Sites\r\nWind-East 10.0000 30.0000 -1\r\nGust-East 5.0000 15.0000 -1\r\n");
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Some data did not fit the file:\r\n\r\nIt leaves out the cases "
                                                     "of 'Wind' that belong to no subgroup."});
    sink.Clear();

    auto &note = Add(data, vtLabel, "Note");
    note.SetAsString(1, "calm");
    note.SetLength(3, 3);
    site.SetAsString(2, "West");
    // The label of case 2 was changed after the grouping had been made, so the grouping is made
    // anew for the export to work from the current labels. Now no case is left out, and Note
    // remains the one thing that does not fit.
    data.ClearGrouping();
    data.SetGrouping(&site, dsNone);
    ASSERT_TRUE(data.WriteDataFile(Path("left.zav"), 1));
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Some data did not fit the file:\r\n\r\nA Zavina ver. 1 file "
                                                     "holds one kind of circular data, so it leaves out 'Note'."});
    sink.Clear();

    data.ClearGrouping();
    // With Site and Note gone, the two angle columns are all that is left and both fit the file.
    // The grouping is cleared first because its source is among the deleted variables.
    data.DeleteVariables(3, 2);
    ASSERT_TRUE(data.WriteDataFile(Path("all.zav"), 1));
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{});
}

TEST_F(DataFile, Version1ExportCutsNamesBetweenCharacters)
{
    // The 14th character is a two-byte one: cutting 14 bytes would split
    // it, and the file would read back as Windows-1252.
    TZav2Dat data;
    data.Title = "t";
    auto &wind = Add(data, vtAngles, "Windrichtung \xC3\xA9st");
    auto &site = Add(data, vtSubgroup, "Site");
    wind.SetAsFloat(1, 10);
    site.SetAsString(1, "S\xC3\xBC" "d-\xC3\xB6stlich");
    ASSERT_TRUE(data.WriteDataFile(Path("names.zav"), 1));
    // The cut counts characters: 13 of them are ASCII and the 14th is the two-byte letter, so the
    // written name takes 15 bytes. The subgroup form below counts in the same way on both sides of
    // the hyphen.
    EXPECT_EQ(zavtest::readFileBytes(Path("names.zav")), "1 VECTOR t\r\nWindrichtung_\xC3\xA9 10.0000 -1\r\n");

    data.SetGrouping(&site, dsNone);
    ASSERT_TRUE(data.WriteDataFile(Path("grouped.zav"), 1));
    TZav2Dat back;
    Load(back, Path("grouped.zav"));
    EXPECT_EQ(back.GetVarName(1), "Windric-S\xC3\xBC" "d-\xC3\xB6s");
}

// ------------------------------------------------------------------ saving

TEST_F(DataFile, SavingKeepsTheOldFileAsBackup)
{
    const std::string path = Path("data.zav");
    TZav2Dat data;
    Add(data, vtLinear, "L").SetAsFloat(1, 1);
    ASSERT_TRUE(data.WriteDataFile(path, 2));
    const std::string first = zavtest::readFileBytes(path);
    // The first save found no file at this path, so there was nothing to keep as a backup.
    EXPECT_FALSE(fs::exists(Path("data.~za")));

    // The mode is narrowed on purpose. A save puts a new file in the place of the old one, so it
    // has to carry the old permissions over, or private data could become readable for other
    // users.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    data.GetVariable(1)->SetAsFloat(1, 2);
    ASSERT_TRUE(data.WriteDataFile(path, 2));
    EXPECT_EQ(zavtest::readFileBytes(Path("data.~za")), first);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    const std::string second = zavtest::readFileBytes(path);

    data.GetVariable(1)->SetAsFloat(1, 3);
    ASSERT_TRUE(data.WriteDataFile(path, 2));
    // The backup holds the state just before the latest save: the second version has replaced the
    // first. The temporary file that the save writes to must be gone as well.
    EXPECT_EQ(zavtest::readFileBytes(Path("data.~za")), second);
    EXPECT_FALSE(fs::exists(Path("data.$%$")));

    SetPreference("CreateBAKFiles_Checked", false);
    // The backup of the earlier saves is removed first; otherwise the check below would find that
    // one and say nothing about the preference.
    fs::remove(Path("data.~za"));
    ASSERT_TRUE(data.WriteDataFile(path, 2));
    EXPECT_FALSE(fs::exists(Path("data.~za")));
}

TEST_F(DataFile, SavingPreparesTheDataFirst)
{
    TZav2Dat data;
    auto &angles = Add(data, vtAngles, "A");
    angles.SetLength(3, 3);
    angles.SetAsFloat(1, 10);
    angles.SetMissing(2);
    angles.SetAsFloat(3, 30);
    ASSERT_TRUE(data.WriteDataFile(Path("prepared.zav"), 2));
    // Case 2 is missing in the only column, so the preparation removes it from the data set
    // itself, not just from the written file. The values 10 and 30 move together as cases 1 and 2.
    EXPECT_EQ(data.GetCaseCount(), 2);

    // A cell emptied after that save, and the undo of a later edit, each
    // make the next save prepare again.
    angles.SetMissing(1);
    data.SetModified(true);
    // Emptying the first of the two cases leaves one with a value. The data set must not take the
    // preparation done by the first save as still valid, or it would write the empty case.
    ASSERT_TRUE(data.WriteDataFile(Path("prepared.zav"), 2));
    EXPECT_EQ(data.GetCaseCount(), 1);
    angles.SetLength(2, 2);
    angles.SetAsFloat(1, 20);
    // Undoing an edit can bring the data set back to its unmodified state although its cells have
    // changed since the last preparation. The flag is therefore no sign that the work can be
    // skipped: the second case, given length but no value, still has to go.
    data.SetModified(false);
    ASSERT_TRUE(data.WriteDataFile(Path("prepared.zav"), 2));
    EXPECT_EQ(data.GetCaseCount(), 1);
    EXPECT_DOUBLE_EQ(angles.GetAsFloat(1), 20);
}

TEST_F(DataFile, AFailedSaveLeavesTheOldFileAndItsLock)
{
    const std::string path = Path("data.zav");
    TZav2Dat data;
    auto &values = Add(data, vtLinear, "L");
    values.SetAsFloat(1, 1);
    ASSERT_TRUE(data.WriteDataFile(path, 2));
    const std::string old = zavtest::readFileBytes(path);
    // At seven bytes or more a row, fifty thousand values need over 350,000 bytes, far above the
    // limit set below, so the write is certain to fail part of the way through.
    for (int i = 2; i <= 50000; ++i)
        values.SetAsFloat(i, i);

    // Files may grow to 64 KiB only: the write fails half-way.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit also raises a signal that by default ends the process. Ignored, it
    // leaves an ordinary write error for the program to report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays as it was, so the process may raise the
    // soft limit again afterwards.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(data.WriteDataFile(path, 2), EInOutError);
    // The limit and the handler belong to the whole process, so they are put back before anything
    // else is checked. The save above is tested with EXPECT and not ASSERT, since an early return
    // would leave them in force for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    // The save goes to a temporary file first, so the failure leaves the old contents untouched.
    // Neither the half-written file nor a backup may remain, and the data set still holds its lock
    // for the next attempt.
    EXPECT_EQ(zavtest::readFileBytes(path), old);
    EXPECT_FALSE(fs::exists(Path("data.$%$")));
    EXPECT_FALSE(fs::exists(Path("data.~za")));
    EXPECT_TRUE(data.IsLocked());
}

// A date token holds the day alone: a save of dates read with times of
// day says so once, naming their variables, and the file reads back as
// those days.
TEST_F(DataFile, DatesSavedWithoutTheirTimesOfDaySaySoOnce)
{
    TZav2Dat data;
    TZavVariable &when = Add(data, vtDate, "When");
    // A date is a day number whose fraction is the time of day: 10:29 is 37740 of 86400 seconds,
    // about 0.437. The dates of Day are whole numbers and lose nothing, so the message leaves that
    // variable out.
    when.SetAsDateTime(1, 45028 + (10 * 3600 + 29 * 60) / 86400.0);
    when.SetAsDateTime(2, 45029);
    TZavVariable &day = Add(data, vtDate, "Day");
    day.SetAsDateTime(1, 45030);
    day.SetAsDateTime(2, 45031);
    // The second save meets the same times and must keep quiet about them; a message at each save
    // would only be in the way.
    for (int save = 1; save <= 2; ++save)
        ASSERT_TRUE(data.WriteDataFile(Path("times.zav"), 2));
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"The dates of 'When' were saved without their time of day: a "
                                                     "Zavina data file holds the day alone.\r\n\r\nExport the "
                                                     "data to an Excel workbook to keep the times."});
    TZav2Dat back;
    back.LoadFromFile(Path("times.zav"));
    EXPECT_EQ(back.GetVariable(1)->GetAsDateTime(1), 45028);
}

TEST_F(DataFile, SaveCommands)
{
    std::vector<std::pair<std::string, int>> changes;
    SetDataChangedHandler([&](const std::string &file, int kind) { changes.emplace_back(file, kind); });
    TZav2Dat data;
    Add(data, vtLinear, "L").SetAsFloat(1, 1);
    data.SetModified(true);

    // No file name and no save dialog: the save is cancelled silently.
    EXPECT_THROW(data.Save(0), EAbort);
    const std::string path = Path("saved.zav");
    TZav2Dat::SaveDialog = [&](const std::string &, std::string &chosen) {
        chosen = path;
        return true;
    };
    EXPECT_EQ(data.Save(0), 1);
    EXPECT_EQ(data.FileName, path);
    EXPECT_FALSE(data.IsModified());
    // The handler learns the path and the kind of change after the file has been written. The save
    // that follows finds nothing modified, reports success and leaves the list at one entry.
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, int>>{{path, 1}}));
    EXPECT_EQ(data.Save(0), 1); // unmodified: nothing written
    EXPECT_EQ(changes.size(), 1u);

    data.SetModified(true);
    // Cancel stops whatever asked the question, by way of EAbort. No lets it go on without saving
    // and leaves the data modified, which is why the next call asks once more; Yes saves and
    // clears the flag.
    sink.Answer(mrCancel);
    EXPECT_THROW(data.QuerySave(), EAbort);
    sink.Answer(mrNo);
    EXPECT_EQ(data.QuerySave(), 1);
    sink.Answer(mrYes);
    EXPECT_EQ(data.QuerySave(), 1);
    EXPECT_FALSE(data.IsModified());
    EXPECT_EQ(sink.Texts().back(), "Data have been modified; save to disk?");
    // The dialog and the handler are shared by the whole program and refer to local variables of
    // this test, so they must be removed before it returns.
    TZav2Dat::SaveDialog = nullptr;
    SetDataChangedHandler(nullptr);
}

TEST_F(DataFile, LoadedFilesAreLockedAgainstOtherWriters)
{
    TZav2Dat data;
    Add(data, vtLinear, "L").SetAsFloat(1, 1);
    const std::string path = Path("locked.zav");
    ASSERT_TRUE(data.WriteDataFile(path, 2));
    EXPECT_TRUE(data.IsLocked());
    // The writer holds the lock after its save and has to give it up, or the second data set could
    // not take it.
    data.UnlockFile();

    TZav2Dat loaded;
    // This load goes straight to LoadFromFile and not through the fixture's helper, which would
    // open the file for reading only and take no lock.
    loaded.LoadFromFile(path);
    ASSERT_TRUE(loaded.IsLocked());
    EXPECT_THROW(TFileStream(path, fmOpenWrite), EFOpenError);
    EXPECT_NO_THROW(TFileStream(path, fmOpenRead));
    // A second data set on the same file cannot take the lock.
    data.FileName = path;
    // A refused lock is reported by the result and does not throw. Once the holder has let go,
    // opening the file for writing works again.
    EXPECT_FALSE(data.LockFile());
    loaded.UnlockFile();
    EXPECT_NO_THROW(TFileStream(path, fmOpenWrite));
}

// ------------------------------------------------------------------ export

// A desktop being loaded reads its data file on the way: the read shows
// its own progress and gives the loading's total and position back.
TEST_F(DataFile, AReadInsideALongerOperationGivesItsProgressBack)
{
    zavtest::RecordingStatusBar bar;
    // The previous controller comes back when the test ends, also after a failed check. The bar is
    // declared before it and so outlives the controller that refers to it.
    const TScopedValue program(StatusCtrls, std::make_unique<TStatusCtrls>(bar));
    StatusCtrls->SetBusy(true);
    StatusCtrls->SetMaxProgress(5);
    // Position 2 of 5 is 40 percent. The read counts with a total of its own in the meantime, so
    // it has to put back both numbers and draw the bar again, which the last percentage proves.
    StatusCtrls->SetProgress(2);
    TZav2Dat data;
    Load(data, WriteFile("three.zav", "*ZAV2 1 3 t\r\n\"A\"\r\n\"Angles\"\r\n10\r\n20\r\n30\r\n"));
    EXPECT_EQ(data.GetCaseCount(), 3);
    EXPECT_EQ(StatusCtrls->MaxProgress(), 5);
    EXPECT_EQ(StatusCtrls->Position(), 2);
    EXPECT_EQ(bar.lastPercent, 40);
    StatusCtrls->EndBusy();
}

TEST_F(DataFile, DelimitedTextExport)
{
    TZav2Dat data;
    auto &angles = Add(data, vtAngles, "Bearing, true");
    auto &when = Add(data, vtDate, "When");
    auto &note = Add(data, vtLabel, "Note");
    angles.SetAsFloat(1, 22.5), angles.SetMissing(2);
    when.SetAsString(1, "1/2/2021"), when.SetAsString(2, "3/4/2022");
    note.SetAsString(1, "say \"hi\""), note.SetAsString(2, "a\tb");

    ExportSpreadsheet(data, Path("out.csv"), secCommaText);
    // The name with a comma is quoted here and bare in the tab file below, and the label with a
    // tab the other way round: quotes are used where a cell holds the file's own separator. The
    // apostrophes come from the label, which replaces double quotes when it takes a text, and the
    // missing angle leaves an empty cell.
    EXPECT_EQ(zavtest::readFileBytes(Path("out.csv")),
              "\"Bearing, true\",When,Note\r\n22.5,01/02/2021,say 'hi'\r\n,03/04/2022,a\tb\r\n");
    ExportSpreadsheet(data, Path("out.txt"), secTabText);
    EXPECT_EQ(zavtest::readFileBytes(Path("out.txt")),
              "Bearing, true\tWhen\tNote\r\n22.5\t01/02/2021\tsay 'hi'\r\n\t03/04/2022\t\"a\tb\"\r\n");
    // A kind the exporter does not know is refused before a file is made, so no empty file stays
    // behind.
    EXPECT_THROW(ExportSpreadsheet(data, Path("out.wk1"), 0), Exception);
    EXPECT_FALSE(fs::exists(Path("out.wk1")));
}

// Rows of a delimited file as Python's csv module reads them, one line per
// row with the cells joined by '|'; nothing when Python failed.
static std::optional<std::string> PythonCsvRows(const fs::path &file, char delimiter)
{
    // The small program is passed on the command line, with the file and the separator as its
    // arguments. Both are put in single quotes so that the shell passes on a tab or a blank
    // unchanged.
    const std::string command = std::string(zavtest::DebianPython) + " -c \"import csv, sys\n"
                                "for row in csv.reader(open(sys.argv[1], newline='', encoding='utf-8'), "
                                "delimiter=sys.argv[2]): print('|'.join(row))\" '" +
                                file.string() + "' '" + std::string(1, delimiter) + "'";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string rows;
    char buffer[256];
    // The output is collected until a read returns nothing. The exit status is looked at after
    // that, so rows printed before an error in Python are not taken for a full result.
    while (const size_t got = fread(buffer, 1, sizeof buffer, pipe))
        rows.append(buffer, got);
    return pclose(pipe) == 0 ? std::optional<std::string>(rows) : std::nullopt;
}

// An independent reader must see the cells we meant, whatever needed quoting.
TEST_F(DataFile, DelimitedTextReadsBackThroughPythonsCsvModule)
{
    TZav2Dat data;
    auto &angles = Add(data, vtAngles, "Bearing, true");
    auto &note = Add(data, vtLabel, "Note; \u00e9t\u00e9");
    ZAV_NEED_CHECKER(zavtest::HaveProgram(zavtest::DebianPython), "python3");
    angles.SetAsFloat(1, 22.5), angles.SetMissing(2);
    note.SetAsString(1, "a, b"), note.SetAsString(2, "tab\there");

    for (const char delimiter : {',', '\t'}) {
        SCOPED_TRACE(delimiter == ',' ? "comma" : "tab");
        const fs::path file = Path(delimiter == ',' ? "out.csv" : "out.txt");
        ExportSpreadsheet(data, file, delimiter == ',' ? secCommaText : secTabText);
        const auto rows = PythonCsvRows(file, delimiter);
        ASSERT_TRUE(rows);
        // The same rows are expected from both files, although different cells are quoted in them.
        // The second row starts with the bar because its angle is missing and gives an empty cell.
        EXPECT_EQ(*rows, "Bearing, true|Note; \u00e9t\u00e9\n22.5|a, b\n|tab\there\n");
    }
}

// ------------------------------------------------------- malformed input

// Samples are padded to the longest one: a file whose many empty samples
// and one long sample would ask for far more cells than it holds values is
// refused as too sparse (a legal file is not damaged) before the table is
// built; a padded table its values can justify reads, however short the
// file.
TEST_F(DataFile, Version1PaddingBeyondWhatItsValuesJustifyIsTooSparse)
{
    // The first sample has the stated number of values and the others have none. The table asked
    // for thus grows with the product of the two numbers, while the file grows with their sum.
    const auto version1 = [](int samples, int longest) {
        std::string bytes = std::to_string(samples) + " VECTOR Pad\r\nLong";
        for (int i = 0; i < longest; ++i)
            bytes += " 1";
        bytes += " -1\r\n";
        for (int i = 1; i < samples; ++i)
            bytes += "s -1\r\n";
        return bytes;
    };
    TZav2Dat data;
    // Padding 3000 samples to 3000 values asks for nine million cells to hold 3000 values. Of the
    // accepted shapes below, the largest asks for six million with 2000 values, so the limit lies
    // somewhere between the two.
    EXPECT_THROW(Load(data, WriteFile("pad.zav", version1(3000, 3000))), EAbort);
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"The data file is too sparse to read: 3000 samples padded to "
                                                      "3000 values each would hold only 3000 values."}));
    EXPECT_EQ(data.GetVariableCount(), 0);

    for (const auto &[samples, longest] : {std::pair{100, 300}, std::pair{600, 1800}, std::pair{3000, 2000}}) {
        // One data set is used for the whole loop, starting from the refused load, so each load
        // also shows that it replaces what was there before. The last cell of the last sample is
        // padding and has to be missing.
        Load(data, WriteFile("fine.zav", version1(samples, longest)));
        EXPECT_EQ(data.GetVariableCount(), samples);
        EXPECT_EQ(data.GetCaseCount(), longest);
        EXPECT_TRUE(data.GetVariable(samples)->IsMissing(longest));
    }
}

// Grouped reading finds each sample's label by name with letter case
// ignored (through a map: forty thousand names once took seconds).
TEST_F(DataFile, Version1GroupedNamesMatchWithoutRegardToCase)
{
    SetPreference("GroupVer1_Checked", true);
    std::string bytes = "4 VECTOR Sites\r\nNörth 1 -1\r\nSOUTH 2 -1\r\nnÖRTH 3 -1\r\nq\"x 4 -1\r\n";
    TZav2Dat data;
    Load(data, WriteFile("g.zav", bytes));
    const auto &group = dynamic_cast<const TZavGroup &>(*data.GetVariable(1));
    // The first spelling of a name becomes the label, and the third sample joins it although its
    // accented letter differs in case, so the comparison covers more than ASCII. A double quote
    // turns into an apostrophe in the label, and the sample must still be found under its changed
    // name.
    EXPECT_EQ(group.Labels, (std::vector<std::string>{"Nörth", "SOUTH", "q'x"}));
    EXPECT_EQ(group.GetAsString(3), "Nörth");
    EXPECT_EQ(group.GetAsString(4), "q'x");
    EXPECT_DOUBLE_EQ(data.GetVariable(2)->GetAsFloat(3), 3);

    std::string many = "5000 VECTOR Many\r\n";
    // The 2500 names come round twice, so the second half of the samples has to find labels made
    // much earlier: 5000 cases but 2500 labels.
    for (int i = 0; i < 5000; ++i)
        many += "n" + std::to_string(i % 2500) + " " + std::to_string(i % 360) + " -1\r\n";
    Load(data, WriteFile("many.zav", many));
    EXPECT_EQ(dynamic_cast<const TZavGroup &>(*data.GetVariable(1)).GetLabelCount(), 2500);
    EXPECT_EQ(data.GetCaseCount(), 5000);
}

// A decimals setting damaged by hand gives the default instead of making
// every variable, and so every data file, fail to load.
TEST_F(DataFile, ADamagedDecimalsSettingKeepsFilesReadable)
{
    CreateAppSettings(dir.file("settings.store"));
    // The text stands where a number is expected. The variables read this setting as they are
    // created, and the load has to go through with the default of three decimals and without a
    // message.
    AppSettings->WriteString("WindowsInfo", "TDataEditor_Deci", "many");
    TZav2Dat data;
    Load(data, zavtest::fixturePath("every_type.zav").string());
    EXPECT_GT(data.GetVariableCount(), 10);
    EXPECT_EQ(data.GetVariable(1)->Decimals, 3);
    EXPECT_TRUE(sink.Texts().empty());
}

// Control bytes cannot stand in the file: the writer replaces them with
// U+FFFD (a title is never cut at a NUL), and the reader shows those it
// meets the same way instead of dropping them.
TEST_F(DataFile, ControlBytesInTextsAreReplacedVisibly)
{
    TZav2Dat data;
    // The length is given because a string built from the bare literal would end at the NUL, and
    // the title under test would be just the first word.
    data.Title = std::string("Run\0two", 7);
    auto &label = Add(data, vtLabel, "");
    label.Name = "a\x01" "b";
    label.SetAsString(1, "x\x7fy\x02");
    ASSERT_TRUE(data.WriteDataFile(Path("ctrl.zav"), 2));
    const std::string bytes = zavtest::readFileBytes(Path("ctrl.zav"));
    // The header line is compared up to its line end, so the text after the NUL must be there and
    // the control byte must have become the three bytes of U+FFFD.
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")), "*ZAV2 1 1 Run\xEF\xBF\xBDtwo");

    TZav2Dat back;
    Load(back, Path("ctrl.zav"));
    EXPECT_EQ(back.Title, "Run\xEF\xBF\xBDtwo");
    EXPECT_EQ(back.GetVarName(1), "a\xEF\xBF\xBD" "b");
    // Byte 7F is left as it is and 02 is replaced, so the rule covers the control codes below the
    // blank and not the delete character.
    EXPECT_EQ(back.GetVariable(1)->GetAsString(1), "x\x7fy\xEF\xBF\xBD");

    // These bytes did not come from the writer, so the reader has to replace control bytes itself,
    // in quoted and in bare tokens alike. In the title the inner tab turns into a blank and the
    // one at the end is cut. The suffix on the literal keeps the NUL and what follows it.
    const std::string foreign = "*ZAV2 2 1 T\x01tle\tend\t\r\n\"n\x01m\"\tg\x02h\r\n\"Label\"\t\"Label\"\r\n"
                                "\"v\0w\"\tz\x03\r\n"s;
    Load(back, WriteFile("foreign.zav", foreign));
    EXPECT_EQ(back.Title, "T\xEF\xBF\xBDtle end");
    EXPECT_EQ(back.GetVarName(1), "n\xEF\xBF\xBDm");
    EXPECT_EQ(back.GetVarName(2), "g\xEF\xBF\xBDh");
    EXPECT_EQ(back.GetVariable(1)->GetAsString(1), "v\xEF\xBF\xBDw");
    EXPECT_EQ(back.GetVariable(2)->GetAsString(1), "z\xEF\xBF\xBD");
}
