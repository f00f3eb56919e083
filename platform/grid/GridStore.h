#pragma once

#include "platform/grid/GridAttrLayer.h"
#include "platform/grid/GridCellType.h"
#include "platform/grid/GridTypes.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace zav {

struct TGridColors {
    TGridColor Back = kGridNoColor;
    TGridColor Fore = kGridNoColor;
    bool operator==(const TGridColors &) const = default;
};

struct TGridCellPos {
    int Col = 0;
    int Row = 0;
    bool operator==(const TGridCellPos &) const = default;
};

// The cells of one grid without any screen: contents, types and styles,
// sizes, frozen panes, headers, the active cell and the selected block, the
// tab-separated and quoted text forms and the sheet file. Columns and rows
// count from 1; row 0 holds the column headers and column 0 the row
// headers. Writes through this interface are programmatic: they never
// count as a user's change.
class TGridStore {
public:
    TGridStore();

    // Sheet size. Shrinking drops the contents beyond the new size.
    int MaxCols() const { return m_maxCols; }
    int MaxRows() const { return m_maxRows; }
    void SetMaxCols(int cols);
    void SetMaxRows(int rows);

    // Contents. Display text is the cell as shown; the raw value is what
    // the type keeps (see TGridCellType). -1 addresses every cell of a row,
    // column or the sheet.
    void SetData(int col, int row, const std::string &text);
    std::string GetData(int col, int row) const;
    void SetValue(int col, int row, const std::string &raw);
    std::string GetValue(int col, int row) const;
    void SetCell(int col, int row, const TGridCell &cell);
    const TGridCell *FindCell(int col, int row) const;
    bool HasData(int col, int row) const { return FindCell(col, row) != nullptr; }
    void ClearData(int col, int row);      // contents only; the type stays
    void Clear(int col, int row);          // contents and every setting
    // Header text as shown: the header cell's own text or the numbering.
    std::string HeaderText(int col, int row) const;

    // Cell settings; each applies to a cell, a block or -1 ranges.
    void SetCellType(const TGridRect &area, const TGridCellType &type);
    const TGridCellType &CellType(int col, int row) const;
    void SetColors(const TGridRect &area, const TGridColors &colors);
    TGridColors Colors(int col, int row) const;
    void SetFont(const TGridRect &area, const TGridFont &font);
    TGridFont Font(int col, int row) const;
    void SetLock(const TGridRect &area, bool locked);
    bool IsLocked(int col, int row) const;
    void SetAlign(const TGridRect &area, TGridAlign align);
    TGridAlign Align(int col, int row) const;   // Default resolved by type
    void SetBorder(const TGridRect &area, std::uint16_t type, std::uint16_t style,
                   TGridColor color);
    // The border edges of one cell (kGridBorder... bits) and their colour.
    std::uint16_t BorderEdges(int col, int row, TGridColor *color = nullptr) const;

    // A protected sheet refuses edits of locked cells.
    bool Protect() const { return m_protect; }
    void SetProtect(bool on) { m_protect = on; }

    // Column widths in characters, row heights in points; -1 sets all.
    double ColWidth(int col) const;
    void SetColWidth(int col, double width);
    double RowHeight(int row) const;
    void SetRowHeight(int row, double height);

    int FrozenCols() const { return m_frozenCols; }
    int FrozenRows() const { return m_frozenRows; }
    void SetFreeze(int cols, int rows);

    // Header numbering: 0 blank, 1 numbers, 2 letters.
    int ColHeaderDisplay() const { return m_colHeaderDisplay; }
    int RowHeaderDisplay() const { return m_rowHeaderDisplay; }
    void SetColHeaderDisplay(int mode) { m_colHeaderDisplay = mode; }
    void SetRowHeaderDisplay(int mode) { m_rowHeaderDisplay = mode; }

    // Active cell and the one selected block.
    TGridCellPos ActiveCell() const { return m_active; }
    void SetActiveCell(int col, int row);
    bool IsBlockSelected() const { return m_hasBlock; }
    // The selected block, or the active cell when none is selected.
    TGridRect SelectBlock() const;
    void SetSelectBlock(int col, int row, int col2, int row2);
    void ClearSelection() { m_hasBlock = false; }
    // A block with its -1 corners replaced by the sheet's bounds.
    TGridRect Resolve(const TGridRect &area) const;

    // Last column and row holding any contents (0 when empty).
    TGridCellPos DataExtent() const;

    // Tab-separated display text of a block, each row ended by CR LF.
    std::string CopyText(const TGridRect &area) const;
    // Writes tab-separated text from (col, row) on, as a user's entry:
    // locked cells of a protected sheet and entries the type refuses are
    // skipped. Returns the cells that changed.
    std::vector<TGridCellPos> PasteText(int col, int row, const std::string &text);
    // Clears a block as a user's cut; returns the cells that changed.
    std::vector<TGridCellPos> ClearBlockByUser(const TGridRect &area);

    // The filled area as tab-separated text, or every cell in double
    // quotes separated by commas; rows end with CR LF.
    std::string TabText() const;
    std::string QuotedText() const;
    bool SaveTabFile(const std::string &fileName) const;
    bool ExportToTextFile(const std::string &fileName) const;

    // The sheet file: contents, types, styles, sizes, frozen panes, headers.
    void SaveToFile(const std::string &fileName) const;
    void LoadFromFile(const std::string &fileName);
    std::string SaveToBytes() const;
    void LoadFromBytes(const std::string &bytes);

    // Drops the contents and single-cell settings of rows (the virtual
    // buffer lets them go).
    void DropRows(int first, int last);

    TGridLocaleSettings &Locale() { return m_locale; }
    const TGridLocaleSettings &Locale() const { return m_locale; }

    static std::uint64_t Key(int col, int row) { return TGridAttrLayer<int>::Key(col, row); }

private:
    template <class F>
    void ForEachCell(int col, int row, F &&f);
    // Keys of the cells with contents inside a resolved block, row by row.
    std::vector<std::uint64_t> CellKeysIn(const TGridRect &area) const;

    int m_maxCols = 500;
    int m_maxRows = 500;
    std::unordered_map<std::uint64_t, TGridCell> m_cells;
    TGridAttrLayer<TGridCellType> m_types;
    TGridAttrLayer<TGridColors> m_colors;
    TGridAttrLayer<TGridFont> m_fonts;
    TGridAttrLayer<bool> m_locks;
    TGridAttrLayer<TGridAlign> m_aligns;
    TGridAttrLayer<TGridBorder> m_borders;
    TGridCellType m_defaultType;
    bool m_protect = true;
    double m_defaultColWidth = 9.0;
    double m_rowHeaderWidth = 5.0;
    double m_defaultRowHeight = 12.75;
    std::map<int, double> m_colWidths;
    std::map<int, double> m_rowHeights;
    int m_frozenCols = 0;
    int m_frozenRows = 0;
    int m_colHeaderDisplay = 2;
    int m_rowHeaderDisplay = 1;
    TGridCellPos m_active{1, 1};
    bool m_hasBlock = false;
    TGridRect m_block;
    TGridLocaleSettings m_locale;

    friend class TGridSheetFile;
};

} // namespace zav
