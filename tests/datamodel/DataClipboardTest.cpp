// Copying cells as text with the private block of column types, and
// pasting text: names, types from the block or guessed, conversion
// warnings, and the line end after the last line.

#include "DataSetFixture.h"

#include "datamodel/DataClipboard.h"
#include "datamodel/ZavGroup.h"
#include "foundation/PlxIniFile.h"
#include "tests/support/TestSupport.h"

#include <cstring>

using namespace zav;
using namespace zavtest;

namespace {

class Clipboard : public DataSetTest {
protected:
    Clipboard() : m_previous(SetDataClipboard(&clipboard)) {}
    ~Clipboard() override
    {
        SetDataClipboard(m_previous);
        SetLineSampler(nullptr);
    }

    TMemoryDataClipboard clipboard;

private:
    TDataClipboard *m_previous;
};

std::string Block(std::initializer_list<std::pair<int32_t, uint8_t>> items)
{
    std::string bytes(4, '\0');
    const auto n = static_cast<int32_t>(items.size());
    std::memcpy(bytes.data(), &n, 4);
    for (const auto &[position, type] : items) {
        std::string item(8, '\0');
        std::memcpy(item.data(), &position, 4);
        item[4] = static_cast<char>(type);
        bytes += item;
    }
    return bytes;
}

// An empty data set of the paste target: columns of all-missing Angles.
std::unique_ptr<TZav2Dat> EmptyAngles(int columns, int rows = 0)
{
    auto data = std::make_unique<TZav2Dat>();
    data->AddVariables(vtAngles, -1, columns);
    for (int32_t i = 1; i <= columns; ++i)
        data->GetVariable(i)->SetLength(rows, rows);
    return data;
}

} // namespace

TEST_F(Clipboard, CopyPutsTextAndColumnTypesTogether)
{
    auto data = MakeData({{vtLinear, "A", {"1", "2", "3"}},
                          {vtDayOfWeek, "B", {"Monday", "", "Friday"}},
                          {vtLabel, "C", {"x", "y", "z"}}});
    CopyToClipboard(*data, 2, 3, 0, 2);
    EXPECT_EQ(clipboard.GetText(), "B\tC\r\nMonday\tx\r\n\ty\r\n");
    ASSERT_TRUE(clipboard.GetTypesBlock());
    EXPECT_EQ(*clipboard.GetTypesBlock(), Block({{1, vtDayOfWeek}, {2, vtLabel}}));

    // Rows beyond the data are cut off.
    CopyToClipboard(*data, 1, 1, 3, 9);
    EXPECT_EQ(clipboard.GetText(), "3.000\r\n");
}

// Numbers go out with every decimal the data editor shows, and never with
// fewer than their variables' own.
TEST_F(Clipboard, CopiedNumbersKeepTheDecimalsTheEditorShows)
{
    TempDir dir;
    CreateAppSettings(dir.file("settings.store"));
    auto data = MakeData({{vtLinear, "A", {"10.123456"}}, {vtAngles, "B", {"1.5"}}, {vtCompass, "C", {"NE"}}});
    for (const auto &[shown, copied] : {std::pair{5, "10.12346\t1.50000\tNE\r\n"}, std::pair{1, "10.123\t1.500\tNE\r\n"}}) {
        AppSettings->WriteInteger("WindowsInfo", "TDataEditor_Deci", shown);
        CopyToClipboard(*data, 1, 3, 1, 1);
        EXPECT_EQ(clipboard.GetText(), copied);
    }
    FreeAppSettings();
}

TEST_F(Clipboard, ABlockWhoseCountDoesNotMatchItsSizeHoldsNothing)
{
    TZavClipVarTypes types;
    types.ReadFromBlock(Block({{1, vtTime}, {2, vtLabel}}));
    ASSERT_EQ(types.GetCount(), 2);
    EXPECT_EQ(types.GetItem(1).Position, 2);
    EXPECT_EQ(types.GetItem(1).VarType, vtLabel);

    std::string overstated = Block({{1, vtTime}});
    overstated[0] = 3;
    std::string negative = Block({{1, vtTime}});
    std::memset(negative.data(), 0xff, 4);
    for (const std::string &bad : {overstated, negative, std::string("\x01\x00", 2)}) {
        types.ReadFromBlock(bad);
        EXPECT_EQ(types.GetCount(), 0);
    }
}

