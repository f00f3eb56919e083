// The frequency editor: the table it shows, what the data set holds after
// OK, the group width it detects, the warning and the undo item.
#include "tests/editor/DataEditorFixture.h"

#include "datamodel/DataSetLimits.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ZavFloat.h"
#include "editor/FreqModeEdit.h"

#include <QPushButton>
#include <QTimer>

#include <filesystem>

using namespace zav;
using namespace zavtest;

namespace {

using Table = std::vector<std::pair<std::string, std::string>>;

// Reads the grid as rows of value and frequency and stops at the first row without a value. This
// grid has no type or name row, so row 1 is already the first value.
Table ShownTable(const TFreqModeEdit &dialog)
{
    Table rows;
    for (int row = 1; row <= dialog.SS->GetMaxRows() && !dialog.SS->GetData(1, row).empty(); ++row)
        rows.emplace_back(dialog.SS->GetData(1, row), dialog.SS->GetData(2, row));
    return rows;
}

// Gives the values as the data set formats them: the angle 10 comes back as 10.000 and a missing
// case as an empty string.
std::vector<std::string> Column(const TZav2Dat &data, int32_t index)
{
    std::vector<std::string> cells;
    const TZavVariable &variable = *data.GetVariable(index);
    for (int32_t i = 1; i <= variable.Count; ++i)
        cells.push_back(variable.GetAsString(i));
    return cells;
}

} // namespace

class FreqModeEditTest : public DataEditorTest {
protected:
    // Runs Data > Edit Frequencies on column col; edit sees the dialog (and
    // may change its grid) before it is accepted.
    void EditColumn(int col, const std::function<void(TFreqModeEdit &)> &edit)
    {
        // The command works on the column of the active cell; row 3 is the first case.
        editor->Sheet->SetActiveCell(col, 3);
        // Must be queued before the command starts, since EditFrequencies does not return until
        // the dialog is closed. That also keeps the captured references valid while the lambda
        // runs.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<TFreqModeEdit *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Read before edit gets the dialog, so shown holds the table as it was built from the
            // data.
            shown = ShownTable(*dialog);
            edit(*dialog);
            dialog->OKBtn->click();
        });
        EditFrequencies(*editor);
    }

    Table shown;
};

TEST_F(FreqModeEditTest, AnglesWithMissingCasesBecomeRowsAndComeBackInTableOrder)
{
    TDataEditor &ed = Open(MakeEditorData({{vtAngles, "Dir", {"20", "10", "", "30", "20", ""}}}));
    const std::string before = SnapshotBytes(*data);
    EditColumn(1, [](TFreqModeEdit &) {});
    EXPECT_EQ(shown, (Table{{"10.000", "1"}, {"20.000", "2"}, {"30.000", "1"}}));
    // The cases come back in table order, each value repeated by its frequency, and the two
    // missing cases move to the end so that the count stays at 6. Even an unedited OK thus
    // reorders the data, which is why undo is compared by bytes.
    EXPECT_EQ(Column(*data, 1), (std::vector<std::string>{"10.000", "20.000", "20.000", "30.000", "", ""}));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(ed.UndoStack->GetUndoState().Caption, "&Undo freq. edit");
    EXPECT_EQ(ed.UndoStack->GetUndoState().Hint, "Undo frequency data editing");
    ed.Undo();
    EXPECT_EQ(SnapshotBytes(*data), before);
    ed.Redo();
    EXPECT_EQ(Column(*data, 1), (std::vector<std::string>{"10.000", "20.000", "20.000", "30.000", "", ""}));
}

TEST_F(FreqModeEditTest, LabelsAndSingleValues)
{
    Open(MakeEditorData({{vtLabel, "Note", {"b", "a", "a"}}}));
    EditColumn(1, [](TFreqModeEdit &) {});
    EXPECT_EQ(shown, (Table{{"a", "2"}, {"b", "1"}}));

    Open(MakeEditorData({{vtLinear, "Len", {"", "4.5", ""}}}));
    EditColumn(1, [](TFreqModeEdit &) {});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].second, "1");
}

