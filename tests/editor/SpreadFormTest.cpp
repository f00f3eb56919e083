/*
 * Drives the spreadsheet window base through a small two-sheet subclass and checks what each
 * action leaves behind in the sheets, the settings, the undo stack and the status bar. The fixture
 * creates the application settings and a recording status bar before a test body builds its
 * window, because a window takes its starting format from the settings. Most tests then call the
 * window's public methods and compare the results, including that update and busy counts are back
 * at zero.
 */
#include "editor/DataFormat.h"
#include "editor/GridNameLists.h"
#include "editor/SpreadForm.h"
#include "editor/SpreadFormCellTypes.h"
#include "editor/SpreadFormUndo.h"
#include "foundation/BusyCursor.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "foundation/Stream.h"
#include "foundation/ui/FontHelpers.h"
#include "platform/grid/ui/PlxSpreadDLL.h"
#include "tests/editor/SpreadTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

using namespace zav;

namespace {

// A spreadsheet window of two sheets, as the results window and the data
// editor are built on the base.
class TwoSheetWin : public TZavSpreadForm {
public:
    // The name passed to the base is the prefix of this window's keys in the settings, for example
    // TTwoSheetWin_Deci and TTwoSheetWinShowSeconds.
    TwoSheetWin() : TZavSpreadForm("TTwoSheetWin")
    {
        auto *host = new QWidget;
        auto *layout = new QVBoxLayout(host);
        // The loop variable is a reference to the pointer, so each new sheet lands in the member
        // array. The limits of 5 columns and 40 rows are what the select-all and row height tests
        // count on.
        for (auto *&sheet : sheets) {
            sheet = new TPlxSpreadDLL;
            InitSheet(sheet);
            sheet->SetMaxCols(5);
            sheet->SetMaxRows(40);
            // Adding a sheet to the layout makes it a child of host, which then owns it.
            layout->addWidget(sheet);
        }
        setWidget(host);
        resize(500, 500);
    }
    TPlxSpreadDLL *GetActiveSheet() const override { return sheets[active]; }
    // Undo entries and the active sheet share one index here, so undoing a change can bring back
    // the sheet it was made on.
    int GetUndoSheetIndex() const override { return active; }
    int GetActiveSheetIndex() const override { return active; }
    void SetActiveSheetIndex(int index) override { active = index; }
    TPlxSpreadDLL *GetSheet(int index) const override { return sheets[index]; }
    double GetDataColWidth() const override { return DataColWidth; }
    double GetFirstColWidth() const override { return FirstColWidth; }
    void SetDataColWidth(double width) override { DataColWidth = width; }
    void SetFirstColWidth(double width) override { FirstColWidth = width; }
    // A fixed width whatever the argument, so a test can tell from a DataColWidth of 10 that the
    // width was recalculated.
    double CalcDataColWidth(bool) override { return 10; }
    // Counts the calls instead of loading data; a format change and its undo are each expected to
    // add one.
    void RefreshData() override { ++refreshes; }

    TPlxSpreadDLL *sheets[2] = {};
    int active = 0;
    int refreshes = 0;
};

class SpreadFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings come first: a window built without them would have nowhere to read its
        // format from.
        CreateAppSettings(dir.file("settings.ini"));
        StatusCtrls = std::make_unique<TStatusCtrls>(status);
    }
    void TearDown() override
    {
        // The controls were built on the status member, so they are released while it still
        // exists.
        StatusCtrls.reset();
        // These globals outlive a test; a flag or busy count left set would change how the next
        // test's window behaves.
        DesktopLoading = false;
        ResetHourGlass();
        FreeAppSettings();
    }

    zavtest::TempDir dir;
    zavtest::RecordingStatusBar status;
};

TEST_F(SpreadFormTest, DefaultRowHeightHasAFloorOfSix)
{
    TwoSheetWin win;
    // A height of 2 is raised to 6 and 15 is kept. NaN is the awkward one: it compares false with
    // everything, so a plain "less than 6" check would let it through.
    for (double asked : {2.0, std::nan(""), 15.0}) {
        win.SetDefRowHeight(asked);
        const double expected = asked == 15.0 ? 15.0 : 6.0;
        EXPECT_EQ(win.DefRowHeight, expected);
        for (int row : {1, 20, 40})
            EXPECT_EQ(win.sheets[0]->GetRowHeight(row), expected) << row;
    }
    // The second sheet is only checked for rows of equal height, not for a given value.
    EXPECT_EQ(win.sheets[1]->GetRowHeight(1), win.sheets[1]->GetRowHeight(2));
    // Both counters at zero show that each begin of a busy cursor or a suspended repaint had its
    // matching end.
    EXPECT_EQ(HourGlassCount(), 0);
    EXPECT_EQ(win.sheets[0]->UpdateCount(), 0);
}

