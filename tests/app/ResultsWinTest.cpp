/*
 * Exercises a results window: its pages, exports, undo, saved state, closing, busy state, keys and
 * printing. Tests open a window through the fixture, fill it with the page() helper or with
 * computed statistics, and read the outcome back from the grid, from written files or from paper.
 * They share global state: ResultsWin points at the open window, StatusCtrls holds the busy state,
 * and CurrentData and Desktop are set by the tests that need them. Windows still open at the end
 * are deleted by the fixture's TearDown, which also clears DesktopLoading.
 */
#include "tests/app/ResultsTestSupport.h"
#include "tests/platform/spreadsheet/ExternalReaders.h"
#include "tests/stats/SampleBuilder.h"
#include "tests/support/PrintedGrid.h"

#include "app/Desktop.h"
#include "app/ResultsUndo.h"
#include "foundation/ui/PendingClose.h"
#include "foundation/ScopedFlag.h"
#include "datamodel/ZavVarType.h"
#include "foundation/Stream.h"
#include "foundation/StreamHelpers.h"
#include "stats/PairTestList.h"

#include <QApplication>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

using namespace zav;
using namespace zavtest;

namespace {

class ResultsWinTest : public ResultsFixture {
protected:
    // A page of the kind with a heading and one value row.
    int page(TResultsWin &win, TResultKind kind, const std::string &heading, int at = -1)
    {
        // A new window already has one empty page, so the first call fills that one and later
        // calls add their own. On that first call kind and at go unused: the page keeps the kind
        // given to open().
        const int index = win.PageCount() == 1 && win.GetActiveSheet()->Store().DataExtent().Row == 0
                              ? 0
                              : win.AddPage(kind, at, "");
        // The text goes to the active page, so the page is selected before anything is written. It
        // also stays selected, which is why a one-page export after two calls writes the second
        // page.
        win.SetActiveSheetIndex(index);
        win.WriteTextCell(1, heading, false, kGridFontBold, TCellAlign::Left);
        // The true ends the row: this value stands beside the heading in row 1, and the next two
        // cells land in row 2.
        win.WriteTextCell(2, "12.5\xC2\xB0", true, kGridFontNone, TCellAlign::Right);
        win.WriteTextCell(1, "say \"yes\"", false, kGridFontNone, TCellAlign::Left);
        win.WriteTextCell(2, "0.25 (90\xC2\xB0)", true, kGridFontNone, TCellAlign::Right);
        return index;
    }
    static constexpr std::uint8_t kGridFontNone = 0;
};

TEST_F(ResultsWinTest, OpensWithOnePageOfItsKind)
{
    TResultsWin *win = open(TResultKind::FrequencyTable, "Rose & bars");
    // The constructor registers the window in the global ResultsWin, and deleting it has to set
    // that back to null, as the last check shows.
    EXPECT_EQ(ResultsWin, win);
    EXPECT_EQ(win->windowTitle(), QString("Zavina Results"));
    EXPECT_EQ(win->PageCount(), 1);
    EXPECT_EQ(win->GetPageCaption(0), "Frequency table - Rose & bars");
    // Qt reads a single & in a tab's text as the mark of a shortcut letter, so the tab gets it
    // doubled while the caption stays as given.
    EXPECT_EQ(win->Notebook->tabText(0), QString("Frequency table - Rose && bars"));
    EXPECT_EQ(win->Notebook->tabPosition(), QTabWidget::South);
    EXPECT_EQ(win->ActiveSheetInfo()->Kind, TResultKind::FrequencyTable);
    EXPECT_EQ(win->ActiveSheetInfo()->NextRow, 1);
    // A window counts as changed from the moment it opens, before any result is written. Tests
    // that need an unchanged one call SetModified(false) first.
    EXPECT_TRUE(win->GetModified());
    TPlxSpreadDLL *grid = win->GetActiveSheet();
    EXPECT_EQ(grid->GetMaxCols(), 20);
    EXPECT_TRUE(grid->GetProtect());
    EXPECT_TRUE(grid->Store().IsLocked(5, 5));
    // Labels stand in column 1 and values in column 2, so two cells of the same row have different
    // types.
    EXPECT_EQ(grid->GetCellType(1, 3).Kind, TGridCellKind::Edit);
    EXPECT_EQ(grid->GetCellType(2, 3).Kind, TGridCellKind::Number);
    EXPECT_EQ(area->subWindowList().size(), 1);
    delete win;
    EXPECT_EQ(ResultsWin, nullptr);
}

TEST_F(ResultsWinTest, TextExportsWritePagesJoinedByFormFeeds)
{
    TResultsWin *win = open();
    page(*win, TResultKind::Statistics, "First");
    page(*win, TResultKind::FTest, "Second");
    const auto tab = dir.file("results.txt");
    // Format 3 is tab-separated text with the cells unquoted, and true exports every page. Rows
    // end in CR LF, and the form feed stands between pages, not after the last.
    win->ExportResults(tab.string(), 3, true);
    const std::string rows = "\t12.5\xC2\xB0\r\nsay \"yes\"\t0.25 (90\xC2\xB0)\r\n";
    EXPECT_EQ(readFileBytes(tab), "First" + rows + "\fSecond" + rows);

    const auto csv = dir.file("results.csv");
    // Format 4 quotes each cell and doubles the quotes inside it. With false only the active page
    // is written: the second, since page() left it selected.
    win->ExportResults(csv.string(), 4, false);
    EXPECT_EQ(readFileBytes(csv),
              "\"Second\",\"12.5\xC2\xB0\"\r\n\"say \"\"yes\"\"\",\"0.25 (90\xC2\xB0)\"\r\n");
    EXPECT_FALSE(StatusCtrls->Busy());
    EXPECT_EQ(status.text, "");

    // Python's csv module reads the quoted form back cell for cell.
    const QString python = QStandardPaths::findExecutable("python3");
    // Without Python this part is passed over and the literal comparison above has to do.
    if (!python.isEmpty()) {
        QProcess p;
        p.start(python, {"-c", "import csv,sys;r=list(csv.reader(open(sys.argv[1],encoding='utf-8',newline='')));"
                               "print(r==[['Second','12.5\\u00b0'],['say \"yes\"','0.25 (90\\u00b0)']])",
                         QString::fromStdString(csv.string())});
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("True"));
    }
}

