/*
 * Checks what document windows have in common inside a real main window: placement, decimals,
 * margins, printer and font, kept in WindowsInfo under the window's class key, and the state
 * written to a desktop file. The tests mostly write or change a setting, open a window and compare
 * its fields, then close it and open another of the same class. The global DesktopLoading stops
 * storing while a desktop is read. The last tests cover how windows react to the busy state and
 * show modification.
 */
#include "foundation/BusyCursor.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "foundation/StatusCtrls.h"
#include "foundation/Stream.h"
#include "foundation/ui/MainForm.h"
#include "foundation/ui/PageSetupDlg.h"
#include "foundation/ui/PlxForm.h"
#include "foundation/ui/PrinterSelection.h"
#include "foundation/ui/StatusBarAdapter.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zav;

namespace {

// A printer list the test can change at any time, even between opening two windows, so that
// printers appear, move or vanish without touching the system's own.
class FakePrinters : public TPrinterList {
public:
    std::vector<std::string> names;
    int defaultIndex = 0;
    std::vector<std::string> PrinterNames() const override { return names; }
    // An empty list has no default, whatever defaultIndex says.
    int DefaultIndex() const override { return names.empty() ? -1 : defaultIndex; }
};

// A document window as the program's windows are: content in the middle.
class NotesWin : public TPlxForm {
public:
    // The key selects the settings entries, so one C++ class can act as windows of several
    // classes.
    explicit NotesWin(const std::string &classKey = "TNotesWin") : TPlxForm(classKey)
    {
        editor = new QPlainTextEdit;
        setWidget(editor);
    }
    bool modified = false;
    // Lets the test decide what the form learns when it asks whether the document was changed.
    bool GetModified() const override { return modified; }
    QPlainTextEdit *editor;
};

// Sets up the globals the forms work with: settings, printer list, main form and status controls.
// TearDown takes them away again, documents first, so that no window outlives what it uses.
class PlxFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateAppSettings(dir.file("settings.ini"));
        printers.names = {"Office laser", "Plotter"};
        // The list is passed by address and belongs to the fixture, so TearDown must withdraw it
        // before the fixture goes.
        SetPrinterList(&printers);
        // The frame takes ownership of the area, which is why the area is never deleted here.
        frame.setCentralWidget(area);
        frame.resize(900, 700);
        frame.show();
        SetMainForm(&frame);
        adapter = new TStatusBarAdapter(frame.statusBar());
        StatusCtrls = std::make_unique<TStatusCtrls>(*adapter);
    }
    void TearDown() override
    {
        // subWindowList() returns a copy, so deleting windows inside the loop does not disturb it.
        for (QMdiSubWindow *window : area->subWindowList())
            delete window;
        StatusCtrls.reset();
        SetMainForm(nullptr);
        SetPrinterList(nullptr);
        ResetHourGlass();
        // A test that stops early could leave the flag set, and the next one would then store
        // nothing.
        DesktopLoading = false;
        FreeAppSettings();
    }

    // The window belongs to the area after addSubWindow; tests keep the plain pointer only as long
    // as the window is open.
    NotesWin *open(const std::string &classKey = "TNotesWin")
    {
        auto *window = new NotesWin(classKey);
        area->addSubWindow(window);
        window->show();
        return window;
    }
    // The default fallback tells a missing entry from one stored as empty text.
    std::string setting(const std::string &ident, const std::string &fallback = "<absent>")
    {
        return AppSettings->ReadString("WindowsInfo", ident, fallback);
    }

    zavtest::TempDir dir;
    FakePrinters printers;
    QMainWindow frame;
    QMdiArea *area = new QMdiArea;
    TStatusBarAdapter *adapter = nullptr;
    ScriptedMessageSink sink;
    ScopedMessageSink installed{sink};
};

} // namespace

