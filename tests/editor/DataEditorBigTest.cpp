// A million cases in the editor: it opens at once because the grid asks
// only for the rows it shows, and a cell edit keeps two values, never a
// snapshot on disk.
#include "tests/editor/DataEditorFixture.h"

#include <QTest>

#include <filesystem>

using namespace zav;
using namespace zavtest;

namespace {

constexpr int32_t Million = 1000000;

std::unique_ptr<TZav2Dat> MillionCases()
{
    auto set = std::make_unique<TZav2Dat>();
    for (int v = 1; v <= 4; ++v) {
        TZavVariable *variable = set->AddVariable(v == 4 ? vtLinear : vtAngles, "V" + std::to_string(v));
        variable->SetLength(Million, Million);
        for (int32_t i = 1; i <= Million; ++i)
            variable->SetAsFloat(i, (i * 7 + v) % 360);
    }
    return set;
}

} // namespace

TEST_F(DataEditorTest, AMillionCasesOpenAndEditWithoutLoadingThemAll)
{
    TempDir temp;
    const std::string oldTemp = getenv("TMPDIR") ? getenv("TMPDIR") : "";
    setenv("TMPDIR", temp.path().c_str(), 1);

    TDataEditor &ed = Open(MillionCases());
    EXPECT_EQ(ed.RowCount(), Million + 2);
    int64_t rowsAsked = 0;
    auto query = Sheet().OnQueryData;
    Sheet().OnQueryData = [&](TPlxSpreadDLL &grid, int &row, int &needed, int &loaded, int dir, int top, int bottom) {
        rowsAsked += needed;
        query(grid, row, needed, loaded, dir, top, bottom);
    };

    Sheet().setFocus();
    QTest::keyClick(&Sheet(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Sheet().GetActiveRow(), Million + 2);
    EXPECT_EQ(Sheet().GetData(0, Million + 2), std::to_string(Million));

    Sheet().SetActiveCell(1, Million + 1);
    QTest::keyClicks(&Sheet(), "123");
    QTest::keyClick(&Sheet(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(data->GetVariable(1)->GetAsFloat(Million - 1), 123);
    ed.Undo();
    EXPECT_DOUBLE_EQ(data->GetVariable(1)->GetAsFloat(Million - 1), ((Million - 1) * 7 + 1) % 360);
    ed.Redo();
    EXPECT_DOUBLE_EQ(data->GetVariable(1)->GetAsFloat(Million - 1), 123);

    // Every reload asks for the buffer only: the rows on screen and 100 each side.
    EXPECT_LT(rowsAsked, 5000);
    EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
    if (oldTemp.empty())
        unsetenv("TMPDIR");
    else
        setenv("TMPDIR", oldTemp.c_str(), 1);
}
