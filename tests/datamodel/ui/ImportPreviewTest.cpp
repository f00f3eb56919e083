// The import preview under offscreen Qt: what the user sees and can do,
// the options it keeps, and the data set it reads on OK.

#include "datamodel/ui/ImportPreview.h"

#include "base/Locale.h"
#include "datamodel/CompassObj.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ui/RadioGroup.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "platform/grid/ui/PlxSpreadDLL.h"
#include "platform/spreadsheet/WorkbookWriter.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zav;
namespace fs = std::filesystem;

namespace {

// Writes small workbooks and text files, opens the import preview on them, works its controls as a
// user would, and compares the grid, the labels, the stored options and the imported data. Tests
// that hold the dialog call ImportData directly; those that follow the import command queue a
// timer which works the modal dialog while ImportWithPreview waits. The grid is read as column,
// then row, with names in row 0. SetUp creates settings in a temporary directory and publishes the
// compass object, and TearDown withdraws both before the fixture's members are destroyed.
class ImportPreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateAppSettings(dir.file("settings.ini"));
        CompassObj = compass.get();
    }
    void TearDown() override
    {
        CompassObj = nullptr;
        FreeAppSettings();
    }

    // Two sheets: a measured one with a title row, and a short second.
    std::string TwoSheets(int rows = 6)
    {
        // Sheet rows count from 0 here: the title is in row 0, the names in row 1 and the data
        // from row 2. The dialog counts from 1, so it finds the names at row 2.
        TWorkbook book;
        TSheet &s = book.AddSheet("Measurements");
        s.SetText(0, 0, "Field trip 2021");
        const char *names[] = {"Bearing", "Day", "Clock", "Share", "Note"};
        for (int c = 0; c < 5; ++c)
            s.SetText(1, c, names[c]);
        // Because r is the sheet row, the first data row uses r = 2: bearing 21, share 0.02 and an
        // even row's note, which has a letter beyond ASCII.
        for (int r = 2; r < rows + 2; ++r) {
            s.SetNumber(r, 0, 10.5 * r);
            // A date is stored as a day number: 44262 in the first data row is 7 March 2021, shown
            // as 07/03/2021.
            s.SetNumber(r, 1, 44260 + r, TNumberShape::Date);
            // A time is a fraction of a day, so 2 / 24 is shown as 02:00:00.
            s.SetNumber(r, 2, r / 24.0, TNumberShape::Time);
            s.SetNumber(r, 3, r / 100.0);
            s.SetText(r, 4, r % 2 ? "north" : "Z\u00fcrich");
        }
        // The second sheet has its names in the very first row and a single data row, so its
        // counts differ from those of the first sheet.
        TSheet &other = book.AddSheet("Second");
        other.SetText(0, 0, "X");
        other.SetText(0, 1, "Y");
        other.SetNumber(1, 0, 1);
        other.SetNumber(1, 1, 2);
        const std::string path = dir.file("trip.xlsx").string();
        WriteWorkbook(book, path, TWorkbookFormat::Xlsx);
        return path;
    }

    std::string Text(const std::string &name, const std::string &bytes)
    {
        const std::string path = dir.file(name).string();
        zavtest::writeFileBytes(path, bytes);
        return path;
    }

    zavtest::TempDir dir;
    TScopedLocale locale{EnglishLocale()};
    ScriptedMessageSink sink;
    ScopedMessageSink scopedSink{sink};
    std::unique_ptr<TZavCompassObj> compass = std::make_unique<TZavCompassObj>();
};

} // namespace

