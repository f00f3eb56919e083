/*
 * Holds the notes in a plain text box and records edits as undo items of its own, the box's
 * built-in undo being switched off. An event filter catches keys, input-method text and mouse
 * clicks, and the handlers put an item on UndoStack and apply the edit. m_itemEditDepth is raised
 * around changes the notepad makes itself; a change arriving at depth 0 has no item, so
 * contentsChange empties the stack and marks the notes modified. The text is also copied to
 * NotepadText after every change, and FormShow fills the box from there.
 */
#include "app/Notepad.h"

#include "app/NotepadUndo.h"
#include "base/Exceptions.h"
#include "base/Utf8.h"
#include "datamodel/Zav2Dat.h"
#include "foundation/LinePrinter.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxDLib.h"
#include "foundation/PlxIniFile.h"
#include "foundation/StatusCtrls.h"
#include "foundation/StreamHelpers.h"
#include "foundation/WriteRoad.h"
#include "foundation/ui/FontHelpers.h"
#include "foundation/ui/HelpContext.h"
#include "foundation/ui/MainForm.h"
#include "foundation/ui/PlxFileDialogs.h"
#include "foundation/ui/PrinterSelection.h"
#include "platform/AtomicFile.h"
#include "platform/ui/QtPrinterDevice.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>

#include <cstdio>
#include <filesystem>

namespace zav {

// Lives apart from the window, so the notes survive its closing. An empty list means no notes.
std::vector<std::string> NotepadText;

namespace {

constexpr int NotepadHelpContext = 65000;

// Hands the events of one object to a function before the object sees them.
class TEventHook : public QObject {
public:
    TEventHook(QObject *parent, std::function<bool(QObject *, QEvent *)> hook)
        : QObject(parent), m_hook(std::move(hook))
    {
    }

protected:
    // A true result from the hook keeps the event from the watched object.
    bool eventFilter(QObject *watched, QEvent *event) override { return m_hook(watched, event); }

private:
    std::function<bool(QObject *, QEvent *)> m_hook;
};

// A text box hands a selection's line breaks out as paragraph separators.
QString plainText(QString text)
{
    text.replace(QChar::ParagraphSeparator, QChar('\n'));
    text.replace(QChar::LineSeparator, QChar('\n'));
    return text;
}

// The notes keep one kind of line break, whatever the clipboard carries.
QString withNewlines(QString text)
{
    // The pairs must go first: the other way round "a\r\nb" would become "a\n\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

QString selectedText(const QTextCursor &cursor)
{
    return plainText(cursor.selectedText());
}

// Memo1KeyDown lets these keys through without ending a run. Otherwise pressing Shift for a
// capital would start a new undo item in the middle of a word.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// The character a key types, as the classification sees it: Backspace 8,
// Tab 9, Return 13; a null character for keys that type nothing.
QChar typedCharacter(const QKeyEvent *event)
{
    // With other modifiers these keys delete a word or a line, or break the
    // line without a new paragraph: edits a typing run cannot follow.
    const Qt::KeyboardModifiers others = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Backspace:
        // Shift with Backspace still counts as Backspace. Ctrl with Backspace gives a null
        // character, and recordKeyEdit then finds out what it removed.
        return (others & ~Qt::ShiftModifier) == Qt::NoModifier ? QChar(8) : QChar();
    case Qt::Key_Tab:
        return others == Qt::NoModifier ? QChar(9) : QChar();
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return others == Qt::NoModifier ? QChar(13) : QChar();
    default:
        break;
    }
    const QString text = event->text();
    // Some keys, Escape among them, can report a control character as their text; that is not
    // typing.
    if (text.isEmpty() || text.at(0).category() == QChar::Other_Control)
        return QChar();
    return text.at(0);
}

// The one stretch in which two texts differ: where it starts, the text it
// held and the text it holds now, never splitting a surrogate pair.
struct TTextChange {
    int Position = 0;
    QString Removed;
    QString Inserted;
};

// Trims the common start, then the common end. From "abcd" to "abXd" the prefix is 2 and the
// suffix 1, which leaves position 2, "c" removed and "X" inserted.
TTextChange textChange(const QString &before, const QString &after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before.at(prefix) == after.at(prefix))
        ++prefix;
    // When only the second halves of two surrogate pairs differ, the shared first half is given
    // back to the changed stretch.
    if (prefix > 0 && before.at(prefix - 1).isHighSurrogate())
        --prefix;
    qsizetype suffix = 0;
    // The suffix may not run into the prefix. From "aa" to "a" the prefix is 1, so the suffix
    // stays 0 and one "a" is removed at position 1.
    while (suffix < shorter - prefix && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    if (suffix > 0 && before.at(before.size() - suffix).isLowSurrogate())
        --suffix;
    // Paragraph ends become the items' "\n"; a line separator stays itself.
    const auto stretch = [&](const QString &text) {
        return text.mid(prefix, text.size() - prefix - suffix).replace(QChar::ParagraphSeparator, QChar('\n'));
    };
    return {static_cast<int>(prefix), stretch(before), stretch(after)};
}

bool isTextFileExtension(const std::filesystem::path &name)
{
    // Upper case makes ".zav" and ".ZAV" alike. A name without an extension passes as a text file
    // and is kept as it is.
    const std::string ext = UpperCaseAscii(name.extension().string());
    return ext != ".ZAV" && ext != ".ZDK";
}

} // namespace

TNotepad::TNotepad(QWidget *parent) : TPlxForm("TNotepad", parent)
{
    setWindowTitle(tr("Notepad"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setUndoRedoEnabled(false);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(false);
    // Dropped text would change the box without an undo item and so empty the stack; the box and
    // its viewport both refuse drops.
    Memo1->setAcceptDrops(false);
    Memo1->viewport()->setAcceptDrops(false);
    setWidget(Memo1);

    auto *hook = new TEventHook(this, [this](QObject *watched, QEvent *event) {
        if (watched == Memo1) {
            if (event->type() == QEvent::KeyPress)
                return Memo1KeyDown(static_cast<QKeyEvent *>(event));
            if (event->type() == QEvent::InputMethod)
                return handleInputMethod(static_cast<QInputMethodEvent *>(event));
        } else if (event->type() == QEvent::MouseButtonPress) {
            // A click can move the cursor, so the next key must start a new item.
            ClearTypingState();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            return handleMiddleClickPaste(static_cast<QMouseEvent *>(event));
        }
        return false;
    });
    // Keys and input-method events arrive at the box itself, mouse events at its viewport, hence a
    // filter on both.
    Memo1->installEventFilter(hook);
    Memo1->viewport()->installEventFilter(hook);
    m_memoHook = hook;

    // The box's standard menu would cut and paste past the undo items, so a menu of the notepad's
    // own commands takes its place.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.addAction(tr("Cu&t"), this, &TNotepad::CutToClipboard);
        menu.addAction(tr("&Copy"), this, &TNotepad::CopyToClipboard);
        menu.addAction(tr("&Paste"), this, &TNotepad::PasteFromClipboard);
        menu.exec(Memo1->viewport()->mapToGlobal(pos));
    });
    connect(Memo1->document(), &QTextDocument::contentsChange, this, &TNotepad::contentsChange);
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { NotepadText = Lines(); });