TEST_F(FreqModeEditTest, ARaisedFrequencyGrowsEveryVariableAfterTheWarning)
{
    TDataEditor &ed = Open(MakeEditorData({{vtAngles, "Dir", {"10", "20", "20"}}, {vtLinear, "Len", {"1", "2", "3"}}}));
    // The answer has to be waiting before the command runs, because the warning comes before the
    // dialog. It appears here since the variables differ in type.
    sink.Answer(mrYes);
    EditColumn(1, [](TFreqModeEdit &dialog) { dialog.SS->SetData(2, 1, "4"); });
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind("Frequency mode editing and paired data\r\n\r\nWarning", 0), 0u);
    // Raising the frequency of 10 from 1 to 4 gives 4 + 2 = 6 cases. Len keeps its order and is
    // filled up with three missing cases, so its values no longer belong to the same rows as
    // before.
    EXPECT_EQ(Column(*data, 1), (std::vector<std::string>{"10.000", "10.000", "10.000", "10.000", "20.000", "20.000"}));
    EXPECT_EQ(Column(*data, 2), (std::vector<std::string>{"1.000", "2.000", "3.000", "", "", ""}));
    ed.Undo();
    EXPECT_EQ(data->GetCaseCount(), 3);
    EXPECT_EQ(Column(*data, 1), (std::vector<std::string>{"10.000", "20.000", "20.000"}));

    // No: nothing is shown or changed.
    sink.Clear();
    sink.Answer(mrNo);
    // Called without a queued click, since answering No must return before any dialog opens. The
    // undo stack is empty again after the Undo above, so a disabled state shows that nothing was
    // pushed.
    EditFrequencies(ed);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_FALSE(ed.UndoStack->GetUndoState().Enabled);
}

TEST_F(FreqModeEditTest, ADeletedFrequencyDropsItsValue)
{
    Open(MakeEditorData({{vtAngles, "Dir", {"10", "20", "30"}}, {vtAngles, "Other", {"1", "2", "3"}}}));
    // Clears the frequency of the second row, value 20. A blank frequency counts as none, and the
    // case it frees becomes a missing one at the end instead of shortening the data set.
    EditColumn(1, [](TFreqModeEdit &dialog) { dialog.SS->ClearData(2, 2); });
    EXPECT_TRUE(Messages().empty()) << "variables of one type need no warning";
    EXPECT_EQ(Column(*data, 1), (std::vector<std::string>{"10.000", "30.000", ""}));
}

TEST_F(FreqModeEditTest, LongLabelsAreReadWhole)
{
    const std::string longLabel(200, 'q');
    Open(MakeEditorData({{vtLabel, "Note", {longLabel}}}));
    EditColumn(1, [](TFreqModeEdit &) {});
    EXPECT_EQ(data->GetVariable(1)->GetAsString(1), longLabel);
}