TEST_F(PlxFormTest, FirstOpeningOfAClassGivesTheDefaults)
{
    NotesWin *window = open();
    EXPECT_EQ(window->Decimals, 3);
    EXPECT_EQ(window->LeftMargin, 1.0);
    EXPECT_EQ(window->BottomMargin, 1.0);
    EXPECT_FALSE(window->PrintBorder);
    // Two printers are on offer, yet a window with no stored choice names none of them.
    EXPECT_EQ(window->PrinterIndex, -1);
    EXPECT_EQ(window->PrinterName, "");
    EXPECT_EQ(window->ClassKey, "TNotesWin");
    EXPECT_EQ(window->UndoStack->Capacity(), 134217727);
}

// Without a printer the window prints to PDF files, which keep its margins.
TEST_F(PlxFormTest, WithoutPrintersMarginsAndBorderAreStillRead)
{
    printers.names.clear();
    AppSettings->WriteString("WindowsInfo", "TNotesWinPageMarg", "2,2,2,2");
    AppSettings->WriteBool("WindowsInfo", "TNotesWinPrintBorder", true);
    NotesWin *window = open();
    EXPECT_EQ(window->LeftMargin, 2.0);
    EXPECT_TRUE(window->PrintBorder);
    EXPECT_EQ(window->PrinterIndex, -1);
}

TEST_F(PlxFormTest, PlacementIsKeptWhileNormalAndRestoredForTheNextWindowOfTheClass)
{
    NotesWin *window = open();
    // Geometry is position and size, but the entry ends in edges: 30 + 300 = 330 on the right and
    // 40 + 200 = 240 at the bottom. The third number is the state: 1 normal, 2 minimized, 3
    // maximized.
    window->setGeometry(30, 40, 300, 200);
    EXPECT_EQ(setting("TNotesWin"), "44,0,1,-1,-1,-1,-1,30,40,330,240");

    window->showMinimized();
    window->resize(100, 100); // a minimized window stores nothing on resize
    EXPECT_EQ(setting("TNotesWin"), "44,0,1,-1,-1,-1,-1,30,40,330,240");
    window->close(); // the placement saved at close is the current one
    // Only the state has changed to 2; the rectangle is still the normal one, not that of the
    // minimized window.
    EXPECT_EQ(setting("TNotesWin"), "44,0,2,-1,-1,-1,-1,30,40,330,240");

    NotesWin *again = open();
    EXPECT_TRUE(again->isMinimized());
    again->showNormal();
    EXPECT_EQ(again->geometry(), QRect(30, 40, 300, 200));
}

TEST_F(PlxFormTest, MaximizedPlacementComesBackMaximizedWithItsNormalRectangle)
{
    // State 3 opens the window maximized, while the rectangle remembers the normal size, so the
    // right edge stays 410 and not the area's.
    AppSettings->WriteString("WindowsInfo", "TNotesWin", "44,0,3,-1,-1,-1,-1,10,20,410,320");
    NotesWin *window = open();
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->CurrentPlacement().Right, 410);
}

// Any four numbers may stand in a settings or desktop file: the window
// lands on the screens, however far off or large the rectangle says.
TEST_F(PlxFormTest, PlacementsAreClampedToTheScreens)
{
    const QRect screens = QGuiApplication::primaryScreen()->geometry();
    struct Case {
        const char *stored;
        QRect expected;
    };
    // The first rectangle shrinks to the screen; its true width, 4294967295, does not fit an int.
    // The second is 2147483647 - 2147483000 = 647 wide and high and moves to the bottom right
    // corner, where the 646 comes from QRect::right() being left + width - 1. The third is 300
    // wide and only its left edge moves, to 0. The last already fits and stays as it is.
    const Case cases[] = {
        {"44,0,1,-1,-1,-1,-1,-2147483648,-2147483648,2147483647,2147483647", screens},
        {"44,0,1,-1,-1,-1,-1,2147483000,2147483000,2147483647,2147483647",
         QRect(screens.right() - 646, screens.bottom() - 646, 647, 647)},
        {"44,0,1,-1,-1,-1,-1,-900000,20,-899700,220", QRect(0, 20, 300, 200)},
        {"44,0,1,-1,-1,-1,-1,30,40,330,240", QRect(30, 40, 300, 200)},
    };
    for (const Case &c : cases) {
        AppSettings->WriteString("WindowsInfo", "TNotesWin", c.stored);
        NotesWin *window = open();
        EXPECT_EQ(window->geometry(), c.expected) << c.stored;
        window->close();
    }
}