    ChooseFontDialog = [this](QFont &font) {
        bool ok = false;
        font = QFontDialog::getFont(&ok, font, this);
        return ok;
    };
    ChoosePrinter = [this](QPrinter &printer) {
        if (!PrintersInstalled())
            return ChooseDefaultPrinterOrPdf(printer, this);
        QPrintDialog dialog(&printer, this);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, Memo1->textCursor().hasSelection());
        return dialog.exec() == QDialog::Accepted;
    };
    // A page of notes, beside the other windows rather than over them.
    resize(FirstWindowSize(0.45, QSize(440, 320)));
    OccupySlot(awNotepad, Notepad);
}

TNotepad::~TNotepad()
{
    // The text box outlives this part of the window: it goes with the base
    // window's children. Whatever it sends while it goes must find nothing
    // of the notepad listening. The notes stay: they followed every change.
    delete m_memoHook;
    disconnect(Memo1, nullptr, this, nullptr);
    disconnect(Memo1->document(), nullptr, this, nullptr);
}

bool TNotepad::IsEmpty() const
{
    return Memo1->document()->isEmpty();
}

bool TNotepad::HasSelection() const
{
    return Memo1->textCursor().hasSelection();
}

TNotepad *ShowNotepad(QMdiArea *area)
{
    if (!Notepad) {
        // Creating the window must set the global Notepad, since that is what gets activated and
        // returned below.
        auto *notepad = new TNotepad;
        area->addSubWindow(notepad);
        notepad->show();
    }
    area->setActiveSubWindow(Notepad);
    return Notepad;
}

