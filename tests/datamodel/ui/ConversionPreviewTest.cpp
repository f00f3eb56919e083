// The import preview over the conversion library's reader under offscreen
// Qt: a worksheet previewed with its names row, a dBase table with the
// names choice disabled, and OK reading a data set.

#include "datamodel/ConversionImport.h"
#include "datamodel/ui/ImportPreview.h"

#include "datamodel/ImportFileContent.h"

#include "base/Locale.h"
#include "datamodel/CompassObj.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ui/RadioGroup.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "platform/grid/ui/PlxSpreadDLL.h"
#include "tests/platform/conversion/OexTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zav;
namespace fs = std::filesystem;

namespace {

// Runs the import preview on Lotus, dBase and Paradox files, compares its grid, labels and tabs
// with the known contents, and reads the data into a data set. SetUp creates the settings,
// publishes the compass object and installs the conversion reader before a test builds its dialog;
// TearDown withdraws the three in reverse order. The grid is read as column, then row, with names
// in row 0 and data from row 1. Tests either call ImportData on a dialog they hold, or let
// ImportWithPreview open one and click OK from a timer.
class ConversionPreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings file lies in the fixture's own temporary directory, so options stored by
        // one test do not reach the next.
        CreateAppSettings(dir.file("settings.ini"));
        CompassObj = compass.get();
        InstallConversionLibrary();
    }
    void TearDown() override
    {
        // The reader is registered globally and would otherwise stay in place for tests that run
        // later in the same program.
        SetConversionImportReader(nullptr);
        // The fixture still owns the object here; clearing the global pointer first keeps it from
        // pointing at a destroyed compass.
        CompassObj = nullptr;
        FreeAppSettings();
    }

    static std::string Fixture(const std::string &name) { return zavtest::fixturePath("conversion/" + name).string(); }

    zavtest::TempDir dir;
    TScopedLocale locale{EnglishLocale()};
    ScriptedMessageSink sink;
    ScopedMessageSink scopedSink{sink};
    std::unique_ptr<TZavCompassObj> compass = std::make_unique<TZavCompassObj>();
};

TEST_F(ConversionPreview, AWorksheetPreviewsFromTheChosenNamesRow)
{
    TImportPreview dialog(iftLotus12, Fixture("lotus_r2.wk1"));
    dialog.resize(760, 520);
    dialog.show();
    EXPECT_EQ(dialog.DataGrid2->GetData(1, 0), "Angle"); // guessed below the title in row 1
    QTest::mouseClick(dialog.ColumnNamesChoice->Button(cnNamesAtRow), Qt::LeftButton);
    // Changing the row alone does not reread the sheet; the preview follows when the update button
    // is clicked. Row 1 holds the title, so "Survey 1984" then becomes the first name.
    dialog.NamesRow->setValue(1);
    QTest::mouseClick(dialog.UpdatePrevBtn, Qt::LeftButton);
    EXPECT_EQ(dialog.DataGrid2->GetData(1, 0), "Survey 1984");
    QTest::mouseClick(dialog.ColumnNamesChoice->Button(cnNamesAtRow), Qt::LeftButton);
    // Row 2 by hand gives the same names as the guess did at the start.
    dialog.NamesRow->setValue(2);
    QTest::mouseClick(dialog.UpdatePrevBtn, Qt::LeftButton);
    EXPECT_EQ(dialog.DataGrid2->GetData(1, 0), "Angle");
    // Column 5 holds a date and column 6 a time, shown in the formats of the English locale.
    EXPECT_EQ(dialog.DataGrid2->GetData(5, 1), "03/05/2021");
    EXPECT_EQ(dialog.DataGrid2->GetData(6, 1), "06:00:00");
    EXPECT_EQ(dialog.DataGrid2->GetData(4, 2), "Süd");
    EXPECT_EQ(dialog.RowsLabel->text(), "Rows: 3");
    EXPECT_EQ(dialog.ColsLabel->text(), "Columns: 6");
    EXPECT_EQ(dialog.FileTypeLabel->text(), "File type: Lotus v. 1-2");
    EXPECT_EQ(dialog.TabSet1->count(), 1);
    // Pending layout and paint events are handled before the picture is taken.
    QApplication::processEvents();
    fs::create_directories("test-artifacts");
    ASSERT_TRUE(dialog.grab().save("test-artifacts/conversion-preview.png"));

    TZav2Dat data;
    // Reads with the choices the dialog holds at this moment, here names from row 2, which leaves
    // 3 cases.
    dialog.ImportData(&data, -1);
    EXPECT_EQ(data.GetCaseCount(), 3);
    EXPECT_EQ(data.GetVarName(6), "Hour");
}