TEST_F(ImportPreview, ShowsTheFirstSheetAndSwitchesSheetsByTab)
{
    const std::string path = TwoSheets();
    TImportPreview dialog(iftExcel, path);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Import preview - " + path);
    EXPECT_EQ(dialog.TabSet1->count(), 2);
    EXPECT_EQ(dialog.TabSet1->tabText(0), "Measurements");
    // The title and the names are not counted: 8 filled sheet rows give 6 data rows.
    EXPECT_EQ(dialog.RowsLabel->text(), "Rows: 6");
    EXPECT_EQ(dialog.ColsLabel->text(), "Columns: 5");
    EXPECT_EQ(dialog.FileTypeLabel->text(), "File type: Excel");
    EXPECT_EQ(dialog.DataGrid2->GetData(1, 0), "Bearing");
    EXPECT_EQ(dialog.DataGrid2->GetData(2, 1), "07/03/2021");
    EXPECT_EQ(dialog.DataGrid2->GetData(3, 1), "02:00:00");
    EXPECT_EQ(dialog.DataGrid2->GetData(4, 1), "0.02");
    EXPECT_EQ(dialog.DataGrid2->GetMaxRows(), 6);
    // A workbook uses the names choice with a row number; the choice for text files is hidden and
    // the delimiter cannot be changed.
    EXPECT_FALSE(dialog.TextColumnNamesChoice->isVisible());
    EXPECT_FALSE(dialog.FieldDelim->isEnabled());

    // The workbook is read once: with the file gone, tabs and OK still work.
    fs::remove(path);
    dialog.TabSet1->setCurrentIndex(1);
    EXPECT_EQ(dialog.DataGrid2->GetData(2, 0), "Y");
    EXPECT_EQ(dialog.RowsLabel->text(), "Rows: 1");
    EXPECT_EQ(dialog.ColsLabel->text(), "Columns: 2");
    TZav2Dat data;
    // Imports the sheet of the current tab, still without the file on disk.
    dialog.ImportData(&data, -1);
    EXPECT_EQ(data.GetVarName(2), "Y");
    ASSERT_EQ(sink.Requests().size(), 1u); // X of 1 and Y of 2 might be days of the week
    EXPECT_EQ(sink.Requests()[0].text.rfind("Confirm variable type\r\n\r\nThe data in variables 1 (X) and 2 (Y)", 0),
              0u);
}

TEST_F(ImportPreview, NamesRowFollowsTheChoiceAndUpdatePreviewRereads)
{
    TImportPreview dialog(iftExcel, TwoSheets());
    dialog.show();
    // The row number can be entered only while "names at row" is chosen.
    EXPECT_FALSE(dialog.NamesRow->isEnabled());
    QTest::mouseClick(dialog.ColumnNamesChoice->Button(cnNamesAtRow), Qt::LeftButton);
    EXPECT_TRUE(dialog.NamesRow->isEnabled());
    // Choosing a names row by hand ends the guessing; otherwise an update could put the guessed
    // row back in its place.
    EXPECT_FALSE(dialog.GuessNames);
    dialog.NamesRow->setValue(1);
    QTest::mouseClick(dialog.UpdatePrevBtn, Qt::LeftButton);
    EXPECT_EQ(dialog.DataGrid2->GetData(1, 0), "Field trip 2021");
    // With the title row taken as names, the real names slip down and become the first data row.
    EXPECT_EQ(dialog.DataGrid2->GetData(1, 1), "Bearing");
    QTest::mouseClick(dialog.ColumnNamesChoice->Button(cnMakeUpNames), Qt::LeftButton);
    EXPECT_FALSE(dialog.NamesRow->isEnabled());
    QTest::mouseClick(dialog.UpdatePrevBtn, Qt::LeftButton);
    // With made-up names no row is used up, so all 8 rows, title and names included, count as
    // data.
    EXPECT_EQ(dialog.DataGrid2->GetData(1, 0), "C1");
    EXPECT_EQ(dialog.RowsLabel->text(), "Rows: 8");
}

