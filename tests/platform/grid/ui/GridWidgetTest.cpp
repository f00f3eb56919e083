#include "platform/grid/ui/PlxSpreadDLL.h"

#include "platform/grid/ui/GridEditors.h"

#include "base/Exceptions.h"
#include "base/Exceptions.h"
#include "tests/support/PdfImages.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrintedGrid.h"
#include "tests/support/PrintedRows.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

namespace zav {
namespace {

struct Change {
    int Col, Row;
    bool operator==(const Change &) const = default;
};

// A shown grid with its events recorded.
class GridFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid = std::make_unique<TPlxSpreadDLL>();
        grid->resize(500, 320);
        grid->SetMaxCols(8);
        grid->SetMaxRows(40);
        grid->OnChange = [this](TPlxSpreadDLL &, int &c, int &r) { changes.push_back({c, r}); };
        grid->OnEditError = [this](TPlxSpreadDLL &, int &c, int &r, int &e) {
            errors.push_back({c, r, e});
        };
        grid->show();
        grid->activateWindow();
        grid->setFocus();
        QApplication::processEvents();
    }

    // Keys go where a user's keys would: the open editor, else the grid.
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(Target(), static_cast<Qt::Key>(key), mods);
    }
    void Type(const char *text)
    {
        for (const char *c = text; *c; ++c)
            QTest::keyClicks(Target(), QString(QChar(*c)));
    }
    QWidget *Target()
    {
        if (QWidget *e = grid->Editor()) {
            if (auto *line = e->findChild<QLineEdit *>())
                return line;
            return e;
        }
        return grid.get();
    }
    QLineEdit *EditorLine()
    {
        QWidget *e = grid->Editor();
        if (!e)
            return nullptr;
        if (auto *l = qobject_cast<QLineEdit *>(e))
            return l;
        return e->findChild<QLineEdit *>();
    }
    QPoint CellCentre(int col, int row) { return grid->CellRect(col, row).center(); }

    // The grid inside a window of its own. The window outlives the grid,
    // which leaves it as it goes, however a test ends.
    QWidget &InWindow()
    {
        window = std::make_unique<QWidget>();
        grid->setParent(window.get());
        return *window;
    }

    std::unique_ptr<QWidget> window;
    std::unique_ptr<TPlxSpreadDLL> grid;
    std::vector<Change> changes;
    std::vector<std::array<int, 3>> errors;
};

TEST_F(GridFixture, TypingReplacesTheCellAndEnterMovesDown)
{
    TGridCellType num;
    grid->SetTypeNumber(num, 2, 2, 0, 360, 0);
    grid->SetCellTypeRange(2, -1, 2, -1, num);
    grid->SetData(2, 3, "1.5");
    grid->SetActiveCell(2, 3);
    Type("7");
    ASSERT_NE(EditorLine(), nullptr);
    EXPECT_EQ(EditorLine()->text(), "7");
    Type("2");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Editor(), nullptr);
    EXPECT_EQ(grid->GetData(2, 3), "72.00");
    EXPECT_EQ(grid->GetValue(2, 3), "72");
    EXPECT_EQ(changes, (std::vector<Change>{{2, 3}}));
    EXPECT_EQ(grid->GetActiveRow(), 4);

    // F2 in replace mode selects the old text, so typing replaces it;
    // Escape leaves the cell alone.
    grid->SetEditModeReplace(true);
    grid->SetActiveCell(2, 3);
    Key(Qt::Key_F2);
    ASSERT_NE(EditorLine(), nullptr);
    EXPECT_EQ(EditorLine()->selectedText(), "72.00");
    Type("9");
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->GetData(2, 3), "72.00");
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(GridFixture, AnEditLeftUnchangedKeepsTheValueBehindTheShownText)
{
    TGridCellType num, time;
    grid->SetTypeNumber(num, 2, 2, -1e306, 1e306, 0);
    grid->SetTypeTime(time, 0x404000);
    time.ShowSeconds = false;
    grid->SetCellType(1, 1, num);
    grid->SetCellType(2, 1, time);
    grid->SetCellType(3, 1, num);
    grid->SetValue(1, 1, "12.3456");
    grid->SetValue(2, 1, "134501");
    grid->SetData(3, 1, "*****");   // text the type cannot read, written by the program
    const struct {
        int Col;
        const char *Raw;
    } cases[] = {{1, "12.3456"}, {2, "134501"}, {3, "*****"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Col);
        grid->SetActiveCell(c.Col, 1);
        Key(Qt::Key_F2);
        ASSERT_NE(EditorLine(), nullptr);
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->GetValue(c.Col, 1), c.Raw);
    }
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(errors.empty());

    // Changing the text commits it as typed.
    grid->SetActiveCell(1, 1);
    Key(Qt::Key_F2);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetValue(1, 1), "12.3");
    EXPECT_EQ(changes, (std::vector<Change>{{1, 1}}));
}

TEST_F(GridFixture, FocusLeavingTheEditorCommitsIt)
{
    QLineEdit other(grid.get());
    other.show();
    grid->SetActiveCell(1, 1);
    Type("ab");
    ASSERT_NE(EditorLine(), nullptr);
    other.setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(grid->Editor(), nullptr);
    EXPECT_EQ(grid->GetData(1, 1), "ab");
    EXPECT_EQ(changes, (std::vector<Change>{{1, 1}}));
}

TEST_F(GridFixture, TabMovesRightOnlyWhenTheGridProcessesIt)
{
    grid->SetActiveCell(1, 1);
    grid->SetProcessTab(true);
    Type("a");
    Key(Qt::Key_Tab);
    EXPECT_EQ(grid->GetData(1, 1), "a");
    EXPECT_EQ(grid->GetActiveCol(), 2);
    Key(Qt::Key_Tab);
    EXPECT_EQ(grid->GetActiveCol(), 3);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid->GetActiveCol(), 2);
    grid->SetProcessTab(false);
    Key(Qt::Key_Tab);
    EXPECT_EQ(grid->GetActiveCol(), 2);
}

TEST_F(GridFixture, LockedCellsAndInvalidEntriesRaiseEditErrors)
{
    grid->SetLock(3, 3, true);
    grid->SetActiveCell(3, 3);
    Type("x");
    EXPECT_EQ(grid->Editor(), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], (std::array<int, 3>{3, 3, 1}));
    grid->SetProtect(false);   // an unprotected sheet ignores locks
    Key(Qt::Key_F2);
    EXPECT_NE(grid->Editor(), nullptr);
    Key(Qt::Key_Escape);

    // The host reads the refused text while it hears of it; what the cell
    // holds afterwards is what the host made of it, or else its old value.
    std::string seen;
    std::function<void(TPlxSpreadDLL &, int, int)> react;
    grid->OnEditError = [&](TPlxSpreadDLL &g, int &c, int &r, int &e) {
        errors.push_back({c, r, e});
        seen = g.GetData(c, r);
        if (react)
            react(g, c, r);
    };
    TGridCellType circ;
    grid->SetTypeNumber(circ, 2, 2, 0, 360, 0);
    grid->SetCellType(4, 4, circ);
    grid->SetData(4, 4, "12");
    grid->SetActiveCell(4, 4);
    Type("400");
    Key(Qt::Key_Return);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1], (std::array<int, 3>{4, 4, 5}));
    EXPECT_EQ(seen, "400");
    EXPECT_EQ(grid->GetData(4, 4), "12.00");   // the host left it: the old value stays
    react = [](TPlxSpreadDLL &g, int c, int r) { g.ClearData(c, r); };
    grid->SetActiveCell(4, 4);
    Type("x");
    Key(Qt::Key_Return);
    EXPECT_EQ(seen, "x");
    EXPECT_EQ(grid->GetData(4, 4), "");        // the host cleared it
    EXPECT_TRUE(changes.empty());

    TGridCellType date;
    grid->SetTypeDate(date, 0x400044);
    grid->SetCellType(5, 5, date);
    grid->SetActiveCell(5, 5);
    react = [](TPlxSpreadDLL &g, int c, int r) { g.SetValue(c, r, "12311999"); };
    Type("31 12 1999");   // not the short date form: the host reads it its own way
    Key(Qt::Key_Return);
    EXPECT_EQ(errors.back(), (std::array<int, 3>{5, 5, 5}));
    EXPECT_EQ(seen, "31 12 1999");
    EXPECT_EQ(grid->GetData(5, 5), "31/12/1999");
}

