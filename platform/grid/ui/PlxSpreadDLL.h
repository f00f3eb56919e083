/*
 * Declares the widget class that callers use to configure a grid, fill it and listen to it. Short
 * accessors are written inline over TGridWidget's members or Store(), while those that convert,
 * check or repaint are defined in the source file. Cell types are handled in two steps: a SetType
 * method fills a TGridCellType record, then SetCellType or SetCellTypeRange applies it. Several
 * properties share one underlying value, such as the GridType bits, the freeze pair and the
 * virtual buffer pair, so their setters read the other part and write both back.
 */
#pragma once

#include "platform/grid/ui/GridWidget.h"

#include <QFont>

#include <functional>
#include <map>
#include <string>

namespace zav {

// The grid control through which every grid of the program is created,
// configured and driven: properties with their defaults, the method family
// (16-bit arguments range-checked) and the events the program uses. It
// keeps no state of its own beyond the update nesting count: everything
// reads or writes the grid underneath.
class TPlxSpreadDLL : public TGridWidget {
    Q_OBJECT
public:
    // Starts with a small default size and strong focus, so the grid takes the keyboard by click
    // as well as by Tab.
    explicit TPlxSpreadDLL(QWidget *owner = nullptr);

    // Option indices of GetBool/SetBool.
    enum : int {
        // The numbers are the interface: callers may pass them as plain integers, so existing
        // values must not move. A new constant needs a case in both GetBool and SetBool; without
        // one its value merely rests in m_otherOptions and changes nothing in the grid.
        kProtect = 0,
        kReDraw = 8,
        kEditModePermanent = 13,
        kProcessTab = 18,
        kEditModeReplace = 22,
        kAllowMultiBlocks = 26,
        kAllowCellOverflow = 27,
        kVirtualMode = 28,
    };

    // Batches of changes: nested, no repaint until the outermost EndUpdate.
    void BeginUpdate();
    // Call it once for each BeginUpdate, also when an exception leaves the batch, or drawing stays
    // switched off.
    void EndUpdate();
    // Above zero while a batch is open. SetBool(kReDraw, ...) switches drawing without changing
    // this count.
    int UpdateCount() const { return m_updateCount; }

