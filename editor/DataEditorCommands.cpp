// The Edit and Data menu commands of the data editor: each asks its
// questions in a dialog, then pushes the undo item that makes the change.
#include "editor/DataEditor.h"

#include "datamodel/Zav2Dat.h"
#include "datamodel/Zav2DatEditing.h"
#include "editor/ChangeLayoutDlg.h"
#include "editor/ChangeVarTypeDlg.h"
#include "editor/ConvertXYDialog.h"
#include "editor/DataEditorRowColUndo.h"
#include "editor/DataEditorSnapshotUndo.h"
#include "editor/DataEditorVarUndo.h"
#include "editor/FillDialog.h"
#include "editor/InsDelRowColDlg.h"
#include "editor/SortDialog.h"
#include "foundation/StatusCtrls.h"
#include "platform/grid/ui/PlxSpreadDLL.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace zav {

// ------------------------------------------------------ sheet operations

void TDataEditor::InsertCols(int first, int last)
{
    // The range is tested first, so an empty one returns without the beep of a refusal.
    if (last < first || RefuseWhileBusy())
        return;
    Guarded([&] {
        DoUndoAction(std::make_unique<TSSInsColsUndoItem>(GetUndoSheetIndex(), last - first + 1, first, this));
    });
    // Runs after the insertion, when the numbers first to last stand for the new columns.
    for (int col = first; col <= last; ++col)
        Sheet->SetColWidth(col, DataColWidth);
    RefreshStatusWindow();
}

void TDataEditor::InsertRows(int first, int last)
{
    // With 10 cases, first is held between row 3 and row 13, the row just below the last case.
    // Only first is moved, so a range of rows 1 to 4 becomes 3 to 4, and one inside the header
    // becomes empty and is ignored.
    first = std::clamp(first, HeaderRows + 1, CaseCount() + HeaderRows + 1);
    if (last < first || RefuseWhileBusy())
        return;
    Guarded([&] {
        DoUndoAction(std::make_unique<TSSInsRowsUndoItem>(GetUndoSheetIndex(), last - first + 1, first, this));
    });
    SetRowHeaderWidth();
    RefreshStatusWindow();
}

void TDataEditor::DeleteCols(int first, int last)
{
    // A count from the end may start before column 1: deleting the last 8 of 5 columns arrives
    // here as -2 to 5 and becomes 1 to 5.
    first = std::max(first, 1);
    if (last < first || RefuseWhileBusy())
        return;
    Guarded([&] {
        DoUndoAction(std::make_unique<TSSDelColsUndoItem>(GetUndoSheetIndex(), last - first + 1, first, this));
    });
    RefreshStatusWindow();
}

void TDataEditor::DeleteRows(int first, int last)
{
    // The type and name rows are never deleted; a range that begins in them is cut to start at the
    // first case row.
    first = std::max(first, HeaderRows + 1);
    if (last < first || RefuseWhileBusy())
        return;
    Guarded([&] {
        DoUndoAction(std::make_unique<TSSDelRowsUndoItem>(GetUndoSheetIndex(), last - first + 1, first, this));
    });
    RefreshStatusWindow();
}

// ------------------------------------------------ insert and delete commands