TEST_F(GridFixture, ProgrammaticWritesNeverRaiseChange)
{
    grid->SetData(1, 1, "a");
    grid->SetValue(2, 2, "3");
    grid->ClearData(1, 1);
    grid->Clear(2, 2);
    grid->SetData(-1, 5, "row");
    EXPECT_TRUE(grid->LoadFromFile("/nonexistent/file") == false);
    EXPECT_TRUE(changes.empty());
}

TEST_F(GridFixture, TheHostSeesKeysFirstAndCanRefuseToLeaveACell)
{
    std::vector<int> keys;
    grid->OnKeyDown = [&](TPlxSpreadDLL &, int &key, Qt::KeyboardModifiers) {
        keys.push_back(key);
        if (key == Qt::Key_F2)
            key = 0;
    };
    grid->SetActiveCell(2, 2);
    Key(Qt::Key_F2);
    EXPECT_EQ(grid->Editor(), nullptr);
    grid->OnLeaveCell = [](TPlxSpreadDLL &, int &, int &, int &newCol, int &, int &cancel) {
        cancel = newCol == 3 ? 1 : 0;
    };
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->GetActiveCol(), 2);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->GetActiveRow(), 3);
    Type("q");
    Key(Qt::Key_Return);   // keys typed into the editor reach the host too
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_F2, Qt::Key_Right, Qt::Key_Down, Qt::Key_Q,
                                      Qt::Key_Return}));
}

TEST_F(GridFixture, LoneModifiersAndShiftedKeysWhileEditingKeepTheEdit)
{
    // A key the editor ignores travels up to the grid and on to its
    // parents, once; it never comes round again.
    QWidget &parent = InWindow();
    int reachedParent = 0;
    struct KeyCounter : QObject {
        int &count;
        explicit KeyCounter(int &c) : count(c) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::KeyPress;
            return false;
        }
    } counter(reachedParent);
    parent.installEventFilter(&counter);
    parent.show();
    grid->setFocus();
    grid->SetActiveCell(2, 3);
    Type("a");
    for (const Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_CapsLock, Qt::Key_Meta})
        Key(key);
    QTest::keyClick(EditorLine(), 'B', Qt::ShiftModifier);
    QTest::keyClick(EditorLine(), ':', Qt::ShiftModifier);
    // The five lone keys and the Shift pressed before each shifted one.
    EXPECT_EQ(reachedParent, 7);
    // Sent to the grid itself, a key goes to the editor and no further round.
    QTest::keyClick(grid.get(), Qt::Key_Shift);
    QTest::keyClicks(grid.get(), "c");
    ASSERT_NE(EditorLine(), nullptr);
    EXPECT_EQ(EditorLine()->text(), "aB:c");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetData(2, 3), "aB:c");
}

TEST_F(GridFixture, ATypedListEntryIsMatchedWholeOrByItsStartWhereTheListTakesStarts)
{
    struct Case {
        std::uint32_t style;
        const char *typed;
        const char *shown;   // empty: refused
    };
    const std::string compass = "\tE\tN\tNE\tNNE\tNNW\tS\tSE\tSSW\tSW\tWSW";
    const std::string days = "\tMonday\tTuesday\tThursday";
    for (const Case &c : {Case{kGridComboWholeEntries, "se", "SE"}, Case{kGridComboWholeEntries, "ssw", "SSW"},
                          Case{kGridComboWholeEntries, "S", "S"}, Case{kGridComboWholeEntries, "ws", ""},
                          Case{kGridComboWholeEntries, "nn", ""}, Case{kGridComboWholeEntries, "NNX", ""},
                          Case{0, "mon", "Monday"}, Case{0, "THU", "Thursday"}, Case{0, "t", ""},
                          Case{0, "tuesday", "Tuesday"}}) {
        SCOPED_TRACE(c.typed);
        TGridCellType combo;
        grid->SetTypeComboBoxEx(combo, c.style, c.style ? compass : days, 11, 40, 0, 2);
        grid->SetCellType(1, 2, combo);
        grid->ClearData(1, 2);
        errors.clear();
        grid->SetActiveCell(1, 2);
        Type(c.typed);
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->GetData(1, 2), c.shown);
        EXPECT_EQ(errors.size(), *c.shown ? 0u : 1u);
    }
}

TEST_F(GridFixture, DropDownCellsCommitTheChosenIndex)
{
    TGridCellType combo;
    grid->SetTypeComboBoxEx(combo, 0, "\tMonday\tTuesday\tWednesday", 4, 40, 0, 2);
    grid->SetCellType(1, 2, combo);
    grid->SetActiveCell(1, 2);
    Type("t");
    auto *box = qobject_cast<QComboBox *>(grid->Editor());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), "t");
    // The open list shows its entries whole, though the cell is narrower.
    EXPECT_GE(box->width(), box->sizeHint().width());
    EXPECT_EQ(box->geometry().topLeft(), grid->CellRect(1, 2).topLeft());
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetValue(1, 2), "2");
    EXPECT_EQ(grid->GetData(1, 2), "Tuesday");
    EXPECT_EQ(changes, (std::vector<Change>{{1, 2}}));
}

TEST_F(GridFixture, DateCellsPickFromTheCalendar)
{
    TGridCellType date;
    grid->SetTypeDate(date, 0x400044);
    grid->SetCellType(2, 2, date);
    grid->SetValue(2, 2, "03152020");
    grid->SetActiveCell(2, 2);
    Key(Qt::Key_F2);
    auto *editor = dynamic_cast<TGridDateEditor *>(grid->Editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Line()->text(), "15/03/2020");
    // The whole date shows beside the calendar button.
    QApplication::processEvents();
    EXPECT_GT(editor->Line()->width(), editor->Line()->fontMetrics().horizontalAdvance("15/03/2020"));
    editor->ShowCalendar();
    ASSERT_NE(editor->Calendar(), nullptr);
    EXPECT_EQ(editor->Calendar()->selectedDate(), QDate(2020, 3, 15));
    emit editor->Calendar()->clicked(QDate(2021, 7, 4));
    EXPECT_EQ(editor->Line()->text(), "04/07/2021");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetValue(2, 2), "07042021");
    EXPECT_EQ(changes, (std::vector<Change>{{2, 2}}));
}