TEST_F(ImportPreview, ALongSheetPreviewsMaxPreviewRowsAndOkImportsAll)
{
    const std::string path = TwoSheets(2000);
    TImportPreview dialog(iftExcel, path);
    // Set before the dialog is shown, so the first preview already keeps to the limit and its
    // notice comes just once.
    dialog.MaxPreview->setValue(500);
    dialog.show();
    EXPECT_EQ(dialog.RowsLabel->text(), "Rows: 500 (max.preview)");
    EXPECT_EQ(dialog.DataGrid2->GetMaxRows(), 500);
    ASSERT_EQ(sink.Requests().size(), 1u);
    EXPECT_EQ(sink.Requests()[0].text.rfind("Only 500 rows of imported data will be previewed.", 0), 0u);
    EXPECT_TRUE(sink.Requests()[0].offerDontShow);
    TZav2Dat data;
    // The limit holds for the preview alone: the import reads all 2000 rows, not the 500 shown.
    dialog.ImportData(&data, -1);
    EXPECT_EQ(data.GetCaseCount(), 2000);
}

TEST_F(ImportPreview, TextFilesGuessTheirDelimiterAndTypingAnotherSelectsOther)
{
    // The first line decides, in the order tab, semicolon, comma, space: "a;b,c" gives the
    // semicolon although a comma is there too. A line with none of them gives the comma, item 2.
    const struct {
        const char *firstLine;
        int item;
    } cases[] = {{"a\tb,c\r\n", 0}, {"a;b,c\r\n", 1}, {"a,b c\r\n", 2}, {"a b\r\n", 3}, {"ab\r\n", 2}};
    for (const auto &c : cases) {
        // The guess is made while the dialog is built, so it need not be shown.
        TImportPreview dialog(iftCommaText, Text("guess.txt", c.firstLine));
        EXPECT_EQ(dialog.FieldDelim->ItemIndex(), c.item) << c.firstLine;
    }
    // The bar is not among the delimiters guessed, so the file is at first one single column.
    TImportPreview dialog(iftCommaText, Text("other.txt", "A|B\r\n1|2\r\n3|4\r\n"));
    dialog.show();
    EXPECT_TRUE(dialog.TextColumnNamesChoice->isVisible());
    EXPECT_FALSE(dialog.ColumnNamesChoice->isVisible());
    EXPECT_EQ(dialog.ColsLabel->text(), "Columns: 1");
    EXPECT_EQ(dialog.FileTypeLabel->text(), "File type: Text");
    dialog.PageControl->setCurrentIndex(1);
    QTest::keyClicks(dialog.OtherDelim, "|");
    // Typing a character moves the choice to "other", item 4, by itself.
    EXPECT_EQ(dialog.FieldDelim->ItemIndex(), 4);
    // The columns are split again only on this click, which takes their number from 1 to 2.
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    EXPECT_EQ(dialog.ColsLabel->text(), "Columns: 2");
    EXPECT_EQ(dialog.DataGrid2->GetData(2, 0), "B");
    EXPECT_EQ(dialog.DataGrid2->GetData(2, 2), "4");
}

// "§" typed as the other delimiter splits the columns at that character.
TEST_F(ImportPreview, AnOtherDelimiterBeyondAsciiSplitsAtItsCharacter)
{
    // The file holds single-byte characters. The literals are broken before the digits because a
    // hex escape takes in every hex digit that follows: unbroken, the 10 would become part of the
    // escape for the section sign.
    TImportPreview dialog(iftCommaText, Text("section.txt", "Ort\xA7Grad\r\nZ\xFCrich\xA7" "10\r\nBasel\xB0\xA7" "20\r\n"));
    dialog.show();
    dialog.PageControl->setCurrentIndex(1);
    // This character is one byte in the file but two in UTF-8, so the typed delimiter has to be
    // matched as a character and not as the first byte of its UTF-8 form.
    QTest::keyClicks(dialog.OtherDelim, QString::fromUtf8("\u00a7"));
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    EXPECT_EQ(dialog.ColsLabel->text(), "Columns: 2");
    // The degree sign directly before the delimiter has to survive the split whole.
    EXPECT_EQ(dialog.DataGrid2->GetData(1, 2), "Basel\u00b0");
    EXPECT_EQ(dialog.DataGrid2->GetData(2, 2), "20");
}