TEST_F(PlxFormTest, WhileADesktopLoadsNothingIsStored)
{
    // Set before the window opens, because opening must not store anything either.
    DesktopLoading = true;
    NotesWin *window = open();
    window->setGeometry(5, 5, 250, 150);
    window->move(20, 20);
    // SelectPrinter makes the choice and PrinterChanged lets the window take it over; the tests
    // always call them in this order.
    SelectPrinter(1);
    window->PrinterChanged();
    // Checking for the whole section covers placement and printer at once.
    EXPECT_FALSE(AppSettings->SectionExists("WindowsInfo"));
    EXPECT_EQ(window->PrinterName, "Plotter"); // the choice is made, only not stored
}

TEST_F(PlxFormTest, DecimalsAndMarginsAreKeptPerWindowClass)
{
    NotesWin *notes = open();
    notes->SetDecimals(5);
    TPageSetupDlg dialog;
    // The margins go from the window into the dialog, OK confirms them there, and TakePageSetup
    // brings them back and stores them for the class.
    notes->FillPageSetup(dialog);
    dialog.show();
    dialog.LeftMarg->setValue(0.75);
    dialog.PrintBorderChoice->setChecked(true);
    QTest::mouseClick(dialog.findChild<QPushButton *>("OKBtn"), Qt::LeftButton);
    notes->TakePageSetup(dialog);
    // The order is left, right, top, bottom, written with two decimals.
    EXPECT_EQ(setting("TNotesWinPageMarg"), "0.75,1.00,1.00,1.00");
    EXPECT_EQ(AppSettings->ReadInteger("WindowsInfo", "TNotesWin_Deci", 0), 5);
    notes->close();

    // A window of another class must not inherit what was stored for TNotesWin.
    NotesWin *results = open("TResultsWin");
    EXPECT_EQ(results->Decimals, 3);
    EXPECT_EQ(results->LeftMargin, 1.0);
    NotesWin *notesAgain = open();
    EXPECT_EQ(notesAgain->Decimals, 5);
    EXPECT_EQ(notesAgain->LeftMargin, 0.75);
    EXPECT_TRUE(notesAgain->PrintBorder);
}

TEST_F(PlxFormTest, DamagedSettingsFallBackInsteadOfFailing)
{
    // Each margin falls back on its own: "wide" and the empty field become 1.0, while 0.5 and 2
    // are kept.
    AppSettings->WriteString("WindowsInfo", "TNotesWinPageMarg", "0.5,wide,,2");
    AppSettings->WriteString("WindowsInfo", "TNotesWin_Deci", "many");
    // With an unreadable index the entry is dropped as a whole, even though a printer named
    // Plotter exists.
    AppSettings->WriteString("WindowsInfo", "TNotesWin_Printer", "x,Plotter");
    // The readable family is kept; the size falls back to 10 and the style to plain.
    AppSettings->WriteString("WindowsInfo", "TNotesWin_Font", "Serif,big,bold");
    AppSettings->WriteString("WindowsInfo", "TNotesWinPrintBorder", "maybe");
    NotesWin *window = open();
    EXPECT_FALSE(window->PrintBorder);
    EXPECT_EQ(window->LeftMargin, 0.5);
    EXPECT_EQ(window->RightMargin, 1.0);
    EXPECT_EQ(window->TopMargin, 1.0);
    EXPECT_EQ(window->BottomMargin, 2.0);
    EXPECT_EQ(window->Decimals, 3);
    EXPECT_EQ(window->PrinterIndex, -1);
    QFont font;
    window->LoadFontSetting(font);
    EXPECT_EQ(font.family(), "Serif");
    EXPECT_EQ(font.pointSize(), 10);
    EXPECT_FALSE(font.bold());
}