TEST_F(ResultsWinTest, AnUnwritableTargetIsRefusedAndNothingIsWritten)
{
    TResultsWin *win = open();
    page(*win, TResultKind::Statistics, "First");
    // A folder where the file should be: no user can write it as a file.
    const auto target = dir.file("taken.txt");
    std::filesystem::create_directory(target);
    // ExportResults reports the failure as a message and returns normally, while SaveToFile,
    // called directly below, throws. Callers of the two have to expect different things.
    win->ExportResults(target.string(), 3, true);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{
                                    "Cannot write to file; it may be read-only, on a read-only network drive, "
                                    "or already in use."}));
    EXPECT_TRUE(std::filesystem::is_empty(target));
    // A folder that vanished after the check is the same file error, not a success.
    EXPECT_THROW(win->SaveToFile((dir.path() / "gone" / "x.txt").string(), 0, true), EFileNotWritten);
    // Neither failure may leave text in the status bar or the busy state on, as a window that
    // stays busy goes on refusing tab clicks.
    EXPECT_EQ(status.text, "");
    EXPECT_FALSE(StatusCtrls->Busy());
}

TEST_F(ResultsWinTest, WorkbookCellsAreNumbersOnlyForPlainDecimals)
{
    struct Case {
        std::string shown;
        TResultCell cell;
    };
    using K = TResultCell::TKind;
    // A cell becomes a number only if its whole text is a plain decimal, with a degree sign
    // allowed at the end: 12.5° gives 12.5. "0.25 (90°)" stays text and loses its degree sign. The
    // C library's strtod would accept nan, inf and 0x1A, yet they have to stay text, as does 1,5
    // with its comma. An empty cell stays empty and does not turn into 0.
    const std::vector<Case> cases = {
        {"12.5\xC2\xB0", {K::Number, 12.5, ""}},
        {"0.25 (90\xC2\xB0)", {K::Text, 0, "0.25 (90)"}},
        {"-3", {K::Number, -3, ""}},
        {"1.5E-5", {K::Number, 1.5e-5, ""}},
        {"< 1E-12", {K::Text, 0, "< 1E-12"}},
        {"nan", {K::Text, 0, "nan"}},
        {"inf", {K::Text, 0, "inf"}},
        {"0x1A", {K::Text, 0, "0x1A"}},
        {"1,5", {K::Text, 0, "1,5"}},
        {"", {K::Empty, 0, ""}},
        {"*****", {K::Text, 0, "*****"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResultCellFromText(c.shown), c.cell) << c.shown;

}

TEST_F(ResultsWinTest, WorkbookExportsOneSheetPerPageReadBackByOpenpyxlAndXlrd)
{
    TResultsWin *win = open();
    page(*win, TResultKind::Statistics, "First");
    page(*win, TResultKind::FTest, "Second");
    page(*win, TResultKind::FrequencyTable, "Third");
    // Excel allows no colon, slash or square bracket in a sheet name. They are dropped on export,
    // so this caption comes back from both file formats as "Rose ab".
    win->SetPageCaption(2, "Rose: [a/b]");
    const TWorkbook workbook = win->ResultsWorkbook(true);
    ASSERT_EQ(workbook.SheetCount(), 3u);
    EXPECT_EQ(workbook.Sheet(1).Name(), "F-test");
    // Workbook cells count from 0 with the row first, grid cells from 1 with the column first:
    // Cell(0, 1) here is (2, 1) in the grid, the 12.5° beside the heading.
    EXPECT_EQ(workbook.Sheet(0).Cell(0, 1).Kind, TCellKind::Number);
    EXPECT_EQ(workbook.Sheet(0).Cell(0, 1).Number, 12.5);
    EXPECT_EQ(workbook.Sheet(0).Cell(1, 1).Text, "0.25 (90)");
    EXPECT_EQ(win->ResultsWorkbook(false).SheetCount(), 1u);

    // The checks above look at the workbook in memory and need no other program; from here on the
    // written files are opened by openpyxl and xlrd.
    ZAV_NEED_CHECKER(HavePythonModule("openpyxl"), "python3-openpyxl");
    ZAV_NEED_CHECKER(HavePythonModule("xlrd"), "python3-xlrd");
    const auto xlsx = dir.file("results.xlsx");
    const auto xls = dir.file("results.xls");
    // Format 2 writes xlsx and format 1 the older xls, here both with all pages.
    win->ExportResults(xlsx.string(), 2, true);
    win->ExportResults(xls.string(), 1, true);
    EXPECT_FALSE(StatusCtrls->Busy());
    // In Python repr puts text in quotes and leaves numbers bare, so 12.5 without quotes in the
    // expected output shows that the cell was stored as a number.
    const auto printed = RunPython("import openpyxl,sys\n"
                                   "wb=openpyxl.load_workbook(sys.argv[1])\n"
                                   "print(wb.sheetnames)\n"
                                   "ws=wb.worksheets[0]\n"
                                   "print(repr(ws['A1'].value), repr(ws['B1'].value), repr(ws['B2'].value))\n",
                                   xlsx);
    ASSERT_TRUE(printed);
    EXPECT_EQ(*printed, "['Statistics', 'F-test', 'Rose ab']\n'First' 12.5 '0.25 (90)'\n");
    const auto old = RunPython("import xlrd,sys\n"
                               "wb=xlrd.open_workbook(sys.argv[1])\n"
                               "print(wb.sheet_names())\n"
                               "ws=wb.sheet_by_index(2)\n"
                               "print(repr(ws.cell_value(0,0)), ws.cell_value(0,1), repr(ws.cell_value(1,1)))\n",
                               xls);
    ASSERT_TRUE(old);
    EXPECT_EQ(*old, "['Statistics', 'F-test', 'Rose ab']\n'Third' 12.5 '0.25 (90)'\n");
}

TEST_F(ResultsWinTest, DeletedPageComesBackInItsPlaceByUndoAndGoesAgainByRedo)
{
    TResultsWin *win = open();
    page(*win, TResultKind::Statistics, "First");
    page(*win, TResultKind::FTest, "Second");
    page(*win, TResultKind::ChiSquared, "Third");
    win->SetPageCaption(1, "Renamed & kept");
    // The flag is cleared so that two things can be seen: the deletion sets it, and undoing the
    // deletion takes the window back to unchanged.
    win->SetModified(false);
    win->SetActiveSheetIndex(1);
    win->DeletePage();
    ASSERT_EQ(win->PageCount(), 2);
    EXPECT_EQ(win->GetPageCaption(1), "Chi-squared test");
    EXPECT_TRUE(win->GetModified());
    EXPECT_EQ(win->UndoStack->GetUndoState().Caption, "&Undo deleting page");

    // Another page is made active first, so the index 1 checked below can only come from undo
    // selecting the page it brings back.
    win->SetActiveSheetIndex(0);
    win->Undo();
    ASSERT_EQ(win->PageCount(), 3);
    EXPECT_EQ(win->GetActiveSheetIndex(), 1);
    EXPECT_EQ(win->GetPageCaption(1), "Renamed & kept");
    // The page returns with its kind, its changed caption, its text and its bold heading, not as
    // an empty page of the same name.
    EXPECT_EQ(win->SheetInfo(1)->Kind, TResultKind::FTest);
    EXPECT_EQ(win->GetActiveSheet()->GetData(1, 1), "Second");
    EXPECT_EQ(win->GetActiveSheet()->Store().Font(1, 1).Style, kGridFontBold);
    EXPECT_FALSE(win->GetModified());

    // Redo takes the F-test page out again, so the page with "Third" moves from index 2 to index
    // 1.
    win->Redo();
    ASSERT_EQ(win->PageCount(), 2);
    EXPECT_EQ(win->GetSheet(1)->GetData(1, 1), "Third");
}

TEST_F(ResultsWinTest, DesktopSectionRestoresFourPages)
{
    TMemoryStream stream;
    {
        TResultsWin *saved = open();
        for (const char *heading : {"One", "Two", "Three", "Four"})
            page(*saved, TResultKind::Statistics, heading);
        saved->SetPageCaption(3, "Last & least");
        // Columns narrowed and widened by hand, narrower than their texts.
        saved->GetSheet(0)->SetColWidth(2, 1.5);
        // Column 3 holds no text, so its width can only come back if widths are stored for empty
        // columns too.
        saved->GetSheet(0)->SetColWidth(3, 30);
        saved->SetActiveSheetIndex(2);
        saved->WriteWindowState(&stream);
        // Writing the state counts as saving: the window was changed before the call and is
        // unchanged after it.
        EXPECT_FALSE(saved->GetModified());
        delete saved;
    }
    DesktopLoading = true;
    TResultsWin *restored = open(TResultKind::Unknown);
    stream.SetPosition(0);
    restored->ReadWindowState(&stream);
    // The section has to be consumed to its last byte, or a reader going on from here would start
    // in the wrong place.
    EXPECT_EQ(stream.Remaining(), 0);
    // The page the new window opened with is replaced by the saved ones, otherwise there would be
    // five.
    ASSERT_EQ(restored->PageCount(), 4);
    EXPECT_EQ(restored->GetPageCaption(0), "Statistics");
    EXPECT_EQ(restored->GetPageCaption(3), "Last & least");
    EXPECT_EQ(restored->GetActiveSheetIndex(), 2);
    for (int i = 0; i < 4; ++i) {
        // A restored page does not get back the kind it was saved with: it was Statistics and is
        // now Unknown. NextRow is 1 again although two rows are filled, so it can't be taken for
        // the end of the text.
        EXPECT_EQ(restored->SheetInfo(i)->Kind, TResultKind::Unknown);
        EXPECT_EQ(restored->SheetInfo(i)->NextRow, 1);
    }
    EXPECT_EQ(restored->GetSheet(3)->GetData(1, 1), "Four");
    EXPECT_EQ(restored->GetSheet(0)->GetColWidth(2), 1.5);
    EXPECT_EQ(restored->GetSheet(0)->GetColWidth(3), 30);
    // Protection, locks and fonts have to come back with the text, or restored results could be
    // typed over. The first and the last page are checked.
    for (int i : {0, 3}) {
        EXPECT_TRUE(restored->GetSheet(i)->GetProtect()) << i;
        EXPECT_TRUE(restored->GetSheet(i)->Store().IsLocked(2, 1)) << i;
        EXPECT_EQ(restored->GetSheet(i)->Store().Font(1, 1).Style, kGridFontBold) << i;
    }
    EXPECT_FALSE(restored->GetModified());
    EXPECT_EQ(ResultsWin, restored);

    // A damaged page count is a read error, not a huge allocation.
    TMemoryStream damaged;
    // The qualified call writes only the base class's part of the section. The page count follows
    // that part, so the reader meets 1000000 there with no page data behind it.
    restored->TZavSpreadForm::WriteWindowState(&damaged);
    damaged.WriteInt32(1000000);
    damaged.SetPosition(0);
    EXPECT_THROW(restored->ReadWindowState(&damaged), EReadError);
}

TEST_F(ResultsWinTest, DesktopSectionOfThousandsOfPagesComesBack)
{
    TMemoryStream one, base;
    {
        TResultsWin *saved = open();
        page(*saved, TResultKind::Statistics, "Only");
        saved->WriteWindowState(&one);
        // The length of the base class's part tells where the page count starts in the full
        // section, and the same bytes open the section put together below.
        saved->TZavSpreadForm::WriteWindowState(&base);
        delete saved;
    }
    // The one page's sheet, as written after the page count, its caption
    // and its byte count.
    one.SetPosition(static_cast<int64_t>(base.Bytes().size()) + 4);
    ReadStrFromStream(one);
    std::string sheet(static_cast<std::size_t>(one.ReadInt32()), '\0');
    one.ReadBuffer(sheet.data(), static_cast<int64_t>(sheet.size()));
    const auto caption = [](int p) { return "Sample " + std::to_string(p) + " & co"; };
    const int pages = 2000;
    const int current = 1234;
    // The large section repeats the one saved sheet 2000 times. Its order is the one
    // ReadWindowState expects: the base class's part, the page count, then caption, byte count and
    // sheet for each page, and last the index of the current page.
    TMemoryStream many;
    many.WriteBuffer(base.Bytes().data(), static_cast<int64_t>(base.Bytes().size()));
    many.WriteInt32(pages);
    for (int p = 0; p < pages; ++p) {
        WriteStrToStream(many, caption(p));
        many.WriteInt32(static_cast<int32_t>(sheet.size()));
        many.WriteBuffer(sheet.data(), static_cast<int64_t>(sheet.size()));
    }
    many.WriteInt32(current);

    DesktopLoading = true;
    TResultsWin *restored = open(TResultKind::Unknown);
    // The window is shown and its sheet given the focus before reading, so that the last checks
    // can tell whether replacing the pages lost either.
    restored->show();
    restored->GetActiveSheet()->setFocus();
    many.SetPosition(0);
    restored->ReadWindowState(&many);
    EXPECT_EQ(many.Remaining(), 0);
    ASSERT_EQ(restored->PageCount(), pages);
    // ASSERT stops at the first wrong caption, where EXPECT could report 2000 of them.
    for (int p = 0; p < pages; ++p)
        ASSERT_EQ(restored->GetPageCaption(p), caption(p)) << p;
    EXPECT_EQ(restored->Notebook->tabText(current), QString::fromStdString("Sample 1234 && co"));
    EXPECT_EQ(restored->GetActiveSheetIndex(), current);
    EXPECT_EQ(restored->GetSheet(current)->GetData(1, 1), "Only");
    // What shows: the current page with its tab in view, and the keys
    // still going to its sheet.
    EXPECT_TRUE(restored->Notebook->isVisible());
    EXPECT_TRUE(restored->GetActiveSheet()->isVisible());
    QTabBar *tabs = restored->Notebook->tabBar();
    EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(current))) << tabs->tabRect(current).x();
    // Each tab has to be wider than its own text. The captions grow from "Sample 0 & co" to
    // "Sample 1999 & co", so a width kept from a shorter one would show at the later tabs.
    for (int p : {0, current, pages - 1})
        EXPECT_GT(tabs->tabRect(p).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(p))) << p;
    EXPECT_EQ(restored->focusWidget(), restored->GetActiveSheet());
}