// A cell of three lines gets a row three lines high; the others keep one.
TEST_F(ImportPreview, ARowGrowsToShowEveryLineOfItsCells)
{
    // Line breaks inside quotes belong to the cell, so the file has two data rows and not four.
    TImportPreview dialog(iftCommaText, Text("lines.csv", "Name,Angle\r\n\"one\r\ntwo\r\nthree\",10\r\nplain,20\r\n"));
    dialog.show();
    ASSERT_EQ(dialog.DataGrid2->GetData(1, 1), "one\r\ntwo\r\nthree");
    // The height of the one-line row serves as the unit, which keeps the test independent of the
    // font.
    const double line = dialog.DataGrid2->GetRowHeight(2);
    EXPECT_EQ(dialog.DataGrid2->GetRowHeight(1), 3 * line);
    // Filling the grid again must arrive at the same height, neither adding to the earlier one nor
    // falling back to one line.
    dialog.RefillGrid();
    EXPECT_EQ(dialog.DataGrid2->GetRowHeight(1), 3 * line);
}

TEST_F(ImportPreview, OkStoresTheOptionsAndTheNextDialogShowsThem)
{
    const std::string path = Text("t.csv", "A,B\r\n1,2\r\n");
    {
        TImportPreview dialog(iftCommaText, path);
        dialog.show();
        dialog.MaxPreview->setValue(123);
        // Item 1 makes up the names, which is why the second dialog shows "C1" and not "A".
        dialog.TextColumnNamesChoice->SetItemIndex(1);
        QTest::keyClicks(dialog.OtherDelim, "#");
        // The options are stored on OK. The dialog is then destroyed at the end of the block, so
        // the next one can know them only from the settings.
        QTest::mouseClick(dialog.OKBtn(), Qt::LeftButton);
    }
    // The section is the dialog's class name, and the key joins the control's name to the property
    // it keeps.
    EXPECT_EQ(AppSettings->ReadString("TImportPreview", "MaxPreview_Value", ""), "123");
    EXPECT_EQ(AppSettings->ReadString("TImportPreview", "OtherDelim_Text", ""), "#");
    TImportPreview again(iftCommaText, path);
    again.show();
    EXPECT_EQ(again.MaxPreview->value(), 123);
    EXPECT_EQ(again.TextColumnNamesChoice->ItemIndex(), 1);
    EXPECT_EQ(again.OtherDelim->text(), "#");
    EXPECT_EQ(again.FieldDelim->ItemIndex(), 2); // restoring the text chooses nothing
    EXPECT_EQ(again.DataGrid2->GetData(1, 0), "C1");
}

// A text's page offers "Names at row 1" alone: the names row an import of
// a sheet stored ("Names at row:" 2) does not take its place, in the
// preview or on OK.
TEST_F(ImportPreview, TextNamesComeFromTheFirstLineWhateverASheetsImportStored)
{
    AppSettings->WriteInteger("TImportPreview", "ColumnNamesChoice_ItemIndex", cnNamesAtRow);
    AppSettings->WriteInteger("TImportPreview", "NamesRow_Value", 2);
    // Names taken from row 2 would be "1,5" and "2" and leave one case; names from the first line
    // give x and y and two cases.
    const std::string path = Text("semi.csv", "x;y\r\n1,5;2\r\n3;4\r\n");
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TImportPreview *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->NamesRow->value(), 2);
        EXPECT_EQ(dialog->DataGrid2->GetData(1, 0), "x");
        EXPECT_EQ(dialog->DataGrid2->GetData(2, 0), "y");
        EXPECT_EQ(dialog->RowsLabel->text(), "Rows: 2");
        QTest::mouseClick(dialog->OKBtn(), Qt::LeftButton);
    });
    const std::unique_ptr<TZav2Dat> data = ImportWithPreview(iftCommaText, path, nullptr);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetVarName(1), "x");
    EXPECT_EQ(data->GetVarName(2), "y");
    EXPECT_EQ(data->GetCaseCount(), 2);
}