// ---- lines and state ----

std::vector<std::string> TNotepad::Lines() const
{
    std::vector<std::string> lines;
    for (QTextBlock block = Memo1->document()->begin(); block.isValid(); block = block.next())
        lines.push_back(block.text().toStdString());
    // An empty text box still has one empty block. It counts as no lines, so Save writes an empty
    // file instead of a lone line break.
    if (lines.size() == 1 && lines.front().empty())
        lines.clear();
    return lines;
}

void TNotepad::fillFromNotepadText()
{
    QStringList lines;
    for (const std::string &line : NotepadText)
        lines << QString::fromStdString(line);
    // The raised depth keeps contentsChange from taking the filling for an unrecorded change. The
    // text is joined from a copy, because setPlainText makes textChanged rewrite NotepadText.
    ++m_itemEditDepth;
    Memo1->setPlainText(lines.join('\n'));
    --m_itemEditDepth;
}

void TNotepad::FormShow()
{
    TPlxForm::FormShow();
    fillFromNotepadText();
    SetModified(false);
}

bool TNotepad::GetModified() const
{
    // The stack knows of changes that have items. The flag remembers one that had none, which the
    // emptied stack could no longer show.
    return UndoStack->IsModified() || m_untrackedChange;
}

void TNotepad::SetModified(bool value)
{
    UndoStack->SetModifiedState(value);
    if (!value)
        m_untrackedChange = false;
}

// A run is a series of keys merged into one undo item. Ending both kinds makes the next key start
// a new item, so commands call this before they act.
void TNotepad::ClearTypingState()
{
    m_typingRun = false;
    m_deleteRun = false;
}

void TNotepad::contentsChange(int /*position*/, int charsRemoved, int charsAdded)
{
    if (m_itemEditDepth > 0 || (charsRemoved == 0 && charsAdded == 0))
        return;
    // The items hold positions in the text as they knew it. After a change they did not record,
    // undoing them could hit the wrong place, so they are dropped.
    UndoStack->Clear();
    ClearTypingState();
    m_untrackedChange = true;
}

// ---- undo items ----

void TNotepad::pushItem(std::unique_ptr<TUndoItem> item)
{
    ++m_itemEditDepth;
    bool kept = false;
    try {
        kept = UndoStack->DoAction(std::move(item), false);
    } catch (...) {
        // Left raised after an exception, the depth would make contentsChange ignore every later
        // change.
        --m_itemEditDepth;
        throw;
    }
    --m_itemEditDepth;
    if (!kept)
        TaskMessageDlg(UndoStack->FullStackMessage(), mtInformation, mbOK);
}

void TNotepad::forwardToMemo(QEvent *event)
{
    // Calling event directly passes by the event filter, which would otherwise catch the same key
    // again and recurse. Handlers that forward a key return true, so that the box does not get it
    // twice.
    ++m_itemEditDepth;
    static_cast<QObject *>(Memo1)->event(event);
    --m_itemEditDepth;
}

template <class Item> Item *TNotepad::currentItemOf() const
{
    // Null when there is no current item or it is of another class. Derived classes match as well,
    // hence the second cast in handleDeleteKey.
    return dynamic_cast<Item *>(UndoStack->CurrentUndoItem());
}

void TNotepad::Undo()
{
    ClearTypingState();
    // The undone edit changes the text too; at depth 0 it would empty the very stack it came from.
    ++m_itemEditDepth;
    UndoStack->Undo(1);
    --m_itemEditDepth;
}

void TNotepad::Redo()
{
    ClearTypingState();
    ++m_itemEditDepth;
    UndoStack->Redo(1);
    --m_itemEditDepth;
}

// ---- keys ----

bool TNotepad::Memo1KeyDown(QKeyEvent *event)
{
    // The order matters: commands come first, then bare modifiers, which leave the runs alone,
    // then erasing a selection, a plain Delete and everything else.
    if (handleCommandKey(event))
        return true;
    if (isModifierKey(event->key()))
        return false;
    const QTextCursor cursor = Memo1->textCursor();
    // With a selection Backspace and Delete do the same, so either records the whole selection as
    // one item outside any run.
    const bool erasing = typedCharacter(event) == QChar(8) ||
                         (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier);
    if (erasing && cursor.hasSelection()) {
        ClearTypingState();
        pushItem(std::make_unique<TClearingUndoItem>(Memo1, cursor.selectionStart(), selectedText(cursor)));
        forwardToMemo(event);
        return true;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier)
        return handleDeleteKey(event);
    // The key is not a plain Delete here, so a series of deletes ends.
    m_deleteRun = false;
    return handleCharacterKey(event);
}