TEST_F(SpreadFormTest, FormatUndoBringsBackDecimalsShowSecondsAndTheView)
{
    TwoSheetWin win;
    // The change is made with the second sheet active and its cursor at column 3, row 30, which
    // gives the undo entry a position worth restoring.
    win.active = 1;
    win.sheets[1]->SetActiveCell(3, 30);
    win.ChangeFormat(5, true);
    EXPECT_EQ(win.Decimals, 5);
    EXPECT_TRUE(win.ShowSeconds);
    EXPECT_EQ(win.refreshes, 1);
    EXPECT_EQ(AppSettings->ReadInteger("WindowsInfo", "TTwoSheetWin_Deci", 0), 5);
    EXPECT_TRUE(AppSettings->ReadBool("WindowsInfo", "TTwoSheetWin" "ShowSeconds", false));
    EXPECT_EQ(win.UndoStack->GetUndoState().Caption, "&Undo decimal places");

    // Moves to the other sheet and resets the cursor of the second, so the checks after Undo can't
    // pass merely because nothing had moved.
    win.active = 0;
    win.sheets[1]->SetActiveCell(1, 1);
    win.Undo();
    // 3 is the number of decimals the window had before the change.
    EXPECT_EQ(win.Decimals, 3);
    EXPECT_FALSE(win.ShowSeconds);
    EXPECT_EQ(win.refreshes, 2);
    EXPECT_EQ(win.active, 1);
    EXPECT_EQ(win.sheets[1]->GetActiveCol(), 3);
    EXPECT_EQ(win.sheets[1]->GetActiveRow(), 30);
    // The default passed here is true, so a missing key would fail the check: the undo has to
    // write false to the settings, not just change the window.
    EXPECT_FALSE(AppSettings->ReadBool("WindowsInfo", "TTwoSheetWinShowSeconds", true));

    win.Redo();
    EXPECT_EQ(win.Decimals, 5);
    EXPECT_TRUE(win.ShowSeconds);
}

TEST_F(SpreadFormTest, FontChangeKeepsStyledCellsAndHeadersAndUndoes)
{
    TwoSheetWin win;
    TPlxSpreadDLL *sheet = win.sheets[0];
    const QFont before = sheet->font();
    // Gives one cell its own style before the font changes; the new font must replace family and
    // size without clearing these flags.
    win.SetCellFontStyle(2, 2, kGridFontBold | kGridFontStrikeOut);
    QFont big("DejaVu Serif", 15);
    win.ChangeFont(big);
    EXPECT_EQ(sheet->font().family(), QString("DejaVu Serif"));
    EXPECT_EQ(win.DataFont.pointSize(), 15);
    EXPECT_EQ(sheet->Store().Font(2, 2).Style, kGridFontBold | kGridFontStrikeOut);
    // Row 0 holds the column headers, which keep the header font and don't follow the data font.
    EXPECT_EQ(sheet->Store().Font(3, 0).Family, win.HeaderFont.family().toStdString());
    EXPECT_EQ(win.DataColWidth, 10);
    EXPECT_EQ(AppSettings->ReadString("WindowsInfo", "TTwoSheetWin_Font", ""), FontToSettingText(big));
    EXPECT_EQ(win.UndoStack->GetUndoState().Hint, "Undo change font");

    win.Undo();
    // The whole font is compared, so undo has to restore every attribute, while the style of cell
    // (2, 2) must survive this second change as well.
    EXPECT_EQ(sheet->font(), before);
    EXPECT_EQ(sheet->Store().Font(2, 2).Style, kGridFontBold | kGridFontStrikeOut);
}

TEST_F(SpreadFormTest, DesktopSectionCarriesFontAndShowSecondsOverTheSettings)
{
    TMemoryStream stream;
    {
        // The inner scope destroys the first window before the second is built, leaving the stream
        // as the only carrier of its font.
        TwoSheetWin saved;
        saved.ApplySheetFont(saved.sheets[0], QFont("DejaVu Sans Mono", 13));
        saved.SetShowSeconds(false);
        saved.WriteWindowState(&stream);
    }
    // Contradicts the stream on purpose: true in the settings, false in the section. Whichever
    // value the restored window shows tells where it came from.
    AppSettings->WriteBool("WindowsInfo", "TTwoSheetWinShowSeconds", true);
    // Set before the window is constructed, as it would be during a desktop load; TearDown clears
    // it.
    DesktopLoading = true;
    TwoSheetWin restored;
    EXPECT_TRUE(restored.ShowSeconds);   // from the settings until the section is read
    stream.SetPosition(0);
    restored.ReadWindowState(&stream);
    EXPECT_FALSE(restored.ShowSeconds);
    EXPECT_EQ(restored.sheets[0]->font().family(), QString("DejaVu Sans Mono"));
    EXPECT_EQ(restored.DataFont.pointSize(), 13);
    // The reader must consume exactly what the writer produced. Bytes left over would shift
    // whatever follows the section in a longer stream.
    EXPECT_EQ(stream.Remaining(), 0);
}