TEST_F(Clipboard, PastingTheCopyAtTheNameRowTakesNamesAndTypes)
{
    auto source = MakeData({{vtAngles, "A", {"1"}},
                            {vtTime, "B", {"10:30", "11:00"}},
                            {vtLabel, "C", {"x", "y"}}});
    source->GetVariable(1)->SetAsString(2, "2");
    CopyToClipboard(*source, 2, 3, 0, 2);

    auto target = EmptyAngles(2);
    PasteText(*target, SplitClipboardLines(clipboard.GetText()), 1, 2, 0);
    EXPECT_EQ(Names(*target), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(target->GetVariable(1)->VarType, vtTime);
    EXPECT_EQ(target->GetVariable(2)->VarType, vtLabel);
    EXPECT_EQ(target->GetCaseCount(), 2);
    EXPECT_EQ(Cells(*target, 1), (std::vector<std::string>{"10:30:00", "11:00:00"}));
    EXPECT_EQ(Cells(*target, 2), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Clipboard, ALineEndAfterTheLastLineAddsNoCase)
{
    EXPECT_EQ(SplitClipboardLines("1\r\n2\r\n"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(SplitClipboardLines("1\n\n2"), (std::vector<std::string>{"1", "", "2"}));
    EXPECT_EQ(SplitClipboardLines("1\r2"), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(SplitClipboardLines("").empty());

    auto data = MakeData({{vtLinear, "L", {}}});
    PasteText(*data, {"5", "6", ""}, 1, 1, 1);
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"5.000", "6.000"}));
    // An empty line inside the text still takes its row.
    PasteText(*data, {"7", "", "8"}, 1, 1, 3);
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"5.000", "6.000", "7.000", "", "8.000"}));

    // Nor is the empty last line a sample of the type guess: a single
    // angle with its line end stays an angle.
    auto angles = EmptyAngles(1);
    PasteText(*angles, {"200", ""}, 1, 1, 1);
    EXPECT_EQ(angles->GetVariable(1)->VarType, vtAngles);
    EXPECT_EQ(Cells(*angles, 1), (std::vector<std::string>{"200.000"}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Clipboard, AWordInANumberColumnBecomesMissingWithOneWarning)
{
    auto data = MakeData({{vtLinear, "L", {"1", "2", "3"}}, {vtLinear, "M", {"4", "5", "6"}}});
    clipboard.SetTextOnly("word\tother");
    PasteText(*data, {"word\tother", "7"}, 1, 2, 1);
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"", "7.000", "3.000"}));
    EXPECT_EQ(Cells(*data, 2), (std::vector<std::string>{"", "", "6.000"}));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Error converting data\r\n\r\nSome data being pasted are not compatible with the type "
                             "of variable.These have been replaced with missing values. Choose Edit|Undo if this "
                             "is not acceptable. ");
}

TEST_F(Clipboard, GuessedValueTypes)
{
    const std::pair<const char *, int> cases[] = {
        {"45", vtAngles},        {"360", vtAngles},     {"361", vtLinear},     {"-2.5", vtLinear},
        {"NNE", vtCompass},      {"12/05/2021", vtDate}, {"10:30", vtTime},     {"Tuesday", vtDayOfWeek},
        {"March", vtMonthOfYear}, {"hello", vtLabel},
    };
    for (const auto &[text, type] : cases)
        EXPECT_EQ(GuessValueType(text), type) << text;
}

