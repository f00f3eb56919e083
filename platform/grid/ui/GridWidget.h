#pragma once

#include "platform/grid/GridStore.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QMargins>
#include <QPen>
#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

class QFontMetrics;
class QPainter;
class QPrinter;

namespace zav {

// What one print run prints and how (the margins are in inches).
struct TGridPrintOptions {
    enum class TRange { All, Cells, Pages };
    TRange Range = TRange::All;
    TGridRect Cells;             // Range == Cells
    int FromPage = 1;            // Range == Pages
    int ToPage = 1;
    bool Border = false;
    bool GridLines = true;
    bool DataExtent = true;      // stop at the last filled row and column
    // Columns right of the labels (the frozen columns) as wide as the
    // widest text that stays inside them, instead of their screen width.
    bool FitColumnsToText = false;
    double MarginLeft = 0.5, MarginTop = 0.5, MarginRight = 0.5, MarginBottom = 0.5;
};

// The page callback: command 0 asks for the header height, 1 for the footer
// height (device pixels), 2 paints the header, 3 the footer. The painter's
// origin is the top left of the header or footer band; area is the band
// (its width is the printable width inside the margins).
using TGridPageCallback = std::function<int(QPainter &, int command, int page, const QRect &area)>;

// The grid on screen: paints cells, headers, grid lines and frozen rows and
// columns itself, places an editor over the active cell, moves with the
// keys and the mouse, asks its host for rows in virtual mode and prints
// through the same painting. The host hears of everything through the
// callbacks below; writes through Store() never raise OnChange.
class TGridWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TGridWidget(QWidget *parent = nullptr);
    ~TGridWidget() override;

    TGridStore &Store() { return m_store; }
    const TGridStore &Store() const { return m_store; }
    // Repaints after the contents or styles in Store() changed.
    void Changed();
    // The same after sizes, counts or frozen panes changed: also recomputes
    // the scroll range and keeps the view inside the sheet.
    void LayoutChanged();

    // Options.
    bool ReDraw() const { return m_redraw; }
    void SetReDraw(bool on);
    bool EditModePermanent = false;
    bool ProcessTab = false;
    bool EditModeReplace = false;
    bool AllowMultiBlocks = false;
    bool AllowCellOverflow = false;
    // A grid standing for an endless sheet (a results page) adds empty
    // columns while its view is wider than its columns, so that no grey
    // band shows beside the last one.
    bool FillViewWithColumns = false;
    int GridType = 7;                 // bits: 1 horizontal, 2 vertical, 4 solid
    int EnterAction = 2;              // 2 moves down; 0 stays
    QColor ShadowColor, ShadowText, ShadowDark, ShadowHighlight;
    QColor GrayAreaBack, GrayAreaFore;
    QColor GridColor{0xC0, 0xC0, 0xC0};
    // The background of a cell without colours of its own (its text takes
    // the palette's text colour).
    QColor CellBackColor{Qt::white};

    // Virtual mode: the store holds only the rows in the buffer (the
    // visible rows plus the overlap); the host fills them in OnQueryData.
    bool VirtualMode() const { return m_virtualMode; }
    void SetVirtualMode(bool on);
    int VirtualMax() const { return m_virtualMax; }
    void SetVirtualMax(int rows);
    int VirtualRows() const { return m_virtualRows; }
    int VirtualOverlap() const { return m_virtualOverlap; }
    void SetVirtualBuffer(int rows, int overlap);
    int VirtualStyle = 0;
    void VRefreshBuffer();

    // Geometry. Column widths are in characters of the grid's font, row
    // heights in points.
    int ColWidthToPixels(double width) const;
    double PixelsToColWidth(int pixels) const;
    int RowHeightToPixels(double height) const;
    QRect CellRect(int col, int row) const;      // viewport co-ordinates; empty when hidden
    // Where the open editor sits: over its cell, widened to the right when
    // the cell is too narrow for a date with its calendar button or for
    // the longest entry of a drop-down list.
    QRect EditorRect(int col, int row) const;
    // The button the active drop-down cell shows at its right edge (a
    // click on it opens the list); empty for any other cell.
    QRect DropDownButtonRect(int col, int row) const;
    QRect SheetClientRect() const;
    bool IsCellVisible(int col, int row) const;
    // Width and height the cell's text needs, in pixels (every line of a
    // text with line breaks).
    QSize TextExtent(int col, int row) const;