    // ---- properties
    int GetMaxCols() const;
    // Triggers a new layout, since the columns to be shown may have changed.
    void SetMaxCols(int cols);
    // In virtual mode the virtual maximum, else the grid's row count.
    int GetMaxRows() const;
    // Writes to whichever limit GetMaxRows currently reads, so switch virtual mode on before
    // setting a virtual row count through it.
    void SetMaxRows(int rows);
    bool GetProtect() const;
    void SetProtect(bool on);
    bool GetReDraw() const { return ReDraw(); }
    QColor GetShadowColor() const { return ShadowColor; }
    // Passes invalid colours for the other three, which SetShadowColors takes as "leave as it is".
    void SetShadowColor(const QColor &c) { SetShadowColors(c, {}, {}, {}); }
    QColor GetShadowText() const { return ShadowText; }
    void SetShadowText(const QColor &c) { SetShadowColors({}, c, {}, {}); }
    QColor GetShadowDark() const { return ShadowDark; }
    void SetShadowDark(const QColor &c) { SetShadowColors({}, {}, c, {}); }
    bool GetEditModePermanent() const { return EditModePermanent; }
    // Assigns the flag alone, without a repaint.
    void SetEditModePermanent(bool on) { EditModePermanent = on; }
    int GetRowsFrozen() const { return Store().FrozenRows(); }
    // The freeze is set as a pair, so the current column count is read and handed back;
    // SetColsFrozen does the same with the rows.
    void SetRowsFrozen(int rows) { SetFreeze(Store().FrozenCols(), rows); }
    int GetColsFrozen() const { return Store().FrozenCols(); }
    void SetColsFrozen(int cols) { SetFreeze(cols, Store().FrozenRows()); }
    bool GetProcessTab() const { return ProcessTab; }
    void SetProcessTab(bool on) { ProcessTab = on; }
    QColor GetGrayAreaBackColor() const { return GrayAreaBack; }
    // Hands the current foreground back unchanged, because SetGrayAreaColor overwrites both
    // colours.
    void SetGrayAreaBackColor(const QColor &c) { SetGrayAreaColor(c, GrayAreaFore); }
    bool GetEditModeReplace() const { return EditModeReplace; }
    void SetEditModeReplace(bool on) { EditModeReplace = on; }
    bool GetAllowMultiBlocks() const { return AllowMultiBlocks; }
    void SetAllowMultiBlocks(bool on) { AllowMultiBlocks = on; }
    bool GetAllowCellOverflow() const { return AllowCellOverflow; }
    // Repaints, unlike the neighbouring flag setters, because overflow changes how existing cells
    // are drawn.
    void SetAllowCellOverflow(bool on);
    // GridType is a bit set: 1 for horizontal lines, 2 for vertical ones, 4 for solid. A value of
    // 5 therefore means solid horizontal lines without vertical ones.
    bool GetGridSolid() const { return GridType & 4; }
    void SetGridSolid(bool on) { SetGridBit(4, on); }
    bool GetGridShowHoriz() const { return GridType & 1; }
    void SetGridShowHoriz(bool on) { SetGridBit(1, on); }
    bool GetGridShowVert() const { return GridType & 2; }
    void SetGridShowVert(bool on) { SetGridBit(2, on); }
    int GetVirtualRows() const { return VirtualRows(); }
    // Rows and overlap form one buffer setting; the overlap in force is passed along so that it
    // survives.
    void SetVirtualRows(int rows) { SetVirtualBuffer(rows, VirtualOverlap()); }
    int GetVirtualOverlap() const { return VirtualOverlap(); }
    void SetVirtualOverlap(int overlap) { SetVirtualBuffer(VirtualRows(), overlap); }
    bool GetVirtualMode() const { return VirtualMode(); }
    int GetVirtualMaxRows() const { return VGetMax(); }
    // Sets the virtual maximum whatever the mode, whereas SetMaxRows does so in virtual mode
    // alone.
    void SetVirtualMaxRows(int rows) { VSetMax(rows); }
    bool GetVirtualScrollBuffer() const { return VirtualStyle & 1; }
    // Changes the lowest bit of VirtualStyle and keeps the rest: style 6 becomes 7 when switched
    // on, and 6 again when switched off.
    void SetVirtualScrollBuffer(bool on) { VSetStyle(on ? VirtualStyle | 1 : VirtualStyle & ~1); }
    int GetColHeaderDisplay() const { return Store().ColHeaderDisplay(); }
    // Throws ERangeError for a mode outside 16 bits, before the store is touched.
    void SetColHeaderDisplay(int mode);
    int GetRowHeaderDisplay() const { return Store().RowHeaderDisplay(); }
    void SetRowHeaderDisplay(int mode);

    // ---- methods
    bool BuildDependencies() { return true; }   // no formulas: nothing depends on anything
    void ClearAll() { Clear(-1, -1); }
    void Clear(int col, int row);
    void ClearData(int col, int row);
    std::string GetData(int col, int row) const { return Store().GetData(col, row); }
    void SetData(int col, int row, const std::string &text);
    std::string GetValue(int col, int row) const { return Store().GetValue(col, row); }
    void SetValue(int col, int row, const std::string &raw);