TEST_F(GridFixture, NothingIsRepaintedWhileUpdatesAreNested)
{
    struct PaintCounter : QObject {
        int Count = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++Count;
            return false;
        }
    } counter;
    grid->viewport()->installEventFilter(&counter);
    grid->BeginUpdate();
    grid->BeginUpdate();
    grid->SetData(1, 1, "x");
    grid->EndUpdate();
    grid->SetData(1, 2, "y");
    grid->viewport()->repaint();
    QApplication::processEvents();
    EXPECT_EQ(counter.Count, 0);
    grid->EndUpdate();
    grid->viewport()->repaint();
    EXPECT_GE(counter.Count, 1);
    grid->viewport()->removeEventFilter(&counter);
}

TEST_F(GridFixture, VirtualModeAsksOnlyForRowsEnteringTheBuffer)
{
    std::vector<std::pair<int, int>> asked;   // first row, count
    grid->OnQueryData = [&](TPlxSpreadDLL &g, int &row, int &needed, int &loaded, int, int, int) {
        asked.push_back({row, needed});
        for (int r = row; r < row + needed; ++r)
            g.SetData(1, r, std::to_string(r));
        loaded = needed;
    };
    grid->SetRowsFrozen(2);
    grid->SetVirtualMode(true);
    grid->SetVirtualOverlap(10);
    grid->SetMaxRows(1000000);
    EXPECT_EQ(grid->GetMaxRows(), 1000000);
    EXPECT_EQ(grid->GetVirtualMaxRows(), 1000000);
    asked.clear();
    ASSERT_TRUE(grid->VRefreshBuffer());
    const int top = grid->TopRow();
    int lastVisible = top;
    while (!grid->CellRect(1, lastVisible + 1).isEmpty())
        ++lastVisible;
    // One request: the frozen rows, the visible rows and the overlap below.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, 1);
    EXPECT_EQ(asked[0].second, lastVisible + 10);

    // Painting never asks.
    asked.clear();
    grid->viewport()->repaint();
    EXPECT_TRUE(asked.empty());

    // One row down brings exactly one new row.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->value() + 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, lastVisible + 11);
    EXPECT_EQ(asked[0].second, 1);

    // A jump to the end asks for the rows around it and drops the rest.
    asked.clear();
    grid->ShowCell(1, 1000000, 8);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first + asked[0].second - 1, 1000000);
    EXPECT_LT(asked[0].second, 100);
    EXPECT_EQ(grid->GetData(1, 1000000), "1000000");
    EXPECT_EQ(grid->GetData(1, 1), "1");                // frozen rows stay
    EXPECT_EQ(grid->GetData(1, lastVisible), "");      // left the buffer
    EXPECT_LE(grid->Store().DataExtent().Row, 1000000);
}

TEST_F(GridFixture, FrozenRowsAndColumnsStayPutWhileScrolling)
{
    grid->SetMaxRows(500);
    grid->SetMaxCols(50);
    grid->SetRowsFrozen(2);
    grid->SetColsFrozen(1);
    EXPECT_EQ(grid->GetColsFrozen(), 1);
    const QRect frozenCorner = grid->CellRect(1, 1);
    const QRect frozenRow = grid->CellRect(1, 2);
    const QRect firstData = grid->CellRect(2, 3);
    std::vector<std::array<int, 4>> moves;
    grid->OnTopLeftChange = [&](TPlxSpreadDLL &, int &oldLeft, int &oldTop, int &newLeft,
                                int &newTop) { moves.push_back({oldLeft, oldTop, newLeft, newTop}); };
    grid->ShowCell(20, 300, 0);
    EXPECT_EQ(moves, (std::vector<std::array<int, 4>>{{2, 3, 20, 300}}));
    EXPECT_EQ(grid->TopRow(), 300);
    EXPECT_EQ(grid->LeftCol(), 20);
    EXPECT_EQ(grid->CellRect(1, 1), frozenCorner);
    EXPECT_EQ(grid->CellRect(1, 2), frozenRow);
    EXPECT_TRUE(grid->CellRect(2, 3).isEmpty());
    EXPECT_EQ(grid->CellRect(20, 300).topLeft(), firstData.topLeft());
    int col = 0, row = 0;
    grid->GetTopLeftPrev(col, row);
    EXPECT_EQ(row, 3);
}

TEST_F(GridFixture, ALargerFontWidensTheColumnsAndTheScrollRange)
{
    grid->SetMaxCols(30);
    const int before = grid->horizontalScrollBar()->maximum();
    const int widthBefore = grid->CellRect(2, 0).width();
    QFont big = grid->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    grid->setFont(big);
    EXPECT_GT(grid->CellRect(2, 0).width(), widthBefore);
    EXPECT_GT(grid->horizontalScrollBar()->maximum(), before);
    // The last column can still be scrolled fully into view.
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    EXPECT_TRUE(grid->IsCellVisible(30, 1, 0));
}

TEST_F(GridFixture, DraggedBlockCopiesAndPastesThroughTheClipboard)
{
    std::vector<std::array<int, 4>> blocks;
    grid->OnBlockSelected = [&](TPlxSpreadDLL &, int &c, int &r, int &c2, int &r2) {
        blocks.push_back({c, r, c2, r2});
    };
    grid->SetData(2, 2, "a");
    grid->SetData(3, 2, "b");
    grid->SetData(3, 3, "c");
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, CellCentre(2, 2));
    QTest::mouseMove(grid->viewport(), CellCentre(3, 3));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, CellCentre(3, 3));
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0], (std::array<int, 4>{2, 2, 3, 3}));
    ASSERT_TRUE(grid->ClipboardCopy());
    EXPECT_EQ(QApplication::clipboard()->text(), "a\tb\r\n\tc\r\n");

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(5, 5));
    EXPECT_FALSE(grid->IsBlockSelected());
    ASSERT_TRUE(grid->ClipboardPaste());
    EXPECT_EQ(grid->GetData(5, 5), "a");
    EXPECT_EQ(grid->GetData(6, 6), "c");
    EXPECT_EQ(changes, (std::vector<Change>{{5, 5}, {6, 5}, {6, 6}}));

    // Cut copies the block and clears it as the user's change.
    changes.clear();
    grid->SetLock(6, 6, true);
    grid->SetSelectBlock(5, 5, 6, 6);
    ASSERT_TRUE(grid->ClipboardCut());
    EXPECT_EQ(QApplication::clipboard()->text(), "a\tb\r\n\tc\r\n");
    EXPECT_EQ(grid->GetData(5, 5), "");
    EXPECT_EQ(grid->GetData(6, 6), "c");   // locked cells stay
    EXPECT_EQ(changes, (std::vector<Change>{{5, 5}, {6, 5}}));
    grid->ClearSelection();

    // A click on a column header selects the whole column.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(CellCentre(4, 0).x(), 5));
    int c = 0, r = 0, c2 = 0, r2 = 0;
    EXPECT_TRUE(grid->GetSelectBlock(c, r, c2, r2));
    EXPECT_EQ((std::array<int, 4>{c, r, c2, r2}), (std::array<int, 4>{4, -1, 4, -1}));
    EXPECT_EQ(blocks.back(), (std::array<int, 4>{4, -1, 4, -1}));
}

