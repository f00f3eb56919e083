// The data editor window driven as a user drives it: keys and typed text
// into the grid, then what the grid shows and what the data set holds.
#include "tests/editor/DataEditorFixture.h"

#include "base/DateUtils.h"
#include "datamodel/DataClipboard.h"
#include "datamodel/DataFileHeader.h"
#include "datamodel/EditorReload.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/ui/PendingClose.h"
#include "tests/support/PdfText.h"

#include <QImage>
#include <QPrinter>
#include <QMdiArea>
#include <QTest>
#include <QTimer>

#include <filesystem>

using namespace zav;
using namespace zavtest;

namespace {

// Drives the editor window by key presses on the grid and by direct calls of its commands, then
// compares what the grid shows with what the data set holds. Each test fills a small data set and
// shows an editor on it, mostly through Open. Rows 1 and 2 hold type and name, so case n stands in
// row n + 2, and column 0 holds the case numbers. Typed entries go through TypeInto, and the
// fixture's status bar, undo stack and modification count tell whether an entry was taken or
// refused.
std::unique_ptr<TZav2Dat> FiveAngles()
{
    return MakeEditorData({{vtAngles, "Dir", {"10", "20", "30", "40", "50"}}});
}

// Types text into a cell and ends the entry with Return.
void TypeInto(TPlxSpreadDLL &sheet, int col, int row, const QString &text)
{
    // The first key starts a new entry that replaces the old content: "se" typed over "N" is read
    // as "se". Return is what hands the text to the editor, and it also moves the active cell, so
    // the cell is set anew at each call.
    sheet.setFocus();
    sheet.SetActiveCell(col, row);
    QTest::keyClicks(&sheet, text);
    QTest::keyClick(&sheet, Qt::Key_Return);
}

} // namespace

TEST_F(DataEditorTest, FiveCasesShowTwentyCaseRowsAndTypingBelowGrowsTheData)
{
    TDataEditor &ed = Open(FiveAngles());
    // Two heading rows and at least twenty case rows, although only five cases exist.
    EXPECT_EQ(ed.RowCount(), 22);
    EXPECT_EQ(Sheet().GetData(0, 1), "Type");
    EXPECT_EQ(Sheet().GetData(0, 2), "Name");
    EXPECT_EQ(Sheet().GetData(1, 2), "Dir");
    EXPECT_EQ(Sheet().GetData(1, 1), "Angles");
    EXPECT_EQ(Sheet().GetData(0, 7), "5");
    EXPECT_EQ(Sheet().GetData(1, 8), "");

    // Row 10 is case 8. The data grow from five cases to eight, and cases 6 and 7 in between
    // become missing values.
    TypeInto(Sheet(), 1, 10, "45");
    EXPECT_EQ(data->GetCaseCount(), 8);
    EXPECT_DOUBLE_EQ(data->GetVariable(1)->GetAsFloat(8), 45);
    EXPECT_TRUE(data->GetVariable(1)->IsMissing(6));
    EXPECT_EQ(data->ModifiedCount, 1);
    const TUndoActionState undo = ed.UndoStack->GetUndoState();
    EXPECT_EQ(undo.Hint, "Undo changing cell");
    EXPECT_EQ(undo.Caption, "&Undo editing");

    ed.Undo();
    // Undo takes back the added cases together with the value, and the modification count returns
    // to 0, so the data count as unchanged again.
    EXPECT_EQ(data->GetCaseCount(), 5);
    EXPECT_EQ(data->ModifiedCount, 0);
    ed.Redo();
    EXPECT_EQ(data->GetCaseCount(), 8);
}

TEST_F(DataEditorTest, EditingTheSecondToLastRowAddsARow)
{
    TDataEditor &ed = Open(FiveAngles());
    // Row 21 of 22 is case 19. The grid grows to 23 rows, so blank rows remain below the entry for
    // typing on.
    TypeInto(Sheet(), 1, 21, "7");
    EXPECT_EQ(data->GetCaseCount(), 19);
    EXPECT_EQ(ed.RowCount(), 23);
}