    // View.
    int LeftCol() const { return m_leftCol; }
    int TopRow() const { return m_topRow; }
    int PrevLeftCol() const { return m_prevLeftCol; }
    int PrevTopRow() const { return m_prevTopRow; }
    // Scrolls (col, row) to a position: 0 top left, 4 centre, 8 bottom
    // right, 9 nearest (1 counts as top left as well).
    void ShowCell(int col, int row, int position);
    void SetActiveCell(int col, int row);
    void SetSelectBlock(int col, int row, int col2, int row2);
    void ClearSelection();
    void SetFreeze(int cols, int rows);

    // Editing.
    bool IsEditing() const { return m_editor != nullptr; }
    void SetEditMode(bool on);
    QWidget *Editor() const { return m_editor; }

    // Clipboard.
    bool ClipboardCopy();
    bool ClipboardCut();
    bool ClipboardPaste();

    // Prints the cells on sheets down, then across, each with the label
    // columns at its left; sheets with nothing of their own are left out.
    bool Print(QPrinter &printer, const TGridPrintOptions &options,
               const TGridPageCallback &callback);

    // Host notifications; each is called only when set.
    std::function<void(int &key, Qt::KeyboardModifiers modifiers)> OnKey;
    std::function<void(int col, int row)> OnCellChanged;
    std::function<void(int col, int row, int error)> OnEditErrorRaised;
    std::function<void(int col, int row, int newCol, int newRow, bool &cancel)> OnLeave;
    std::function<void(int col1, int col2)> OnColWidthChanged;
    std::function<void(int row1, int row2)> OnRowHeightChanged;
    std::function<void(int row, int rowsNeeded, int &rowsLoaded, int direction, bool atTop,
                       bool atBottom)>
        OnQuery;
    std::function<void(int oldLeft, int oldTop, int newLeft, int newTop)> OnTopLeft;
    std::function<void(int col, int row, int col2, int row2)> OnBlock;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class TGridPrintRun;

    struct TSpan {
        int Index;
        int Pos;
        int Size;
    };
    struct TLayout {
        std::vector<TSpan> Cols;   // header column 0 first, then frozen, then scrolling
        std::vector<TSpan> Rows;
    };
    struct TPaintStyle {
        bool Headers = true;
        bool GridLines = true;
        bool Selection = true;
        double Scale = 1.0;       // device pixels per screen pixel (printing)
        int TextRight = 0;        // printing: how far text may overflow past the last column
        bool Paper = false;       // printing

        // The cell where column span col and row span row cross is painted:
        // it has a size, and it is no header column left off.
        bool Shows(const TSpan &col, const TSpan &row) const
        {
            return (Headers || col.Index != 0) && col.Size > 0 && row.Size > 0;
        }
    };