TEST_F(ResultsWinTest, ClosingAsksOnlyWhenResultsWouldBeLost)
{
    // QPointer turns null when the window is deleted, which is how the end of the test sees it go
    // without touching freed memory.
    QPointer<TResultsWin> win = open();
    page(*win, TResultKind::Statistics, "First");
    win->show();
    // The window has changes, so close() asks; the answer No has to keep it open.
    messages.Answer(mrNo);
    EXPECT_FALSE(win->close());
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests()[0].text,
              "Do you want to close this window?\r\n\r\nWarning - You will lose all results calculated so far. "
              "\r\n\r\nContinue?");
    EXPECT_TRUE(messages.Requests()[0].offerDontShow);

    TDesktop desktop;
    // With a named desktop the warning speaks only of results calculated since the last save, and
    // the closing "Continue?" is gone.
    desktop.DesktopName = dir.file("work.zdk").string();
    Desktop = &desktop;
    messages.Clear();
    messages.Answer(mrNo);
    EXPECT_FALSE(win->CloseQuery());
    EXPECT_EQ(messages.Texts()[0], "Do you want to close this window?\r\n\r\nWarning - You will lose all results "
                                   "calculated since you last saved this desktop. ");
    // While the desktop itself is closing, the window agrees without a question, though it still
    // has changes.
    desktop.Closing = true;
    messages.Clear();
    EXPECT_TRUE(win->CloseQuery());
    EXPECT_TRUE(messages.Requests().empty());
    // The desktop is a local of this test, so the global pointer must be cleared before the body
    // ends.
    Desktop = nullptr;

    // While an analysis writes into the window, a confirmed close only
    // stops the analysis; the window goes once the analysis has returned,
    // without asking again.
    StatusCtrls->SetBusy(true);
    messages.Clear();
    messages.Answer(mrYes);
    EXPECT_FALSE(win->close());
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{
                                    "Do you want to close this window?\r\n\r\nWarning - closing this window while "
                                    "calculations are being performed can cause program errors. "}));
    EXPECT_TRUE(StatusCtrls->AbortRequested);
    EXPECT_TRUE(win->ClosePending());
    ASSERT_TRUE(win);
    EXPECT_TRUE(win->isVisible());
    StatusCtrls->EndBusy();
    // The pending close is carried out through the event loop, which QTRY_VERIFY keeps running
    // until the window is deleted.
    ScheduleCarryOutOfPendingCloses();
    QTRY_VERIFY(win.isNull());
    // This is still the one question answered above, counted since the last Clear().
    EXPECT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(ResultsWin, nullptr);
}