TEST_F(PlxFormTest, StoredPrinterIsFoundByNameAndAVanishedOneGivesWayToTheDefault)
{
    // Index 0 is now the office laser, so the name decides, and opening the window rewrites the
    // entry with the right index.
    AppSettings->WriteString("WindowsInfo", "TNotesWin_Printer", "0,Plotter"); // the index moved
    NotesWin *window = open();
    EXPECT_EQ(window->PrinterName, "Plotter");
    EXPECT_EQ(window->PrinterIndex, 1);
    EXPECT_EQ(setting("TNotesWin_Printer"), "1,Plotter");
    window->close();

    // With Plotter gone the stored name matches nothing, so the default printer takes its place in
    // the window and in the settings.
    printers.names = {"Office laser"};
    NotesWin *later = open();
    EXPECT_EQ(later->PrinterName, "Office laser");
    EXPECT_EQ(setting("TNotesWin_Printer"), "0,Office laser");
}

TEST_F(PlxFormTest, FontSettingRoundTrip)
{
    NotesWin *window = open();
    QFont font("DejaVu Sans", 12);
    font.setBold(true);
    font.setUnderline(true);
    window->SaveFontSetting(font);
    // The last number adds up the styles: 1 for bold and 4 for underline make 5.
    EXPECT_EQ(setting("TNotesWin_Font"), "DejaVu Sans,12,5");
    QFont loaded;
    window->LoadFontSetting(loaded);
    EXPECT_EQ(loaded.family(), "DejaVu Sans");
    EXPECT_EQ(loaded.pointSize(), 12);
    EXPECT_TRUE(loaded.bold() && loaded.underline() && !loaded.italic());
}

TEST_F(PlxFormTest, WindowPartOfADesktopFileRoundTrips)
{
    NotesWin *window = open();
    window->setGeometry(11, 12, 320, 210);
    SelectPrinter(1);
    window->PrinterChanged();
    window->Decimals = 4;
    TMemoryStream stream;
    window->WriteWindowState(&stream);
    // The 7 is the length of "Plotter", so the size of this part varies with the printer's name.
    ASSERT_EQ(stream.Size(), 40 + 4 + 7 + 2);

    NotesWin *other = open("TOtherWin");
    // Writing leaves the position at the end, so the stream must be rewound before reading.
    stream.SetPosition(0);
    other->ReadWindowState(&stream);
    EXPECT_EQ(other->geometry(), QRect(11, 12, 320, 210));
    EXPECT_EQ(other->PrinterName, "Plotter");
    EXPECT_EQ(other->Decimals, 4);
    // Reading must use up exactly what was written, or whatever follows in a desktop file would be
    // read from the wrong place.
    EXPECT_EQ(stream.Remaining(), 0);
}

TEST_F(PlxFormTest, EmptyPrinterNameInADesktopSelectsTheDefaultAndNoPrinterStillConsumesTheName)
{
    TMemoryStream part;
    // This window never had a printer chosen, so the name it writes is empty.
    NotesWin *writer = open();
    writer->setGeometry(0, 0, 200, 100);
    writer->WriteWindowState(&part);

    // The default is moved off the first printer to show that the reader asks for the default and
    // does not just take index 0.
    printers.defaultIndex = 1;
    NotesWin *reader = open("TReader");
    part.SetPosition(0);
    reader->ReadWindowState(&part);
    EXPECT_EQ(reader->PrinterName, "Plotter");

    printers.names.clear();
    NotesWin *noPrinter = open("TNoPrinter");
    part.SetPosition(0);
    noPrinter->ReadWindowState(&part);
    // Even with no printer to look up, the name must be read past, or the decimals behind it would
    // come out wrong.
    EXPECT_EQ(part.Remaining(), 0);
    EXPECT_EQ(noPrinter->Decimals, 3);
}