TEST_F(DataEditorTest, ClearingATypeCellChangesNothing)
{
    TDataEditor &ed = Open(FiveAngles());
    const std::string before = SnapshotBytes(*data);
    Sheet().SetActiveCell(1, 1);
    // A variable cannot be without a type, so deleting in row 1 leaves both data and display
    // alone.
    ed.DeleteSelection();
    EXPECT_EQ(SnapshotBytes(*data), before);
    EXPECT_EQ(Sheet().GetData(1, 1), "Angles");
}

TEST_F(DataEditorTest, DatesAndTimesTheLenientReadersAcceptAreStored)
{
    Open(MakeEditorData({{vtDate, "When", {"01/02/2020"}}, {vtTime, "Clock", {"06:00"}}}));
    // Spaces part the date as slashes do, and the day comes first: 3 April, not 4 March. The time
    // below has a dot between hours and minutes and is stored as 18:30:00.
    TypeInto(Sheet(), 1, 3, "3 4 2021");
    EXPECT_DOUBLE_EQ(data->GetVariable(1)->GetAsFloat(1), EncodeDateParts(2021, 4, 3));
    EXPECT_EQ(Sheet().GetData(1, 3), "03/04/2021");
    TypeInto(Sheet(), 2, 3, "6.30 PM");
    EXPECT_EQ(data->GetVariable(2)->GetAsString(1), "18:30:00");
    EXPECT_EQ(data->ModifiedCount, 2);
}

// The editor's date cells read dates as every other road does: a written
// year is that year; and a time cell takes a lower-case p for PM.
TEST_F(DataEditorTest, DatesAndTimesAreReadAsEveryRoadReadsThem)
{
    Open(MakeEditorData({{vtDate, "When", {"01/02/2020"}}, {vtTime, "Clock", {"06:00"}}}));
    // Years with four digits are kept as written, so 1215 and 0001 are not moved into a recent
    // century; the two-digit 00 is read as 2000.
    for (const auto &[typed, date] : {std::pair{"19/7/1850", EncodeDateParts(1850, 7, 19)},
                                      std::pair{"20/05/1215", EncodeDateParts(1215, 5, 20)},
                                      std::pair{"20 05 1215", EncodeDateParts(1215, 5, 20)},
                                      std::pair{"15/3/00", EncodeDateParts(2000, 3, 15)},
                                      std::pair{"01/01/0001", EncodeDateParts(1, 1, 1)}}) {
        SCOPED_TRACE(typed);
        TypeInto(Sheet(), 1, 3, typed);
        EXPECT_DOUBLE_EQ(data->GetVariable(1)->GetAsFloat(1), date);
    }
    TypeInto(Sheet(), 2, 3, "6:30p");
    EXPECT_EQ(data->GetVariable(2)->GetAsString(1), "18:30:00");
}

// A number typed as -0 shows and is kept without a minus sign.
TEST_F(DataEditorTest, NegativeZeroShowsAsZero)
{
    Open(MakeEditorData({{vtLinear, "L", {"1"}}}));
    // The sign has to go from the shown text, the value's text and the text written to a file
    // alike.
    TypeInto(Sheet(), 1, 3, "-0");
    EXPECT_EQ(Sheet().GetData(1, 3), "0.000");
    EXPECT_EQ(data->GetVariable(1)->GetAsString(1), "0.000");
    EXPECT_EQ(data->GetVariable(1)->GetFileText(1), "0.000");
}

TEST_F(DataEditorTest, TextThatIsNoNumberIsRefused)
{
    Open(FiveAngles());
    TypeInto(Sheet(), 1, 3, "abc");
    EXPECT_DOUBLE_EQ(data->GetVariable(1)->GetAsFloat(1), 10);
    // GetValue gives the cell's bare value, "10", where GetData would give the formatted "10.000".
    EXPECT_EQ(status.text, "Invalid data entered");
    // The cell shows again what the data hold.
    EXPECT_EQ(Sheet().GetValue(1, 3), "10");
}