TEST_F(ResultsWinTest, SavingAnUnchangedWindowDoesNothing)
{
    TResultsWin *win = open();
    page(*win, TResultKind::Statistics, "First");
    win->SetModified(false);
    bool dialogShown = false;
    // Were Save() to open a modal dialog, its own event loop would hold the test up for good. The
    // timer fires inside that loop, notes the dialog and closes it, so the test fails instead of
    // hanging.
    QTimer::singleShot(300, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            dialogShown = true;
            modal->close();
        }
    });
    win->Save();
    // The wait outlasts the 300 ms timer. The timer writes to dialogShown by reference, so it has
    // to fire before the variable goes out of scope.
    QTest::qWait(400);
    EXPECT_FALSE(dialogShown);
}

TEST_F(ResultsWinTest, AnUnchangedWindowClosesWithoutAQuestion)
{
    QPointer<TResultsWin> win = open();
    page(*win, TResultKind::Statistics, "First");
    win->show();
    // Without this the window would still count as changed and close() would ask.
    win->SetModified(false);
    EXPECT_TRUE(win->close());
    EXPECT_TRUE(messages.Requests().empty());
}

TEST_F(ResultsWinTest, BusyStateRefusesTabClicksButNotTheWriters)
{
    TResultsWin *win = open();
    page(*win, TResultKind::Statistics, "First");
    page(*win, TResultKind::FTest, "Second");
    win->show();
    // The clicks below aim at tab rectangles, which need a window that is laid out and on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QTabBar *tabs = win->Notebook->tabBar();
    EXPECT_EQ(win->GetActiveSheetIndex(), 0);   // showing starts on the first page
    win->SetActiveSheetIndex(1);
    StatusCtrls->SetBusy(true);
    // The click on the first tab is refused and page 1 stays active, while SetActiveSheetIndex,
    // the call page() uses before it writes, still switches during the busy state.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(win->GetActiveSheetIndex(), 1);
    win->SetActiveSheetIndex(0);
    EXPECT_EQ(win->GetActiveSheetIndex(), 0);
    // Switching pages from code must not end the busy state by the way.
    EXPECT_TRUE(StatusCtrls->Busy());
    StatusCtrls->EndBusy();
    // The same sort of click works once the busy state is over, which shows that the earlier one
    // was refused and did not just miss its tab.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(win->GetActiveSheetIndex(), 1);
    EXPECT_EQ(win->PrintJobName, "Zavina Results");
}

