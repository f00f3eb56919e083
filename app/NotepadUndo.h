#pragma once

#include "foundation/UndoStack.h"

#include <QFont>
#include <QString>

class QPlainTextEdit;

namespace zav {

class TNotepad;

// The notes' edit commands. The text box makes each edit itself as the key
// or command reaches it, so pushing an item changes nothing; the item
// remembers enough to take the edit back and make it again. Positions are
// the text box's cursor positions; line breaks are "\n".

// Deleted text: Delete, Backspace over a selection, Cut.
class TClearingUndoItem : public TUndoItem {
public:
    TClearingUndoItem(QPlainTextEdit *memo, int position, const QString &deletedText);

    // One more character taken away by a run of Delete presses.
    void AddText(const QString &character);

    std::string GetUndoHint() const override;
    std::string GetRedoHint() const override;
    std::string GetUndoCaption() const override { return "&Undo deleting"; }
    std::string GetRedoCaption() const override { return "&Redo deleting"; }

    void Execute() override {}
    void Undo() override;
    void Redo() override;

    const QString &DeletedText() const { return m_deletedText; }
    int Position() const { return m_position; }

protected:
    void placeCursor(int position) const;
    void replaceText(int position, int length, const QString &text) const;

    QPlainTextEdit *m_memo;
    int m_cursorPosition; // where the cursor goes back to on undo
    int m_position;
    QString m_deletedText;
};

// Pasted text, possibly over a selection (the inherited deleted text).
class TPastingUndoItem : public TClearingUndoItem {
public:
    TPastingUndoItem(QPlainTextEdit *memo, int position, const QString &replacedText, const QString &insertedText);

    std::string GetUndoHint() const override;
    std::string GetRedoHint() const override;
    std::string GetUndoCaption() const override { return "&Undo pasting"; }
    std::string GetRedoCaption() const override { return "&Redo pasting"; }

    void Undo() override;
    void Redo() override;

    const QString &InsertedText() const { return m_insertedText; }

protected:
    int m_endPosition;
    QString m_insertedText;
};

// A run of typed characters; Backspace takes back typed characters first
// and then eats into the text before the run.
class TTypingUndoItem : public TPastingUndoItem {
public:
    TTypingUndoItem(QPlainTextEdit *memo, int position, const QString &replacedText, QChar firstCharacter);

    // The character typed with the cursor at cursorPosition, before the
    // text box inserts it.
    void AddChar(QChar character, int cursorPosition);

    std::string GetUndoHint() const override;
    std::string GetRedoHint() const override;
    std::string GetUndoCaption() const override { return "&Undo typing"; }
    std::string GetRedoCaption() const override { return "&Redo typing"; }
};

class TFontChangeUndoItem : public TUndoItem {
public:
    TFontChangeUndoItem(QPlainTextEdit *memo, const QFont &newFont, TNotepad *notepad);

    std::string GetUndoHint() const override { return "Undo change font"; }
    std::string GetRedoHint() const override { return "Redo change font"; }
    std::string GetUndoCaption() const override { return "&Undo font"; }
    std::string GetRedoCaption() const override { return "&Redo font"; }

    void Execute() override;
    void Undo() override;
    void Redo() override;

private:
    void apply(const QFont &font) const;

    QPlainTextEdit *m_memo;
    QFont m_newFont;
    QFont m_previousFont;
    TNotepad *m_notepad;
};

// An item's text as its hints show it: 25 characters, then "...".
std::string NotepadHintText(const QString &text);

} // namespace zav