// The width is the smallest gap if the other gaps are multiples of it: 30 and 15 give 15, but 30
// and 17 give 0. A gap of 5 gives 0 even though the table is regular. Widths are in degrees, so
// steps of 25 percent become 0.25 * 360 = 90.
TEST_F(FreqModeEditTest, GroupWidthFollowsARegularTable)
{
    struct Case {
        const char *name;
        int type;
        std::vector<std::string> values;
        double width;
    };
    const Case cases[] = {
        {"angles every 30", vtAngles, {"0", "30", "60", "90"}, 30},
        {"gaps 30 then 15", vtAngles, {"0", "30", "45"}, 15},
        {"smallest gap 5", vtAngles, {"0", "5", "10"}, 0},
        {"percentages in quarters", vtCircPercent, {"0", "25", "50", "75"}, 90},
        {"irregular", vtAngles, {"0", "30", "47"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Open(MakeEditorData({{c.type, "V", c.values}}));
        EditColumn(1, [](TFreqModeEdit &) {});
        const auto &variable = dynamic_cast<const TZavCircular &>(*data->GetVariable(1));
        EXPECT_DOUBLE_EQ(variable.GroupWidth, c.width);
        EXPECT_FALSE(variable.GroupingAsked);
    }
}

TEST_F(FreqModeEditTest, ATotalPastTheLimitsIsRefusedAndTheDialogStays)
{
    Open(MakeEditorData({{vtAngles, "Dir", {"10"}}}));
    TFreqModeEdit dialog;
    dialog.SetData(*data->GetVariable(1));
    // Shown without a modal loop, so the click on OK returns here and the test can see that the
    // dialog is still open.
    dialog.show();
    dialog.SS->SetData(2, 1, "2000000000");
    dialog.SS->SetData(1, 2, "20");
    dialog.SS->SetData(2, 2, "2000000000");
    dialog.OKBtn->click();
    // Each frequency fits into 32 bits, but their sum of 4000000000 does not. The total must be
    // added up in 64 bits, or it would wrap and could slip past the limit.
    EXPECT_EQ(dialog.GetTotalFrequency(), 4000000000LL);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind("The data set would become too large", 0), 0u);
    dialog.CancelBtn->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(FreqModeEditTest, AnUnknownTypeIsAnError)
{
    Open(MakeEditorData({{vtAngles, "Dir", {"10"}}}));
    // The type is set directly on the variable to reach a value that the dialog has no table for,
    // and is put back at the end.
    data->GetVariable(1)->VarType = vtUnknown;
    TFreqModeEdit dialog;
    EXPECT_THROW(dialog.SetData(*data->GetVariable(1)), Exception);
    data->GetVariable(1)->VarType = vtAngles;
}

TEST_F(FreqModeEditTest, Screenshot)
{
    Open(MakeEditorData({{vtDayOfWeek, "Day", {"Monday", "Friday", "Monday", "Sunday"}}}));
    TFreqModeEdit dialog;
    dialog.SetVarType(vtDayOfWeek);
    dialog.SetData(*data->GetVariable(1));
    dialog.show();
    QApplication::processEvents();
    // The days come in the order of the week; sorted by name, Friday would be first.
    EXPECT_EQ(ShownTable(dialog), (Table{{"Monday", "2"}, {"Friday", "1"}, {"Sunday", "1"}}));
    std::filesystem::create_directories("test-artifacts");
    EXPECT_TRUE(dialog.grab().toImage().save(QStringLiteral("test-artifacts/frequency-editor.png")));
}

// OK gives every row nobody typed into back bit for bit, whatever the grid
// shows of it; a row typed into is read from what was typed, digits and
// seconds beyond what the cell shows included.
TEST_F(FreqModeEditTest, UntypedRowsKeepTheirValuesTypedRowsTheirDigits)
{
    struct Case {
        const char *name;
        int type;
        // This order matters: with distinct, ascending values the table has one row for each case
        // in the same order, so case i can be compared with its own value of before.
        std::vector<std::string> cells; // distinct and ascending
        const char *typed;              // into the first row; none: no edit
        double expected;                // case 1 afterwards (a time as its angle)
    };
    const Case cases[] = {
        {"small and long numbers", vtLinear, {"0.0001234", "10.12345"}, nullptr, 0},
        {"times with seconds", vtTime, {"09:00:00", "10:15:30", "23:59:59"}, nullptr, 0},
        {"proportions", vtCircProport, {"0.123456789", "0.5"}, nullptr, 0},
        {"angles", vtAngles, {"1.23456789", "200.5", "359.999999"}, nullptr, 0},
        {"typed number", vtLinear, {"1.5", "2.5"}, "10.98765", 10.98765},
        {"typed time", vtTime, {"06:00:00", "07:00:00"}, "08:05:09", (8 * 3600 + 5 * 60 + 9) / 240.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Open(MakeEditorData({{c.type, "V", c.cells}}));
        const auto &variable = dynamic_cast<const TZavFloat &>(*data->GetVariable(1));
        std::vector<double> before;
        for (int32_t i = 1; i <= variable.Count; ++i)
            before.push_back(variable.GetDat(i));
        // The typed number 10.98765 is larger than the 2.5 in the second row, yet it is expected
        // in case 1: the rows are written back in grid order and not sorted again.
        EditColumn(1, [&](TFreqModeEdit &dialog) {
            if (c.typed)
                dialog.SS->SetData(1, 1, c.typed);
        });
        ASSERT_EQ(variable.Count, static_cast<int32_t>(before.size()));
        if (c.typed) {
            EXPECT_NEAR(variable.GetAsFloat(1), c.expected, 1e-9);
            // The neighbouring row was not typed into, so it is compared exactly while the typed
            // one is allowed a rounding difference.
            EXPECT_EQ(variable.GetDat(2), before[1]);
            continue;
        }
        for (int32_t i = 1; i <= variable.Count; ++i)
            EXPECT_EQ(variable.GetDat(i), before[static_cast<size_t>(i - 1)]) << "case " << i;
    }
}
