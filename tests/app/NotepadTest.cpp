/*
 * Drives a real notepad window by key presses, clicks, the clipboard and its own commands, and
 * checks the text, the undo stack and the notes kept outside the window. Edits enter at the text
 * box, the notepad groups them into undo items, and the tests read the items back through Undo,
 * Redo and their hints. A run of typing or deleting grows one item until a click or
 * ClearTypingState() ends it. The notes, settings and status controls are globals, so the fixture
 * sets them up before the window opens and takes them down after it has gone.
 */
#include "app/Notepad.h"
#include "datamodel/Zav2Dat.h"
#include "foundation/BusyCursor.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "foundation/ScopedFlag.h"
#include "foundation/StatusCtrls.h"
#include "foundation/Stream.h"
#include "foundation/ui/MainForm.h"
#include "foundation/ui/StatusBarAdapter.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QTimer>
#include <QInputMethodEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QStatusBar>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace zav;

namespace {

// Each test gets an open, empty notepad with the focus in its text box. The pointers notepad and
// memo are borrowed: a test that deletes or closes the window must not use them again without a
// new ShowNotepad(). The message sink is declared before the object that installs it, so it is
// still there when that object is destroyed.
class NotepadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings live in the temporary directory, so font changes in a test do not reach the
        // user's own settings.
        CreateAppSettings(dir.file("settings.ini"));
        frame.setCentralWidget(area);
        frame.resize(800, 600);
        frame.show();
        SetMainForm(&frame);
        adapter = new TStatusBarAdapter(frame.statusBar());
        StatusCtrls = std::make_unique<TStatusCtrls>(*adapter);
        // Cleared before the window opens, because a new notepad loads its text from here and the
        // notes of an earlier test would show up.
        NotepadText.clear();
        notepad = ShowNotepad(area);
        memo = notepad->Memo1;
        memo->setFocus();
    }
    void TearDown() override
    {
        // The windows go while the status controls, main form and settings still exist. Asking the
        // area for its windows also covers tests that have already deleted the notepad or opened
        // another. The list is a copy, so deleting during the loop does not disturb it.
        for (QMdiSubWindow *window : area->subWindowList())
            delete window;
        StatusCtrls.reset();
        SetMainForm(nullptr);
        ResetHourGlass();
        FreeAppSettings();
    }

    // Key presses as the keyboard delivers them, letters beyond ASCII too.
    void type(const QString &text)
    {
        // One event per character, with the text carried by the event and no key code, so that
        // characters without a key of their own work too. sendEvent() returns after the text box
        // has handled it.
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(memo, &press);
        }
    }
    void press(Qt::Key key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(memo, key);
    }
    void moveCursor(int position)
    {
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(position);
        memo->setTextCursor(cursor);
    }
    void select(int from, int to)
    {
        QTextCursor cursor = memo->textCursor();
        // The first call sets both ends of the selection, the second moves only the cursor. The
        // anchor stays at from and position() gives to.
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);
    }
    void clickAt(int position)
    {
        // The cursor is moved first so that its rectangle gives the point to click. The click
        // itself may land beside the wanted character, so the position is set again afterwards.
        moveCursor(position);
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, memo->cursorRect().center());
        moveCursor(position);
    }
    std::string text() const { return memo->toPlainText().toStdString(); }
    std::string undoHint() const { return notepad->UndoStack->GetUndoState().Hint; }

    zavtest::TempDir dir;
    QMainWindow frame;
    QMdiArea *area = new QMdiArea;
    TStatusBarAdapter *adapter = nullptr;
    ScriptedMessageSink sink;
    ScopedMessageSink installed{sink};
    TNotepad *notepad = nullptr;
    QPlainTextEdit *memo = nullptr;
};

// The text goes "abc", "ab", "abd". A backspace inside the run shortens the item instead of
// starting a deletion, so a single Undo removes everything and the hint shows only what was left.
TEST_F(NotepadTest, TypingRunWithBackspaceIsOneItem)
{
    type("abc");
    press(Qt::Key_Backspace);
    type("d");
    EXPECT_EQ(text(), "abd");
    ASSERT_EQ(notepad->UndoStack->Count(), 1);
    EXPECT_EQ(undoHint(), "Undo typing \"abd\"");
    EXPECT_EQ(notepad->UndoStack->GetUndoState().Caption, "&Undo typing");
    EXPECT_TRUE(notepad->GetModified());

    notepad->Undo();
    EXPECT_EQ(text(), "");
    EXPECT_EQ(notepad->UndoStack->GetRedoState().Hint, "Redo typing \"abd\"");
    notepad->Redo();
    EXPECT_EQ(text(), "abd");
    EXPECT_EQ(memo->textCursor().position(), 3);
}