TEST_F(DataEditorTest, ACompassEntryIsMatchedWholeByAbbreviationOrName)
{
    Open(MakeEditorData({{vtCompass, "Wind", {"N"}}}));
    struct Case {
        const char *typed;
        double stored;
    };
    // The points lie 22.5 degrees apart, so SSW, the ninth step from north, is 202.5. Upper and
    // lower case are alike. The last entry leaves 22.5 in the cell, which the refused entries
    // below must not change.
    for (const Case &c : {Case{"se", 135}, Case{"ne", 45}, Case{"nnw", 337.5}, Case{"SSW", 202.5},
                          Case{"south", 180}, Case{"North-northeast", 22.5}}) {
        SCOPED_TRACE(c.typed);
        TypeInto(Sheet(), 1, 3, c.typed);
        EXPECT_DOUBLE_EQ(data->GetVariable(1)->GetAsFloat(1), c.stored);
    }
    // The start of a single abbreviation or name is no point.
    for (const char *refused : {"NNX", "ws", "es", "en", "wn", "Sou"}) {
        SCOPED_TRACE(refused);
        // Cleared before each entry, so that the message must come from this refusal and not from
        // the one before.
        status.text.clear();
        TypeInto(Sheet(), 1, 3, refused);
        EXPECT_EQ(status.text, "Invalid data entered");
        EXPECT_DOUBLE_EQ(data->GetVariable(1)->GetAsFloat(1), 22.5);
        EXPECT_EQ(Sheet().GetData(1, 3), "NNE");
    }
}

// Only compass points must be named whole: day and month cells take the
// start of a name, the first name that matches winning, short names before
// long ones and Sunday first, as every other road reads them.
TEST_F(DataEditorTest, DayAndMonthCellsTakeTheFirstNameAStartMatches)
{
    Open(MakeEditorData({{vtDayOfWeek, "Day", {"Monday"}}, {vtMonthOfYear, "Month", {"January"}}}));
    struct Case {
        int col;
        const char *typed, *shown;
    };
    // The order of the names settles the doubtful starts: "t" is Tuesday before Thursday, "s"
    // Sunday before Saturday, "m" March before May, "ju" June before July. A number counts from
    // Sunday as 1, so "3" is Wednesday.
    for (const Case &c : {Case{1, "fri", "Friday"}, Case{1, "SU", "Sunday"}, Case{2, "dec", "December"},
                          Case{2, "Au", "August"}, Case{1, "t", "Tuesday"}, Case{1, "s", "Sunday"},
                          Case{1, "3", "Wednesday"}, Case{2, "m", "March"}, Case{2, "ju", "June"},
                          Case{2, "J", "January"}}) {
        SCOPED_TRACE(c.typed);
        TypeInto(Sheet(), c.col, 3, c.typed);
        EXPECT_EQ(Sheet().GetData(c.col, 3), c.shown);
        EXPECT_EQ(data->GetVariable(c.col)->GetAsString(1), c.shown);
    }
}

TEST_F(DataEditorTest, EnterOnTheEmptyLastRowMovesDownWithoutAddingACase)
{
    TDataEditor &ed = Open(FiveAngles());
    Sheet().setFocus();
    // Row 22 is the last row. Moving down adds a row to the grid, but with no text typed the data
    // set keeps its five cases.
    Sheet().SetActiveCell(1, 22);
    QTest::keyClick(&Sheet(), Qt::Key_Return);
    EXPECT_EQ(Sheet().GetActiveRow(), 23);
    EXPECT_EQ(ed.RowCount(), 23);
    EXPECT_EQ(data->GetCaseCount(), 5);
}

