/*
 * Tests how clipboard text is measured as a table, and that the document area stops redrawing
 * while an undo item asks for it. The clipboard, the main form and the redraw switch are shared by
 * the whole program, so each test sets what it needs.
 */
#include "base/Exceptions.h"
#include "foundation/UndoStack.h"
#include "foundation/ui/MainForm.h"
#include "foundation/ui/WindowUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMdiArea>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace zav;

// A line break at the end adds no row, but an empty line in between counts as one. Columns are the
// tabs of the first line plus one, so "x\t" gives 2.
TEST(ClipboardText, TableSizeFromLinesAndTheTabsOfTheFirstLine)
{
    const struct {
        const char *text;
        int rows, cols;
        std::vector<std::string> lines;
    } cases[] = {
        {"1\t2\t3\r\n4\t5\t6\r\n", 2, 3, {"1\t2\t3", "4\t5\t6"}},
        {"a\nb\nc", 3, 1, {"a", "b", "c"}},
        {"x\t\r\n\r\ny", 3, 2, {"x\t", "", "y"}},
    };
    for (const auto &c : cases) {
        QApplication::clipboard()->setText(c.text);
        int rows = -1, cols = -1;
        std::vector<std::string> lines;
        GetClipboardRowsCols(rows, cols, &lines);
        EXPECT_EQ(rows, c.rows) << c.text;
        EXPECT_EQ(cols, c.cols) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(ClipboardText, WithoutTextNothingChangesAndWithoutAListItIsAnError)
{
    QApplication::clipboard()->setMimeData(new QMimeData);
    int rows = 7, cols = 8;
    std::vector<std::string> lines{"kept"};
    GetClipboardRowsCols(rows, cols, &lines);
    EXPECT_EQ(rows, 7);
    EXPECT_EQ(cols, 8);
    std::string text = "old";
    EXPECT_FALSE(GetClipboardText(text));
    EXPECT_EQ(text, "old");

    QApplication::clipboard()->setText("1\t2");
    EXPECT_THROW(GetClipboardRowsCols(rows, cols, nullptr), Exception);
}

TEST(Redraw, UndoItemsAskingForItRunWithTheDocumentAreaFrozen)
{
    QMainWindow frame;
    auto *area = new QMdiArea;
    frame.setCentralWidget(area);
    frame.show();
    SetMainForm(&frame);
    InstallDocumentAreaRedrawSwitch();

    struct Probe : TUndoItem {
        QMdiArea *area;
        bool frozenWhileRunning = false;
        explicit Probe(QMdiArea *a) : area(a) {}
        void Execute() override { frozenWhileRunning = !area->updatesEnabled(); }
        void Undo() override {}
        void Redo() override {}
    };
    TUndoStack stack;
    auto item = std::make_unique<Probe>(area);
    // The stack takes over the item, so a plain pointer is kept to read the result afterwards.
    Probe *probe = item.get();
    stack.DoAction(std::move(item), true);
    EXPECT_TRUE(probe->frozenWhileRunning);
    EXPECT_TRUE(area->updatesEnabled());

    // Both refer to the local frame and have to be cleared before it is destroyed.
    SetUndoRedrawSwitch({});
    SetMainForm(nullptr);
}