TEST_F(SpreadFormTest, PrintsTwoPagesWithHeadingsAndPageNumbers)
{
    TwoSheetWin win;
    TPlxSpreadDLL *sheet = win.sheets[0];
    sheet->SetMaxRows(150);
    for (int r = 1; r <= 120; ++r)
        sheet->SetData(1, r, "Row " + std::to_string(r));
    // A title over 300 characters long has to get through printing without upsetting the page
    // count.
    win.PrintTitle = "Results of " + std::string(300, 'x');
    win.PrintSubtitle = "/data/sample.zav";
    win.PrintJobName = "Zavina Results";
    std::filesystem::create_directories("test-artifacts");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName("test-artifacts/spread-print.pdf");
    printer.setPageSize(QPageSize(QPageSize::A4));
    win.PrintSheetTo(printer, {});
    const std::string pdf = zavtest::readFileBytes("test-artifacts/spread-print.pdf");
    // A PDF page tree stores its number of pages as /Count, so the total can be found by searching
    // the raw bytes.
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
    // The list keeps every text shown, so the progress message can still be found after the status
    // bar has been emptied.
    EXPECT_NE(std::find(status.texts.begin(), status.texts.end(), "Printing - Page 2"),
              status.texts.end());
    EXPECT_EQ(status.text, "");
    EXPECT_FALSE(StatusCtrls->Busy());
    EXPECT_EQ(sheet->UpdateCount(), 0);

    // The bands: three lines of header, two of footer; title and subtitle
    // on the first two header lines, the page number on the footer's second.
    QImage band(600, 120, QImage::Format_RGB32);
    band.fill(Qt::white);
    QPainter p(&band);
    const int h = QFontMetrics(p.font(), p.device()).height();
    // Codes 0 and 1 return the heights of header and footer; codes 2 and 3 draw them, with the
    // page number as the next argument.
    EXPECT_EQ(win.PrintCallback(p, 0, 0, band.rect()), 3 * h);
    EXPECT_EQ(win.PrintCallback(p, 1, 0, band.rect()), 2 * h);
    win.PrintCallback(p, 2, 1, band.rect());
    // Moves the footer below the three header lines, so its own two lines cover 3h to 4h and 4h to
    // 5h of the image.
    p.translate(0, 3 * h);
    win.PrintCallback(p, 3, 7, band.rect());
    // Painting has to end before the image is read back pixel by pixel.
    p.end();
    // True as soon as one pixel in the area isn't pure white; bottom and right are exclusive.
    const auto inkInRows = [&](int top, int bottom, int left, int right) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (band.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    EXPECT_TRUE(inkInRows(0, h, 0, 600));          // title
    // The image is 600 wide, so columns 250 to 350 straddle its middle at 300; left-aligned short
    // text would leave them blank.
    EXPECT_TRUE(inkInRows(h, 2 * h, 250, 350));    // subtitle, centred
    EXPECT_FALSE(inkInRows(2 * h, 4 * h, 0, 600)); // empty third line, footer's first
    EXPECT_TRUE(inkInRows(4 * h, 5 * h, 280, 320));// page number, centred
}

TEST_F(SpreadFormTest, APrinterThatCannotBeginRaisesInvalidPrinterAndCleansUp)
{
    TwoSheetWin win;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder doesn't exist, so the PDF file can't be opened and printing fails at its start.
    printer.setOutputFileName((dir.path() / "no-such-folder" / "out.pdf").c_str());
    try {
        win.PrintSheetTo(printer, {TSheetPrintRange::TKind::Selection, 1, 1});
        FAIL() << "no exception";
    } catch (const EPrinter &e) {
        EXPECT_STREQ(e.what(), "Invalid printer");
    }
    // The exception path must undo the same things as a finished print: busy state, status text
    // and suspended repainting.
    EXPECT_FALSE(StatusCtrls->Busy());
    EXPECT_EQ(status.text, "");
    EXPECT_EQ(win.sheets[0]->UpdateCount(), 0);
}

TEST_F(SpreadFormTest, CellTypeHelpers)
{
    // The name lists are built before the cell types whose items are names.
    BuildGridNameLists();
    TPlxSpreadDLL grid;
    SetCellTypeNumber(&grid, 1, 1, 400);
    // The 400 decimals asked for are cut to 255.
    EXPECT_EQ(grid.GetCellType(1, 1).Decimals, 255);
    EXPECT_EQ(grid.GetCellType(1, 1).Max, 1e306);
    SetRangeTypeCircular(&grid, 2, 1, 2, 5, 2, 100);
    // Reading the last cell of the range, column 2 and row 5, shows that the type reached beyond
    // the first cell.
    EXPECT_EQ(grid.GetCellType(2, 5).Max, 100);
    EXPECT_EQ(grid.GetCellType(2, 5).Min, 0);
    SetCellTypeVarType(&grid, 1, 2);
    const TGridCellType varType = grid.GetCellType(1, 2);
    // The size is asserted first because front and back are undefined on an empty vector.
    ASSERT_EQ(varType.Items.size(), 14u);
    EXPECT_EQ(varType.Items.front(), "Angles");
    EXPECT_EQ(varType.Items.back(), "Subgroup");
    SetCellTypeDayOfWeek(&grid, 1, 3);
    const TGridCellType days = grid.GetCellType(1, 3);
    // Seven days plus a blank entry in front, so index 1 is Monday and index 7 is Sunday. The
    // months follow the same pattern: 12 + 1 = 13.
    ASSERT_EQ(days.Items.size(), 8u);
    EXPECT_EQ(days.Items[0], "");
    EXPECT_EQ(days.Items[1], "Monday");
    EXPECT_EQ(days.Items[7], "Sunday");
    SetRangeTypeMonth(&grid, 1, 4, 3, 4);
    EXPECT_EQ(grid.GetCellType(3, 4).Items.size(), 13u);
    SetCellTypeCombo(&grid, 1, 5, {"a", "b"}, true);
    EXPECT_EQ(grid.GetCellType(1, 5).Items, (std::vector<std::string>{"", "a", "b"}));
    // The drop-down length counts the blank entry too: "", "a" and "b" make 3.
    EXPECT_EQ(grid.GetCellType(1, 5).ListRows, 3);
    SetCellTypeTime(&grid, 1, 6, false);
    EXPECT_FALSE(grid.GetCellType(1, 6).ShowSeconds);
    SetRangeTypeDayOfYear(&grid, 1, 7, 1, 8);
    // 366 leaves room for the last day of a leap year.
    EXPECT_EQ(grid.GetCellType(1, 8).Max, 366);
    SetCellTypeEdit(nullptr, 1, 1, 0, 10);   // no grid, nothing happens
}

TEST_F(SpreadFormTest, KeysSelectionAndGridLines)
{
    TwoSheetWin win;
    win.show();
    // Focus and key events need a window that is really on screen, so the test stops here if it
    // never appears.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    TPlxSpreadDLL *sheet = win.sheets[0];
    sheet->setFocus();
    QTest::keyClick(sheet, Qt::Key_F2);
    EXPECT_TRUE(sheet->IsEditing());
    // Escape goes to the editor opened by F2, ending the edit before the selection checks.
    QTest::keyClick(sheet->Editor(), Qt::Key_Escape);

    win.SelectAllCells();
    EXPECT_TRUE(sheet->IsBlockSelected());
    EXPECT_EQ(sheet->GetSelBlockCol2(), 5);
    EXPECT_EQ(sheet->GetSelBlockRow2(), 40);
    // A block over all 5 columns and 40 rows is still a block of cells; only a selection with -1
    // for its rows, as below, counts as columns.
    EXPECT_FALSE(win.ColsSelected());
    sheet->SetSelectBlock(2, -1, 3, -1);
    EXPECT_TRUE(win.ColsSelected());
    EXPECT_FALSE(win.RowsSelected());

    win.SetGridLines(false);
    for (TPlxSpreadDLL *grid : win.sheets)
        EXPECT_FALSE(grid->GetGridShowVert() || grid->GetGridShowHoriz());
}

TEST_F(SpreadFormTest, DataFormatDialogStartsAtThreeDecimalsAndHidesButtonsWithoutARegionPanel)
{
    TDataFormat dialog;
    EXPECT_EQ(dialog.windowTitle(), QString("Data Format"));
    EXPECT_EQ(dialog.DecimalEdit->value(), 3);
    EXPECT_EQ(dialog.DecimalEdit->maximum(), 10);
    EXPECT_EQ(dialog.InclSeconds->text(), QString("&Include seconds in time"));
    // isVisibleTo answers for a dialog that was never shown. The expected value depends on the
    // machine: the group is there only if a region settings command was found.
    EXPECT_EQ(dialog.FormatGroup->isVisibleTo(&dialog), !RegionSettingsCommand().isEmpty());
    EXPECT_EQ(dialog.HelpContext(), 52000);
}

} // namespace