TEST_F(DataEditorTest, DateColumnsAreWideEnoughForTheirDates)
{
    // The dates are read here, while the fixture's day/month/year format still holds; the long
    // format is set only afterwards and affects how they are shown.
    auto dates = MakeEditorData({{vtDate, "When", {"28/09/2000"}}, {vtAngles, "A", {"1"}}, {vtDate, "Then", {"01/01/2000"}}});
    TLocale longDates = EnglishLocale();
    longDates.ShortDateFormat = "d MMMM yyyy";
    const TScopedLocale scoped(longDates);
    Open(std::move(dates));
    ASSERT_EQ(Sheet().GetData(1, 3), "28 September 2000");
    for (const int col : {1, 3}) {
        // Both columns get the long September date, also the one whose own date is in January, so
        // the width has to suit long dates in general and not just the text a column opened with.
        Sheet().SetValue(col, 3, "09282000");
        EXPECT_LE(Sheet().TextExtent(col, 3).width(), Sheet().CellRect(col, 3).width()) << col;
    }
}

TEST_F(DataEditorTest, ALabelKeepsItsWholeText)
{
    Open(MakeEditorData({{vtLabel, "Note", {"a"}}}));
    // Two hundred characters are far more than the column shows, so a limit taken from the width
    // would cut the text.
    const std::string longText(200, 'x');
    TypeInto(Sheet(), 1, 3, QString::fromStdString(longText));
    EXPECT_EQ(data->GetVariable(1)->GetAsString(1), longText);
}

TEST_F(DataEditorTest, CaseNumberColumnWidensWithTheCases)
{
    struct Case {
        int cases;
        double width;
    };
    // The width is the number of digits in the highest case number plus two: 999 gives 5, 1000
    // gives 6 and 10000 gives 7.
    for (const Case &c : {Case{999, 5}, Case{1000, 6}, Case{9999, 6}, Case{10000, 7}}) {
        SCOPED_TRACE(c.cases);
        auto set = MakeEditorData({{vtLinear, "X", {}}});
        // Gives the variable its length without filling in texts, as only the number of cases
        // matters here.
        set->GetVariable(1)->SetLength(c.cases, c.cases);
        TDataEditor &ed = Open(std::move(set));
        EXPECT_DOUBLE_EQ(Sheet().GetColWidth(0), c.width);
        delete &ed;
    }
}

TEST_F(DataEditorTest, RightInTheLastColumnAddsOneColumnPerDelay)
{
    TDataEditor &ed = Open(FiveAngles());
    Sheet().setFocus();
    Sheet().SetActiveCell(1, 3);
    // Column 1 is the last, so Right adds a variable and moves into it. The second press comes
    // while the delay runs and is ignored; otherwise a held key would add columns without end.
    QTest::keyClick(&Sheet(), Qt::Key_Right);
    EXPECT_EQ(data->GetVariableCount(), 2);
    EXPECT_EQ(Sheet().GetActiveCol(), 2);
    QTest::keyClick(&Sheet(), Qt::Key_Right);
    EXPECT_EQ(data->GetVariableCount(), 2);
    ASSERT_TRUE(ed.DelayTimer->isActive());
    // Waits a little longer than the timer's interval, so that the third press comes after it has
    // run out.
    QTest::qWait(ed.DelayTimer->interval() + 50);
    QTest::keyClick(&Sheet(), Qt::Key_Right);
    EXPECT_EQ(data->GetVariableCount(), 3);
    EXPECT_EQ(ed.UndoStack->GetUndoState().Hint, "Undo inserting columns");
}