bool TNotepad::handleCommandKey(QKeyEvent *event)
{
    using Command = void (TNotepad::*)();
    const std::pair<QKeySequence::StandardKey, Command> commands[] = {
        {QKeySequence::Cut, &TNotepad::CutToClipboard},    {QKeySequence::Copy, &TNotepad::CopyToClipboard},
        {QKeySequence::Paste, &TNotepad::PasteFromClipboard}, {QKeySequence::SelectAll, &TNotepad::SelectAll},
        {QKeySequence::Undo, &TNotepad::Undo},               {QKeySequence::Redo, &TNotepad::Redo},
    };
    for (const auto &[key, command] : commands) {
        // matches accepts whatever combinations the platform gives a command, such as Shift+Insert
        // for Paste on Windows.
        if (event->matches(key)) {
            (this->*command)();
            return true;
        }
    }
    return false;
}

bool TNotepad::handleDeleteKey(QKeyEvent *event)
{
    m_typingRun = false;
    const int position = Memo1->textCursor().position();
    QTextDocument *document = Memo1->document();
    // characterCount includes the closing paragraph end: "abc" counts 4, so at position 3 there is
    // nothing to delete and nothing is recorded.
    if (position < document->characterCount() - 1) {
        const QString character = plainText(QString(document->characterAt(position)));
        auto *current = currentItemOf<TClearingUndoItem>();
        // Repeated deletes at one position extend the same item, so deleting "a" and then "b" is
        // undone in one step. A pasting item passes the first cast but must not be extended.
        if (m_deleteRun && current && !dynamic_cast<TPastingUndoItem *>(current)) {
            current->AddText(character);
        } else {
            pushItem(std::make_unique<TClearingUndoItem>(Memo1, position, character));
            m_deleteRun = true;
        }
    }
    forwardToMemo(event);
    return true;
}

bool TNotepad::handleCharacterKey(QKeyEvent *event)
{
    const QChar character = typedCharacter(event);
    // As the text box decides: a key with Ctrl (and perhaps Shift) types
    // nothing; Ctrl with Alt is AltGr on many keyboards, and does.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool control = (modifiers & ~Qt::ShiftModifier) == Qt::ControlModifier;
    const bool plain = !control && ((modifiers & ~Qt::ShiftModifier) == Qt::NoModifier || !event->text().isEmpty());
    // Arrow keys end the run here and change no text; keys such as Ctrl+Backspace get their item
    // from a comparison of the text.
    if (character.isNull() || !plain) {
        m_typingRun = false;
        return recordKeyEdit(event);
    }
    const QTextCursor cursor = Memo1->textCursor();
    auto *current = currentItemOf<TTypingUndoItem>();
    // Both are needed: the flag tells that nothing came between the keys, the cast that the last
    // item can take another character.
    if (m_typingRun && current) {
        current->AddChar(character, cursor.position());
    } else {
        if (character == QChar(8) && !cursor.hasSelection() && cursor.position() == 0)
            return true; // nothing to take back, nothing to record
        // The typed character replaces any selection, so the item keeps the selected text and its
        // start for undoing.
        pushItem(std::make_unique<TTypingUndoItem>(Memo1, cursor.selectionStart(), selectedText(cursor), character));
        m_typingRun = true;
    }
    forwardToMemo(event);
    return true;
}

bool TNotepad::recordKeyEdit(QKeyEvent *event)
{
    // The raw text has one character per document position, so an index into it serves directly as
    // a cursor position.
    const QString before = Memo1->document()->toRawText();
    // Here the edit comes before its item, because what the key removes or inserts is known only
    // afterwards.
    forwardToMemo(event);
    const QString after = Memo1->document()->toRawText();
    if (after == before)
        return true;
    ClearTypingState();
    TTextChange change = textChange(before, after);
    // A pure removal needs only the old text; otherwise the item holds both the old and the new.
    if (change.Inserted.isEmpty())
        pushItem(std::make_unique<TClearingUndoItem>(Memo1, change.Position, change.Removed));
    else
        pushItem(std::make_unique<TPastingUndoItem>(Memo1, change.Position, change.Removed, change.Inserted));
    return true;
}