// Tabs added one by one, and parts of the workbook looked up one by one,
// would cost a workbook of many sheets the square of their number.
TEST_F(ImportPreview, AWorkbookOfManySheetsShowsATabForEachAndEachSheet)
{
    constexpr int Sheets = 20000;
    TWorkbook book;
    // The number in a sheet's only cell is its position counted from 1, so the grid text tells
    // which sheet is being shown.
    for (int i = 1; i <= Sheets; ++i)
        book.AddSheet("S" + std::to_string(i)).SetNumber(0, 0, i);
    const std::string path = dir.file("sheets.xlsx").string();
    WriteWorkbook(book, path, TWorkbookFormat::Xlsx);
    TImportPreview dialog(iftExcel, path);
    dialog.show();
    ASSERT_EQ(dialog.TabSet1->count(), Sheets);
    EXPECT_EQ(dialog.TabSet1->tabText(Sheets - 1), "S20000");
    EXPECT_EQ(dialog.DataGrid2->GetData(1, 0), "1");
    // Tabs count from 0, so index 19999 is the sheet "S20000".
    dialog.TabSet1->setCurrentIndex(Sheets - 1);
    EXPECT_EQ(dialog.DataGrid2->GetData(1, 0), "20000");
    // The current tab is scrolled into view, as wide as its name.
    QApplication::processEvents();
    EXPECT_GT(dialog.TabSet1->tabRect(Sheets - 1).width(), dialog.TabSet1->fontMetrics().horizontalAdvance("S20000"));
    // A tab scrolled out of view has an empty rectangle, which the checks below use to tell which
    // tabs are visible.
    EXPECT_TRUE(dialog.TabSet1->tabRect(0).isEmpty());
    // The key makes the first tab current, which also previews its sheet and scrolls it back into
    // view.
    QTest::keyClick(dialog.TabSet1, Qt::Key_Home);
    EXPECT_EQ(dialog.DataGrid2->GetData(1, 0), "1");
    EXPECT_FALSE(dialog.TabSet1->tabRect(0).isEmpty());
    // No tab in view reaches under the two square scroll arrows.
    int shown = 0;
    // Starts from tab 0, now in view, and stops at the last tab whose successor has an empty
    // rectangle.
    while (!dialog.TabSet1->tabRect(shown + 1).isEmpty())
        ++shown;
    const QRect last = dialog.TabSet1->tabRect(shown);
    // A square arrow is as wide as a tab is high, so the two together take twice the tab's height
    // from the right edge.
    EXPECT_LE(last.right(), dialog.TabSet1->width() - 2 * last.height());
    // The click lands on the third tab, index 2, whose sheet holds 3.
    QTest::mouseClick(dialog.TabSet1, Qt::LeftButton, {}, dialog.TabSet1->tabRect(2).center());
    EXPECT_EQ(dialog.TabSet1->currentIndex(), 2);
    EXPECT_EQ(dialog.DataGrid2->GetData(1, 0), "3");
    fs::create_directories("test-artifacts");
    ASSERT_TRUE(dialog.grab().save("test-artifacts/import-preview-many-sheets.png"));
}

TEST_F(ImportPreview, ADamagedFileIsAMessageNotACrash)
{
    // The first four bytes are those of a ZIP archive, as in a real xlsx file, but what follows
    // cannot be read as one.
    const std::string path = Text("bad.xlsx", std::string("PK\x03\x04", 4) + std::string(100, 'x'));
    TImportPreview dialog(iftExcel, path);
    dialog.show();
    // Showing the dialog reports the failure once as a message and leaves an empty preview.
    ASSERT_EQ(sink.Requests().size(), 1u);
    EXPECT_EQ(sink.Requests()[0].text.rfind("Error reading file\r\n\r\nThe file " + path + " cannot be read.", 0), 0u);
    EXPECT_EQ(dialog.RowsLabel->text(), "Rows: 0");
    TZav2Dat data;
    // The import throws, so a caller cannot mistake the damaged file for an empty data set.
    EXPECT_THROW(dialog.ImportData(&data, -1), Exception);
}

