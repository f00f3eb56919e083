#pragma once

#include "datamodel/DataPreparation.h"
#include "datamodel/DataSetSettings.h"
#include "editor/SpreadFormUndo.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zav {

class TDataEditor;
class TZav2Dat;

// A copy of one whole variable with the vector pairs of the data set when
// it was taken, put back at its index as a type change does: the
// subgrouping, the filter variable and the pairs stay.
class TVariableCopy {
public:
    TVariableCopy();
    ~TVariableCopy();

    void Take(const TZav2Dat &data, int32_t index);
    // Replaces the variable at index by the copy.
    void PutBack(TZav2Dat &data, int32_t index) const;
    // Inserts the copy as a new variable at index.
    void InsertAt(TZav2Dat &data, int32_t index) const;
    bool Empty() const;

private:
    std::unique_ptr<TZav2Dat> m_copy;
    std::vector<int32_t> m_pairs;
};

// Base of every data-editor item: the case and variable the command is
// about, the editor whose data set it changes, and the move of the data
// set's modification count (+1 when done or redone, -1 when undone).
class TSSDataUndoItem : public TSSBaseUndoItem {
public:
    TSSDataUndoItem(int32_t sheetIndex, int32_t col, int32_t row, TDataEditor *editor);

    virtual void SetDataSet(TZav2Dat *data);
    virtual TZav2Dat *GetDataSet() const;

    // The item's row minus the header rows; 0 or less for the header rows.
    int32_t CaseIndex;
    int32_t VarIndex;
    int32_t HeaderRows = 2;

    // A save or an analysis since the item was done took blank rows and
    // unused labels out. Its undo finds the data as the item left them
    // when these go back first; its redo takes them out again after, so
    // that the items done later find the data as they did.
    void AddRemovals(const TPreparedRemovals &removals);
    void PutBackRemovals();
    // False when there was nothing to take out.
    bool RemoveAgain();

protected:
    TDataEditor &Editor() const { return *m_editor; }
    TZav2Dat &Data() const { return *GetDataSet(); }
    // Execute counts one change when it made one; undo takes back and redo
    // puts back exactly what Execute counted, so that an item that changed
    // nothing never moves the count and undo never hides unsaved work.
    void MarkDone();
    void MarkUndone();
    void MarkRedone();
    // Missing cases appended until there are cases (nothing when there are).
    void GrowToCases(int64_t cases);
    // The last n cases removed (nothing for n <= 0).
    void DropLastCases(int32_t n);

private:
    TDataEditor *m_editor;
    bool m_counted = false;
    std::vector<TPreparedRemovals> m_removals;
};

} // namespace zav