TEST_F(ResultsWinTest, HeldDownArrowInTheLastRowAddsOneRowPerPause)
{
    TResultsWin *win = open();
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    TPlxSpreadDLL *grid = win->GetActiveSheet();
    grid->setFocus();
    // Column 2, row 20: the last row of a new page, where the next Down has to add one.
    grid->SetActiveCell(2, 20);
    QTest::keyClick(grid, Qt::Key_Down);
    // The second key follows at once and adds nothing, so there are 21 rows, not 22. After the 150
    // ms pause the next key adds row 22.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->GetMaxRows(), 21);
    EXPECT_EQ(grid->GetActiveRow(), 21);
    QTest::qWait(150);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->GetMaxRows(), 22);
    // Columns grow by the same rule: from column 20, the last, Right adds column 21 and moves into
    // it.
    grid->SetActiveCell(20, 1);
    QTest::qWait(150);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->GetMaxCols(), 21);
    EXPECT_EQ(grid->GetActiveCol(), 21);
}

// Paper shows what the window shows: every text of column 1 (labels,
// header lines, footnotes) whole, and every value, at 10 decimals, on a
// sheet that carries the labels too.
TEST_F(ResultsWinTest, PrintedPagesCarryEveryCellWholeBesideItsLabels)
{
    ZAV_NEED_CHECKER(HaveProgram("pdftotext"), "pdftotext (poppler-utils)");
    TZav2Dat current;
    current.FileName = "/home/user/measurements/Wind and ozone at the coast, summer 1998.zav";
    current.Title = "Wind & Ozone";
    // CurrentData points at a local here; the scoped value puts the former pointer back when the
    // test ends, on an early return too.
    const TScopedValue scopedCurrent(CurrentData, &current);
    SampleData data;
    const auto &wind = data.Circular("Wind", {35, 45, 50, 55, 60, 70, 85, 95, 105, 120, 150, 200, 250, 300, 340,
                                              10, 20, 30, 40});
    const auto &ozone = data.Circular("Ozone", {75, 80, 90, 100, 110, 130, 135, 140, 150, 160, 165, 170, 175, 180,
                                                190, 200, 210, 220, 230});
    const auto &even = data.Circular("Even", {0, 20, 40, 60, 80, 100, 120, 140, 160});
    TStatsList list;
    for (const TZavCircular *var : {&wind, &ozone, &even})
        list.Add(Sample(*var));
    TResultsWin *win = open();
    win->SetDecimals(10);
    win->WriteBasicStats(TStatPageOptions{}, list);
    TPairTestList chi(ptkChiSquare, 10);
    chi.RunTest(Samples({&wind, &ozone}), -1, 0, 0);
    win->AddPage(TResultKind::ChiSquared, -1, "");
    win->WriteTestResults(chi);

    // The PDFs go to a folder under the working directory, not to the fixture's own one, so they
    // are still there after the run.
    std::filesystem::create_directories("test-artifacts");
    for (int index = 0; index < win->PageCount(); ++index) {
        SCOPED_TRACE(index);
        // PrintSheetTo prints the active page, so each page is selected before its turn.
        win->SetActiveSheetIndex(index);
        const std::string pdf = "test-artifacts/results-print-" + std::to_string(index) + ".pdf";
        QPrinter printer(QPrinter::HighResolution);
        printToA4Pdf(printer, pdf);
        win->PrintSheetTo(printer, {});
        // The labels' heading row stands on every sheet.
        ExpectPrintedWhole(*win->GetActiveSheet(), pdfPages(pdf),
                           {index == 0 ? "Variable" : "Variables (& observations)"});
    }
}