TEST_F(ConversionPreview, ADBaseTableTakesItsFieldNames)
{
    // A dBase file carries its own field names, so there is no names row to choose, and row 1 of
    // the grid is already the first record.
    TImportPreview dialog(iftDBase, Fixture("dbase3_memo.dbf"));
    dialog.show();
    EXPECT_FALSE(dialog.ColumnNamesChoice->isEnabled());
    EXPECT_EQ(dialog.DataGrid2->GetData(2, 0), "NOTE");
    EXPECT_EQ(dialog.DataGrid2->GetData(1, 2), "Tulpe");
    EXPECT_EQ(dialog.RowsLabel->text(), "Rows: 2");
    EXPECT_EQ(dialog.FileTypeLabel->text(), "File type: dBase III/IV");
}

// The import command's road, with the default Excel type for a dBase
// table and a Paradox one: their content picks the reader, the preview
// read before the dialog shows keeps the names choice off, and OK reads
// the data.
TEST_F(ConversionPreview, TablesPickedUnderExcelPreviewAndImportTheirData)
{
    const std::string paradox = dir.file("bearings.db").string();
    // The Paradox table is written on the spot: one numeric field "Bearing" with 10.5 and 200, so
    // 10.5 is the first cell expected below.
    ASSERT_EQ(zavtest::WriteOexFile(oftParadox, paradox, {{{"Bearing", okNumber, 8, 1}, {10.5, 200}, {}}}), oexOK);
    const struct {
        std::string file;
        const char *fileType;
        const char *firstName;
        const char *firstCell;
    } cases[] = {
        {Fixture("dbase3_memo.dbf"), "File type: dBase III/IV", "NAME", "Rose"},
        {paradox, "File type: Paradox", "Bearing", "10.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // Queued before the import starts, because ImportWithPreview does not return until its
        // modal dialog closes. The timer fires inside the dialog's event loop, while c is still in
        // scope.
        QTimer::singleShot(0, [&c] {
            auto *dialog = qobject_cast<TImportPreview *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_FALSE(dialog->ColumnNamesChoice->isEnabled());
            EXPECT_EQ(dialog->FileTypeLabel->text(), c.fileType);
            EXPECT_EQ(dialog->DataGrid2->GetData(1, 0), c.firstName);
            EXPECT_EQ(dialog->DataGrid2->GetData(1, 1), c.firstCell);
            // Closes the dialog, which lets the waiting import call go on and return the data.
            QTest::mouseClick(dialog->OKBtn(), Qt::LeftButton);
        });
        const auto data = ImportWithPreview(ImportTypeForContent(iftExcel, c.file), c.file, nullptr);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->GetVarName(1), c.firstName);
        EXPECT_GT(data->GetCaseCount(), 0);
    }
}

// A later worksheet shows a tab for each sheet; choosing one previews it
// and OK imports it.
TEST_F(ConversionPreview, ALaterWorksheetShowsATabForEachSheet)
{
    TImportPreview dialog(iftLotus35, Fixture("lotus_r3_two_sheets.wk3"));
    dialog.show();
    // Asserted, not just expected, since the lines below use the second tab.
    ASSERT_EQ(dialog.TabSet1->count(), 2);
    EXPECT_EQ(dialog.TabSet1->tabText(1), "Winds");
    EXPECT_EQ(dialog.DataGrid2->GetData(1, 0), "Bearing");
    // Choosing a tab previews its sheet at once, without the update button.
    dialog.TabSet1->setCurrentIndex(1);
    EXPECT_EQ(dialog.DataGrid2->GetData(1, 0), "Speed");
    EXPECT_EQ(dialog.DataGrid2->GetData(1, 2), "7");
    EXPECT_EQ(dialog.FileTypeLabel->text(), "File type: Lotus v. 3-5");
    // Reading the second sheet must not put the tab bar back on the first, because the import
    // follows the current tab.
    EXPECT_EQ(dialog.TabSet1->currentIndex(), 1);

    TZav2Dat data;
    // Variable 1 is "Speed" from the second sheet; the first sheet would have given "Bearing".
    dialog.ImportData(&data, -1);
    EXPECT_EQ(data.GetVarName(1), "Speed");
    EXPECT_EQ(data.GetCaseCount(), 3);
}

} // namespace
