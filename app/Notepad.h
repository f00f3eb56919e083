#pragma once

#include "foundation/ui/PlxForm.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPrinter;
class QKeyEvent;
class QInputMethodEvent;
class QMouseEvent;

namespace zav {

class TUndoItem;
class TTypingUndoItem;
class TClearingUndoItem;

// The notes of the open data file, one string per line. They live as long
// as the program and travel with desktop files, whether or not the notepad
// is open.
extern std::vector<std::string> NotepadText;

// The notepad: the notes in a text box where every edit is an undo item.
// Keys are classified before the text box sees them; an edit that reaches
// the text box by any other road clears the undo stack, so that no item
// ever works on shifted positions.
class TNotepad : public TPlxForm {
    Q_OBJECT
public:
    explicit TNotepad(QWidget *parent = nullptr);
    ~TNotepad() override;

    QPlainTextEdit *Memo1 = nullptr;
    std::string HeaderSubject = "current file";

    // Points the printer where the notes go; false cancels. The program
    // asks with the print dialog; tests print to a PDF file.
    std::function<bool(QPrinter &)> ChoosePrinter;
    // Runs the font dialog from the given font; false cancels.
    std::function<bool(QFont &)> ChooseFontDialog;

    bool IsEmpty() const override;
    bool HasSelection() const override;
    bool GetModified() const override;
    void SetModified(bool value) override;
    void Save() override;
    void SaveAs() override;
    // The export of the notes to the name chosen in the export dialog:
    // never a data or desktop file's extension, and through the write
    // road's questions.
    void ExportTo(const std::string &chosenName);
    void PrintContents() override;
    void ChooseFont() override;
    void CutToClipboard() override;
    void CopyToClipboard() override;
    void PasteFromClipboard() override;
    void DeleteSelection() override;
    void SelectAll() override;
    void Undo() override;
    void Redo() override;
    void SaveWindowSettings() override;
    void LoadWindowSettings() override;
    void WriteWindowState(TStream *stream) override;
    void ReadWindowState(TStream *stream) override;

    // Ends the runs of typing and of Delete presses.
    void ClearTypingState();

    // The text box's lines, "\n" taken as the line break.
    std::vector<std::string> Lines() const;
    // What "Export notes" offers: the window's file, else the data file's
    // name with ".txt".
    std::string SuggestedExportName() const;

protected:
    void FormShow() override;
    void FormKeyDown(QKeyEvent *event) override;

private:
    bool Memo1KeyDown(QKeyEvent *event);
    bool handleCommandKey(QKeyEvent *event);
    bool handleDeleteKey(QKeyEvent *event);
    bool handleCharacterKey(QKeyEvent *event);
    // Any other key: the text box handles it, and whatever it changed
    // (a word or line deleted, a line broken) becomes one item.
    bool recordKeyEdit(QKeyEvent *event);
    bool handleInputMethod(QInputMethodEvent *event);
    bool handleMiddleClickPaste(QMouseEvent *event);
    void pasteText(const QString &text);
    void pushItem(std::unique_ptr<TUndoItem> item);
    // Lets the text box handle an event whose edit an item already covers.
    void forwardToMemo(QEvent *event);
    template <class Item> Item *currentItemOf() const;
    void contentsChange(int position, int charsRemoved, int charsAdded);
    void fillFromNotepadText();
    void printLines(QPrinter &printer);

    bool m_typingRun = false;
    bool m_deleteRun = false;
    QObject *m_memoHook = nullptr; // sees the text box's events first
    int m_itemEditDepth = 0;     // > 0 while an item's own edit runs
    bool m_untrackedChange = false; // an edit without an item since the last save
};

// Window > Show Notepad: the notepad, created when absent, brought to front.
TNotepad *ShowNotepad(class QMdiArea *area);

} // namespace zav