bool TNotepad::handleInputMethod(QInputMethodEvent *event)
{
    const QString commit = withNewlines(event->commitString());
    // With nothing committed or replaced the text is still being composed, and the box shows that
    // itself.
    if (commit.isEmpty() && event->replacementLength() == 0)
        return false;
    ClearTypingState();
    QTextCursor cursor = Memo1->textCursor();
    if (!cursor.hasSelection() && event->replacementLength() > 0) {
        // replacementStart counts from the cursor and may be negative: cursor 10, start -3 and
        // length 3 select 7 to 10.
        const int start = std::max(0, cursor.position() + event->replacementStart());
        cursor.setPosition(start);
        cursor.setPosition(start + event->replacementLength(), QTextCursor::KeepAnchor);
    }
    const int start = cursor.selectionStart();
    // The whole commit becomes one item, so it is undone at once: with start 7, two characters are
    // added at 7 and 8. The character is null when the event only removes text.
    auto item = std::make_unique<TTypingUndoItem>(Memo1, start, selectedText(cursor), commit.isEmpty() ? QChar() : commit.at(0));
    for (qsizetype i = 1; i < commit.size(); ++i)
        item->AddChar(commit.at(i), start + static_cast<int>(i));
    pushItem(std::move(item));
    ++m_itemEditDepth;
    cursor.insertText(commit);
    Memo1->setTextCursor(cursor);
    --m_itemEditDepth;
    return true;
}

bool TNotepad::handleMiddleClickPaste(QMouseEvent *event)
{
    QClipboard *clipboard = QApplication::clipboard();
    // Only some platforms, X11 for one, have a selection clipboard; elsewhere the click is left to
    // the box.
    if (event->button() != Qt::MiddleButton || !clipboard->supportsSelection())
        return false;
    const QString text = withNewlines(clipboard->text(QClipboard::Selection));
    // The click is consumed even with nothing to paste.
    if (text.isEmpty())
        return true;
    // Puts a cursor without a selection at the clicked spot, so the paste replaces nothing.
    Memo1->setTextCursor(Memo1->cursorForPosition(event->position().toPoint()));
    pasteText(text);
    return true;
}

void TNotepad::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1)
        ShowHelpContext(NotepadHelpContext);
}

// ---- commands ----

void TNotepad::CutToClipboard()
{
    ClearTypingState();
    QTextCursor cursor = Memo1->textCursor();
    if (!cursor.hasSelection())
        return;
    // Recorded before the cut, while the selected text can still be read.
    pushItem(std::make_unique<TClearingUndoItem>(Memo1, cursor.selectionStart(), selectedText(cursor)));
    ++m_itemEditDepth;
    Memo1->cut();
    --m_itemEditDepth;
}

void TNotepad::CopyToClipboard()
{
    ClearTypingState();
    Memo1->copy();
}

void TNotepad::pasteText(const QString &text)
{
    QTextCursor cursor = Memo1->textCursor();
    // One item holds the replaced selection and the new text, so a single undo brings the old text
    // back.
    pushItem(std::make_unique<TPastingUndoItem>(Memo1, cursor.selectionStart(), selectedText(cursor), text));
    ++m_itemEditDepth;
    cursor.insertText(text);
    // textCursor gave a copy; setting it back leaves the visible cursor after the pasted text.
    Memo1->setTextCursor(cursor);
    Memo1->ensureCursorVisible();
    --m_itemEditDepth;
}

void TNotepad::PasteFromClipboard()
{
    ClearTypingState();
    const QString text = withNewlines(QApplication::clipboard()->text());
    if (!text.isEmpty())
        pasteText(text);
}

void TNotepad::DeleteSelection()
{
    ClearTypingState();
    // Imitates the Delete key to share its recording. Without a selection this removes the
    // character after the cursor.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    Memo1KeyDown(&press);
}

void TNotepad::SelectAll()
{
    ClearTypingState();
    Memo1->selectAll();
}

void TNotepad::ChooseFont()
{
    ClearTypingState();
    QFont font = Memo1->font();
    if (ChooseFontDialog && ChooseFontDialog(font))
        pushItem(std::make_unique<TFontChangeUndoItem>(Memo1, font, this));
}

// ---- files ----

std::string TNotepad::SuggestedExportName() const
{
    // A name already used for the notes wins; otherwise data in "turns.zav" suggests "turns.txt".
    if (!FileName.empty())
        return FileName;
    if (!CurrentData || CurrentData->FileName.empty())
        return {};
    return std::filesystem::path(CurrentData->FileName).replace_extension(".txt").string();
}