// A window a desktop brings back prints within its class's margins, with
// or without a printer to print on.
TEST_F(PlxFormTest, WindowFromADesktopKeepsItsMarginsWithOrWithoutPrinters)
{
    // The part is written by a window of another class, with default margins. The values expected
    // below can therefore only come from the settings of TNotesWin.
    TMemoryStream part;
    open("TWriter")->WriteWindowState(&part);
    AppSettings->WriteString("WindowsInfo", "TNotesWinPageMarg", "0.50,0.75,1.25,1.50");
    AppSettings->WriteBool("WindowsInfo", "TNotesWinPrintBorder", true);
    for (const bool withPrinters : {false, true}) {
        printers.names = withPrinters ? std::vector<std::string>{"Office laser"} : std::vector<std::string>{};
        // Set before opening, as during a real desktop load: margins must be read even while
        // storing is off.
        DesktopLoading = true;
        NotesWin *window = open();
        part.SetPosition(0);
        window->ReadWindowState(&part);
        DesktopLoading = false;
        EXPECT_EQ(window->LeftMargin, 0.5) << withPrinters;
        EXPECT_EQ(window->RightMargin, 0.75) << withPrinters;
        EXPECT_EQ(window->TopMargin, 1.25) << withPrinters;
        EXPECT_EQ(window->BottomMargin, 1.5) << withPrinters;
        EXPECT_TRUE(window->PrintBorder) << withPrinters;
        window->close();
    }
}

TEST_F(PlxFormTest, EscapeWhileBusyAsksToCancelTheOperation)
{
    NotesWin *window = open();
    // The key goes to the editor inside the window, so the form has to catch Escape before its
    // content swallows it.
    window->editor->setFocus();
    QTest::keyClick(window->editor, Qt::Key_Escape); // not busy: nothing asked
    EXPECT_TRUE(sink.Requests().empty());

    StatusCtrls->SetBusy(true);
    // The answer is queued before the key press, because the question is asked and answered while
    // the key is being handled.
    sink.Answer(mrYes);
    QTest::keyClick(window->editor, Qt::Key_Escape);
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Cancel current operation?"});
    EXPECT_TRUE(StatusCtrls->AbortRequested);
    EXPECT_EQ(adapter->StatusPanel()->text(), "Aborting...");
}

TEST_F(PlxFormTest, BusyCursorGreysTheCloseItemOfDocumentWindows)
{
    NotesWin *window = open();
    // The item is recognised by the standard close shortcut, which does not depend on the wording
    // of the menu.
    QAction *closeItem = nullptr;
    for (QAction *action : window->systemMenu()->actions())
        if (action->shortcut() == QKeySequence(QKeySequence::Close))
            closeItem = action;
    ASSERT_NE(closeItem, nullptr);
    // Changing window flags in Qt hides a widget and may move it, so the window must be shown
    // again in the same place.
    const QRect placeBefore = window->geometry();
    StatusCtrls->SetBusy(true);
    EXPECT_FALSE(closeItem->isEnabled());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry(), placeBefore);
    // The abort panel works the other way round: it is enabled only while the close item is grey.
    EXPECT_TRUE(adapter->AbortPanel()->isEnabled());
    StatusCtrls->SetBusy(false);
    EXPECT_TRUE(closeItem->isEnabled());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(adapter->AbortPanel()->isEnabled());
}

TEST_F(PlxFormTest, ModifiedPanelFollowsTheActiveWindow)
{
    NotesWin *window = open();
    window->modified = true;
    // The form does not watch the flag by itself; this call makes it ask GetModified and update
    // the panel.
    window->ShowModifiedState();
    EXPECT_EQ(adapter->ModifiedPanel()->text(), "Modified");
    window->modified = false;
    window->ShowModifiedState();
    EXPECT_EQ(adapter->ModifiedPanel()->text(), "");
}