TEST_F(Clipboard, SmallWholeNumbersAreOfferedAsDaysMonthsOrWeeks)
{
    struct Case {
        std::vector<std::string> lines;
        const char *question;
        int typeOnYes;
    };
    const Case cases[] = {
        {{"1", "2", "3"}, "are in the range of 1-7; are they numeric days of the week?", vtDayOfWeek},
        {{"Month", "2", "12"}, "are in the range of 1-12; are they numeric months of the year?", vtMonthOfYear},
        {{"Week", "40", "53"}, "are in the range of 1-53; are they numeric weeks of the year?", vtWeekOfYear},
    };
    // The samples after the first take the last lines in turn.
    int32_t next = 0;
    SetLineSampler([&](int32_t lo, int32_t hi) { return hi - (next++ % (hi - lo + 1)); });
    for (const Case &c : cases) {
        sink.Clear();
        next = 0;
        auto data = EmptyAngles(1);
        sink.Answer(mrYes);
        PasteText(*data, c.lines, 1, 1, 0);
        ASSERT_EQ(Messages().size(), 1u) << c.lines[0];
        EXPECT_NE(Messages()[0].find(c.question), std::string::npos) << Messages()[0];
        EXPECT_EQ(data->GetVariable(1)->VarType, c.typeOnYes);
    }
    // The header names the variable in the question; a numeric header
    // gives the variable's own name.
    EXPECT_EQ(Messages()[0], "Confirm variable type\r\n\r\nThe data in variable 1 (Week) are in the range of 1-53; "
                             "are they numeric weeks of the year?");
    sink.Clear();
    auto data = EmptyAngles(1);
    sink.Answer(mrNo);
    PasteText(*data, {"1", "2", "3"}, 1, 1, 1);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("variable 1 (Angles)"), std::string::npos);
    EXPECT_EQ(data->GetVariable(1)->VarType, vtAngles);
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"1.000", "2.000", "3.000"}));
}

TEST_F(Clipboard, GuessesFromTheSampleLines)
{
    struct Case {
        std::vector<std::string> lines;
        int type;
    };
    const Case cases[] = {
        // A word in the second line decides, whatever follows.
        {{"h", "plain", "10", "20"}, vtLabel},
        // Angles and then a larger number: linear; and then a word: label.
        {{"h", "10", "500"}, vtLinear},
        {{"h", "10", "x"}, vtLabel},
        {{"h", "10:30", "11:00"}, vtTime},
        {{"h", "10:30", "5"}, vtLabel},
        {{"h", "", "5"}, vtLabel},
    };
    // Pasted at the name row, the first line names the column.
    int32_t next = 0;
    SetLineSampler([&](int32_t lo, int32_t hi) { return hi - (next++ % (hi - lo + 1)); });
    for (const Case &c : cases) {
        sink.Clear();
        next = 0;
        auto data = EmptyAngles(1);
        PasteText(*data, c.lines, 1, 1, 0);
        EXPECT_EQ(data->GetVariable(1)->VarType, c.type) << c.lines[1];
        EXPECT_EQ(data->GetVarName(1), "h");
        EXPECT_TRUE(Messages().empty()) << Messages()[0];
    }
    // A column with its type's name takes the name of the guessed type. A
    // single line is its own sample: 200 stays an angle, and nothing is asked.
    auto words = EmptyAngles(1);
    PasteText(*words, {"first", "plain", "3"}, 1, 1, 1);
    EXPECT_EQ(words->GetVariable(1)->VarType, vtLabel);
    EXPECT_EQ(words->GetVarName(1), "Label");
    auto single = EmptyAngles(1);
    PasteText(*single, {"200"}, 1, 1, 1);
    EXPECT_EQ(single->GetVariable(1)->VarType, vtAngles);
    EXPECT_EQ(Cells(*single, 1), (std::vector<std::string>{"200.000"}));
    EXPECT_TRUE(Messages().empty());

    // A column that holds data, or was renamed, keeps what it is.
    auto data = MakeData({{vtAngles, "Mine", {}}, {vtAngles, "Full", {"10"}}});
    data->GetVariable(1)->SetLength(1, 1);
    PasteText(*data, {"word\tword"}, 1, 2, 2);
    EXPECT_EQ(data->GetVariable(1)->VarType, vtLabel);
    EXPECT_EQ(data->GetVarName(1), "Mine");
    EXPECT_EQ(data->GetVariable(2)->VarType, vtAngles);
}