void TNotepad::Save()
{
    ClearTypingState();
    // SaveAs comes back here through ExportTo once a name is chosen.
    if (FileName.empty()) {
        SaveAs();
        return;
    }
    std::string bytes;
    // The last line gets its break too: "a" and "b" are written as "a\r\nb\r\n".
    for (const std::string &line : Lines())
        bytes += line + "\r\n";
    try {
        WriteFileAtomically(FileName, bytes, false);
    } catch (const EFileNotWritten &error) {
        // Returning here leaves the notes marked as modified after a failed write.
        ErrorMsg(error.what());
        return;
    }
    SetModified(false);
}

void TNotepad::SaveAs()
{
    ClearTypingState();
    TSavePlxFileDialog dialog(this);
    dialog.RegistryRoot = AppSettings ? AppSettings->GetFileName() : std::string();
    dialog.TextFileMode = true;
    dialog.setWindowTitle(tr("Export notes"));
    dialog.SetFilter("Text files (*.txt)|*.txt");
    dialog.SetFileName(SuggestedExportName());
    if (dialog.Execute())
        ExportTo(dialog.FileName());
}

void TNotepad::ExportTo(const std::string &chosenName)
{
    std::filesystem::path chosen = chosenName;
    // Notes never take the place of a data or desktop file.
    if (!isTextFileExtension(chosen))
        chosen.replace_extension(".txt");
    // Asked about the final name, since the extension may just have changed and point to another
    // file than the one chosen.
    if (!MayExportTo(chosen.string()))
        return;
    // Kept even if the write then fails, so the next Save tries the same name.
    FileName = chosen.string();
    Save();
}

// ---- printing ----

void TNotepad::printLines(QPrinter &printer)
{
    TQtPrinterDevice device(printer);
    TLinePrinter linePrinter(&device);
    linePrinter.Lines = Lines();
    // pointSize is -1 for a font sized in pixels, hence the lower limit of 1.
    linePrinter.SetFont(TFont{FontToDesc(Memo1->font()).Name, std::max(1, Memo1->font().pointSize())});
    linePrinter.SetMarginLeft(LeftMargin);
    linePrinter.SetMarginRight(RightMargin);
    linePrinter.SetMarginTop(TopMargin);
    linePrinter.SetMarginBottom(BottomMargin);
    linePrinter.PageBorders = PrintBorder ? 0x0F : 0;
    char width[32];
    // A print width of 6.5 gives "^6.50", which header and footer share.
    std::snprintf(width, sizeof width, "^%.2f", linePrinter.PrintWidth());
    linePrinter.HeaderFormat = linePrinter.FooterFormat = width;
    linePrinter.Header = "Notes for " + HeaderSubject;
    linePrinter.Footer = "{$PAGE}";
    linePrinter.BeginDoc();
    try {
        linePrinter.PrintLines(false);
    } catch (...) {
        // Closes the print job before the exception goes on to the caller.
        linePrinter.EndDoc();
        throw;
    }
    linePrinter.EndDoc();
}

void TNotepad::PrintContents()
{
    ClearTypingState();
    QPrinter &printer = CurrentPrinter();
    if (!ChoosePrinter || !ChoosePrinter(printer))
        return;
    PrinterChanged();
    // Both objects last until the function ends, also when printing throws.
    const TBusyStatusScope busy("Printing...");
    const TProgressRange progress(0);
    printLines(printer);
}

// ---- settings and desktop ----

void TNotepad::SaveWindowSettings()
{
    TPlxForm::SaveWindowSettings();
    SaveFontSetting(Memo1->font());
}

void TNotepad::LoadWindowSettings()
{
    TPlxForm::LoadWindowSettings();
    QFont font = Memo1->font();
    LoadFontSetting(font);
    Memo1->setFont(font);
}

void TNotepad::WriteWindowState(TStream *stream)
{
    TPlxForm::WriteWindowState(stream);
    // The font follows the base window's state in the stream; ReadWindowState must read the two in
    // this same order.
    WriteFontToStream(*stream, FontToDesc(Memo1->font()));
    SetModified(false);
}

void TNotepad::ReadWindowState(TStream *stream)
{
    TPlxForm::ReadWindowState(stream);
    TFontDesc desc;
    ReadFontFromStream(*stream, desc);
    Memo1->setFont(DescToFont(desc));
}

} // namespace zav