namespace {

// The order of the fields matters, because AskRowsCols fills them by position.
struct TRowColChoice {
    bool Columns = false;
    bool AtEnd = false;
    int Number = 0;
};

// Returns false when the dialog is cancelled and leaves choice as it was.
bool AskRowsCols(bool deleteMode, QWidget *parent, TRowColChoice &choice)
{
    TInsDelRowColDlg dialog(deleteMode, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = {dialog.ColumnsChosen(), dialog.AtEndChosen(), dialog.Number()};
    return true;
}

// The last of n rows or columns counted from first, within int.
int LastOf(int first, int n)
{
    // The sum is made in 64 bits so that a large n cannot overflow before it is capped. Counting 3
    // from column 4 gives 6.
    return static_cast<int>(std::min<int64_t>(int64_t{first} + n - 1, std::numeric_limits<int>::max()));
}

} // namespace

void TDataEditor::InsertRowsCols()
{
    // InsertCols and InsertRows guard their own undo action; this outer guard covers reading the
    // selection and the dialog.
    Guarded([this] {
        // Asked before the dialog opens, so that nobody answers questions for a command that is
        // then refused.
        if (RefuseWhileBusy())
            return;
        int col = 0, row = 0, col2 = 0, row2 = 0;
        GetSelectedBlock(col, row, col2, row2);
        // Selected whole columns or rows already say what to insert and how many, so the dialog is
        // skipped: with columns 3 to 5 selected, three columns are inserted at column 3.
        if (ColsSelected())
            return InsertCols(col, col2);
        if (RowsSelected())
            return InsertRows(row, row2);
        TRowColChoice choice;
        if (!AskRowsCols(false, this, choice))
            return;
        const int activeCol = Sheet->GetActiveCol(), activeRow = Sheet->GetActiveRow();
        const int cols = Sheet->GetMaxCols(), rows = RowCount();
        // Inserting at the end starts one past the last column or row: 2 columns after 6 become
        // columns 7 and 8. Otherwise the new ones start at the active cell.
        if (choice.Columns && choice.AtEnd)
            InsertCols(cols + 1, LastOf(cols + 1, choice.Number));
        else if (choice.Columns)
            InsertCols(activeCol, LastOf(activeCol, choice.Number));
        else if (choice.AtEnd)
            InsertRows(rows + 1, LastOf(rows + 1, choice.Number));
        else
            InsertRows(activeRow, LastOf(activeRow, choice.Number));
    });
}

void TDataEditor::DeleteRowsCols()
{
    Guarded([this] {
        if (RefuseWhileBusy())
            return;
        int col = 0, row = 0, col2 = 0, row2 = 0;
        GetSelectedBlock(col, row, col2, row2);
        // As with inserting, a selection of whole columns or rows is acted on without a dialog.
        if (ColsSelected())
            return DeleteCols(col, col2);
        if (RowsSelected())
            return DeleteRows(row, row2);
        TRowColChoice choice;
        if (!AskRowsCols(true, this, choice))
            return;
        const int activeCol = Sheet->GetActiveCol(), activeRow = Sheet->GetActiveRow();
        const int cols = Sheet->GetMaxCols(), rows = RowCount();
        // At the end, the number is counted backwards: 2 of 6 columns are columns 5 and 6. A
        // number larger than the sheet gives a start below 1, which DeleteCols and DeleteRows
        // raise to the first one allowed.
        if (choice.Columns && choice.AtEnd)
            DeleteCols(cols - choice.Number + 1, cols);
        else if (choice.Columns)
            DeleteCols(activeCol, LastOf(activeCol, choice.Number));
        else if (choice.AtEnd)
            DeleteRows(rows - choice.Number + 1, rows);
        else
            DeleteRows(activeRow, LastOf(activeRow, choice.Number));
    });
}

// ---------------------------------------------------------------- fill

void TDataEditor::FillData()
{
    // The dialog is preset from the selection or the active cell and only collects parameters; the
    // undo item receives them and the data set is not changed here.
    Guarded([this] {
        if (RefuseWhileBusy() || !m_dataSet)
            return;
        TFillDialog dialog(*m_dataSet, this);
        dialog.VarIndex = Sheet->GetActiveCol();
        if (Sheet->IsBlockSelected()) {
            int col = 0, row = 0, col2 = 0, row2 = 0;
            GetSelectedBlock(col, row, col2, row2);
            // Grid rows become case numbers: rows 5 to 9 give start 3 and 5 cases. A block that
            // begins in the header starts at case 1, and one that lies wholly in the header still
            // presets 1 case.
            dialog.PresetStartRow = row > HeaderRows ? row - HeaderRows : 1;
            dialog.PresetNumRows = std::max(row2 - HeaderRows - dialog.PresetStartRow + 1, 1);
        } else if (Sheet->GetActiveRow() > HeaderRows) {
            // Without a block, the active case is the start and its shown text becomes the start
            // value. An active cell in the header rows leaves the dialog's own presets.
            dialog.PresetStartRow = Sheet->GetActiveRow() - HeaderRows;
            dialog.StartVal->setText(
                QString::fromStdString(Sheet->GetData(Sheet->GetActiveCol(), Sheet->GetActiveRow())));
        }
        if (dialog.exec() != QDialog::Accepted)
            return;
        DoUndoAction(std::make_unique<TSSFillDataUndoItem>(GetUndoSheetIndex(), dialog.Params, Sheet->GetActiveCol(),
                                                           Sheet->GetActiveRow(), this));
    });
}

// ---------------------------------------------------------------- sort

void TDataEditor::SortData()
{
    Guarded([this] {
        if (RefuseWhileBusy() || !m_dataSet)
            return;
        TSortDialog dialog(*m_dataSet, this);
        dialog.ActiveVar = Sheet->GetActiveCol();
        if (dialog.exec() != QDialog::Accepted)
            return;
        // The item takes the second key's values before the first's, and wants the opposite of the
        // Reverse boxes. Swapping the arguments would still compile, since each pair has matching
        // types.
        DoUndoAction(std::make_unique<TSSSortDataUndoItem>(
            GetUndoSheetIndex(), !dialog.Reverse2->isChecked(), !dialog.Reverse1->isChecked(), dialog.Key2,
            dialog.Key1, Sheet->GetActiveCol(), Sheet->GetActiveRow(), this));
    });
}

// ----------------------------------------------------------- type change

void TDataEditor::ChangeVarType()
{
    Guarded([this] {
        if (RefuseWhileBusy() || !m_dataSet)
            return;
        TChangeVarType dialog(*m_dataSet, this);
        dialog.VarIndex = Sheet->GetActiveCol();
        if (dialog.exec() != QDialog::Accepted)
            return;
        bool changed = false;
        const int newType = dialog.GetNewType(changed);
        // The variable to change comes from the dialog, while the active cell is passed separately
        // as the item's position.
        DoUndoAction(std::make_unique<TSSChangeVarTypeUndoItem>(
            GetUndoSheetIndex(), dialog.GrpWidth->value(), dialog.CreateNew->isChecked(),
            dialog.DataGrouped->isChecked(), newType, dialog.VarIndex, Sheet->GetActiveCol(), Sheet->GetActiveRow(),
            this));
    });
}

// ---------------------------------------------------------------- layout

void TDataEditor::ChangeLayout()
{
    Guarded([this] {
        if (RefuseWhileBusy() || !m_dataSet)
            return;
        TChangeLayoutDlg dialog(*m_dataSet, this);
        // Accepting with neither direction chosen also ends the command, before an item is made.
        if (dialog.exec() != QDialog::Accepted || !(dialog.Consol->isChecked() || dialog.Unconsol->isChecked()))
            return;
        // The item has to exist before the layout changes, because it holds the state that
        // RestoreBefore returns to.
        auto item = std::make_unique<TSSChangeLayoutUndoItem>(GetUndoSheetIndex(), Sheet->GetActiveCol(),
                                                              Sheet->GetActiveRow(), this);
        try {
            if (dialog.Unconsol->isChecked())
                SplitBySubgroup(*m_dataSet);
            else
                ConsolidateToSubgroups(*m_dataSet);
        } catch (...) {
            // A conversion that fails partway is taken back here, and the exception then goes on
            // to Guarded, which shows it. The item is never pushed.
            item->RestoreBefore();
            throw;
        }
        // Unlike fill and sort, the change has already been made when the item is handed over.
        DoUndoAction(std::move(item));
    });
}

// ----------------------------------------------------------- X/Y vectors

void TDataEditor::ConvertXY()
{
    Guarded([this] {
        if (RefuseWhileBusy() || !m_dataSet)
            return;
        TConvertXYDialog dialog(*m_dataSet, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Made before the conversion, so that it can tell afterwards what was appended.
        auto item = std::make_unique<TSSConvertXYUndoItem>(GetUndoSheetIndex(), Sheet->GetActiveCol(),
                                                           Sheet->GetActiveRow(), this);
        try {
            ConvertXYToVectors(*m_dataSet, TConvertXYDialog::ChosenVariable(dialog.BeginX),
                               TConvertXYDialog::ChosenVariable(dialog.BeginY),
                               TConvertXYDialog::ChosenVariable(dialog.EndX),
                               TConvertXYDialog::ChosenVariable(dialog.EndY));
        } catch (...) {
            // Removes what the failed conversion had appended; the item is then discarded with the
            // exception and no undo step remains.
            item->DropAppended();
            throw;
        }
        DoUndoAction(std::move(item));
    });
}

} // namespace zav
