#pragma once

#include "base/Exceptions.h"
#include "foundation/ui/PlxForm.h"

#include <QColor>
#include <QFont>

#include <cstdint>
#include <memory>
#include <string>

class QPainter;
class QPrinter;
class QRect;

namespace zav {

class TPlxSpreadDLL;
class TUndoItem;

// A printer that cannot be drawn on.
class EPrinter : public Exception {
public:
    using Exception::Exception;
};

// What one print run of a sheet covers: everything, the selected block
// (everything when none is selected) or pages From to To.
struct TSheetPrintRange {
    enum class TKind { All, Selection, Pages };
    TKind Kind = TKind::All;
    int From = 1;
    int To = 1;
};

// Inside one BeginUpdate/EndUpdate of a grid; nothing without a grid.
class TGridUpdate {
public:
    explicit TGridUpdate(TPlxSpreadDLL *grid);
    ~TGridUpdate();
    TGridUpdate(const TGridUpdate &) = delete;
    TGridUpdate &operator=(const TGridUpdate &) = delete;

private:
    TPlxSpreadDLL *m_grid;
};

// The colours a data cell is painted in: its own, or the grid's defaults
// where it has none.
void GetShownCellColors(const TPlxSpreadDLL &grid, int col, int row, QColor &back, QColor &fore);

// Base of the document windows that show grid sheets: their fonts, the
// print, clipboard, font and number-format commands carried out on the
// active sheet, and the sheet operations the descendants implement.
class TSpreadForm : public TPlxForm {
    Q_OBJECT
public:
    explicit TSpreadForm(const std::string &classKey, QWidget *parent = nullptr);

    std::string PrintTitle;
    std::string PrintJobName;
    std::string PrintSubtitle;
    QFont HeaderFont;
    QFont CellStyleFont;
    QFont DataFont;
    double DefRowHeight = 0;
    double DataColWidth = 0;
    double FirstColWidth = 0;
    bool Pasting = false;   // true while a paste runs

    // ---- sheet operations of the descendants
    virtual void InsertCols(int /*first*/, int /*last*/) {}
    virtual void InsertRows(int /*first*/, int /*last*/) {}
    virtual void DeleteCols(int /*first*/, int /*last*/) {}
    virtual void DeleteRows(int /*first*/, int /*last*/) {}
    virtual TPlxSpreadDLL *GetActiveSheet() const = 0;
    // The sheet index new undo items record; -1 means the active sheet.
    virtual int GetUndoSheetIndex() const = 0;
    virtual int GetActiveSheetIndex() const = 0;
    virtual void SetActiveSheetIndex(int index) = 0;
    virtual TPlxSpreadDLL *GetSheet(int index) const = 0;
    // Every row of the active sheet gets the height (at least 6).
    virtual void SetDefRowHeight(double height);
    virtual double GetDataColWidth() const = 0;
    virtual double GetFirstColWidth() const = 0;
    virtual void SetDataColWidth(double width) = 0;
    virtual void SetFirstColWidth(double width) = 0;
    // The data-column width that fits the contents.
    virtual double CalcDataColWidth(bool skipLeftAligned) = 0;
    // Shows the data again after a format change.
    virtual void RefreshData() {}
    virtual void SelectAllCells();

    // ---- sheet helpers
    // A new grid: number cells, header colours from the theme, one block.
    void InitSheet(TPlxSpreadDLL *grid);
    void AssignDataFont(const QFont &font);
    // The grid's font for its cells (styled cells keep their style) and
    // HeaderFont for its headers; then the data columns fitted.
    void ApplySheetFont(TPlxSpreadDLL *grid, const QFont &font);
    // One cell of the active sheet in the data font with the style bits.
    void SetCellFontStyle(int col, int row, std::uint8_t style);
    // Grid lines of every grid of the window on or off.
    void SetGridLines(bool value);
    bool ColsSelected() const;
    bool RowsSelected() const;

    // Cell types with the window's decimals (helpers in SpreadFormCellTypes.h).
    void SetCellTypeNumber(TPlxSpreadDLL *grid, int col, int row) const;
    void SetRangeTypeNumber(TPlxSpreadDLL *grid, int col, int row, int col2, int row2) const;
    void SetCellTypeCircular(TPlxSpreadDLL *grid, int col, int row, double max) const;
    void SetRangeTypeCircular(TPlxSpreadDLL *grid, int col, int row, int col2, int row2,
                              double max) const;

    // Pushes an undo item; a full stack is reported and the command still runs.
    void DoUndoAction(std::unique_ptr<TUndoItem> item);

    // ---- commands of the main window
    void PrintContents() override;
    // Prints the active sheet to a printer already set up: the title and
    // subtitle centred at the head of every page, the page number at its
    // foot. A printer that cannot be drawn on raises "Invalid printer".
    void PrintSheetTo(QPrinter &printer, const TSheetPrintRange &range);
    void ChooseFont() override;
    // The font command's change, as an undoable item.
    void ChangeFont(const QFont &font);
    void CutToClipboard() override;
    void CopyToClipboard() override;
    void PasteFromClipboard() override;
    void ChooseFormat() override;
    void ChangeDecimals(int decimals);

    void SaveWindowSettings() override;
    void LoadWindowSettings() override;
    void WriteWindowState(TStream *stream) override;
    void ReadWindowState(TStream *stream) override;

protected:
    // Printed columns right of the labels as wide as their widest text
    // (results pages), not as wide as on screen.
    bool PrintFitsColumnsToText = false;

    void FormShow() override;
    // Shift+Insert pastes and F2 edits the active cell; true when taken.
    bool SpreadKeyDown(int key, Qt::KeyboardModifiers modifiers);
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    // The page band of a printout: command 0 and 1 ask for the header and
    // footer heights, 2 paints the header, 3 the footer with the page number.
    int PrintCallback(QPainter &painter, int command, int page, const QRect &area);
};

// Adds seconds in time cells to the spreadsheet window.
class TZavSpreadForm : public TSpreadForm {
    Q_OBJECT
public:
    explicit TZavSpreadForm(const std::string &classKey, QWidget *parent = nullptr);

    bool ShowSeconds = false;

    // Sets the flag and stores it at once.
    virtual void SetShowSeconds(bool value);

    void SetCellTypeTime(TPlxSpreadDLL *grid, int col, int row) const;
    void SetRangeTypeTime(TPlxSpreadDLL *grid, int col, int row, int col2, int row2) const;

    void ChooseFormat() override;
    void ChangeFormat(int decimals, bool showSeconds);

    void SaveWindowSettings() override;
    void LoadWindowSettings() override;
    void WriteWindowState(TStream *stream) override;
    void ReadWindowState(TStream *stream) override;
};

} // namespace zav