TEST_F(GridFixture, HeaderBorderDragsRaiseSizeChanges)
{
    std::vector<std::pair<int, int>> widths, heights;
    grid->OnColWidthChange = [&](TPlxSpreadDLL &, int &c1, int &c2) { widths.push_back({c1, c2}); };
    grid->OnRowHeightChange = [&](TPlxSpreadDLL &, int &r1, int &r2) { heights.push_back({r1, r2}); };
    auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(grid->viewport(), to);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
    };

    const double before = grid->GetColWidth(2);
    const QRect header = grid->CellRect(2, 0);
    drag(QPoint(header.right() - 1, header.center().y()), QPoint(header.right() + 40, header.center().y()));
    EXPECT_EQ(widths, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_GT(grid->GetColWidth(2), before);
    EXPECT_NEAR(grid->ColWidthToLogUnits(grid->GetColWidth(2)), header.width() + 41, 1);

    // The lower border of row 3's header, dragged down, makes row 3 taller.
    const QRect rowHeader = grid->CellRect(0, 3);
    drag(QPoint(rowHeader.center().x(), rowHeader.bottom() - 1),
         QPoint(rowHeader.center().x(), rowHeader.bottom() + 20));
    EXPECT_EQ(heights, (std::vector<std::pair<int, int>>{{3, 3}}));
    EXPECT_EQ(grid->CellRect(0, 3).height(), rowHeader.height() + 21);
    EXPECT_EQ(grid->CellRect(0, 4).top(), rowHeader.bottom() + 22);
    EXPECT_EQ(grid->GetRowHeight(4), grid->GetRowHeight(2));
    EXPECT_EQ(widths.size(), 1u);
}

TEST_F(GridFixture, PrintsTwoPagesWithTheCallbacksHeaderAndFooter)
{
    grid->SetMaxRows(100);
    for (int r = 1; r <= 80; ++r)
        grid->SetData(1, r, "Case " + std::to_string(r));
    // The printout stays in the build folder to be looked at.
    std::filesystem::create_directories("test-artifacts");
    const std::filesystem::path pdfFile = "test-artifacts/grid-print.pdf";
    QPrinter printer(QPrinter::HighResolution);
    zavtest::printToA4Pdf(printer, pdfFile);
    std::vector<std::pair<int, int>> calls;   // command, page
    int footerY = -1;
    auto callback = [&](QPainter &p, int command, int page, const QRect &area) {
        calls.push_back({command, page});
        const int h = QFontMetrics(p.font(), p.device()).height();
        if (command == 0)
            return 3 * h;
        if (command == 1)
            return 2 * h;
        const QString text = command == 2 ? QString("Title") : QString::number(page);
        p.drawText(QRect(0, command == 2 ? 0 : h, area.width(), h), Qt::AlignHCenter, text);
        if (command == 3)
            footerY = p.transform().dy();
        return 0;
    };
    TGridPrintOptions options;
    options.Border = true;
    ASSERT_TRUE(grid->PrintSheet(printer, "Test job", options, callback));
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{
                         {0, 0}, {1, 0}, {2, 1}, {3, 1}, {2, 2}, {3, 2}}));
    EXPECT_GT(footerY, printer.height() / 2);
    const std::string pdf = zavtest::readFileBytes(pdfFile);
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);

    // A page range prints only the pages asked for.
    printer.setOutputFileName(QString::fromStdString((pdfFile.parent_path() / "grid-print-page2.pdf").string()));
    calls.clear();
    options.Range = TGridPrintOptions::TRange::Pages;
    options.FromPage = options.ToPage = 2;
    ASSERT_TRUE(grid->PrintSheet(printer, "Test job", options, callback));
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 2}, {3, 2}}));
}

// A page laid out as the results window lays one out: labels in a frozen
// first column sized on screen to fit them, header lines and a footnote that
// run on over empty cells, and more value columns than one sheet holds.
TEST_F(GridFixture, PrintedLabelsAndLinesAreWholeAndBesideTheirValuesOnEverySheet)
{
    ZAV_NEED_CHECKER(zavtest::HaveProgram("pdftotext"), "pdftotext (poppler-utils)");
    const std::vector<std::string> labels = {"95% Confidence Interval (-/+) for \xC2\xB5",
                                             "Variables (& observations)", "Wind & Ozone (19 & 19)"};
    const std::string header = "Data file - /home/user/measurements/wind and ozone at the coast 1998.zav";
    const std::string footnote = "    Warning: values with a line through them may be unreliable";
    const std::string value = "0.1234567890";
    grid->SetAllowCellOverflow(true);
    grid->SetMaxCols(12);
    grid->SetMaxRows(12);
    grid->SetData(1, 1, header);
    double labelWidth = 0;
    for (int i = 0; i < 3; ++i) {
        grid->SetData(1, 3 + i, labels[i]);
        labelWidth = std::max(labelWidth, grid->GetMaxTextCellWidth(1, 3 + i));
        for (int col = 2; col <= 11; ++col)
            grid->SetData(col, 3 + i, value);
    }
    grid->SetData(1, 7, footnote);
    grid->Store().SetFont({1, 7, 1, 7}, TGridFont{"", 0, kGridFontItalic});
    grid->Store().SetColors({1, 7, 1, 7}, {kGridNoColor, 0x808080});
    grid->SetColWidth(1, labelWidth);
    for (int col = 2; col <= 11; ++col)
        grid->SetColWidth(col, 1.25 * grid->GetMaxTextCellWidth(col, 3));
    grid->SetFreeze(1, 0);

    std::filesystem::create_directories("test-artifacts");
    const std::filesystem::path pdfFile = "test-artifacts/grid-print-labels.pdf";
    QPrinter printer(QPrinter::HighResolution);
    zavtest::printToA4Pdf(printer, pdfFile);
    // What the header and footer are drawn with, whatever the cells before.
    std::vector<std::string> bandLooks;
    auto callback = [&](QPainter &p, int command, int page, const QRect &area) {
        const int h = QFontMetrics(p.font(), p.device()).height();
        if (command < 2)
            return command == 0 ? 3 * h : 2 * h;
        bandLooks.push_back(std::to_string(p.font().italic()) + " " + p.pen().color().name().toStdString());
        p.drawText(QRect(0, command == 2 ? 0 : h, area.width(), h), Qt::AlignHCenter,
                   command == 2 ? QString("Printed title") : QString("Page %1").arg(page));
        return 0;
    };
    ASSERT_TRUE(grid->PrintSheet(printer, "Test job", TGridPrintOptions{}, callback));
    EXPECT_EQ(bandLooks, std::vector<std::string>(bandLooks.size(), "0 #000000"));

    const std::vector<std::string> pages = zavtest::pdfPages(pdfFile);
    ASSERT_GE(pages.size(), 2u);
    // A cut text would end in "…" and not be found.
    std::vector<std::string> onEverySheet = {header, footnote.substr(4)};
    onEverySheet.insert(onEverySheet.end(), labels.begin(), labels.end());
    zavtest::ExpectPrintedWhole(*grid, pages, onEverySheet);
    int values = 0;
    for (const std::string &page : pages) {
        // Every sheet has its labels each on the line of its values.
        std::istringstream lines(page);
        int labelled = 0;
        for (std::string line; std::getline(lines, line);)
            for (const std::string &label : labels)
                if (line.find(label) != std::string::npos) {
                    EXPECT_NE(line.find(value), std::string::npos) << line;
                    ++labelled;
                }
        EXPECT_EQ(labelled, 3) << page;
        for (std::size_t at = page.find(value); at != std::string::npos; at = page.find(value, at + 1))
            ++values;
    }
    EXPECT_EQ(values, 30);
}

