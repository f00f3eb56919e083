/*
 * Takes the notepad's text and font edits back and makes them again. The text items hold a
 * position, the text removed there and, for pasting and typing, the text put in its place; undo
 * and redo swap one for the other through a shared replace step and then set the cursor. Positions
 * are absolute, so an item works only while the document is as its edit left it. The font item
 * differs in that its Execute does the change itself.
 */
#include "app/NotepadUndo.h"

#include "app/Notepad.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace zav {

namespace {

constexpr int HintTextLength = 25;
constexpr QChar Backspace(8);

// A run of code points, so that a cut never splits a surrogate pair.
QString firstCodePoints(const QString &text, int count)
{
    // Counts UTF-16 units, which can exceed the code points taken: 24 letters and then an emoji
    // give 26 units for a count of 25.
    int units = 0;
    for (int taken = 0; taken < count && units < text.size(); ++taken)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return text.left(units);
}

std::string quotedHint(const char *verb, const QString &text)
{
    return std::string(verb) + " \"" + NotepadHintText(text) + "\"";
}

} // namespace

std::string NotepadHintText(const QString &text)
{
    const QString head = firstCodePoints(text, HintTextLength);
    // Text of exactly 25 code points comes back whole, without dots.
    return (head.size() < text.size() ? head + "..." : head).toStdString();
}

// ---- TClearingUndoItem ----

TClearingUndoItem::TClearingUndoItem(QPlainTextEdit *memo, int position, const QString &deletedText)
    : m_memo(memo), m_position(position), m_deletedText(deletedText)
{
    const QTextCursor cursor = memo->textCursor();
    // Read while the replaced text is still selected, so the undo of a paste or of typing puts the
    // cursor behind the restored text: a selection from 2 to 5 gives 5.
    m_cursorPosition = cursor.hasSelection() ? cursor.selectionEnd() : cursor.position();
}

void TClearingUndoItem::AddText(const QString &character)
{
    m_deletedText += character;
}

std::string TClearingUndoItem::GetUndoHint() const
{
    return quotedHint("Undo deleting", m_deletedText);
}

std::string TClearingUndoItem::GetRedoHint() const
{
    return quotedHint("Redo deleting", m_deletedText);
}

void TClearingUndoItem::placeCursor(int position) const
{
    QTextCursor cursor = m_memo->textCursor();
    cursor.setPosition(position);
    m_memo->setTextCursor(cursor);
    m_memo->ensureCursorVisible();
}

// A length of 0 makes this a plain insertion and an empty text a plain deletion. Lengths can be
// taken from string sizes because a "\n" fills one cursor position, as a paragraph break does.
void TClearingUndoItem::replaceText(int position, int length, const QString &text) const
{
    QTextCursor cursor(m_memo->document());
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

void TClearingUndoItem::Undo()
{
    replaceText(m_position, 0, m_deletedText);
    placeCursor(m_position + static_cast<int>(m_deletedText.size()));
}

void TClearingUndoItem::Redo()
{
    replaceText(m_position, static_cast<int>(m_deletedText.size()), {});
    placeCursor(m_position);
}

// ---- TPastingUndoItem ----

TPastingUndoItem::TPastingUndoItem(QPlainTextEdit *memo, int position, const QString &replacedText,
                                   const QString &insertedText)
    : TClearingUndoItem(memo, position, replacedText),
      m_endPosition(position + static_cast<int>(insertedText.size())), m_insertedText(insertedText)
{
}

std::string TPastingUndoItem::GetUndoHint() const
{
    return quotedHint("Undo pasting", m_insertedText);
}

std::string TPastingUndoItem::GetRedoHint() const
{
    return quotedHint("Redo pasting", m_insertedText);
}

void TPastingUndoItem::Undo()
{
    replaceText(m_position, static_cast<int>(m_insertedText.size()), m_deletedText);
    placeCursor(m_cursorPosition);
}

void TPastingUndoItem::Redo()
{
    replaceText(std::min(m_position, m_endPosition), static_cast<int>(m_deletedText.size()), m_insertedText);
    placeCursor(m_endPosition);
}

// ---- TTypingUndoItem ----

TTypingUndoItem::TTypingUndoItem(QPlainTextEdit *memo, int position, const QString &replacedText,
                                 QChar firstCharacter)
    : TPastingUndoItem(memo, position, replacedText, {})
{
    AddChar(firstCharacter, position);
}

// Must run before the text box handles the key, since Backspace reads the doomed character from
// the document. With "abc" and the cursor at 3, typing x gives end position 4; one Backspace
// empties the inserted text, and a second stores "c" as deleted and moves the start to 2. Undo
// then inserts "c" at 2.
void TTypingUndoItem::AddChar(QChar character, int cursorPosition)
{
    if (character != Backspace) {
        m_insertedText += character == QChar('\r') ? QChar('\n') : character;
        m_endPosition = cursorPosition + 1;
        return;
    }
    // At the start of the document Backspace removes nothing, so the item must stay unchanged.
    if (cursorPosition <= 0)
        return;
    if (!m_insertedText.isEmpty()) {
        m_insertedText.chop(1);
    } else {
        const QChar before = m_memo->document()->characterAt(cursorPosition - 1);
        // The document reports a line break as a paragraph separator, while the items store "\n".
        m_deletedText.prepend(before == QChar::ParagraphSeparator ? QChar('\n') : before);
        --m_position;
    }
    m_endPosition = cursorPosition - 1;
}

std::string TTypingUndoItem::GetUndoHint() const
{
    return quotedHint("Undo typing", m_insertedText);
}

std::string TTypingUndoItem::GetRedoHint() const
{
    return quotedHint("Redo typing", m_insertedText);
}

// ---- TFontChangeUndoItem ----

TFontChangeUndoItem::TFontChangeUndoItem(QPlainTextEdit *memo, const QFont &newFont, TNotepad *notepad)
    : m_memo(memo), m_newFont(newFont), m_notepad(notepad)
{
}

void TFontChangeUndoItem::apply(const QFont &font) const
{
    m_memo->setFont(font);
    m_notepad->SaveFontSetting(font);
}

void TFontChangeUndoItem::Execute()
{
    // Undo depends on this font, so Execute has to run before it.
    m_previousFont = m_memo->font();
    apply(m_newFont);
}

void TFontChangeUndoItem::Undo()
{
    apply(m_previousFont);
}

void TFontChangeUndoItem::Redo()
{
    apply(m_newFont);
}

} // namespace zav
