/*
 * Deletes and inserts blocks of columns or rows in the data set as steps that can be undone and
 * redone. A delete copies the block and the data set's settings in its constructor, before Execute
 * removes anything; Undo pastes the block back, then restores the settings. An insert keeps just
 * its position and count, since undoing it means deleting that same block. Redo runs Execute again
 * with the stored values, so it relies on the data set being back in the state the constructor
 * saw.
 */
#include "editor/DataEditorRowColUndo.h"

#include "datamodel/DataSetLimits.h"
#include "datamodel/DataSnapshot.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/Zav2DatEditing.h"
#include "editor/DataEditor.h"
#include "platform/grid/ui/PlxSpreadDLL.h"

#include <algorithm>

namespace zav {

namespace {

// Gives 0 without asking for a case count when there are no variables.
int32_t CasesOf(const TZav2Dat &data)
{
    return data.GetVariableCount() > 0 ? data.GetCaseCount() : 0;
}

} // namespace

// ---------------------------------------------------------------- columns

TSSDelColsUndoItem::TSSDelColsUndoItem(int32_t sheetIndex, int32_t count, int32_t col, TDataEditor *editor)
    : TSSDataUndoItem(sheetIndex, col, 1, editor), m_before(std::make_unique<TZav2Dat>()),
      m_settings(*editor->GetDataSet())
{
    // Limits the count to the columns that exist from Col on: with 10 variables, Col 9 and count 5
    // give min(5, 10 - 9 + 1) = 2. A Col past the end gives 0.
    Count = std::clamp(count, 0, std::max(Data().GetVariableCount() - Col + 1, 0));
    CopyBlockTo(Data(), *m_before, Col, Col + Count - 1, 0, 0);
}

TSSDelColsUndoItem::~TSSDelColsUndoItem() = default;

void TSSDelColsUndoItem::Execute()
{
    TZav2Dat &data = Data();
    // Read before the delete: once the last variable is gone CasesOf gives 0, and the placeholder
    // would lose its rows.
    const int32_t cases = CasesOf(data);
    data.DeleteVariables(Col, Count);
    PlaceholderAdded = data.GetVariableCount() == 0;
    if (PlaceholderAdded) {
        TZavVariable *placeholder = data.AddVariable(vtAngles, "");
        placeholder->SetLength(cases, cases);
        placeholder->Name.clear();
    }
    MarkDone();
    Editor().LoadGrid();
    if (Count > 1)
        Editor().Sheet->ShowCell(Col, Editor().Sheet->TopRow(), 1);
    RefreshStatusWindow();
}

void TSSDelColsUndoItem::Undo()
{
    TSSBaseUndoItem::Undo();
    TZav2Dat &data = Data();
    // The placeholder goes first, or it would stay beside the restored columns.
    if (PlaceholderAdded)
        data.DeleteVariables(1, 1);
    PasteData(data, *m_before, Col, 0);
    m_settings.PutInto(data);
    MarkUndone();
    Editor().LoadGrid();
    Editor().RestoreScrollPosition(LeftCol, TopRow);
    RefreshStatusWindow();
}

void TSSDelColsUndoItem::Redo()
{
    TSSBaseUndoItem::Redo();
    Execute();
}

// A column past the end is pulled back to just after the last one: with 4 variables, col 9 becomes
// 5.
TSSInsColsUndoItem::TSSInsColsUndoItem(int32_t sheetIndex, int32_t count, int32_t col, TDataEditor *editor)
    : TSSDataUndoItem(sheetIndex, std::min(col, editor->GetDataSet()->GetVariableCount() + 1), 1, editor),
      Count(std::max(count, 0))
{
    // Checked before Execute changes anything; the 64-bit sum keeps a huge count from overflowing.
    CheckDataSetGrowth(Data(), CasesOf(Data()), int64_t{Data().GetVariableCount()} + Count);
}

void TSSInsColsUndoItem::Execute()
{
    Data().AddVariables(vtAngles, Col, Count);
    MarkDone();
    Editor().LoadGrid();
    Editor().RestoreScrollPosition(LeftCol, TopRow);
    RefreshStatusWindow();
}

void TSSInsColsUndoItem::Undo()
{
    TSSBaseUndoItem::Undo();
    Data().DeleteVariables(Col, Count);
    MarkUndone();
    Editor().LoadGrid();
    RefreshStatusWindow();
}

void TSSInsColsUndoItem::Redo()
{
    TSSBaseUndoItem::Redo();
    Execute();
}

// ------------------------------------------------------------------- rows

TSSDelRowsUndoItem::TSSDelRowsUndoItem(int32_t sheetIndex, int32_t count, int32_t row, TDataEditor *editor)
    : TSSDataUndoItem(sheetIndex, 1, std::max(row, 3), editor), m_before(std::make_unique<TZav2Dat>()),
      m_settings(*editor->GetDataSet())
{
    const TZav2Dat &data = Data();
    // With 10 cases, CaseIndex 8 and count 5, this leaves 10 - 8 + 1 = 3, so cases 8 to 10 are
    // copied.
    Count = std::clamp(count, 0, std::max(CasesOf(data) - CaseIndex + 1, 0));
    if (Count > 0)
        CopyBlockTo(data, *m_before, 1, data.GetVariableCount(), CaseIndex, CaseIndex + Count - 1);
}

TSSDelRowsUndoItem::~TSSDelRowsUndoItem() = default;

void TSSDelRowsUndoItem::Execute()
{
    if (Count > 0) {
        DeleteCases(Data(), CaseIndex, Count);
        Editor().LoadGrid();
        Editor().RestoreScrollPosition(LeftCol, TopRow);
        MarkDone();
    }
    RefreshStatusWindow();
}

void TSSDelRowsUndoItem::Undo()
{
    TSSBaseUndoItem::Undo();
    if (Count > 0)
        PasteData(Data(), *m_before, -1, CaseIndex);
    m_settings.PutInto(Data());
    MarkUndone();
    Editor().LoadGrid();
    Editor().RestoreScrollPosition(LeftCol, TopRow);
    RefreshStatusWindow();
}

void TSSDelRowsUndoItem::Redo()
{
    TSSBaseUndoItem::Redo();
    Execute();
}

TSSInsRowsUndoItem::TSSInsRowsUndoItem(int32_t sheetIndex, int32_t count, int32_t row, TDataEditor *editor)
    : TSSDataUndoItem(sheetIndex, 1, row, editor), Count(std::max(count, 0))
{
    // One past the last case is allowed and appends: with 10 cases, index 25 becomes 11.
    CaseIndex = std::clamp(CaseIndex, 1, CasesOf(Data()) + 1);
    CheckDataSetGrowth(Data(), int64_t{CasesOf(Data())} + Count, Data().GetVariableCount());
}

void TSSInsRowsUndoItem::Execute()
{
    InsertCases(Data(), CaseIndex, Count);
    MarkDone();
    Editor().LoadGrid();
    Editor().RestoreScrollPosition(LeftCol, TopRow);
    RefreshStatusWindow();
}

void TSSInsRowsUndoItem::Undo()
{
    TSSBaseUndoItem::Undo();
    // Removes the right cases only while later edits have been undone first, as CaseIndex is not
    // adjusted for them.
    DeleteCases(Data(), CaseIndex, Count);
    MarkUndone();
    Editor().LoadGrid();
    RefreshStatusWindow();
}

void TSSInsRowsUndoItem::Redo()
{
    TSSBaseUndoItem::Redo();
    Execute();
}

} // namespace zav
