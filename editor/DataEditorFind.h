#pragma once

#include "editor/DataSearch.h"

#include <QObject>
#include <QPoint>

#include <cstdint>
#include <string>

class QSize;

namespace zav {

class TDataEditor;
class TFindReplaceDialog;

// Find and replace in the data editor: the find state (the current hit,
// the cell where the search began) and the two modeless dialogs, which
// belong to the editor and go with it. A hit is shown by swapping the
// cell's colours. A single replacement is an ordinary cell edit; a replace
// all is one undo item.
class TDataEditorFind : public QObject {
    Q_OBJECT
public:
    explicit TDataEditorFind(TDataEditor &editor);

    // The editor's find state, made on first use.
    static TDataEditorFind &Of(TDataEditor &editor);

    void ShowFindDialog();
    void ShowReplaceDialog();

    // Handlers of both dialogs.
    void FindDialog1Show(TFindReplaceDialog &dialog);
    void FindDialog1Close(TFindReplaceDialog &dialog);
    void FindDialog1Find(TFindReplaceDialog &dialog);
    void ReplaceDialog1Replace(TFindReplaceDialog &dialog, bool all);

    // One search step from the current hit or the active cell.
    TSearchCell FindNext(TFindReplaceDialog &dialog, bool interactive);
    // Replaces in the hit cell; true when the result suited the variable.
    bool ReplaceInCell(TFindReplaceDialog &dialog, bool all);

    TFindReplaceDialog *FindDialog1 = nullptr;
    TFindReplaceDialog *ReplaceDialog1 = nullptr;
    int HitCol = -1, HitRow = -1;
    int StartCol = -1, StartRow = -1;
    bool SearchedAll = false;

private:
    // The data set's size when the hit was found.
    struct TShape {
        int32_t Variables = 0;
        int32_t Cases = 0;
    };

    static TSearchOptions Options(const TFindReplaceDialog &dialog);
    // The hit still lies in the data, which kept their shape since it was
    // found.
    bool HitInPlace() const;
    // ... and its cell still matches.
    bool HitIsCurrent(const TFindReplaceDialog &dialog) const;
    // Forgets the hit unless keep (its cell gets its colours back).
    void DropHitUnless(bool keep);
    TFindReplaceDialog &Dialog(bool replacing);
    void Open(bool replacing);
    TSearchArea SearchArea() const;
    void ShowHit(bool swapped);
    void ResetFindState();
    std::string SearchedMessage() const;
    TDataEditor &m_editor;
    TShape m_hitShape;
};

// Where a find or replace dialog opens: the stored "x,y" text, a part off
// the screen (or a text that is not two whole numbers) giving the default
// half across and five eighths down the screen.
QPoint FindDialogPosition(const std::string &stored, const QSize &screen);

// Data > Find and Data > Replace on the open editor.
void ShowFindDialog(TDataEditor &editor);
void ShowReplaceDialog(TDataEditor &editor);

} // namespace zav