// Hints keep 25 characters and add three dots when there were more, so 30 become 25.
TEST_F(NotepadTest, LongTextsAreCutInHints)
{
    type(QString(30, 'x'));
    EXPECT_EQ(undoHint(), "Undo typing \"" + std::string(25, 'x') + "...\"");
    // Code points, not bytes: an accented letter counts once.
    notepad->ClearTypingState();
    // 26 accented letters take 52 bytes in UTF-8. The hint must keep 25 whole letters, which is 50
    // bytes; a cut at 25 bytes would split a letter.
    type(QString(26, QChar(0xE9)));
    EXPECT_EQ(undoHint(), "Undo typing \"" + QString(25, QChar(0xE9)).toStdString() + "...\"");
}

TEST_F(NotepadTest, BackspaceBeforeTheRunTakesEarlierTextAndLineBreaks)
{
    type("ab");
    press(Qt::Key_Return);
    type("c");
    notepad->ClearTypingState();
    // The typing run has ended, so these take text from before the run and grow one deleting item,
    // across the line break: one Undo brings back all three characters.
    press(Qt::Key_Backspace, 3); // "c", the line break and "b"
    EXPECT_EQ(text(), "a");
    notepad->Undo();
    EXPECT_EQ(text(), "ab\nc");
    notepad->Redo();
    EXPECT_EQ(text(), "a");
}

TEST_F(NotepadTest, DeleteRunsAndClicks)
{
    type("0123456789");
    notepad->ClearTypingState();
    moveCursor(0);
    // Five presses make one item, so the stack holds the typing and this.
    press(Qt::Key_Delete, 5);
    EXPECT_EQ(text(), "56789");
    EXPECT_EQ(notepad->UndoStack->Count(), 2);
    EXPECT_EQ(undoHint(), "Undo deleting \"01234\"");

    // The cursor is at 0 already, so it is the click alone that ends the run of deletions.
    clickAt(0);
    press(Qt::Key_Delete, 2);
    EXPECT_EQ(notepad->UndoStack->Count(), 3) << "a click starts a new item";
    EXPECT_EQ(undoHint(), "Undo deleting \"56\"");

    moveCursor(static_cast<int>(memo->toPlainText().size()));
    press(Qt::Key_Delete);
    EXPECT_EQ(notepad->UndoStack->Count(), 3) << "Delete at the end deletes nothing";

    // There are three items: the typing, "01234" and "56". Two undos take back both deletions and
    // leave the typing.
    notepad->Undo();
    notepad->Undo();
    EXPECT_EQ(text(), "0123456789");
}

// The paste replaces "two" and its line break arrives as a single "\n". Replacing and inserting
// are one item. After Undo the cursor is at 7, the end of the old selection. After Redo it is at 7
// again, because the pasted text also has three characters: 4 + 3.
TEST_F(NotepadTest, PasteOverSelectionUndoesToTextAndCursor)
{
    type("one two three");
    select(4, 7);
    QApplication::clipboard()->setText("2\r\n2");
    notepad->PasteFromClipboard();
    EXPECT_EQ(text(), "one 2\n2 three");
    EXPECT_EQ(undoHint(), "Undo pasting \"2\n2\"");
    notepad->Undo();
    EXPECT_EQ(text(), "one two three");
    EXPECT_EQ(memo->textCursor().position(), 7);
    notepad->Redo();
    EXPECT_EQ(text(), "one 2\n2 three");
    EXPECT_EQ(memo->textCursor().position(), 7);
}

TEST_F(NotepadTest, CutAndSelectionDeleteAreDeletingItems)
{
    type("keep cut keep");
    // Positions 4 to 8 are " cut" with its leading space, so "keep keep" remains. The second
    // selection, 0 to 5, is "keep ". Each deletion is an item of its own and takes its own Undo.
    select(4, 8);
    notepad->CutToClipboard();
    EXPECT_EQ(text(), "keep keep");
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), " cut");
    EXPECT_EQ(undoHint(), "Undo deleting \" cut\"");
    select(0, 5);
    press(Qt::Key_Backspace);
    EXPECT_EQ(text(), "keep");
    notepad->Undo();
    notepad->Undo();
    EXPECT_EQ(text(), "keep cut keep");
}

TEST_F(NotepadTest, FontChangeUndoesAndTheSettingFollows)
{
    const QString before = memo->font().family();
    // Stands in for the font dialog; returning true means the user accepted the font.
    notepad->ChooseFontDialog = [](QFont &font) {
        font = QFont("Courier", 17);
        return true;
    };
    notepad->ChooseFont();
    EXPECT_EQ(memo->font().pointSize(), 17);
    EXPECT_EQ(undoHint(), "Undo change font");
    const std::string stored = AppSettings->ReadString("WindowsInfo", "TNotepad_Font", "");
    EXPECT_NE(stored.find("17"), std::string::npos) << stored;

    notepad->Undo();
    EXPECT_EQ(memo->font().family(), before);
    // Undo must write the setting back too, not only change the text box, or the next notepad
    // would open with the font that was undone.
    EXPECT_EQ(AppSettings->ReadString("WindowsInfo", "TNotepad_Font", "").find("17"), std::string::npos);
    notepad->Redo();
    EXPECT_EQ(memo->font().pointSize(), 17);
}