// The frozen column's firm right edge stops short of a text that runs over
// it from the column and goes on below it.
TEST_F(GridFixture, FrozenColumnDividerLeavesOverflowingTextAlone)
{
    grid->SetAllowCellOverflow(true);
    grid->SetColWidth(1, 6);
    grid->SetData(1, 1, "A heading far wider than its column");
    grid->SetData(1, 2, "x");
    grid->SetData(2, 2, "y");
    grid->SetFreeze(1, 0);
    grid->ShadowDark = QColor(255, 0, 0);
    grid->Changed();
    QApplication::processEvents();
    const QImage shot = grid->viewport()->grab().toImage();
    const auto redIn = [&](int row) {
        const QRect cell = grid->CellRect(1, row);
        int red = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            red += shot.pixelColor(cell.right(), y) == QColor(255, 0, 0);
        return red;
    };
    EXPECT_EQ(redIn(1), 0);
    EXPECT_EQ(redIn(2), grid->CellRect(1, 2).height());
}

TEST_F(GridFixture, FrozenDividersEndWhereTheCellsEnd)
{
    grid->SetMaxCols(2);
    grid->SetMaxRows(3);
    grid->SetFreeze(1, 1);
    grid->ShadowDark = QColor(255, 0, 0);
    grid->Changed();
    QApplication::processEvents();
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect corner = grid->CellRect(1, 1);
    const QRect last = grid->CellRect(2, 3);
    ASSERT_LT(last.bottom() + 10, shot.height());
    ASSERT_LT(last.right() + 10, shot.width());
    const auto red = [&](int x, int y) { return shot.pixelColor(x, y) == QColor(255, 0, 0); };
    EXPECT_TRUE(red(corner.right(), last.center().y()));
    EXPECT_TRUE(red(last.center().x(), corner.bottom()));
    // Not on into the grey area below and beside the cells.
    EXPECT_FALSE(red(corner.right(), last.bottom() + 5));
    EXPECT_FALSE(red(last.right() + 5, corner.bottom()));
}

TEST_F(GridFixture, TheActiveCellsFrameGoesRoundItsOverflowingText)
{
    grid->SetAllowCellOverflow(true);
    grid->SetColWidth(1, 6);
    grid->SetData(1, 1, "A heading far wider than its column");
    grid->SetActiveCell(1, 1);
    QPalette frameRed = grid->palette();
    frameRed.setColor(QPalette::WindowText, QColor(255, 0, 0));
    grid->setPalette(frameRed);
    grid->Changed();
    QApplication::processEvents();
    const QImage shot = grid->viewport()->grab().toImage();
    const auto red = [&](const QPoint &at) { return shot.pixelColor(at) == QColor(255, 0, 0); };
    const QRect cell = grid->CellRect(1, 1);
    const QRect next = grid->CellRect(2, 1);
    EXPECT_TRUE(red({next.center().x(), cell.top() + 1}));
    EXPECT_FALSE(red({cell.right() - 1, cell.center().y()}));
    // A cell whose text fits is framed on its own.
    grid->SetActiveCell(1, 2);
    QApplication::processEvents();
    const QImage second = grid->viewport()->grab().toImage();
    EXPECT_EQ(second.pixelColor(grid->CellRect(1, 2).right() - 1, grid->CellRect(1, 2).center().y()),
              QColor(255, 0, 0));
}

// A number too wide for its column shows as a row of "#" instead of being
// cut to digits that would read as another number; text is left alone.
TEST(GridRender, ANumberTooWideForItsColumnShowsHashes)
{
    const QFontMetrics metrics(QApplication::font());
    const int hash = metrics.horizontalAdvance(QLatin1Char('#'));
    EXPECT_EQ(FitNumberText("12.5", metrics, 200), "12.5");
    EXPECT_EQ(FitNumberText("123456789.25", metrics, 5 * hash + 1), "#####");
    EXPECT_EQ(FitNumberText("123456789.25", metrics, 0), "#");

    TPlxSpreadDLL g;
    g.resize(300, 120);
    g.SetMaxCols(3);
    g.SetMaxRows(3);
    TGridCellType num, rightText;
    g.SetTypeNumber(num, 0, 2, -1e12, 1e12, 0);
    g.SetTypeEdit(rightText, kGridAlignRight, 60, 0, 0);
    g.SetCellType(1, 1, num);
    g.SetCellType(1, 2, rightText);
    g.SetData(1, 1, "123456789.25");
    g.SetColWidth(1, 4);
    g.SetActiveCell(3, 3); // no focus frame on either cell
    g.show();
    QApplication::processEvents();
    const QRect numberCell = g.CellRect(1, 1);
    // What the number cell must show: the hashes that fit, right-aligned as the number is.
    g.SetData(1, 2, FitNumberText(QString::fromStdString(g.GetData(1, 1)), QFontMetrics(g.font()),
                                  numberCell.width() - 4)
                        .toStdString());
    QApplication::processEvents();
    const QImage image = g.grab().toImage();
    const QRect textCell = g.CellRect(1, 2);
    ASSERT_EQ(numberCell.size(), textCell.size());
    EXPECT_NE(g.GetData(1, 2).find('#'), std::string::npos);
    // The insides of the two cells (their edges meet other cells' lines).
    EXPECT_EQ(image.copy(numberCell.adjusted(2, 2, -2, -2)), image.copy(textCell.adjusted(2, 2, -2, -2)));
}

TEST(PlxSpreadDLL, PropertiesKeepTheirPartnersAndDefaults)
{
    TPlxSpreadDLL g;
    EXPECT_EQ(g.GetMaxCols(), 500);
    EXPECT_EQ(g.GetMaxRows(), 500);
    EXPECT_TRUE(g.GetProtect());
    EXPECT_TRUE(g.GetReDraw());
    EXPECT_FALSE(g.GetProcessTab());
    EXPECT_TRUE(g.GetGridSolid() && g.GetGridShowHoriz() && g.GetGridShowVert());
    EXPECT_EQ(g.GetVirtualMaxRows(), -1);
    EXPECT_FALSE(g.GetEditModePermanent() || g.GetEditModeReplace() || g.GetAllowMultiBlocks() ||
                 g.GetAllowCellOverflow() || g.GetVirtualMode() || g.GetVirtualScrollBuffer());
    EXPECT_EQ(g.GetRowsFrozen() + g.GetColsFrozen() + g.GetVirtualRows() + g.GetVirtualOverlap(), 0);
    EXPECT_EQ(g.width(), 121);
    EXPECT_EQ(g.height(), 25);
    EXPECT_TRUE(g.focusPolicy() & Qt::TabFocus);

    g.SetRowsFrozen(3);
    g.SetColsFrozen(2);
    g.SetRowsFrozen(4);
    int cols = 0, rows = 0;
    g.GetFreeze(cols, rows);
    EXPECT_EQ(cols, 2);
    EXPECT_EQ(rows, 4);
    g.SetVirtualRows(50);
    g.SetVirtualOverlap(100);
    g.SetVirtualRows(60);
    EXPECT_EQ(g.GetVirtualOverlap(), 100);
    EXPECT_EQ(g.GetVirtualRows(), 60);
    g.SetGridShowVert(false);
    EXPECT_EQ(g.GetGridType(), 5);
    g.SetBool(21, true);
    EXPECT_TRUE(g.GetBool(21));
    g.SetBool(TPlxSpreadDLL::kEditModeReplace, true);
    EXPECT_TRUE(g.GetEditModeReplace());

    // MaxRows follows the virtual maximum in virtual mode only.
    g.SetVirtualMode(true);
    g.SetMaxRows(1234);
    EXPECT_EQ(g.GetVirtualMaxRows(), 1234);
    g.SetVirtualMode(false);
    g.SetMaxRows(77);
    EXPECT_EQ(g.GetMaxRows(), 77);
    EXPECT_EQ(g.GetVirtualMaxRows(), 1234);
}