    // Returns a copy; editing it has no effect on the cell until it is passed to SetCellType.
    TGridCellType GetCellType(int col, int row) const { return Store().CellType(col, row); }
    void SetCellType(int col, int row, const TGridCellType &type);
    // The two corners go through TGridRect::Block, and the whole area gets the type with a single
    // repaint, which is cheaper than calling SetCellType for each cell.
    void SetCellTypeRange(int col, int row, int col2, int row2, const TGridCellType &type);
    // rec is overwritten completely by each of the SetType methods, so change individual fields
    // after the call, not before it.
    void SetTypeEdit(TGridCellType &rec, std::uint32_t style, int len, int chrSet, int chrCase);
    void SetTypeNumber(TGridCellType &rec, std::uint32_t style, int decimals, double min,
                       double max, int separator);
    void SetTypeNumberEx(TGridCellType &rec, std::uint32_t style, int decimals, double min,
                         double max, int separators, char decimalSep, char thousandSep,
                         int option1, int option2, int option3, int option4, double multiplier);
    void SetTypeInteger(TGridCellType &rec, int min, int max);
    void SetTypeDate(TGridCellType &rec, std::uint32_t style);
    void SetTypeTime(TGridCellType &rec, std::uint32_t style);
    void SetTypeComboBoxEx(TGridCellType &rec, std::uint32_t style, const std::string &items,
                           int maxRows, int maxEditLen, int comboWidth, int autoSearch);

    void GetCellColor(int col, int row, QColor &back, QColor &fore) const;
    void SetCellColor(int col, int row, const QColor &back, const QColor &fore);
    void SetCellFont(int col, int row, const QFont &font, bool redraw);
    void SetLock(int col, int row, bool locked);
    void SetBorderRange(int col, int row, int col2, int row2, int type, int style,
                        const QColor &color);

    double GetColWidth(int col) const { return Store().ColWidth(col); }
    void SetColWidth(int col, double width);
    double GetRowHeight(int row) const { return Store().RowHeight(row); }
    void SetRowHeight(int row, double height);
    // Together with LogUnitsToColWidth this converts between column units and pixels; the
    // conversion belongs to the widget.
    int ColWidthToLogUnits(double width) const { return ColWidthToPixels(width); }
    double LogUnitsToColWidth(int pixels) const { return PixelsToColWidth(pixels); }
    // Width (column units) and height (row units) the cell's text needs.
    void GetMaxTextCellSize(int col, int row, double &width, double &height) const;
    // Runs the full measurement of GetMaxTextCellSize and drops the height, so call that method
    // directly when both are needed.
    double GetMaxTextCellWidth(int col, int row) const;
    QRect GetCellRect(int col, int row) const;
    QRect GetSheetClientRect() const;

    void GetFreeze(int &cols, int &rows) const;
    int GetGridType() const { return GridType; }
    // Replaces all bits at once; the single-line setters come here through SetGridBit with the
    // other bits preserved.
    void SetGridType(int bits);
    void GetShadowColors(QColor &shadow, QColor &text, QColor &dark, QColor &highlight) const;
    // An invalid colour keeps the current one.
    void SetShadowColors(const QColor &shadow, const QColor &text, const QColor &dark,
                         const QColor &highlight);
    QColor GetGrayAreaColor() const { return GrayAreaBack; }
    QColor GetGrayAreaForeColor() const { return GrayAreaFore; }
    void SetGrayAreaColor(const QColor &back, const QColor &fore);

    bool GetBool(int index) const;
    void SetBool(int index, bool value);

    void GetActiveCell(int &col, int &row) const;
    int GetActiveCol() const { return Store().ActiveCell().Col; }
    int GetActiveRow() const { return Store().ActiveCell().Row; }
    void GetTopLeftCell(int &col, int &row) const;
    void GetTopLeftPrev(int &col, int &row) const;
    // Scrolls with ShowCell at position 0 and passes the current top row, so that only the column
    // is asked to change. SetTopRow is its counterpart.
    void SetLeftCol(int col) { ShowCell(col, TopRow(), 0); }
    void SetTopRow(int row) { ShowCell(LeftCol(), row, 0); }
    // Hides the base method of the same name in order to check position first; ShowActiveCell and
    // the scroll setters come through here.
    void ShowCell(int col, int row, int position);
    void ShowActiveCell(int position);
    bool IsCellVisible(int col, int row, int mode) const;