    int RowCount() const { return m_store.MaxRows(); }
    int HeaderWidth() const;
    int HeaderHeight() const;
    int FrozenHeight() const;
    int FrozenWidth() const;
    int ColPixels(int col) const;
    int RowPixels(int row) const;
    TLayout ScreenLayout() const;
    int LastVisibleRow() const;
    int LastVisibleCol() const;
    int MaxTopRow() const;
    int MaxLeftCol() const;
    void UpdateScrollBars();
    void SetTopLeft(int leftCol, int topRow);
    void HitTest(const QPoint &pos, int &col, int &row) const;
    // The texts of one row's cells and the rectangles they are painted in
    // (wider than their cells where they run on over empty neighbours).
    struct TRowTexts {
        std::vector<QString> Texts;
        std::vector<QRect> Rects;
        std::vector<bool> NoRightLine;   // a text runs on over the cell's right edge
    };
    void PaintLayout(QPainter &p, const TLayout &layout, const TPaintStyle &style) const;
    QPen GridPen(const TPaintStyle &style) const;
    TRowTexts RowTexts(QPainter &p, const TLayout &layout, const TSpan &row, const TPaintStyle &style) const;
    void RunTextsOn(QPainter &p, const TLayout &layout, int row, TRowTexts &texts, const TPaintStyle &style) const;
    void PaintRaisedFace(QPainter &p, const QRect &rect) const;
    void PaintHeaderCell(QPainter &p, int col, int row, const QRect &rect, const QString &text,
                         const TPaintStyle &style) const;
    void PaintCellFace(QPainter &p, int col, int row, const QRect &rect, bool rightLine, const QPen &gridPen,
                       const TPaintStyle &style) const;
    void PaintRow(QPainter &p, const TLayout &layout, const TSpan &row, const TRowTexts &texts,
                  const TPaintStyle &style) const;
    void PaintCellText(QPainter &p, int col, int row, const QRect &rect, const QString &text,
                       TGridAlign align, const TPaintStyle &style) const;
    void PaintDropDownButton(QPainter &p, const QRect &button) const;
    void AddColumnsToFillView();
    void PaintFrozenDividers(QPainter &p, const TLayout &layout, const std::vector<std::pair<int, int>> &gaps) const;
    void PaintActiveCellFrame(QPainter &p, const QRect &shownText) const;
    double PaperStretch(QPaintDevice &printer, double scale) const;
    // Room between a cell's text and its left and right edges.
    static int TextMargin(double scale);
    // Further room on each side of a cell whose edge carries a border line
    // (its own or its neighbour's), so that the text keeps its margin from
    // the line as from a bare edge.
    QMargins BorderRoom(int col, int row, double scale) const;
    QFont CellFont(int col, int row) const;
    QFont PaintFont(int col, int row, const TPaintStyle &style) const;
    bool InSelection(int col, int row) const;

    bool MoveActive(int col, int row, bool extend);
    void MoveBy(int dCol, int dRow, bool extend);
    void StartEdit(const QString *typed);
    bool CommitEdit();
    void CancelEdit();
    void CloseEditor();
    bool HandleEditorKey(QKeyEvent *event);
    void RaiseBlockSelected();

    void UpdateVirtualBuffer(int direction);
    void RequestRows(int first, int last, int direction);

    TGridStore m_store;
    bool m_redraw = true;
    bool m_virtualMode = false;
    int m_virtualMax = -1;
    int m_virtualRows = 0;
    int m_virtualOverlap = 0;
    int m_bufFirst = 0;           // rows held in the virtual buffer
    int m_bufLast = -1;
    bool m_inQuery = false;

    int m_leftCol = 1;
    int m_topRow = 1;
    int m_prevLeftCol = 1;
    int m_prevTopRow = 1;
    bool m_settingScroll = false;

    QPointer<QWidget> m_editor;
    int m_editCol = 0;
    int m_editRow = 0;
    bool m_editByTyping = false;
    bool m_forwardingKey = false;  // a key sent to the grid is on its way to the editor
    bool m_keyFromEditor = false;  // the key arriving next comes up from the editor
    std::string m_editStartText;   // the cell's text when the editor opened on it

    TGridCellPos m_anchor{1, 1};
    TGridCellPos m_dragEnd{1, 1};
    enum class TDrag { None, Cells, Cols, Rows, ColSize, RowSize };
    TDrag m_drag = TDrag::None;
    int m_sizeIndex = 0;
    int m_sizeStart = 0;
    int m_sizeOrigin = 0;
};

// The font for printing: letters stay apart instead of being joined into
// ligatures.
QFont WithoutLigatures(QFont font);

// The text a number cell shows in width pixels: the number when it fits,
// else a row of "#" (a number cut at the edge would read as another one).
QString FitNumberText(const QString &text, const QFontMetrics &metrics, int width);

} // namespace zav