TEST(PlxSpreadDLL, TextSizeOfACellCountsEveryLine)
{
    TPlxSpreadDLL g;
    const std::string widest = "The data do not appear to fit the group width";
    g.SetData(1, 1, "Confirm data grouping\r\n\r\n" + widest);
    g.SetData(1, 2, widest);
    double w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    g.GetMaxTextCellSize(1, 1, w1, h1);
    g.GetMaxTextCellSize(1, 2, w2, h2);
    EXPECT_DOUBLE_EQ(w1, w2);
    EXPECT_DOUBLE_EQ(h1, 3 * h2);
    EXPECT_DOUBLE_EQ(g.GetMaxTextCellWidth(1, 1), w2);
}

TEST(PlxSpreadDLL, UpdatesNestAndSixteenBitArgumentsAreChecked)
{
    TPlxSpreadDLL g;
    g.EndUpdate();
    EXPECT_EQ(g.UpdateCount(), 0);
    EXPECT_TRUE(g.GetReDraw());
    g.BeginUpdate();
    g.BeginUpdate();
    g.EndUpdate();
    EXPECT_FALSE(g.GetReDraw());
    g.EndUpdate();
    EXPECT_TRUE(g.GetReDraw());
    EXPECT_EQ(g.UpdateCount(), 0);

    EXPECT_THROW(g.GetBool(32768), ERangeError);
    EXPECT_THROW(g.SetBool(-32769, true), ERangeError);
    EXPECT_THROW(g.ShowCell(1, 1, 70000), ERangeError);
    EXPECT_THROW(g.ShowActiveCell(40000), ERangeError);
    TGridCellType t;
    EXPECT_THROW(g.SetTypeComboBoxEx(t, 0, "a", 1, 40000, 0, 0), ERangeError);
    EXPECT_THROW(g.SetTypeNumber(t, 2, 256, 0, 1, 0), ERangeError);
    EXPECT_NO_THROW(g.GetBool(32767));
}

TEST(PlxSpreadDLL, SheetFileKeepsWhatTheGridShows)
{
    zavtest::TempDir dir;
    const std::string file = dir.file("page.grd").string();
    TPlxSpreadDLL a;
    a.SetMaxCols(3);
    a.SetMaxRows(4);
    a.SetRowsFrozen(1);
    a.SetData(1, 0, "Value");
    TGridCellType t;
    a.SetTypeTime(t, 0x404000);
    t.ShowSeconds = false;
    a.SetCellType(2, 2, t);
    a.SetValue(2, 2, "134501");
    a.SetCellColor(1, 1, QColor(255, 0, 0), QColor());
    ASSERT_TRUE(a.SaveToFile(file));
    TPlxSpreadDLL b;
    ASSERT_TRUE(b.LoadFromFile(file));
    EXPECT_EQ(b.GetMaxRows(), 4);
    EXPECT_EQ(b.GetRowsFrozen(), 1);
    EXPECT_EQ(b.GetData(1, 0), "Value");
    EXPECT_EQ(b.GetData(2, 2), "13:45");
    EXPECT_EQ(b.GetCellType(2, 2).Kind, TGridCellKind::Time);
    QColor back, fore;
    b.GetCellColor(1, 1, back, fore);
    EXPECT_EQ(back, QColor(255, 0, 0));
    EXPECT_FALSE(fore.isValid());
}

TEST(GridRender, LooksLikeASpreadsheet)
{
    TPlxSpreadDLL g;
    g.resize(560, 260);
    g.SetMaxCols(6);
    g.SetMaxRows(30);
    g.SetRowHeaderDisplay(0);
    g.SetShadowColor(QColor(0xD4, 0xD0, 0xC8));
    g.SetAllowCellOverflow(true);
    // Two frozen header rows as the data editor has them.
    g.SetData(0, 1, "Type");
    g.SetData(0, 2, "Name");
    TGridCellType types;
    g.SetTypeComboBoxEx(types, 0x100000, "Angles\tAxial\tDate\tLabel", 4, 40, 0, 2);
    g.SetCellTypeRange(-1, 1, -1, 1, types);
    g.SetCellColor(-1, 1, QColor(0xD4, 0xD0, 0xC8), QColor(Qt::black));
    g.SetCellColor(-1, 2, QColor(0xD4, 0xD0, 0xC8), QColor(Qt::black));
    const char *names[] = {"Bearing", "Found", "Notes"};
    const char *typeIdx[] = {"0", "2", "3"};
    for (int c = 1; c <= 3; ++c) {
        g.SetValue(c, 1, typeIdx[c - 1]);
        g.SetData(c, 2, names[c - 1]);
    }
    g.SetRowsFrozen(2);
    TGridCellType num, date, text;
    g.SetTypeNumber(num, 2, 1, 0, 360, 0);
    g.SetTypeDate(date, 0x400044);
    g.SetTypeEdit(text, 0, 255, 0, 1);
    g.SetCellTypeRange(1, 3, 1, 30, num);
    g.SetCellTypeRange(2, 3, 2, 30, date);
    g.SetCellTypeRange(3, 3, 3, 30, text);
    for (int r = 3; r <= 12; ++r) {
        g.SetData(0, r, std::to_string(r - 2));
        g.SetData(1, r, std::to_string((r * 37) % 360) + ".25");
        g.SetValue(2, r, "0" + std::to_string(r % 9 + 1) + "1" + std::to_string(r % 10) + "2021");
    }
    g.SetData(3, 4, "This note runs on across the empty cells beside it");
    g.SetData(3, 6, "Short");
    g.SetActiveCell(2, 1);   // a drop-down cell, which shows its button
    g.SetSelectBlock(1, 9, 2, 10);
    g.show();
    QApplication::processEvents();

    const QImage image = g.grab().toImage();
    std::filesystem::create_directories("test-artifacts");
    ASSERT_TRUE(image.save("test-artifacts/grid-render.png"));

    // The frozen header rows keep the header colour; the data area is white.
    EXPECT_EQ(image.pixelColor(g.CellRect(3, 1).topLeft() + QPoint(3, 3)), QColor(0xD4, 0xD0, 0xC8));
    EXPECT_EQ(image.pixelColor(g.CellRect(1, 8).topLeft() + QPoint(2, 2)), QColor(Qt::white));
    EXPECT_EQ(g.GetData(2, 3), "13/04/2021");   // the English test locale
    EXPECT_EQ(g.GetData(1, 1), "Angles");

    // Only the active drop-down cell shows a button; a click on it opens the list.
    const QRect button = g.DropDownButtonRect(2, 1);
    ASSERT_FALSE(button.isEmpty());
    EXPECT_TRUE(g.DropDownButtonRect(3, 1).isEmpty());
    EXPECT_TRUE(g.CellRect(2, 1).contains(button));
    const QRect sameSpotNextDoor = button.translated(g.CellRect(3, 1).left() - g.CellRect(2, 1).left(), 0);
    EXPECT_NE(image.copy(button), image.copy(sameSpotNextDoor));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, button.center());
    auto *list = qobject_cast<QComboBox *>(g.Editor());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentText(), "Date");
    list->hidePopup();
}