TEST_F(ImportPreview, TheImportCommandsRoadGivesAPreparedDataSet)
{
    const std::string path = TwoSheets();
    // Queued first, because the import call below blocks until its dialog closes; the timer then
    // runs inside the dialog's event loop.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TImportPreview *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The second sheet is chosen before OK, so the result must have "X" and one case instead
        // of the first sheet's "Bearing" and six.
        dialog->TabSet1->setCurrentIndex(1);
        QTest::mouseClick(dialog->OKBtn(), Qt::LeftButton);
    });
    const std::unique_ptr<TZav2Dat> data = ImportWithPreview(iftExcel, path, nullptr);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetVarName(1), "X");
    EXPECT_EQ(data->GetCaseCount(), 1);
    // Imported data have not been saved as a data set yet, so they count as modified.
    EXPECT_TRUE(data->IsModified());

    QTimer::singleShot(0, [] {
        QTest::mouseClick(qobject_cast<TImportPreview *>(QApplication::activeModalWidget())->CancelBtn(),
                          Qt::LeftButton);
    });
    // Cancelling is not an error: the import returns no data set and throws nothing.
    EXPECT_FALSE(ImportWithPreview(iftExcel, path, nullptr));
}

TEST_F(ImportPreview, AFileWithNothingToPreviewOpensNoDialog)
{
    struct Case {
        const char *name;
        std::string bytes;
        int type;
        std::string message;
    };
    // One file cannot be read, one has no bytes and one holds nothing but line ends; the last two
    // give the same message.
    const Case cases[] = {
        {"bad.xlsx", std::string("PK\x03\x04", 4) + std::string(100, 'x'), iftExcel, "Error reading file\r\n\r\nThe file "},
        {"empty.csv", "", iftCommaText, "Error reading file\r\n\r\nNo data found in selected file or page."},
        {"blank.csv", "\r\n\r\n", iftCommaText, "Error reading file\r\n\r\nNo data found in selected file or page."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool opened = false;
        // Should a dialog open after all, the timer notes it and closes it, so the test fails
        // instead of waiting for a user.
        QTimer::singleShot(0, [&opened] {
            if (auto *dialog = qobject_cast<TImportPreview *>(QApplication::activeModalWidget())) {
                opened = true;
                dialog->reject();
            }
        });
        try {
            ImportWithPreview(c.type, Text(c.name, c.bytes), nullptr);
            ADD_FAILURE() << "no failure raised";
        } catch (const Exception &error) {
            // Only the start is compared, as the message for the damaged file goes on with its
            // path.
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
        // With no dialog there was no event loop to fire the timer. It has to fire here, while
        // opened still exists, since its lambda refers to that variable.
        QApplication::processEvents();
        EXPECT_FALSE(opened);
    }
    // On this road a failure travels as the exception alone; nothing is sent to the message sink,
    // unlike when a dialog is shown on a damaged file.
    EXPECT_TRUE(sink.Requests().empty());
}

TEST_F(ImportPreview, ScreenshotOfTwoSheets)
{
    TImportPreview dialog(iftExcel, TwoSheets());
    // A fixed size keeps the picture from depending on the dialog's default size.
    dialog.resize(760, 520);
    dialog.show();
    QApplication::processEvents();
    // The path is relative, so the picture lands below the directory the tests are run from.
    fs::create_directories("test-artifacts");
    ASSERT_TRUE(dialog.grab().save("test-artifacts/import-preview.png"));
}

TEST_F(ImportPreview, ScreenshotOfTheTextOptions)
{
    // The first line has semicolons only, so item 1 is guessed, and the comma in "10,5" stays
    // inside its cell.
    TImportPreview dialog(iftCommaText, Text("wind.txt", "Site;Bearing;Speed\r\nupper;10,5;3\r\nlower;270;12\r\n"));
    dialog.resize(760, 420);
    dialog.show();
    // Brings the page with the text options to the front for the picture.
    dialog.PageControl->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(dialog.FieldDelim->ItemIndex(), 1);
    EXPECT_EQ(dialog.DataGrid2->GetData(2, 1), "10,5"); // text: the English locale has no decimal comma
    fs::create_directories("test-artifacts");
    ASSERT_TRUE(dialog.grab().save("test-artifacts/import-preview-text.png"));
}