TEST_F(NotepadTest, InputMethodCommitIsTypingThatUndoes)
{
    type("a");
    // Input methods deliver text by an event of their own, not by key presses, so the notepad has
    // to catch it separately. The committed text is an item apart from the "a" before it.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("日本"));
    QApplication::sendEvent(memo, &commit);
    EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("a日本"));
    EXPECT_EQ(undoHint(), "Undo typing \"日本\"");
    notepad->Undo();
    EXPECT_EQ(text(), "a");
}

// Every key the text box edits with, as it reaches the text box: word and
// line deletes, the line separator, paste and cut. Undo gives back the text
// before the key and redo the text after, also when the key ends a typing
// run or replaces a selection.
TEST_F(NotepadTest, EveryEditingKeyUndoesAndRedoesWhatItReallyChanged)
{
    std::vector<QKeyCombination> keys = {
        Qt::CTRL | Qt::Key_Backspace, Qt::ALT | Qt::Key_Backspace, Qt::CTRL | Qt::Key_Delete,
        Qt::SHIFT | Qt::Key_Backspace, Qt::SHIFT | Qt::Key_Return, Qt::CTRL | Qt::SHIFT | Qt::Key_Backspace,
        Qt::CTRL | Qt::Key_K, Qt::CTRL | Qt::Key_U, Qt::SHIFT | Qt::Key_Delete, Qt::SHIFT | Qt::Key_Insert};
    // Adds whatever the running platform binds to these edits, so the list differs between
    // platforms. A key that comes up twice is merely tested twice.
    for (QKeySequence::StandardKey standard :
         {QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine,
          QKeySequence::DeleteCompleteLine, QKeySequence::InsertLineSeparator, QKeySequence::Paste,
          QKeySequence::Cut})
        for (const QKeySequence &binding : QKeySequence::keyBindings(standard))
            keys.push_back(binding[0]);
    // Where a platform binds one of them to undo or redo, that key is no edit.
    std::erase_if(keys, [](QKeyCombination key) {
        return QKeySequence::keyBindings(QKeySequence::Undo).contains(QKeySequence(key)) ||
               QKeySequence::keyBindings(QKeySequence::Redo).contains(QKeySequence(key));
    });

    // Plain text, after a typing run, and over a selection; typing and selection are not combined.
    const std::pair<bool, bool> variants[] = {{false, false}, {true, false}, {false, true}};
    for (const auto &[typed, selected] : variants) {
        for (const QKeyCombination key : keys) {
            const std::string label = QKeySequence(key).toString().toStdString() + (typed ? " after typing" : "") +
                                      (selected ? " over a selection" : "");
            QApplication::clipboard()->setText(QStringLiteral("pasted\ntext"));
            // "first line" and its line break are 11 characters, so 11 is where the second line
            // starts. Position 11 + 9 lies inside "world", between "r" and "l", and the selection
            // from 11 + 4 covers "o wor". A word delete and a line delete thus remove different
            // amounts.
            memo->setPlainText(QStringLiteral("first line\n"));
            moveCursor(11);
            if (typed)
                type("hello world");
            else
                memo->insertPlainText(QStringLiteral("hello world"));
            clickAt(11 + 9);
            if (selected)
                select(11 + 4, 11 + 9);
            const std::string before = text();
            const int items = notepad->UndoStack->Count();
            QTest::keyClick(memo, key.key(), key.keyboardModifiers());
            const std::string after = text();
            // The text decides whether the key was an edit. If nothing changed, no item may have
            // been added, or Undo would seem to do nothing.
            if (after == before) { // a key this platform binds to nothing
                EXPECT_EQ(notepad->UndoStack->Count(), items) << label;
                continue;
            }
            notepad->Undo();
            EXPECT_EQ(text(), before) << label;
            notepad->Redo();
            EXPECT_EQ(text(), after) << label;
            notepad->Undo();
            // The key's item has been undone for the second time here, so the next Undo has to
            // reach the typing run and remove it whole.
            if (typed) {
                notepad->Undo();
                EXPECT_EQ(text(), "first line\n") << label;
            }
        }
    }
    // The word deletes did delete, and say what.
    memo->setPlainText(QStringLiteral("hello world"));
    // The plain Backspace takes "d" and the word delete takes "worl". The hint names only "worl",
    // so the two did not merge into one item.
    moveCursor(11);
    press(Qt::Key_Backspace);
    QTest::keyClick(memo, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(text(), "hello ");
    EXPECT_EQ(undoHint(), "Undo deleting \"worl\"");
}

// The text box goes with the window's children, after the notepad's own
// part: nothing of the notepad may still be listening to it then (checked
// by the sanitizer build of these tests).
TEST_F(NotepadTest, ClosingTheFocusedNotepadKeepsItsNotes)
{
    type("kept");
    memo->setFocus();
    notepad->close();
    QApplication::processEvents();
    // processEvents() alone does not carry out deferred deletes outside a running event loop, so
    // they are sent here by hand. Without this the window would still exist at the checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Notepad, nullptr);
    EXPECT_EQ(NotepadText, (std::vector<std::string>{"kept"}));
}

TEST_F(NotepadTest, AnEditWithoutAnItemClearsTheStack)
{
    type("abc");
    // The older items describe a text that is no longer there, and undoing them could damage it,
    // so the stack is emptied. The notes still follow the edit at once, while the window is open.
    memo->insertPlainText("x"); // a road no item covers
    EXPECT_EQ(notepad->UndoStack->Count(), 0);
    EXPECT_TRUE(notepad->GetModified());
    EXPECT_EQ(NotepadText, (std::vector<std::string>{"abcx"}));
}

TEST_F(NotepadTest, NotesOutliveTheWindow)
{
    type("first");
    press(Qt::Key_Return);
    type("second");
    // The window is deleted without being closed first; its notes must be in NotepadText all the
    // same, one entry per line. The window opened next joins them again and counts as unmodified.
    delete notepad;
    EXPECT_EQ(Notepad, nullptr);
    EXPECT_EQ(NotepadText, (std::vector<std::string>{"first", "second"}));
    TNotepad *again = ShowNotepad(area);
    EXPECT_EQ(again->Memo1->toPlainText().toStdString(), "first\nsecond");
    EXPECT_FALSE(again->GetModified());

    frame.resize(700, 420);
    again->resize(600, 300);
    std::filesystem::create_directories("test-artifacts");
    frame.grab().save("test-artifacts/notepad.png");
}

TEST_F(NotepadTest, ExportWritesUtf8WithCrLfAndNeverOverADataFile)
{
    type(QString::fromUtf8("Ré"));
    press(Qt::Key_Return);
    type("2");
    TZav2Dat data;
    data.FileName = dir.file("birds.zav").string();
    // Makes data the current data set for this test only. It is declared after data, so the global
    // is put back before data is destroyed.
    const TScopedValue current(CurrentData, &data);
    EXPECT_EQ(notepad->SuggestedExportName(), dir.file("birds.txt").string());

    // A desktop file's name typed by mistake.
    const std::string desktopFile = dir.file("survey.zdk").string();
    // Queued before SaveAs(), which blocks in its file dialog; the timer fires inside that
    // dialog's event loop. accept() is not public in QFileDialog, hence the call by name.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString(desktopFile));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    notepad->SaveAs();
    // The name ending in .zdk is not used: the notes go to survey.txt instead. The accented letter
    // is two bytes there, and the last line gets its line end as well.
    EXPECT_FALSE(std::filesystem::exists(desktopFile));
    EXPECT_EQ(zavtest::readFileBytes(dir.file("survey.txt")), "R\xC3\xA9\r\n2\r\n");
    EXPECT_FALSE(notepad->GetModified());
}

TEST_F(NotepadTest, TwoPagesPrintToPdf)
{
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << QString("Line %1 of the notes").arg(i);
    // The notes are replaced directly and the window is opened anew, so that it loads all 120
    // lines without any typing.
    NotepadText.clear();
    for (const QString &line : lines)
        NotepadText.push_back(line.toStdString());
    delete notepad;
    notepad = ShowNotepad(area);
    const std::string pdf = dir.file("notes.pdf").string();
    // Takes the place of the printer dialog and sends the output to a PDF file.
    notepad->ChoosePrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    notepad->PrintContents();
    EXPECT_FALSE(StatusCtrls->Busy());
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::filesystem::copy_file(pdf, "test-artifacts/notepad-print.pdf", std::filesystem::copy_options::overwrite_existing);
    ZAV_NEED_CHECKER(zavtest::HaveProgram("pdftotext"), "pdftotext (poppler-utils)");
    // 120 lines need two pages. The first line must be on page one and the last on page two, so
    // nothing is lost at the page break.
    const std::vector<std::string> pages = zavtest::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0].find("Notes for current"), std::string::npos);
    EXPECT_NE(pages[0].find("Line 1 of the notes"), std::string::npos);
    EXPECT_NE(pages[1].find("Line 120 of the notes"), std::string::npos);
}

} // namespace