// A text beside a border line keeps clear of it: the matrix's row names
// right of their column, and the values at the matrix's left and right
// edges.
TEST(GridRender, TextStandsClearOfBorderLines)
{
    TPlxSpreadDLL g;
    g.resize(420, 160);
    g.SetMaxCols(4);
    g.SetMaxRows(4);
    g.SetGridShowVert(false);
    g.SetGridShowHoriz(false);
    TGridCellType right, left;
    g.SetTypeEdit(right, kGridAlignRight, 60, 0, 0);
    g.SetTypeEdit(left, 0, 60, 0, 0);
    g.SetCellTypeRange(1, 1, 3, 2, right);
    g.SetCellType(2, 2, left);
    for (int col = 1; col <= 3; ++col)
        g.SetColWidth(col, 10);
    g.SetData(1, 1, "Sample 01");
    g.SetData(3, 1, "0.156");
    g.SetData(2, 2, "WWWWWW");
    g.SetBorderRange(2, 1, 3, 2, kGridBorderOutline, 1, QColor(255, 0, 0));
    g.SetActiveCell(4, 4);
    g.show();
    QApplication::processEvents();
    const QImage image = g.viewport()->grab().toImage();

    struct Case {
        const char *what;
        int col, row;
        bool lineOnRight;
    };
    for (const Case &c : {Case{"row name before the matrix", 1, 1, true}, Case{"value at its right edge", 3, 1, true},
                          Case{"text at its left edge", 2, 2, false}}) {
        SCOPED_TRACE(c.what);
        const QRect cell = g.CellRect(c.col, c.row);
        const int y0 = cell.top() + 2, y1 = cell.bottom() - 2;
        const auto red = [&](int x) {
            for (int y = y0; y <= y1; ++y)
                if (image.pixelColor(x, y) == QColor(255, 0, 0))
                    return true;
            return false;
        };
        const auto ink = [&](int x) {
            for (int y = y0; y <= y1; ++y)
                if (qGray(image.pixel(x, y)) < 128 && image.pixelColor(x, y) != QColor(255, 0, 0))
                    return true;
            return false;
        };
        const int step = c.lineOnRight ? 1 : -1;
        int line = c.lineOnRight ? cell.left() : cell.right();
        while (!red(line) && line >= 0 && line < image.width())
            line += step;
        ASSERT_TRUE(red(line));
        int gap = 0;
        for (int x = line - step; !ink(x); x -= step)
            ++gap;
        // Its own margin and the one the line's other side would keep.
        EXPECT_GE(gap, 4);
    }
}

// Printing a sheet of labels in a frozen first column and value columns
// that are named by their row and column ("r5c3"), read back by poppler.
class GridPrintFixture : public GridFixture {
protected:
    static std::string Token(int row, int col) { return "r" + std::to_string(row) + "c" + std::to_string(col); }

    // Labels in column 1 (frozen), tokens in cols of rows.
    void Fill(const std::string &labelStem, int firstRow, int lastRow, int lastCol)
    {
        grid->SetMaxCols(std::max(grid->GetMaxCols(), lastCol));
        grid->SetMaxRows(std::max(grid->GetMaxRows(), lastRow));
        for (int row = firstRow; row <= lastRow; ++row) {
            grid->SetData(1, row, labelStem + " " + std::to_string(row));
            for (int col = 2; col <= lastCol; ++col)
                grid->SetData(col, row, Token(row, col));
        }
        grid->SetFreeze(1, 0);
    }

    // Two frozen heading rows over columns 1..lastCol: the type "Angles"
    // and a name ending in "Head" and the column; tokens below. A width
    // above 0 is every column's.
    void FillUnderHeadings(int lastRow, int lastCol, const std::string &nameStem, double width = 0)
    {
        grid->SetMaxCols(lastCol);
        grid->SetMaxRows(lastRow);
        for (int col = 1; col <= lastCol; ++col) {
            grid->SetData(col, 1, "Angles");
            grid->SetData(col, 2, nameStem + "Head" + std::to_string(col));
            if (width > 0)
                grid->SetColWidth(col, width);
            for (int row = 3; row <= lastRow; ++row)
                grid->SetData(col, row, Token(row, col));
        }
        grid->SetFreeze(0, 2);
    }

    // Prints with options; false when poppler is missing (the test is then
    // skipped or failed).
    bool Print(const std::string &name, const TGridPrintOptions &options = {})
    {
        if (!zavtest::NeedChecker(zavtest::HavePoppler(), "poppler-utils"))
            return false;
        std::filesystem::create_directories("test-artifacts");
        const std::filesystem::path pdf = "test-artifacts/grid-" + name + ".pdf";
        QPrinter printer(QPrinter::HighResolution);
        zavtest::printToA4Pdf(printer, pdf);
        EXPECT_TRUE(grid->PrintSheet(printer, "Test job", options, {}));
        const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Inch);
        left = static_cast<int>((paint.left() + options.MarginLeft) * Dpi) - 1;
        right = static_cast<int>(std::ceil((paint.right() - options.MarginRight) * Dpi)) + 1;
        pages = zavtest::pdfImages(pdf, Dpi);
        sheets = zavtest::pdfPages(pdf);
        EXPECT_EQ(sheets.size(), pages.size());
        return true;
    }

    // Every token printed stands beside its row's label, whole, perhaps
    // wrapped; every sheet holds a token; the tokens printed, once each.
    std::multiset<std::string> ExpectTokensBesideLabels(const std::string &labelStem)
    {
        static const std::regex token(R"(r(\d+)c\d+)");
        std::multiset<std::string> printed;
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            SCOPED_TRACE("sheet " + std::to_string(i + 1));
            const std::vector<zavtest::PrintedRow> rows = zavtest::PrintedRows(sheets[i], token);
            EXPECT_FALSE(rows.empty()) << "a sheet without values:\n" << sheets[i];
            for (const zavtest::PrintedRow &row : rows)
                for (const std::string &value : row.Values) {
                    printed.insert(value);
                    const std::string label = labelStem + " " + value.substr(1, value.find('c') - 1);
                    EXPECT_NE(row.Label.find(zavtest::JoinedWords(label)), std::string::npos)
                        << value << " away from its label, beside: " << row.Label;
                }
            EXPECT_EQ(zavtest::inkOutside(pages[i], left, right), 0) << "ink past the printable area";
        }
        return printed;
    }

    static constexpr int Dpi = 60;
    std::vector<std::string> sheets;
    std::vector<QImage> pages;
    int left = 0, right = 0;
};