    bool GetSelectBlock(int &col, int &row, int &col2, int &row2) const;
    bool IsBlockSelected() const { return Store().IsBlockSelected(); }
    // The four corner getters do not tell whether a block exists; ask IsBlockSelected first, or
    // use GetSelectBlock, which gives both in one call.
    int GetSelBlockCol() const { return Store().SelectBlock().Col; }
    int GetSelBlockRow() const { return Store().SelectBlock().Row; }
    int GetSelBlockCol2() const { return Store().SelectBlock().Col2; }
    int GetSelBlockRow2() const { return Store().SelectBlock().Row2; }
    void SetSelBlockOptions(int options) { m_selBlockOptions = options; }
    void SetEditEnterAction(int action) { EnterAction = action; }

    bool SaveToFile(const std::string &fileName, bool dataOnly = false) const;
    bool LoadFromFile(const std::string &fileName);
    bool SaveTabFile(const std::string &fileName) const { return Store().SaveTabFile(fileName); }
    bool ExportToTextFile(const std::string &fileName) const
    {
        return Store().ExportToTextFile(fileName);
    }
    bool PrintSheet(QPrinter &printer, const std::string &jobName,
                    const TGridPrintOptions &options, const TGridPageCallback &callback);
    // Names of the date cells' calendar.
    void SetCalText(const std::vector<std::string> &shortDays,
                    const std::vector<std::string> &longDays,
                    const std::vector<std::string> &shortMonths,
                    const std::vector<std::string> &longMonths, const std::string &okText,
                    const std::string &cancelText);

    // The base method reports nothing, so the result is a constant true.
    bool VRefreshBuffer()
    {
        TGridWidget::VRefreshBuffer();
        return true;
    }
    int VGetStyle() const { return VirtualStyle; }
    // Stores the bits as they are; nothing is repainted or fetched again here.
    void VSetStyle(int style) { VirtualStyle = style; }
    void VGetBufferSize(int &rows, int &overlap) const;
    void VSetBufferSize(int rows, int overlap) { SetVirtualBuffer(rows, overlap); }
    int VGetMax() const { return VirtualMax(); }
    void VSetMax(int rows) { SetVirtualMax(rows); }

    // ---- events (each raised only when assigned)
    std::function<void(TPlxSpreadDLL &, int &col, int &row)> OnChange;
    // Setting cancel to a nonzero value stops the move. It is 0 on entry, and changes to the cell
    // numbers are not passed on.
    std::function<void(TPlxSpreadDLL &, int &col, int &row, int &newCol, int &newRow, int &cancel)>
        OnLeaveCell;
    std::function<void(TPlxSpreadDLL &, int &col1, int &col2)> OnColWidthChange;
    std::function<void(TPlxSpreadDLL &, int &row1, int &row2)> OnRowHeightChange;
    std::function<void(TPlxSpreadDLL &, int &col, int &row, int &editError)> OnEditError;
    // The handler reports through rowsLoaded how many rows it supplied; atTop and atBottom arrive
    // as 1 or 0.
    std::function<void(TPlxSpreadDLL &, int &row, int &rowsNeeded, int &rowsLoaded, int direction,
                       int atTop, int atBottom)>
        OnQueryData;
    std::function<void(TPlxSpreadDLL &, int &col, int &row, int &col2, int &row2)> OnBlockSelected;
    std::function<void(TPlxSpreadDLL &, int &oldLeft, int &oldTop, int &newLeft, int &newTop)>
        OnTopLeftChange;
    // Every key reaches the host first; setting key to 0 consumes it.
    std::function<void(TPlxSpreadDLL &, int &key, Qt::KeyboardModifiers shift)> OnKeyDown;

private:
    // Shared by the three grid line setters; bit is a mask such as 4, not a bit position.
    void SetGridBit(int bit, bool on);
    void WireEvents();

    // Depth of open batches; EndUpdate keeps it from staying below zero.
    int m_updateCount = 0;
    int m_selBlockOptions = 0;
    std::map<int, bool> m_otherOptions;   // indices the grid keeps but does not act on
};

// Raises ERangeError when value does not fit a signed 16-bit argument.
int CheckInt16(int value);

} // namespace zav