TEST_F(ResultsWinTest, AMaximisedWindowShowsColumnsAcrossItsWholeWidth)
{
    // At this width the 20 columns of a new page do not reach the right edge, so the grid has to
    // add more to fill the view.
    frame.resize(2400, 900);
    frame.show();
    TResultsWin *win = open();
    page(*win, TResultKind::Statistics, "Wide screen");
    win->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    TPlxSpreadDLL *grid = win->GetActiveSheet();
    const QImage shot = grid->viewport()->grab().toImage();
    // If the window came out smaller than asked, the corner check below would prove nothing, so
    // the width is asserted first.
    ASSERT_GT(shot.width(), 2000);
    // The top right corner: a column header, not the grey area beside them.
    EXPECT_EQ(shot.pixelColor(shot.width() - 3, 3), grid->ShadowColor);
    EXPECT_EQ(grid->Store().DataExtent().Col, 2); // the added columns hold nothing
}

TEST_F(ResultsWinTest, ScreenshotOfStatisticsAndFrequencyPages)
{
    TZav2Dat current;
    current.FileName = "/home/user/data/birds.zav";
    current.Title = "Departure directions of homing pigeons";
    const TScopedValue scopedCurrent(CurrentData, &current);
    SampleData data;
    TStatsList list;
    const TStatOptions tests{false, true};
    const auto sample = [&](const char *name, const std::vector<double> &values) {
        // The list owns the statistics made here, while the samples belong to data. Data is
        // declared before the list and so is destroyed after it.
        list.Add(std::make_unique<TZavBasicStats>(data.Circular(name, values), nullptr, "", 0, tdUniform, &tests,
                                                  false));
    };
    sample("Spring", {35, 45, 50, 55, 60, 70, 85, 95, 105, 120});
    sample("Autumn", {75, 80, 90, 100, 110, 130, 135, 140, 150, 160, 165});
    sample("Winter", {0, 20, 40, 60, 80, 100, 120, 140, 160});
    TStatPageOptions options;
    options.Rayl = true;
    frame.show();
    TResultsWin *win = open();
    win->show();
    win->WriteBasicStats(options, list);
    // Twelve class counts, 28 angles in all, for the single series named "All" below.
    TPlx2dDynArrayDouble counts(1, {3, 5, 8, 4, 2, 1, 0, 0, 0, 1, 2, 2});
    win->AddPage(TResultKind::FrequencyTable, -1, "Rose diagram");
    win->WriteFreqTable(counts, {"All"}, false, false, false, true, "Rose diagram", vtAngles);
    win->SetActiveSheetIndex(0);
    win->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QTest::qWait(50);
    std::filesystem::create_directories("test-artifacts");
    // Only the saving is checked; the pictures are not compared with anything, so a change in
    // looks does not fail this test.
    EXPECT_TRUE(frame.grab().save("test-artifacts/results-window.png"));
    win->SetActiveSheetIndex(1);
    QTest::qWait(20);
    EXPECT_TRUE(frame.grab().save("test-artifacts/results-window-frequency.png"));
}

} // namespace