// Labels wider than half the sheet stand beside their values on every
// sheet; labels wider than the whole sheet give way to the values and wrap
// onto further lines.
TEST_F(GridPrintFixture, LabelsStandBesideTheirValuesOnEverySheet)
{
    const std::string wide = "Lower sandstone foresets, set 01 & Lower sandstone foresets, set 02 (30 & 30) row";
    const std::string wider = wide + " " + wide + " " + wide;
    for (const std::string &stem : {wide, wider}) {
        SCOPED_TRACE(stem.size());
        grid->Store().ClearData(-1, -1);
        Fill(stem, 1, 6, 14);
        double labelWidth = 0;
        for (int row = 1; row <= 6; ++row)
            labelWidth = std::max(labelWidth, grid->GetMaxTextCellWidth(1, row));
        grid->SetColWidth(1, labelWidth);
        for (int col = 2; col <= 14; ++col)
            grid->SetColWidth(col, 12);
        if (!Print("labels-" + std::to_string(stem.size())))
            return;
        ASSERT_GE(sheets.size(), 2u);
        EXPECT_EQ(ExpectTokensBesideLabels(stem).size(), 6u * 13u);
    }
}

// The heading rows (frozen, as the data editor's type and name rows) stand
// atop every sheet down, so that each printed value has its column's name
// above it.
TEST_F(GridPrintFixture, HeadingRowsStandAtopEverySheetDown)
{
    const int lastRow = 150, lastCol = 12;
    FillUnderHeadings(lastRow, lastCol, "", 12);
    if (!Print("heading-rows"))
        return;
    ASSERT_GE(sheets.size(), 4u);
    static const std::regex token(R"(r\d+c(\d+))");
    std::set<std::string> printed;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        SCOPED_TRACE("sheet " + std::to_string(i + 1));
        for (std::sregex_iterator it(sheets[i].begin(), sheets[i].end(), token), end; it != end; ++it) {
            printed.insert(it->str());
            const std::regex heading("Head" + (*it)[1].str() + "(?!\\d)");
            EXPECT_TRUE(std::regex_search(sheets[i], heading)) << it->str() << " without its heading";
        }
    }
    EXPECT_EQ(printed.size(), static_cast<std::size_t>((lastRow - 2) * lastCol));
}

// Names too long for their columns, alike in their first words, wrap in
// the printed heading row instead of being cut: each sheet shows every
// name whole over its values.
TEST_F(GridPrintFixture, LongNamesInTheHeadingRowsWrapWhole)
{
    const int lastRow = 60, lastCol = 10;
    FillUnderHeadings(lastRow, lastCol, "Measured orientation of the fracture set ", 12);
    if (!Print("long-headings"))
        return;
    static const std::regex token(R"(r\d+c(\d+))");
    std::set<std::string> columns;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        SCOPED_TRACE("sheet " + std::to_string(i + 1));
        EXPECT_EQ(sheets[i].find("\xE2\x80\xA6"), std::string::npos) << "a name cut:\n" << sheets[i];
        for (std::sregex_iterator it(sheets[i].begin(), sheets[i].end(), token), end; it != end; ++it) {
            columns.insert((*it)[1].str());
            const std::regex heading("Head" + (*it)[1].str() + "(?!\\d)");
            EXPECT_TRUE(std::regex_search(sheets[i], heading)) << it->str() << " without its name";
        }
    }
    EXPECT_EQ(columns.size(), static_cast<std::size_t>(lastCol));
}

// Columns fitted to their texts wrap the names over them on the sheets
// below the first, whose short values leave them narrow; the sheets down
// leave room for the taller heading, so that no sheet is left with a row
// or two of its own.
TEST_F(GridPrintFixture, WrappedHeadingsLeaveNoSheetWithAFewRows)
{
    const int lastRow = 300, lastCol = 8;
    FillUnderHeadings(lastRow, lastCol, "Measured orientation ");
    TGridPrintOptions options;
    options.FitColumnsToText = true;
    if (!Print("wrapped-headings", options))
        return;
    static const std::regex token(R"(r(\d+)c\d+)");
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        SCOPED_TRACE("sheet " + std::to_string(i + 1));
        std::set<int> rows;
        for (std::sregex_iterator it(sheets[i].begin(), sheets[i].end(), token), end; it != end; ++it)
            rows.insert(std::stoi((*it)[1].str()));
        if (!rows.contains(lastRow)) {
            EXPECT_GE(rows.size(), 20u) << sheets[i];
        }
    }
}

// A sheet whose own columns hold nothing is left out: the upper rows fill
// two value columns, the lower ones twelve, as a results page's list and
// matrix do.
TEST_F(GridPrintFixture, SheetsWithoutValuesAreLeftOut)
{
    grid->SetRowHeight(-1, 40);
    Fill("Row", 1, 30, 3);
    Fill("Row", 31, 36, 13);
    for (int col = 2; col <= 13; ++col)
        grid->SetColWidth(col, 16);
    if (!Print("no-empty-sheets"))
        return;
    const std::multiset<std::string> printed = ExpectTokensBesideLabels("Row");
    EXPECT_EQ(printed.size(), 30u * 2u + 6u * 12u);
    EXPECT_EQ(std::set<std::string>(printed.begin(), printed.end()).size(), printed.size());
}

// Fitted to their texts, ten columns of values aligned right and as wide
// as thirty figures on screen share one sheet; without fitting (the data editor) they keep
// their width and take several.
TEST_F(GridPrintFixture, PrintedColumnsFitTheirTexts)
{
    TGridCellType right;
    grid->SetTypeEdit(right, kGridAlignRight, 60, 0, 0);
    grid->SetCellTypeRange(2, 1, 11, 4, right);
    Fill("Label", 1, 4, 11);
    for (int col = 2; col <= 11; ++col)
        grid->SetColWidth(col, 30);
    struct Case {
        bool fit;
        std::size_t sheets;
    };
    for (const Case &c : {Case{true, 1}, Case{false, 4}}) {
        SCOPED_TRACE(c.fit);
        TGridPrintOptions options;
        options.FitColumnsToText = c.fit;
        if (!Print(c.fit ? "fitted" : "screen-widths", options))
            return;
        if (c.fit) {
            EXPECT_EQ(sheets.size(), c.sheets);
        } else {
            EXPECT_GE(sheets.size(), c.sheets);
        }
        EXPECT_EQ(ExpectTokensBesideLabels("Label").size(), 4u * 10u);
    }
}

// Labels wrap only on the sheet whose value column is too wide to leave
// them their room; the sheet beside them keeps its forty rows one line
// high and all on one sheet.
TEST_F(GridPrintFixture, OnlyTheSheetThatShortensItsLabelsWrapsThem)
{
    const std::string stem = "Lower sandstone foresets, set 01 & Lower sandstone foresets, set 02 (30 & 30) row";
    TGridCellType right;
    grid->SetTypeEdit(right, kGridAlignRight, 255, 0, 0);
    grid->SetCellTypeRange(2, 1, 3, 41, right);
    Fill(stem, 2, 41, 3);
    grid->SetData(1, 1, "Pairs");
    grid->SetData(2, 1, "F");
    grid->SetData(3, 1, std::string(150, 'W'));
    grid->SetColWidth(1, 80);
    TGridPrintOptions options;
    options.FitColumnsToText = true;
    if (!Print("wrap-where-needed", options))
        return;
    ExpectTokensBesideLabels(stem);
    const auto sheetOf = [&](const std::string &token) {
        for (std::size_t i = 0; i < sheets.size(); ++i)
            if (sheets[i].find(token + "\n") != std::string::npos || sheets[i].find(token + " ") != std::string::npos)
                return static_cast<int>(i);
        return -1;
    };
    EXPECT_NE(sheetOf("r2c2"), -1);
    EXPECT_EQ(sheetOf("r2c2"), sheetOf("r41c2")) << "the labels beside narrow values need no second line";
}

} // namespace
} // namespace zav
