#pragma once

#include "editor/SpreadForm.h"
#include "foundation/ui/DocumentWindows.h"

#include <QColor>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QTimer;

namespace zav {

class TEditorReloadListener;
struct TPreparedRemovals;
class TSSDataUndoItem;
class TPlxSpreadDLL;
class TZav2Dat;

// The data set as a spreadsheet: one column per variable, a type row and a
// name row frozen above the cases. The grid holds no data of its own: it
// always runs in virtual mode and asks for the rows it shows, which are
// read from the data set; every change the user makes becomes an undo item
// that changes the data set, after which the grid shows the data set again.
class TDataEditor : public TZavSpreadForm {
    Q_OBJECT
public:
    explicit TDataEditor(TZav2Dat *dataSet, QWidget *parent = nullptr);
    ~TDataEditor() override;

    TPlxSpreadDLL *Sheet;
    // Limits the automatic growth by the Right and Down keys to one column
    // or row per 100 ms of key repeat.
    QTimer *DelayTimer;
    QMenu *PopupMenu;
    // The normal colours of a data cell.
    QColor DataCellBack, DataCellFore;
    // The type row and the name row.
    const int32_t HeaderRows = 2;

    TZav2Dat *GetDataSet() const { return m_dataSet; }
    void SetDataSet(TZav2Dat *dataSet);
    // The grid's row count (the virtual maximum).
    int RowCount() const;
    int32_t CaseCount() const;

    // ---- the grid and the data set
    void LoadGrid();
    // Case row - HeaderRows of variable col into its cell.
    void LoadCell(int row, int col);
    // Types the cells of columns col1..col2 from row1 (at least the first
    // case row) to row2 (-1: that one cell) by their variables' classes.
    void SetCellTypes(int row1, int col1, int col2, int row2);
    void SetRowHeaderWidth();
    void RefreshGrid();
    // Makes (col, row) the active cell, scrolled into view.
    void GotoCell(int col, int row);
    // Ends in-cell editing, so that a typed entry reaches the data set.
    void EndCellEdit();
    // The scroll position as it was when an item was made.
    void RestoreScrollPosition(int leftCol, int topRow);
    // The grid's selection with -1 corners replaced by the sheet's bounds;
    // the active cell when nothing is selected.
    void GetSelectedBlock(int &col, int &row, int &col2, int &row2) const;

    // ---- commands of the Edit and Data menus
    void InsertRowsCols();
    void DeleteRowsCols();
    void FillData();
    void SortData();
    void ChangeVarType();
    void ChangeLayout();
    void ConvertXY();
    void InsertCols(int first, int last) override;
    void InsertRows(int first, int last) override;
    void DeleteCols(int first, int last) override;
    void DeleteRows(int first, int last) override;

    // ---- operations of the main window
    void Save() override;
    void SaveAs() override;
    bool GetModified() const override;
    void SetModified(bool value) override;
    void PrintContents() override;
    void CutToClipboard() override;
    void CopyToClipboard() override;
    void PasteFromClipboard() override;
    void DeleteSelection() override;
    void SelectAll() override;
    // Undo and redo of a data item take in what a save or an analysis
    // removed since the item was done.
    void Undo() override;
    void Redo() override;

    TPlxSpreadDLL *GetActiveSheet() const override { return Sheet; }
    TPlxSpreadDLL *GetSheet(int) const override { return Sheet; }
    int GetActiveSheetIndex() const override { return 1; }
    void SetActiveSheetIndex(int) override {}
    int GetUndoSheetIndex() const override { return -1; }
    double GetDataColWidth() const override { return DataColWidth; }
    double GetFirstColWidth() const override { return FirstColWidth; }
    void SetDataColWidth(double width) override;
    void SetFirstColWidth(double width) override;
    double CalcDataColWidth(bool skipLeftAligned) override;
    void RefreshData() override { LoadGrid(); }

    // While an operation runs (an analysis paused at an abort point),
    // edits and commands are refused with a beep: the variables it reads
    // must not change under it. True when refused.
    bool RefuseWhileBusy() const;

    // The popup's Frequency mode item runs this; the frequency editor
    // installs it.
    static std::function<void(TDataEditor &)> FrequencyMode;

protected:
    void FormShow() override;
    void FormClose() override;
    void FormActivate() override;
    bool ConfirmCloseWhileBusy() override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void InitEditorSheet();
    void InitHeaderRows();
    void TypeColumn(int col);
    // Widens each date column to the longest date the locale writes.
    void FitDateColumns();
    // Without a stored placement: big enough for 8 columns and 20 cases.
    void SizeForFirstOpen();
    void SheetQueryData(int row, int rowsNeeded, int &rowsLoaded);
    void SheetChange(int col, int row);
    void SheetEditError(int col, int row, int editError);
    void SheetRowHeightChange(int row1, int row2);
    void SheetColWidthChange(int col1, int col2);
    void SheetKeyDown(int &key, Qt::KeyboardModifiers modifiers);
    void MoveTo(int col, int row, int position);
    void BuildPopupMenu();
    // Runs one step of a grid event: a failure is shown and the grid shows
    // the data set again.
    void Guarded(const std::function<void()> &step);
    void StatusMessage(const std::string &text);
    // A preparation of the data set removed rows or labels: the newest
    // data item keeps them for its undo, and what was undone can no
    // longer be redone on the changed data.
    void KeepRemovals(const TPreparedRemovals &removals);
    TSSDataUndoItem *CurrentDataItem() const;

    TZav2Dat *m_dataSet;
    std::unique_ptr<TEditorReloadListener> m_reloadListener;
    // What each column was last typed by (LoadGrid).
    std::vector<std::string> m_columnTypes;
    bool m_closing = false;
};


// The status window refreshes itself through this hook, which it installs
// when it opens; the editor calls it whenever the data set's size changed.
void SetStatusWindowRefresh(std::function<void()> refresh);
void RefreshStatusWindow();

} // namespace zav