TEST_F(DataEditorTest, EndAndHomeMoveToTheDataEdges)
{
    Open(MakeEditorData({{vtAngles, "A", {"1", "2", "3"}}, {vtAngles, "B", {"4", "5", "6"}}}));
    Sheet().setFocus();
    Sheet().SetActiveCell(1, 3);
    // End alone goes to the last case, row 5. With Ctrl it goes to the last variable and the last
    // row of the grid, 22, blank rows included. Home goes up to the type row, not to the first
    // case.
    QTest::keyClick(&Sheet(), Qt::Key_End);
    EXPECT_EQ(Sheet().GetActiveRow(), 5);
    QTest::keyClick(&Sheet(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Sheet().GetActiveCol(), 2);
    EXPECT_EQ(Sheet().GetActiveRow(), 22);
    QTest::keyClick(&Sheet(), Qt::Key_Home);
    EXPECT_EQ(Sheet().GetActiveRow(), 1);
}

TEST_F(DataEditorTest, CopyingWithinTheTypeRowCopiesTheNames)
{
    TDataEditor &ed = Open(MakeEditorData({{vtAngles, "A", {"1"}}, {vtLinear, "B", {"2"}}}));
    // Only row 1 is selected, yet the names from row 2 are copied, parted by a tab and ended with
    // a line break.
    Sheet().SetSelectBlock(1, 1, 2, 1);
    ed.CopyToClipboard();
    EXPECT_EQ(DataClipboard().GetText(), "A\tB\r\n");
}

TEST_F(DataEditorTest, EditsAndCommandsWaitWhileAnOperationRuns)
{
    TDataEditor &ed = Open(FiveAngles());
    // While the status is busy, typing, deleting and inserting must all be turned away, because an
    // operation may be reading the data.
    StatusCtrls->SetBusy(true);
    TypeInto(Sheet(), 1, 3, "99");
    ed.DeleteSelection();
    ed.InsertCols(2, 2);
    StatusCtrls->SetBusy(false);
    EXPECT_DOUBLE_EQ(data->GetVariable(1)->GetAsFloat(1), 10);
    EXPECT_EQ(data->GetVariableCount(), 1);
    EXPECT_EQ(data->ModifiedCount, 0);
    // The refused 99 must not stay on screen either; the cell shows the stored value again.
    EXPECT_EQ(Sheet().GetData(1, 3), "10.000");
}

TEST_F(DataEditorTest, ClosingDuringAnOperationWaitsForItThenPreparesTheData)
{
    TDataEditor &ed = Open(MakeEditorData({{vtAngles, "Dir", {"10", "", "30"}}, {vtLinear, "Len", {"1", "", "3"}}}));
    EXPECT_EQ(DataEditor, &ed);
    StatusCtrls->SetBusy(true);
    // Closing now only asks the running operation to stop. The window stays and the data are not
    // yet prepared, so all three cases are still there.
    ed.close();
    EXPECT_TRUE(StatusCtrls->AbortRequested);
    EXPECT_TRUE(editor && editor->isVisible());
    EXPECT_EQ(data->GetCaseCount(), 3);

    // Plays the part of the operation coming to its end, after which the waiting close may be
    // carried out.
    StatusCtrls->AbortRequested = false;
    StatusCtrls->SetBusy(false);
    ScheduleCarryOutOfPendingCloses();
    // The close is carried out from the event loop, so the test has to let events run. The editor
    // is destroyed in that time, and the reference ed must not be used from here on.
    QTest::qWait(50);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(DataEditor, nullptr);
    // Preparing for analysis dropped the blank row.
    EXPECT_EQ(data->GetCaseCount(), 2);
}

TEST_F(DataEditorTest, DataChangedElsewhereReloadsTheGrid)
{
    TDataEditor &ed = Open(FiveAngles());
    // Writes straight into the data set, which the grid does not notice until the reload notice is
    // sent.
    data->GetVariable(1)->SetAsFloat(1, 77);
    NotifyEditorReload();
    EXPECT_EQ(Sheet().GetData(1, 3), "77.000");
    ed.GotoCell(1, 7);
    EXPECT_EQ(Sheet().GetActiveRow(), 7);
}

TEST_F(DataEditorTest, ShowsEveryTypeOfVariable)
{
    auto set = std::make_unique<TZav2Dat>();
    set->LoadFromFile(fixturePath("every_type.zav").string());
    TDataEditor &ed = Open(std::move(set));
    // Wide enough for the picture to take in many columns side by side.
    ed.resize(1900, 330);
    QApplication::processEvents();
    // The type and name rows stay in view when the cases are scrolled.
    EXPECT_EQ(Sheet().GetRowsFrozen(), 2);
    const QImage image = ed.grab().toImage();
    std::filesystem::create_directories("test-artifacts");
    ASSERT_TRUE(image.save("test-artifacts/data-editor-every-type.png"));
    for (int col = 1; col <= data->GetVariableCount(); ++col)
        EXPECT_EQ(Sheet().GetData(col, 2), data->GetVarName(col));
}

TEST_F(DataEditorTest, WholeSheetSelectionsAndCountsBeyondTheSheetAreClamped)
{
    TDataEditor &ed = Open(MakeEditorData({{vtAngles, "A", {"1", "2"}}, {vtLinear, "B", {"3", "4"}}}));
    // A block of -1 on all sides stands for the whole sheet. Deleting it clears values and names
    // but keeps the types, and one undo brings the names back.
    Sheet().SetSelectBlock(-1, -1, -1, -1);
    ed.DeleteSelection();
    EXPECT_TRUE(data->GetVariable(1)->IsMissing(2));
    EXPECT_TRUE(data->GetVariable(2)->IsMissing(1));
    EXPECT_EQ(data->GetVarName(2), "");
    EXPECT_EQ(data->GetVariable(2)->VarType, vtLinear);
    ed.Undo();
    EXPECT_EQ(data->GetVarName(2), "B");

    Sheet().ClearSelection();
    // Columns -3 to 1 are cut to column 1 alone, so B moves up to be the only variable left.
    ed.DeleteCols(2 - 5, 1);
    EXPECT_EQ(data->GetVariableCount(), 1);
    EXPECT_EQ(data->GetVarName(1), "B");
    // Rows -7 to 3 are cut to the case rows. Only row 3, the first case, goes, and one of the two
    // cases remains; the heading rows cannot be deleted.
    ed.DeleteRows(-7, 3);
    EXPECT_EQ(data->GetCaseCount(), 1);
}

TEST_F(DataEditorTest, FirstOpensShowingEightColumnsAndTwentyCasesOrFillingTheFrame)
{
    std::vector<EditorColumn> columns;
    for (int i = 1; i <= 12; ++i)
        columns.push_back({vtAngles, "V" + std::to_string(i), {"1"}});
    for (const QSize frame : {QSize(1200, 800), QSize(400, 300)}) {
        // Each a first open: no placement stored by the one before.
        FreeAppSettings();
        // A settings file of its own for each frame size, so the second editor finds no placement
        // saved by the first.
        CreateAppSettings(dir.file("first-open-" + std::to_string(frame.width()) + ".ini"));
        QMdiArea area;
        area.resize(frame);
        area.show();
        QApplication::processEvents();
        // Does by hand what Open does, because here the editor has to be put into the MDI area
        // before it is shown.
        data = MakeEditorData(columns);
        CurrentData = data.get();
        editor = new TDataEditor(data.get());
        area.addSubWindow(editor);
        editor->show();
        QApplication::processEvents();
        if (frame.width() > 1000) {
            // In the large frame column 8 and row 22 are in view, that is eight variables and
            // twenty cases below the two heading rows. The small frame has no room for that, so
            // there the editor takes the whole viewport.
            EXPECT_TRUE(static_cast<TGridWidget &>(Sheet()).IsCellVisible(8, 22));
        } else {
            EXPECT_EQ(editor->size(), area.viewport()->size());
        }
        // Destroys the editor while its area and its data set still exist; the area ends with this
        // pass and the data are replaced in the next.
        delete editor.data();
    }
}

TEST_F(DataEditorTest, APasteThatChangesNothingAddsNoUndoItem)
{
    TDataEditor &ed = Open(FiveAngles());
    TMemoryDataClipboard clipboard;
    // The test's own clipboard takes the place of the current one, which is kept to be put back at
    // the end, since the local object ends with the test.
    TDataClipboard *previous = SetDataClipboard(&clipboard);
    Sheet().SetActiveCell(1, 3);
    // Nothing, a lone line break, and the values 10 and 20 that cases 1 and 2 already hold: none
    // of them changes a cell, so none may leave an undo item.
    for (const char *text : {"", "\r\n", "10\r\n20\r\n"}) {
        clipboard.SetTextOnly(text);
        ed.PasteFromClipboard();
        EXPECT_FALSE(ed.UndoStack->CanUndo()) << text;
    }
    EXPECT_EQ(data->ModifiedCount, 0);
    clipboard.SetTextOnly("11\r\n");
    ed.PasteFromClipboard();
    EXPECT_EQ(ed.UndoStack->GetUndoState().Caption, "&Undo pasting");
    EXPECT_DOUBLE_EQ(data->GetVariable(1)->GetAsFloat(1), 11);
    SetDataClipboard(previous);
}

// A quoted text holding a tab is one field: the paste covers as many
// columns as the line has fields, and adds no column for the quoted tab.
TEST_F(DataEditorTest, AQuotedTabPastesIntoOneCellAndAddsNoColumn)
{
    std::vector<EditorColumn> columns = {{vtAngles, "Bearing", {"10"}}, {vtLabel, "Note", {"first"}}};
    TDataEditor &ed = Open(MakeEditorData(columns));
    TMemoryDataClipboard clipboard;
    TDataClipboard *previous = SetDataClipboard(&clipboard);
    // Row 4 is case 2, one below the existing case, so the paste also adds a case.
    Sheet().SetActiveCell(1, 4);
    // One line with two fields. The tab and the line break inside the quotes belong to the text,
    // so they start neither a new column nor a new row.
    clipboard.SetTextOnly("20\t\"two\tparts\nand a line\"\r\n");
    ed.PasteFromClipboard();
    SetDataClipboard(previous);
    EXPECT_EQ(data->GetVariableCount(), 2);
    EXPECT_EQ(data->GetVariable(2)->GetAsString(2), "two\tparts\nand a line");
}

// On screen every data column is as wide as the widest (a label column's
// long texts); on paper each column takes the room its own texts need, so
// that short values share a sheet instead of taking one each.
TEST_F(DataEditorTest, PrintedColumnsTakeTheRoomOfTheirOwnTexts)
{
    // Six columns of short values and one of long labels. Were all printed as wide as the labels,
    // the sheets across would soon exceed the limit checked at the end.
    std::vector<EditorColumn> columns = {{vtAngles, "Bearing", {}}, {vtLinear, "Length", {}},
                                         {vtTime, "Clock", {}},     {vtCompass, "Wind", {}},
                                         {vtAxial, "Axis", {}},     {vtLinear, "Depth", {}},
                                         {vtLabel, "Note", {}}};
    for (int i = 1; i <= 60; ++i) {
        columns[0].cells.push_back(std::to_string(i * 5 % 360) + ".125");
        columns[1].cells.push_back(std::to_string(i) + ".5");
        columns[2].cells.push_back(std::to_string(i % 24) + ":30");
        columns[3].cells.push_back("NE");
        columns[4].cells.push_back(std::to_string(i % 180) + ".25");
        columns[5].cells.push_back(std::to_string(i * 3) + ".75");
        columns[6].cells.push_back("Sample label text number " + std::to_string(i) + " of the survey");
    }
    TDataEditor &ed = Open(MakeEditorData(columns));
    std::filesystem::create_directories("test-artifacts");
    const std::filesystem::path pdf = "test-artifacts/data-editor-columns.pdf";
    // Sixty cases stand in the grid's buffer: the sheet prints as it is.
    QPrinter printer(QPrinter::HighResolution);
    printToA4Pdf(printer, pdf);
    ed.PrintSheetTo(printer, {});
    ZAV_NEED_CHECKER(HaveProgram("pdftotext"), "pdftotext (poppler-utils)");
    const std::vector<std::string> sheets = pdfPages(pdf);
    // The texts of the sheets are joined, because a column's name may stand on any of them
    // depending on how the columns are shared out.
    std::string printed;
    for (const std::string &sheet : sheets)
        printed += sheet;
    for (const EditorColumn &column : columns)
        EXPECT_NE(printed.find(column.name), std::string::npos) << column.name;
    // Sixty cases take two sheets down; seven columns one or two across.
    EXPECT_LE(sheets.size(), 4u) << printed;
}