TEST_F(Clipboard, TheBlockSetsOnlyEmptyColumns)
{
    auto data = MakeData({{vtAngles, "A", {"", ""}}, {vtLinear, "B", {"1", "2"}}});
    clipboard.SetContents("Monday\t5\r\n", Block({{1, vtDayOfWeek}, {2, vtLabel}, {3, 99}}));
    PasteText(*data, {"Monday\t5"}, 1, 2, 1);
    EXPECT_EQ(data->GetVariable(1)->VarType, vtDayOfWeek);
    EXPECT_EQ(data->GetVariable(2)->VarType, vtLinear);
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"Monday", ""}));
    EXPECT_EQ(Cells(*data, 2), (std::vector<std::string>{"5.000", "2.000"}));
}

// Texts holding a tab, a line break or a quote go out quoted, as
// spreadsheets write them, and come back whole: no extra field, no extra
// case.
TEST_F(Clipboard, TextsWithTabsAndLineBreaksTravelQuoted)
{
    auto data = MakeData({{vtLinear, "N", {"1", "2", "3"}}, {vtLabel, "Note", {"a\tb", "two\r\nlines", "plain"}}});
    CopyToClipboard(*data, 1, 2, 0, 3);
    EXPECT_EQ(clipboard.GetText(), "N\tNote\r\n1.000\t\"a\tb\"\r\n2.000\t\"two\r\nlines\"\r\n3.000\tplain\r\n");

    auto target = MakeData({{vtLinear, "X", {}}, {vtLabel, "Y", {}}});
    PasteText(*target, SplitClipboardLines(clipboard.GetText()), 1, 2, 0);
    EXPECT_EQ(target->GetCaseCount(), 3);
    EXPECT_EQ(Cells(*target, 2), (std::vector<std::string>{"a\tb", "two\r\nlines", "plain"}));
    EXPECT_EQ(Names(*target), (std::vector<std::string>{"N", "Note"}));
    EXPECT_TRUE(Messages().empty());

    // A spreadsheet's doubled quotes are one quote (which a label keeps as
    // an apostrophe).
    PasteText(*target, SplitClipboardLines("4\t\"say \"\"hi\"\"\"\r\n"), 1, 2, 4);
    EXPECT_EQ(target->GetVariable(2)->GetAsString(4), "say 'hi'");

    // A quote that nothing closes is a character like any other.
    EXPECT_EQ(SplitClipboardLines("\"open\t1\r\n2\r\n"), (std::vector<std::string>{"\"open\t1", "2"}));
}

// Dates go out with their time of day, as the text exports write them,
// and paste reads them back whole.
TEST_F(Clipboard, DatesTravelWithTheirTimesOfDay)
{
    auto data = MakeData({{vtDate, "D", {"12/04/2023", "13/04/2023"}}});
    const double morning = data->GetVariable(1)->GetAsDateTime(1) + (10 * 60 + 29) / 1440.0;
    data->GetVariable(1)->SetAsDateTime(1, morning);
    CopyToClipboard(*data, 1, 1, 1, 2);
    EXPECT_EQ(clipboard.GetText(), "12/04/2023 10:29:00\r\n13/04/2023\r\n");

    auto target = MakeData({{vtDate, "E", {}}});
    PasteText(*target, SplitClipboardLines(clipboard.GetText()), 1, 1, 1);
    EXPECT_DOUBLE_EQ(target->GetVariable(1)->GetAsDateTime(1), morning);
    EXPECT_TRUE(Messages().empty());
}

// A compass column pasted from a spreadsheet reads full names as typing
// does.
TEST_F(Clipboard, CompassNamesArePastedAsTheyAreTyped)
{
    auto data = MakeData({{vtCompass, "C", {"N", "N", "N"}}});
    PasteText(*data, {"West-southwest", "north-northeast", "WSW"}, 1, 1, 1);
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"WSW", "NNE", "WSW"}));
    EXPECT_TRUE(Messages().empty());
}
