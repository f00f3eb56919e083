/*
 * Draws a scrollable sheet and turns keys and mouse events into cell moves, selections, edits and
 * resizing. Contents, sizes, selection and frozen counts live in m_store; the scroll position, the
 * open editor and the drag state live in the widget. Geometry is derived afresh from m_leftCol,
 * m_topRow and the stored sizes: ScreenLayout feeds painting and HitTest, while CellRect places
 * editors, frames and buttons. A change of sizes or counts has to go through LayoutChanged, which
 * corrects the scroll position, the scroll bars and the editor's place. In virtual mode
 * UpdateVirtualBuffer follows the scroll position, dropping rows that leave the buffer and asking
 * the host for those that enter it.
 */
#include "platform/grid/ui/GridWidget.h"

#include "base/Rounding.h"
#include "platform/grid/ui/GridEditors.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace zav {

namespace {

constexpr int kResizeGrip = 3;   // pixels either side of a header border

// Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0xFF8000 becomes (255, 128,
// 0). Higher bits are ignored, so kGridNoColor has to be tested before the call.
QColor ToQColor(TGridColor c)
{
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

// The size is passed along with the pointer, so a zero byte inside the text does not end it early.
QString Q(const std::string &s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Whether w is the editor or lies inside it, its drop-down list and
// calendar included (they are windows of their own).
bool IsPartOf(const QWidget *w, const QWidget *editor)
{
    // The walk starts with w itself and follows parents across window borders, which is how a
    // drop-down in its own window is still found. A null w is part of nothing.
    for (; w; w = w->parentWidget())
        if (w == editor)
            return true;
    return false;
}

// Each line of text cut to width, ending in "…" where it was cut.
QString ElideLines(const QString &text, const QFontMetrics &metrics, int width)
{
    // elidedText treats its input as one line, so each line has to be cut on its own. Empty lines
    // survive the split and the join, and the line count stays the same.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, width);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TGridWidget::TGridWidget(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events come only while a button is held, and mouseMoveEvent could not
    // show the sizing cursor on hover.
    viewport()->setMouseTracking(true);
    // Qt no longer clears the viewport before a paint, so paintEvent must cover every pixel
    // itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Keys reach the viewport only on their way up from an editor.
    viewport()->installEventFilter(this);
    // The shades start from the palette in force at construction; changeEvent reacts to fonts and
    // does not read them again.
    const QPalette pal = palette();
    ShadowColor = pal.color(QPalette::Button);
    ShadowText = pal.color(QPalette::ButtonText);
    ShadowDark = pal.color(QPalette::Dark);
    ShadowHighlight = pal.color(QPalette::Light);
    GrayAreaBack = QColor(0xC0, 0xC0, 0xC0);
    GrayAreaFore = pal.color(QPalette::WindowText);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    UpdateScrollBars();
}

TGridWidget::~TGridWidget() = default;

// For changes that leave sizes and counts alone: it only repaints. Nothing is remembered while
// redraw is off, because SetReDraw(true) runs the full LayoutChanged anyway.
void TGridWidget::Changed()
{
    if (m_redraw)
        viewport()->update();
}

void TGridWidget::LayoutChanged()
{
    // SetReDraw(true) calls this method again, so a skipped pass is made up for then.
    if (!m_redraw)
        return;
    // Columns are added first, since they raise MaxLeftCol, which the test below and the scroll
    // range depend on.
    AddColumnsToFillView();
    // A smaller sheet or larger rows may leave the view beyond the end.
    if (m_topRow > MaxTopRow() || m_leftCol > MaxLeftCol()) {
        // SetTopLeft clamps the position and ends by calling LayoutChanged itself. That second
        // pass finds the position in range and does the rest, so this one can stop here.
        SetTopLeft(m_leftCol, m_topRow);
        return;
    }
    UpdateScrollBars();
    if (m_editor) {
        // An empty rectangle means that the edited cell is out of view, so the editor must not be
        // shown.
        const QRect r = EditorRect(m_editCol, m_editRow);
        m_editor->setGeometry(r);
        m_editor->setVisible(!r.isEmpty());
    }
    viewport()->update();
}

void TGridWidget::AddColumnsToFillView()
{
    if (!FillViewWithColumns)
        return;
    int cols = m_store.MaxCols();
    // Widths are added up from column 1 whatever the scroll position. With a header of 40 pixels,
    // three columns of 64 and a viewport of 400, right starts at 232 and passes 296 and 360 to
    // reach 424, so the sheet grows to six columns.
    int right = HeaderWidth();
    for (int c = 1; c <= cols && right < viewport()->width(); ++c)
        right += ColPixels(c);
    // Counting at least one pixel for each new column makes the loop end even when new columns
    // have no width.
    while (right < viewport()->width())
        right += std::max(1, ColPixels(++cols));
    // The sheet only grows here; a narrower viewport takes no columns away.
    if (cols > m_store.MaxCols())
        m_store.SetMaxCols(cols);
}

void TGridWidget::SetReDraw(bool on)
{
    // Calls are not counted: one SetReDraw(true) undoes several SetReDraw(false).
    if (m_redraw == on)
        return;
    m_redraw = on;
    viewport()->setUpdatesEnabled(on);
    if (on) {
        // LayoutChanged refills the virtual buffer only when it has to scroll, so the buffer gets
        // its own update after it.
        LayoutChanged();
        UpdateVirtualBuffer(0);
    }
}

// ---- geometry ----------------------------------------------------------

int TGridWidget::ColWidthToPixels(double width) const
{
    // A width of zero or less marks a hidden column, which takes no pixels. Otherwise the width
    // counts "0" characters of the widget's font: 10 characters at 7 pixels each make 70.
    if (width <= 0)
        return 0;
    return Round(width * fontMetrics().horizontalAdvance(QLatin1Char('0')));
}

// The inverse of ColWidthToPixels. The fraction is kept, so that a column dragged to 74 pixels at
// 7 per character is stored as about 10.57 and comes back as 74.
double TGridWidget::PixelsToColWidth(int pixels) const
{
    return static_cast<double>(pixels) / fontMetrics().horizontalAdvance(QLatin1Char('0'));
}

int TGridWidget::RowHeightToPixels(double height) const
{
    // Heights are in points, 72 to the inch: 15 points at 96 dots per inch give 20 pixels. Zero or
    // less hides the row.
    if (height <= 0)
        return 0;
    return Round(height * logicalDpiY() / 72.0);
}

int TGridWidget::ColPixels(int col) const
{
    return ColWidthToPixels(m_store.ColWidth(col));
}

int TGridWidget::RowPixels(int row) const
{
    return RowHeightToPixels(m_store.RowHeight(row));
}

int TGridWidget::HeaderWidth() const
{
    // Column 0 holds the row headers, so its stored width is the width of the header strip; row 0
    // does the same for the column headers.
    return ColPixels(0);
}

int TGridWidget::HeaderHeight() const
{
    return RowPixels(0);
}

// Frozen panes never take more than the screen, however many rows or
// columns a sheet says are frozen.
int TGridWidget::FrozenHeight() const
{
    // The sum stops once it passes the viewport, so a large frozen count does not measure the
    // whole sheet. The row that passes the edge is still counted in full, so the result can exceed
    // the viewport by part of a row.
    int h = 0;
    const int limit = viewport()->height();
    for (int r = 1; r <= std::min(m_store.FrozenRows(), RowCount()) && h <= limit; ++r)
        h += RowPixels(r);
    return h;
}

int TGridWidget::FrozenWidth() const
{
    int w = 0;
    const int limit = viewport()->width();
    for (int c = 1; c <= std::min(m_store.FrozenCols(), m_store.MaxCols()) && w <= limit; ++c)
        w += ColPixels(c);
    return w;
}

TGridWidget::TLayout TGridWidget::ScreenLayout() const
{
    // Each axis lists the header (index 0), then the frozen part, then the scrolled part. Indexes
    // can jump between the last two: with two frozen columns and m_leftCol at 7 the list reads 0,
    // 1, 2, 7, 8. Code that looks at a neighbour in the list must allow for that.
    TLayout l;
    const int w = viewport()->width(), h = viewport()->height();
    l.Cols.push_back({0, 0, HeaderWidth()});
    int x = HeaderWidth();
    const int frozenCols = std::min(m_store.FrozenCols(), m_store.MaxCols());
    for (int c = 1; c <= frozenCols && x < w; ++c) {
        l.Cols.push_back({c, x, ColPixels(c)});
        x += ColPixels(c);
    }
    // This relies on m_leftCol lying past the frozen columns, which SetTopLeft and SetFreeze see
    // to; otherwise a frozen column would be listed twice. The last span may reach beyond the
    // viewport.
    for (int c = m_leftCol; c <= m_store.MaxCols() && x < w; ++c) {
        l.Cols.push_back({c, x, ColPixels(c)});
        x += ColPixels(c);
    }
    l.Rows.push_back({0, 0, HeaderHeight()});
    int y = HeaderHeight();
    const int frozenRows = std::min(m_store.FrozenRows(), RowCount());
    for (int r = 1; r <= frozenRows && y < h; ++r) {
        l.Rows.push_back({r, y, RowPixels(r)});
        y += RowPixels(r);
    }
    for (int r = m_topRow; r <= RowCount() && y < h; ++r) {
        l.Rows.push_back({r, y, RowPixels(r)});
        y += RowPixels(r);
    }
    return l;
}

int TGridWidget::LastVisibleRow() const
{
    // The result is the last row that begins inside the viewport, even if it is cut. With a height
    // of 200, a header of 20 and rows of 25 from row 1, row 8 begins at 195 and is returned though
    // only 5 pixels of it show.
    int y = HeaderHeight() + FrozenHeight();
    int last = m_topRow;
    for (int r = m_topRow; r <= RowCount() && y < viewport()->height(); ++r) {
        y += RowPixels(r);
        last = r;
    }
    return last;
}

int TGridWidget::LastVisibleCol() const
{
    int x = HeaderWidth() + FrozenWidth();
    int last = m_leftCol;
    for (int c = m_leftCol; c <= m_store.MaxCols() && x < viewport()->width(); ++c) {
        x += ColPixels(c);
        last = c;
    }
    return last;
}

int TGridWidget::MaxTopRow() const
{
    // Walks up from the last row until the rows no longer fit, to find the first top row that
    // still shows the end of the sheet whole. With 100 rows of 20 pixels and 190 free, nine rows
    // fit, row 91 breaks the loop and 92 is returned.
    const int first = m_store.FrozenRows() + 1;
    const int avail = viewport()->height() - HeaderHeight() - FrozenHeight();
    int top = RowCount();
    int used = 0;
    while (top >= first) {
        used += RowPixels(top);
        if (used > avail)
            break;
        --top;
    }
    // When even the last row is too tall, top + 1 would lie past the sheet, so it is held to
    // RowCount(). The outer max returns the first unfrozen row for an empty or fully frozen sheet.
    return std::max(first, std::min(top + 1, RowCount()));
}

int TGridWidget::MaxLeftCol() const
{
    // The same walk as in MaxTopRow, from the last column leftwards.
    const int first = m_store.FrozenCols() + 1;
    const int avail = viewport()->width() - HeaderWidth() - FrozenWidth();
    int left = m_store.MaxCols();
    int used = 0;
    while (left >= first) {
        used += ColPixels(left);
        if (used > avail)
            break;
        --left;
    }
    return std::max(first, std::min(left + 1, m_store.MaxCols()));
}

void TGridWidget::UpdateScrollBars()
{
    // Setting a range or value makes Qt call scrollContentsBy. The flag has it ignore those calls,
    // which would otherwise feed half-updated bars back into SetTopLeft.
    m_settingScroll = true;
    const int firstRow = m_store.FrozenRows() + 1, firstCol = m_store.FrozenCols() + 1;
    // A bar at 0 stands for the first unfrozen row: with two frozen rows, top row 10 gives the
    // value 7. The range has to be set before the value, because setValue cuts to the current
    // range.
    verticalScrollBar()->setRange(0, std::max(0, MaxTopRow() - firstRow));
    verticalScrollBar()->setPageStep(std::max(1, LastVisibleRow() - m_topRow));
    verticalScrollBar()->setValue(m_topRow - firstRow);
    horizontalScrollBar()->setRange(0, std::max(0, MaxLeftCol() - firstCol));
    horizontalScrollBar()->setPageStep(std::max(1, LastVisibleCol() - m_leftCol));
    horizontalScrollBar()->setValue(m_leftCol - firstCol);
    m_settingScroll = false;
}

void TGridWidget::SetTopLeft(int leftCol, int topRow)
{
    // std::clamp needs its lower bound not to exceed the upper one, hence the max around the upper
    // bound. Callers may pass positions outside the sheet and rely on this.
    leftCol = std::clamp(leftCol, m_store.FrozenCols() + 1, std::max(m_store.FrozenCols() + 1, MaxLeftCol()));
    topRow = std::clamp(topRow, m_store.FrozenRows() + 1, std::max(m_store.FrozenRows() + 1, MaxTopRow()));
    // Returning on an unchanged position also ends the round trip between this method and
    // LayoutChanged.
    if (leftCol == m_leftCol && topRow == m_topRow)
        return;
    const int oldLeft = m_leftCol, oldTop = m_topRow;
    m_prevLeftCol = oldLeft;
    m_prevTopRow = oldTop;
    m_leftCol = leftCol;
    m_topRow = topRow;
    UpdateScrollBars();
    // The direction is 2 for a move up and 1 otherwise, sideways moves included. The new rows are
    // requested before OnTopLeft is raised, so that its handler finds them asked for already.
    UpdateVirtualBuffer(topRow >= oldTop ? 1 : 2);
    if (OnTopLeft)
        OnTopLeft(oldLeft, oldTop, leftCol, topRow);
    LayoutChanged();
}

void TGridWidget::scrollContentsBy(int, int)
{
    if (m_settingScroll)
        return;
    // The reverse of the mapping in UpdateScrollBars: the bars count from the first unfrozen row
    // and column.
    SetTopLeft(m_store.FrozenCols() + 1 + horizontalScrollBar()->value(),
               m_store.FrozenRows() + 1 + verticalScrollBar()->value());
}

void TGridWidget::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Added columns change the horizontal range, so they come before the bars. A taller viewport
    // can also show rows that the virtual buffer does not hold yet.
    AddColumnsToFillView();
    UpdateScrollBars();
    UpdateVirtualBuffer(1);
}

// Column widths count characters of the grid's font: a new font resizes
// every column, so the scroll range and the rows in view change with it.
void TGridWidget::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        LayoutChanged();
        UpdateVirtualBuffer(0);
    }
}

QRect TGridWidget::CellRect(int col, int row) const
{
    // An empty rectangle is the answer for a cell outside the sheet or out of view, and callers
    // test for it with isEmpty. A hidden row or column gives one too, through its zero size. Index
    // 0 means the header.
    if (col < 0 || row < 0 || col > m_store.MaxCols() || row > RowCount())
        return {};
    int x = 0, w = HeaderWidth();
    if (col > 0) {
        x = HeaderWidth();
        const int frozen = m_store.FrozenCols();
        if (col <= frozen) {
            for (int c = 1; c < col && x < viewport()->width(); ++c)
                x += ColPixels(c);
            if (x >= viewport()->width())
                return {};
        } else {
            // A column between the frozen ones and m_leftCol has scrolled out of sight behind the
            // frozen part.
            if (col < m_leftCol)
                return {};
            x += FrozenWidth();
            // The loop gives up at the viewport's edge, so a cell far to the right is not measured
            // all the way.
            for (int c = m_leftCol; c < col && x < viewport()->width(); ++c)
                x += ColPixels(c);
            if (x >= viewport()->width())
                return {};
        }
        // The size is not cut to the viewport: a partly visible cell gets its full rectangle,
        // which IsCellVisible relies on to tell it from a whole one.
        w = ColPixels(col);
    }
    int y = 0, h = HeaderHeight();
    if (row > 0) {
        y = HeaderHeight();
        const int frozen = m_store.FrozenRows();
        if (row <= frozen) {
            for (int r = 1; r < row && y < viewport()->height(); ++r)
                y += RowPixels(r);
            if (y >= viewport()->height())
                return {};
        } else {
            if (row < m_topRow)
                return {};
            y += FrozenHeight();
            for (int r = m_topRow; r < row && y < viewport()->height(); ++r)
                y += RowPixels(r);
            if (y >= viewport()->height())
                return {};
        }
        h = RowPixels(row);
    }
    return QRect(x, y, w, h);
}

QRect TGridWidget::DropDownButtonRect(int col, int row) const
{
    // There is a button only on the active cell, only if it is a list cell, and only while no
    // editor is open.
    const TGridCellPos active = m_store.ActiveCell();
    if (m_editor || col != active.Col || row != active.Row ||
        m_store.CellType(col, row).Kind != TGridCellKind::ComboBox)
        return {};
    const QRect cell = CellRect(col, row);
    if (cell.isEmpty())
        return {};
    // Half the cell at most goes to the button, so some text stays readable: a cell 30 pixels wide
    // gets a button of 15 where the style asks for 16. The rectangle also leaves free the cell's
    // outer pixel at the top, right and bottom, where the lines run.
    const int w = std::min(cell.width() / 2, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    return QRect(cell.right() - w, cell.top() + 1, w, cell.height() - 2);
}

QRect TGridWidget::SheetClientRect() const
{
    // These are coordinates of the widget, whereas CellRect answers in those of the viewport.
    return viewport()->geometry();
}

bool TGridWidget::IsCellVisible(int col, int row) const
{
    const QRect r = CellRect(col, row);
    // Visible here means wholly visible; right() and bottom() are the last pixels inside the cell,
    // hence the strict comparison.
    return !r.isEmpty() && r.right() < viewport()->width() && r.bottom() < viewport()->height();
}

QSize TGridWidget::TextExtent(int col, int row) const
{
    const QString text = Q(col == 0 || row == 0 ? m_store.HeaderText(col, row)
                                                : m_store.GetData(col, row));
    const QFontMetrics fm(CellFont(col, row));
    // A text of several lines needs its widest line and all their heights.
    const QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    // Carriage returns are gone by now, so a CR LF pair counts as one break. An empty text still
    // splits into one line and so has the height of one.
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    // The 4 pixels match the margin of 2 that TextMargin gives on either side at scale 1.
    return QSize(width + 4, fm.height() * static_cast<int>(lines.size()));
}

void TGridWidget::HitTest(const QPoint &pos, int &col, int &row) const
{
    // -1 stays for a position beyond the last cell, and 0 means a header. Hidden rows and columns
    // have zero size and can never be hit.
    col = row = -1;
    const TLayout l = ScreenLayout();
    for (const TSpan &s : l.Cols)
        if (pos.x() >= s.Pos && pos.x() < s.Pos + s.Size)
            col = s.Index;
    for (const TSpan &s : l.Rows)
        if (pos.y() >= s.Pos && pos.y() < s.Pos + s.Size)
            row = s.Index;
}

// ---- view --------------------------------------------------------------

void TGridWidget::ShowCell(int col, int row, int position)
{
    // Positions 0 and 1 put the cell at the top left, 4 in the middle, 8 at the bottom right;
    // other values scroll only as far as needed. The moves by key and mouse pass 9 for that.
    int left = m_leftCol, top = m_topRow;
    const int availH = viewport()->height();
    const int availW = viewport()->width();
    auto topFor = [&](int fraction) {
        // The top row that puts `row` at 0 (top), 1/2 or 1 of the free height.
        int space = availH - HeaderHeight() - FrozenHeight();
        // What is left after the row itself is filled with rows above it. With 200 pixels free and
        // rows of 20, fraction 2 leaves 180 and the top row is nine rows up; fraction 1 leaves 90
        // and it is four up. A row taller than the free space becomes the top row itself.
        space = (space - RowPixels(row)) * fraction / 2;
        int t = row;
        while (t - 1 > m_store.FrozenRows() && space - RowPixels(t - 1) >= 0) {
            space -= RowPixels(t - 1);
            --t;
        }
        return t;
    };
    auto leftFor = [&](int fraction) {
        int space = availW - HeaderWidth() - FrozenWidth();
        space = (space - ColPixels(col)) * fraction / 2;
        int l = col;
        while (l - 1 > m_store.FrozenCols() && space - ColPixels(l - 1) >= 0) {
            space -= ColPixels(l - 1);
            --l;
        }
        return l;
    };
    // Frozen cells do not move with the scroll position, and an index below 1 names no cell to
    // scroll to, so that axis stays as it is.
    const bool rowScrolls = row > m_store.FrozenRows() && row >= 1;
    const bool colScrolls = col > m_store.FrozenCols() && col >= 1;
    switch (position) {
    case 0:
    case 1:
        if (rowScrolls)
            top = row;
        if (colScrolls)
            left = col;
        break;
    case 4:
        if (rowScrolls)
            top = topFor(1);
        if (colScrolls)
            left = leftFor(1);
        break;
    case 8:
        if (rowScrolls)
            top = topFor(2);
        if (colScrolls)
            left = leftFor(2);
        break;
    default:   // nearest
        // A row above the view becomes the top row. A row that is cut, or the last one in view, is
        // brought to the bottom edge instead; the max with m_topRow keeps the view from jumping up
        // when the row already fits.
        if (rowScrolls) {
            if (row < m_topRow)
                top = row;
            else if (!IsCellVisible(std::max(col, 0), row) || row > LastVisibleRow() - 1)
                top = std::max(m_topRow, topFor(2));
        }
        // Columns follow the same rule as rows.
        if (colScrolls) {
            if (col < m_leftCol)
                left = col;
            else if (col >= LastVisibleCol())
                left = std::max(m_leftCol, leftFor(2));
        }
        break;
    }
    // The wanted position may lie past the end of the sheet; SetTopLeft clamps it.
    SetTopLeft(left, top);
}

void TGridWidget::SetActiveCell(int col, int row)
{
    if (m_editor)
        CommitEdit();
    // Meant for moves by code: unlike MoveActive it neither asks OnLeave, nor calls
    // ClearSelection, nor scrolls to the cell.
    m_store.SetActiveCell(col, row);
    // The anchor is read back from the store, so that it is the cell the store holds and not
    // merely the one asked for.
    m_anchor = m_store.ActiveCell();
    Changed();
}

void TGridWidget::SetSelectBlock(int col, int row, int col2, int row2)
{
    m_store.SetSelectBlock(col, row, col2, row2);
    Changed();
}

void TGridWidget::ClearSelection()
{
    m_store.ClearSelection();
    Changed();
}

void TGridWidget::SetFreeze(int cols, int rows)
{
    m_store.SetFreeze(cols, rows);
    // The scrolled part has to begin after the frozen one: freezing two rows with m_topRow at 1
    // moves it to 3. Unfreezing leaves the position where it is.
    m_leftCol = std::max(m_leftCol, m_store.FrozenCols() + 1);
    m_topRow = std::max(m_topRow, m_store.FrozenRows() + 1);
    LayoutChanged();
    UpdateVirtualBuffer(0);
}

bool TGridWidget::InSelection(int col, int row) const
{
    return m_store.IsBlockSelected() && m_store.SelectBlock().Contains(col, row);
}

// ---- painting ----------------------------------------------------------

QFont TGridWidget::CellFont(int col, int row) const
{
    QFont f = font();
    const TGridFont cf = m_store.Font(col, row);
    if (!cf.Family.empty())
        f.setFamily(Q(cf.Family));
    if (cf.PointSize > 0)
        f.setPointSize(cf.PointSize);
    // A cell with no font settings keeps the widget's font, bold and all. As soon as it sets a
    // family, size or style, its own style bits decide all four attributes, so a cell that names
    // only a family loses a bold set on the widget.
    if (!cf.Family.empty() || cf.PointSize > 0 || cf.Style) {
        f.setBold(cf.Style & kGridFontBold);
        f.setItalic(cf.Style & kGridFontItalic);
        f.setUnderline(cf.Style & kGridFontUnderline);
        f.setStrikeOut(cf.Style & kGridFontStrikeOut);
    }
    return f;
}

// On paper, letters are not joined into ligatures, so that the printed
// text reads (and searches) as the cell's text.
QFont TGridWidget::PaintFont(int col, int row, const TPaintStyle &style) const
{
    return style.Paper ? WithoutLigatures(CellFont(col, row)) : CellFont(col, row);
}

void TGridWidget::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    // The whole viewport is filled first because Qt does not clear it, and the area beyond the
    // last cell is not painted by anything else.
    p.fillRect(viewport()->rect(), GrayAreaBack);
    TPaintStyle style;
    PaintLayout(p, ScreenLayout(), style);
}

QFont WithoutLigatures(QFont font)
{
    // This replaces the font's style strategy as a whole, so any strategy set before is lost.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QString FitNumberText(const QString &text, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // The lower bound of 1 avoids a division by zero. In a cell of 50 pixels, with "#" at 8, a
    // longer number shows as six of them; even a width of zero or less yields one, so the cell
    // never looks empty.
    const int hashWidth = std::max(1, metrics.horizontalAdvance(QLatin1Char('#')));
    return QString(std::max(1, width / hashWidth), QLatin1Char('#'));
}

int TGridWidget::TextMargin(double scale)
{
    return Round(2 * scale);
}

QMargins TGridWidget::BorderRoom(int col, int row, double scale) const
{
    // The room is the width of the border line plus the usual margin: 1 + 2 = 3 pixels at scale 1,
    // 4 + 8 = 12 at scale 4.
    const int room = std::max(1, Round(scale)) + TextMargin(scale);
    // A line between two cells may be stored as the right edge of one or the left edge of the
    // other, so both are asked. The test for c > 0 keeps the header column out when col is 1.
    const auto has = [this, row](int c, std::uint16_t edge) { return c > 0 && (m_store.BorderEdges(c, row) & edge); };
    const bool left = has(col, kGridBorderLeft) || has(col - 1, kGridBorderRight);
    const bool right = has(col, kGridBorderRight) || has(col + 1, kGridBorderLeft);
    return QMargins(left ? room : 0, 0, right ? room : 0, 0);
}

void TGridWidget::PaintCellText(QPainter &p, int col, int row, const QRect &rect,
                                const QString &text, TGridAlign align,
                                const TPaintStyle &style) const
{
    // The text is drawn with the pen the painter already has, so the caller sets the colour first.
    if (text.isEmpty())
        return;
    const int pad = TextMargin(style.Scale);
    const QRect inner = rect.adjusted(pad, 0, -pad, 0);
    // Text with line breaks shows its lines from the top of the cell.
    const bool multiLine = text.contains(QLatin1Char('\n'));
    int flags = multiLine ? Qt::AlignTop : Qt::AlignVCenter | Qt::TextSingleLine;
    flags |= align == TGridAlign::Right ? Qt::AlignRight
             : align == TGridAlign::Centre ? Qt::AlignHCenter
                                           : Qt::AlignLeft;
    // The font has to be on the painter before p.fontMetrics() is read below, or the fitting would
    // be measured in another font.
    p.setFont(PaintFont(col, row, style));
    QString shown = multiLine ? QString(text).remove(QLatin1Char('\r')) : text;
    // A number cut at its cell's edge would read as another number: one
    // that does not fit shows as a row of "#" until its column is widened.
    if (col > 0 && row > 0) {
        const TGridCellKind kind = m_store.CellType(col, row).Kind;
        const bool number = kind == TGridCellKind::Number || kind == TGridCellKind::Integer;
        const QFontMetrics metrics = p.fontMetrics();
        if (!multiLine && number) {
            shown = FitNumberText(shown, metrics, inner.width());
        } else if (style.Paper && !multiLine && rect.height() >= 2 * metrics.height() &&
                   metrics.horizontalAdvance(shown) > inner.width()) {
            // On paper a row made high enough for it takes a long text on
            // further lines.
            flags = (flags & ~(Qt::TextSingleLine | Qt::AlignVertical_Mask)) | Qt::AlignVCenter | Qt::TextWordWrap;
        } else if (style.Paper) {
            // On paper a cut line ends in "…", so that the reader (and the
            // text of a PDF) knows it goes on.
            shown = ElideLines(shown, metrics, inner.width());
        }
    }
    p.save();
    // Clipping goes by the full rectangle, not the padded one. The save and restore around it keep
    // the clip from reaching the next cell.
    p.setClipRect(rect);
    p.drawText(inner, flags, shown);
    p.restore();
}

QPen TGridWidget::GridPen(const TPaintStyle &style) const
{
    QPen pen(GridColor);
    // Bit 4 of GridType chooses solid over dotted, while PaintCellFace reads bit 1 for horizontal
    // and bit 2 for vertical lines. So 3 gives both kinds dotted and 7 gives both solid.
    pen.setStyle((GridType & 4) ? Qt::SolidLine : Qt::DotLine);
    pen.setWidth(std::max(1, Round(style.Scale * 0.75)));
    return pen;
}

TGridWidget::TRowTexts TGridWidget::RowTexts(QPainter &p, const TLayout &l, const TSpan &rs,
                                             const TPaintStyle &style) const
{
    const int row = rs.Index;
    // The three lists run parallel to l.Cols and are indexed by place in that list, not by column
    // number. Spans the style does not show keep an empty text and an empty rectangle.
    TRowTexts t;
    t.Texts.resize(l.Cols.size());
    t.Rects.resize(l.Cols.size());
    t.NoRightLine.assign(l.Cols.size(), false);
    for (size_t i = 0; i < l.Cols.size(); ++i) {
        const TSpan &cs = l.Cols[i];
        if (!style.Shows(cs, rs))
            continue;
        t.Texts[i] = Q(row == 0 || cs.Index == 0 ? m_store.HeaderText(cs.Index, row)
                                                 : m_store.GetData(cs.Index, row));
        // Each text starts with its own cell's rectangle; RunTextsOn may widen it afterwards.
        t.Rects[i] = QRect(cs.Pos, rs.Pos, cs.Size, rs.Size);
    }
    if (AllowCellOverflow && row > 0)
        RunTextsOn(p, l, row, t, style);
    return t;
}

// Left-aligned text too long for its cell runs on over the empty cells
// beside it; on paper, past the last printed column as far as the page
// allows when the cell after that column is empty.
void TGridWidget::RunTextsOn(QPainter &p, const TLayout &l, int row, TRowTexts &t,
                             const TPaintStyle &style) const
{
    for (size_t i = 0; i < l.Cols.size(); ++i) {
        if (l.Cols[i].Index == 0 || t.Texts[i].isEmpty() ||
            m_store.Align(l.Cols[i].Index, row) != TGridAlign::Left)
            continue;
        // The text is measured for the painter's device in the font it will be drawn with, so that
        // the width also holds at a printer's resolution.
        const int need = QFontMetrics(PaintFont(l.Cols[i].Index, row, style), p.device())
                             .horizontalAdvance(t.Texts[i]) +
                         2 * TextMargin(style.Scale);
        size_t j = i;
        // Takes in one empty neighbour after another until the text fits. A text needing 150
        // pixels in columns of 64 grows from 64 to 128 to 192, and the first two columns lose
        // their right line. On screen the next span must also be the next column, or text would
        // run from a frozen column into a scrolled one that is not its neighbour.
        while (t.Rects[i].width() < need && j + 1 < l.Cols.size() &&
               (style.Paper || l.Cols[j + 1].Index == l.Cols[j].Index + 1) &&
               !m_store.HasData(l.Cols[j + 1].Index, row)) {
            t.NoRightLine[j] = true;
            ++j;
            // QRect::right() is the last pixel inside, hence the - 1.
            t.Rects[i].setRight(l.Cols[j].Pos + l.Cols[j].Size - 1);
        }
        if (t.Rects[i].width() < need && j + 1 == l.Cols.size() && style.TextRight > t.Rects[i].right() &&
            !m_store.HasData(l.Cols[j].Index + 1, row)) {
            t.NoRightLine[j] = true;
            t.Rects[i].setRight(style.TextRight);
        }
        // The columns just covered are empty and need no look of their own; the loop goes on after
        // them.
        i = j;
    }
}

// The face of a header cell or a button: lit at its top and left, shaded
// at its bottom and right.
void TGridWidget::PaintRaisedFace(QPainter &p, const QRect &rect) const
{
    p.fillRect(rect, ShadowColor);
    p.setPen(ShadowHighlight);
    p.drawLine(rect.topLeft(), rect.topRight());
    p.drawLine(rect.topLeft(), rect.bottomLeft());
    // The shade is drawn after the light, so it wins the two corners where both meet.
    p.setPen(ShadowDark);
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
    p.drawLine(rect.topRight(), rect.bottomRight());
}

void TGridWidget::PaintHeaderCell(QPainter &p, int col, int row, const QRect &rect, const QString &text,
                                  const TPaintStyle &style) const
{
    PaintRaisedFace(p, rect);
    const TGridColors hc = m_store.Colors(col, row);
    // Only the text colour of a header can come from the store; its face is painted in the Shadow
    // colours.
    p.setPen(hc.Fore != kGridNoColor ? ToQColor(hc.Fore) : ShadowText);
    PaintCellText(p, col, row, rect, text, TGridAlign::Centre, style);
}

// A cell's background, selection tint, grid lines and border lines.
void TGridWidget::PaintCellFace(QPainter &p, int col, int row, const QRect &rect, bool rightLine,
                                const QPen &gridPen, const TPaintStyle &style) const
{
    const TGridCellPos active = m_store.ActiveCell();
    const TGridColors colors = m_store.Colors(col, row);
    p.fillRect(rect, colors.Back != kGridNoColor ? ToQColor(colors.Back) : CellBackColor);
    // The active cell is left without tint, so it stands out inside the selected block.
    if (style.Selection && InSelection(col, row) && !(col == active.Col && row == active.Row)) {
        QColor tint = palette().color(QPalette::Highlight);
        // At 70 of 255 the tint lets the cell's own background show through.
        tint.setAlpha(70);
        p.fillRect(rect, tint);
    }
    p.setPen(gridPen);
    // A cell draws only its bottom and right grid line; the lines above and to the left belong to
    // its neighbours.
    if (style.GridLines && (GridType & 1))
        p.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (style.GridLines && (GridType & 2) && rightLine)
        p.drawLine(rect.topRight(), rect.bottomRight());
    TGridColor borderColor = 0;
    // Border lines come after the grid lines, so that they cover them where both share an edge. A
    // result of 0 means the cell has none.
    if (const std::uint16_t edges = m_store.BorderEdges(col, row, &borderColor)) {
        QPen bp(ToQColor(borderColor));
        bp.setWidth(std::max(1, Round(style.Scale)));
        p.setPen(bp);
        if (edges & kGridBorderLeft)
            p.drawLine(rect.topLeft(), rect.bottomLeft());
        if (edges & kGridBorderRight)
            p.drawLine(rect.topRight(), rect.bottomRight());
        if (edges & kGridBorderTop)
            p.drawLine(rect.topLeft(), rect.topRight());
        if (edges & kGridBorderBottom)
            p.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
}

// The cells of one row first, then their texts, so that a text running on
// over its neighbours is not painted over by them.
void TGridWidget::PaintRow(QPainter &p, const TLayout &l, const TSpan &rs, const TRowTexts &t,
                           const TPaintStyle &style) const
{
    const int row = rs.Index;
    const QPen gridPen = GridPen(style);
    std::vector<size_t> withText;
    for (size_t i = 0; i < l.Cols.size(); ++i) {
        const TSpan &cs = l.Cols[i];
        if (!style.Shows(cs, rs))
            continue;
        const QRect rect(cs.Pos, rs.Pos, cs.Size, rs.Size);
        // Header texts are centred in their own cell and never run on, so they can be painted at
        // once.
        if (row == 0 || cs.Index == 0) {
            PaintHeaderCell(p, cs.Index, row, rect, t.Texts[i], style);
            continue;
        }
        PaintCellFace(p, cs.Index, row, rect, !t.NoRightLine[i], gridPen, style);
        if (!t.Texts[i].isEmpty())
            withText.push_back(i);
    }
    for (const size_t i : withText) {
        const int col = l.Cols[i].Index;
        const TGridColors colors = m_store.Colors(col, row);
        // The pen is set for each text, since PaintCellText does not choose a colour and the lines
        // drawn before have left their own.
        p.setPen(colors.Fore != kGridNoColor ? ToQColor(colors.Fore) : palette().color(QPalette::Text));
        // The rectangle is the widened one from RunTextsOn, less the room that border lines at the
        // cell's sides take.
        PaintCellText(p, col, row, t.Rects[i] - BorderRoom(col, row, style.Scale), t.Texts[i],
                      m_store.Align(col, row), style);
    }
}

void TGridWidget::PaintLayout(QPainter &p, const TLayout &l, const TPaintStyle &style) const
{
    const TGridCellPos active = m_store.ActiveCell();
    // Rows whose text runs over the frozen columns' end: the divider leaves
    // them alone rather than strike through the text.
    const int lastFrozenCol = std::min(m_store.FrozenCols(), m_store.MaxCols());
    std::vector<std::pair<int, int>> dividerGaps;
    // The active cell with the text it shows past its edge.
    QRect activeText;

    for (const TSpan &rs : l.Rows) {
        if (!style.Headers && rs.Index == 0)
            continue;
        // The texts of a row are laid out before anything of it is painted, because PaintRow needs
        // to know which right lines to leave out.
        const TRowTexts texts = RowTexts(p, l, rs, style);
        for (size_t i = 0; i < l.Cols.size(); ++i) {
            // A gap runs from the row's top up to, but not including, its bottom: a row of 25
            // pixels at 45 gives 45 and 70.
            if (texts.NoRightLine[i] && l.Cols[i].Index == lastFrozenCol)
                dividerGaps.push_back({rs.Pos, rs.Pos + rs.Size});
            if (rs.Index == active.Row && l.Cols[i].Index == active.Col)
                activeText = texts.Rects[i];
        }
        PaintRow(p, l, rs, texts, style);
    }

    // The dividers and the frame go with the selection. They take their places from CellRect,
    // which knows only the viewport and not a layout made for paper.
    if (!style.Selection)
        return;
    PaintFrozenDividers(p, l, dividerGaps);
    PaintActiveCellFrame(p, activeText);
}

// The frozen panes end with a firm line, as far as the cells go: the grey
// area beyond them stays plain.
void TGridWidget::PaintFrozenDividers(QPainter &p, const TLayout &l,
                                      const std::vector<std::pair<int, int>> &gaps) const
{
    if (l.Cols.empty() || l.Rows.empty())
        return;
    const int cellsRight = l.Cols.back().Pos + l.Cols.back().Size - 1;
    const int cellsBottom = l.Rows.back().Pos + l.Rows.back().Size - 1;
    p.setPen(QPen(ShadowDark, 1));
    if (m_store.FrozenRows() > 0) {
        // The frozen count may exceed the rows of the sheet, so the divider is placed at the last
        // row there is.
        const QRect r = CellRect(0, std::min(m_store.FrozenRows(), RowCount()));
        if (!r.isEmpty())
            p.drawLine(0, r.bottom(), cellsRight, r.bottom());
    }
    if (m_store.FrozenCols() > 0) {
        const QRect r = CellRect(std::min(m_store.FrozenCols(), m_store.MaxCols()), 0);
        if (!r.isEmpty()) {
            int top = 0;
            for (const auto &[gapTop, gapBottom] : gaps) {
                if (gapTop > top)
                    p.drawLine(r.right(), top, r.right(), gapTop - 1);
                top = std::max(top, gapBottom);
            }
            if (top <= cellsBottom)
                p.drawLine(r.right(), top, r.right(), cellsBottom);
        }
    }
}

// The frame of the active cell goes round the text the cell shows, so a
// title running on over empty neighbours is framed whole, not struck
// through at the cell's edge.
void TGridWidget::PaintActiveCellFrame(QPainter &p, const QRect &shownText) const
{
    const TGridCellPos active = m_store.ActiveCell();
    const QRect cell = CellRect(active.Col, active.Row);
    // An open editor covers the cell and takes the place of both frame and button.
    if (cell.isEmpty() || m_editor)
        return;
    p.setPen(QPen(palette().color(QPalette::WindowText), 2));
    p.setBrush(Qt::NoBrush);
    // An empty shownText leaves the cell's rectangle unchanged. Moving in by one pixel makes room
    // for the pen of two, so the frame does not spill over the neighbours.
    p.drawRect(cell.united(shownText).adjusted(1, 1, -1, -1));
    const QRect button = DropDownButtonRect(active.Col, active.Row);
    if (!button.isEmpty())
        PaintDropDownButton(p, button);
}

// A list cell looks like any text cell until it is active; then it shows
// the button that tells the user there is a list to choose from.
void TGridWidget::PaintDropDownButton(QPainter &p, const QRect &button) const
{
    PaintRaisedFace(p, button);
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = button.adjusted(3, 3, -3, -3);
    // Styles differ in the role they colour the arrow with, so both are set.
    arrow.palette.setColor(QPalette::ButtonText, ShadowText);
    arrow.palette.setColor(QPalette::WindowText, ShadowText);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
}

// ---- keys and editing --------------------------------------------------

bool TGridWidget::focusNextPrevChild(bool next)
{
    // With Tab processing on, Tab moves between cells instead of leaving.
    if (ProcessTab)
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void TGridWidget::keyPressEvent(QKeyEvent *event)
{
    // A key the editor did not use comes up here from it, and one sent to
    // the grid itself goes to the open editor once: either way it goes no
    // further round, but on to the grid's parents.
    if (std::exchange(m_keyFromEditor, false) || m_forwardingKey) {
        event->ignore();
        return;
    }
    if (m_editor) {
        // An editor made of several widgets can name the one that takes keys as its focus proxy.
        QWidget *target = m_editor->focusProxy() ? m_editor->focusProxy() : m_editor.data();
        // A key the editor ignores travels up its parents and arrives here again. The flag catches
        // it there; otherwise it would be sent back down without end.
        m_forwardingKey = true;
        QApplication::sendEvent(target, event);
        m_forwardingKey = false;
        // Whatever the editor left of it has gone up from there already.
        event->accept();
        return;
    }
    int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (OnKey) {
        // The host sees the key first and may change it, or set it to 0 to swallow it. The switch
        // works on the changed key, while event->text() stays what was typed.
        OnKey(key, mods);
        if (key == 0) {
            event->accept();
            return;
        }
    }
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const TGridCellPos a = m_store.ActiveCell();
    switch (key) {
    case Qt::Key_Up: MoveBy(0, -1, shift); return;
    case Qt::Key_Down: MoveBy(0, 1, shift); return;
    case Qt::Key_Left: MoveBy(-1, 0, shift); return;
    case Qt::Key_Right: MoveBy(1, 0, shift); return;
    // A page is the rows in view less one, so that one row carries over: with rows 11 to 20 in
    // view the active cell moves by 9.
    case Qt::Key_PageUp: MoveBy(0, -std::max(1, LastVisibleRow() - m_topRow), shift); return;
    case Qt::Key_PageDown: MoveBy(0, std::max(1, LastVisibleRow() - m_topRow), shift); return;
    case Qt::Key_Home:
        MoveActive(1, ctrl ? 1 : a.Row, shift);
        return;
    case Qt::Key_End:
        MoveActive(m_store.MaxCols(), ctrl ? RowCount() : a.Row, shift);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is used up here whatever EnterAction says; only the value 2 moves the active cell
        // down.
        if (EnterAction == 2)
            MoveBy(0, 1, false);
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (ProcessTab) {
            MoveBy(key == Qt::Key_Backtab || shift ? -1 : 1, 0, false);
            return;
        }
        break;
    case Qt::Key_F2:
        StartEdit(nullptr);
        return;
    default: {
        // A printable character starts an edit that replaces the cell's content with it. Ctrl and
        // Alt are left out, since such combinations are commands rather than text.
        const QString text = event->text();
        if (!text.isEmpty() && text.at(0).isPrint() && !ctrl && !(mods & Qt::AltModifier)) {
            StartEdit(&text);
            return;
        }
    }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TGridWidget::MoveBy(int dCol, int dRow, bool extend)
{
    const TGridCellPos a = m_store.ActiveCell();
    if (extend) {
        // Shift with an arrow grows the block from the anchor.
        TGridCellPos end = m_dragEnd;
        // The first Shift step grows from the active cell, later ones from the corner moved last.
        // From cell (2, 2), Shift with Right, Right, Down ends the block at (3, 2), (4, 2) and (4,
        // 3), while the active cell stays put.
        if (!m_store.IsBlockSelected())
            end = a;
        // The inner max keeps the clamp valid on a sheet without rows or columns.
        end.Col = std::clamp(end.Col + dCol, 1, std::max(1, m_store.MaxCols()));
        end.Row = std::clamp(end.Row + dRow, 1, std::max(1, RowCount()));
        m_dragEnd = end;
        m_store.SetSelectBlock(m_anchor.Col, m_anchor.Row, end.Col, end.Row);
        ShowCell(end.Col, end.Row, 9);
        RaiseBlockSelected();
        Changed();
        return;
    }
    MoveActive(a.Col + dCol, a.Row + dRow, false);
}

bool TGridWidget::MoveActive(int col, int row, bool extend)
{
    // The edit ends before the move, and its result is not asked for: a refused entry does not
    // hold the user in the cell.
    if (m_editor)
        CommitEdit();
    col = std::clamp(col, 1, std::max(1, m_store.MaxCols()));
    row = std::clamp(row, 1, std::max(1, RowCount()));
    // The position is read after the commit, since the host's handlers run during it and may have
    // moved the active cell.
    const TGridCellPos a = m_store.ActiveCell();
    if (extend) {
        // Extending moves only the far corner of the block. The active cell stays where it is, so
        // OnLeave is not asked.
        m_dragEnd = {col, row};
        m_store.SetSelectBlock(m_anchor.Col, m_anchor.Row, col, row);
        ShowCell(col, row, 9);
        RaiseBlockSelected();
        Changed();
        return true;
    }
    // OnLeave is asked before the store changes, so a cancelled move leaves the active cell and
    // the selection untouched. This is the only case in which false is returned.
    if (col != a.Col || row != a.Row) {
        bool cancel = false;
        if (OnLeave)
            OnLeave(a.Col, a.Row, col, row, cancel);
        if (cancel)
            return false;
    }
    m_store.SetActiveCell(col, row);
    // This also runs when the cell stays the same, so a click on the active cell drops a selected
    // block and sets the anchor back.
    m_store.ClearSelection();
    m_anchor = m_dragEnd = m_store.ActiveCell();
    ShowCell(col, row, 9);
    Changed();
    return true;
}

void TGridWidget::SetEditMode(bool on)
{
    // Switching off commits what was typed; CancelEdit is the way to discard it.
    if (on)
        StartEdit(nullptr);
    else if (m_editor)
        CommitEdit();
}

void TGridWidget::StartEdit(const QString *typed)
{
    if (m_editor)
        return;
    // With typed null the editor opens on the cell's present text; otherwise the typed text takes
    // its place.
    const TGridCellPos a = m_store.ActiveCell();
    if (a.Col < 1 || a.Row < 1 || a.Col > m_store.MaxCols() || a.Row > RowCount())
        return;
    // A cell is refused only when the sheet is protected and the cell is locked. The host is told
    // with code 1; a refused entry has code 5.
    if (m_store.Protect() && m_store.IsLocked(a.Col, a.Row)) {
        if (OnEditErrorRaised)
            OnEditErrorRaised(a.Col, a.Row, 1);
        return;
    }
    // The cell has to be in view first, or CellRect would have no place for the editor.
    ShowCell(a.Col, a.Row, 9);
    // The type and the text are read after ShowCell, which may scroll and, in virtual mode, have
    // the host fill in the very row being edited.
    const TGridCellType &type = m_store.CellType(a.Col, a.Row);
    const QString shown = Q(m_store.GetData(a.Col, a.Row));
    QWidget *editor = nullptr;
    QLineEdit *line = nullptr;
    if (type.Kind == TGridCellKind::ComboBox) {
        auto *combo = new QComboBox(viewport());
        for (const std::string &item : type.Items)
            combo->addItem(Q(item));
        // Typing into a list cell opens a line for the whole entry, which
        // is matched against the list when the edit ends.
        combo->setEditable((type.Style & kGridComboEditable) || typed);
        // Text typed by the user must not become a new entry of the list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        if (type.ListRows > 0)
            combo->setMaxVisibleItems(type.ListRows);
        // A text that is not in the list gives -1, and the box opens with nothing chosen.
        combo->setCurrentIndex(combo->findText(shown, Qt::MatchExactly));
        if (combo->isEditable()) {
            // Without this the built-in completion would finish the user's text by itself.
            combo->setCompleter(nullptr);
            // A text missing from the list has left the line empty, so it is written in
            // explicitly.
            combo->setEditText(shown);
            line = combo->lineEdit();
        }
        // A list without a line gets the keys itself, so the box is watched as well as the line
        // further down.
        combo->installEventFilter(this);
        editor = combo;
    } else if (type.Kind == TGridCellKind::Date) {
        auto *date = new TGridDateEditor(m_store.Locale(), viewport());
        line = date->Line();
        editor = date;
    } else {
        line = new QLineEdit(viewport());
        line->setFrame(false);
        if (type.Kind == TGridCellKind::Edit && type.MaxLen > 0)
            line->setMaxLength(type.MaxLen);
        editor = line;
    }
    if (line) {
        // A typed first character is followed by the cursor, so typing just goes on. Otherwise
        // EditModeReplace decides between selecting all the old text and putting the cursor at its
        // end.
        line->setText(typed ? *typed : shown);
        if (!typed && EditModeReplace)
            line->selectAll();
        else
            line->end(false);
        line->installEventFilter(this);
    }
    // These members are set before the editor is placed and focused: EditorRect tests m_editor,
    // and the focus events pass through eventFilter, which does too.
    m_editor = editor;
    m_editCol = a.Col;
    m_editRow = a.Row;
    m_editByTyping = typed != nullptr;
    // CommitEdit compares the final text with this one to tell an untouched cell.
    m_editStartText = shown.toStdString();
    editor->setGeometry(EditorRect(a.Col, a.Row));
    editor->show();
    editor->setFocus();
    viewport()->update();
}

QRect TGridWidget::EditorRect(int col, int row) const
{
    QRect r = CellRect(col, row);
    if (!m_editor || r.isEmpty())
        return r;
    int needed = 0;
    if (const auto *date = dynamic_cast<const TGridDateEditor *>(m_editor.data())) {
        // Room for the longest date the locale writes, and the button.
        const QString widest = QString(date->Line()->text().size() < 10 ? 10 : date->Line()->text().size(), '0');
        // With digits of 7 pixels and a button of 20, ten characters need 70 + 8 + 20 = 98 pixels,
        // so in a column of 64 the editor reaches over the cells to the right.
        needed = date->Line()->fontMetrics().horizontalAdvance(widest) + 8 + date->Button()->sizeHint().width();
    } else if (const auto *combo = qobject_cast<const QComboBox *>(m_editor.data())) {
        needed = combo->sizeHint().width();
    }
    // The editor grows only up to the viewport's right edge, but is never made narrower than its
    // cell.
    if (needed > r.width())
        r.setWidth(std::max(r.width(), std::min(needed, viewport()->width() - r.left())));
    return r;
}

void TGridWidget::CloseEditor()
{
    if (!m_editor)
        return;
    QWidget *editor = m_editor;
    // The member is cleared before the editor is hidden. Hiding moves the focus, and the resulting
    // FocusOut would otherwise find an open editor in eventFilter and commit it once more.
    m_editor = nullptr;
    // This has to be asked before hide(), which takes the focus away.
    const bool hadFocus = IsPartOf(QApplication::focusWidget(), editor);
    editor->hide();
    // The call may come from the editor's own event, so the widget must outlive the return to it.
    editor->deleteLater();
    // The grid takes the focus only if the editor had it; focus the user has already moved
    // elsewhere stays there.
    if (hadFocus)
        setFocus();
    viewport()->update();
}

void TGridWidget::CancelEdit()
{
    // The store is not touched and no handler is called, so the cell keeps its old value.
    CloseEditor();
}

bool TGridWidget::CommitEdit()
{
    if (!m_editor)
        return true;
    // The place and the type are copied because the handlers called below may start another edit
    // or change the cell.
    const int col = m_editCol, row = m_editRow;
    const TGridCellType type = m_store.CellType(col, row);
    std::optional<TGridCell> cell;
    std::string text;
    if (auto *combo = qobject_cast<QComboBox *>(m_editor.data()); combo && !combo->isEditable()) {
        // A fixed list stores the zero-based index of the choice as text, so the third item is
        // kept as "2". No choice gives an empty cell.
        const int i = combo->currentIndex();
        cell = i < 0 ? TGridCell{} : TGridCell{std::to_string(i), false};
    } else {
        QLineEdit *line = qobject_cast<QLineEdit *>(m_editor.data());
        if (auto *combo = qobject_cast<QComboBox *>(m_editor.data()))
            line = combo->lineEdit();
        else if (auto *date = dynamic_cast<TGridDateEditor *>(m_editor.data()))
            line = date->Line();
        text = line ? line->text().toStdString() : std::string();
        if (!m_editByTyping && text == m_editStartText) {
            // Text left as it was shown changes nothing: reading it back
            // would round the value to the decimals or drop the seconds
            // the cell shows.
            CloseEditor();
            return true;
        }
        // An empty result means that the type refuses the text.
        cell = type.ValidateEntry(text, m_store.Locale());
    }
    // The editor is closed before any handler runs, so a handler that moves the active cell does
    // not commit the same edit again.
    CloseEditor();
    if (!cell) {
        // The refused text is in the cell while the host hears of it, so
        // that it can read it and decide (reformat it, or clear the cell).
        // A host that does neither gets the cell back as it was: text its
        // type cannot read never stays behind to be read as a value.
        const TGridCell *found = m_store.FindCell(col, row);
        // The old cell is copied now, because found points into the store that SetCell is about to
        // change.
        const TGridCell before = found ? *found : TGridCell{};
        const TGridCell refused{text, true};
        m_store.SetCell(col, row, refused);
        if (OnEditErrorRaised)
            OnEditErrorRaised(col, row, 5);
        const TGridCell *now = m_store.FindCell(col, row);
        // Only the refused text, still exactly as it was put there, is taken back; whatever the
        // host has written instead stays.
        if (now && *now == refused)
            m_store.SetCell(col, row, before);
        Changed();
        return false;
    }
    const TGridCell *old = m_store.FindCell(col, row);
    // A cell missing from the store counts as empty, so leaving an empty editor creates no cell
    // and raises no change.
    const bool same = old ? *old == *cell : cell->Value.empty();
    if (!same) {
        m_store.SetCell(col, row, *cell);
        Changed();
        if (OnCellChanged)
            OnCellChanged(col, row);
    }
    return true;
}

bool TGridWidget::HandleEditorKey(QKeyEvent *event)
{
    int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (OnKey) {
        // The host gets the key before the editor does, and setting it to 0 uses it up. Returning
        // true from here keeps the key from the editor, false lets the editor have it.
        OnKey(key, mods);
        if (key == 0)
            return true;
    }
    const bool isCombo = qobject_cast<QComboBox *>(m_editor.data()) != nullptr;
    switch (key) {
    case Qt::Key_Escape:
        CancelEdit();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The move below happens even if the entry was refused and put back.
        CommitEdit();
        if (EnterAction == 2)
            MoveBy(0, 1, false);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // With ProcessTab off the edit still ends, but the key is passed on so that the focus can
        // leave the grid.
        CommitEdit();
        if (ProcessTab)
            MoveBy(key == Qt::Key_Backtab || (mods & Qt::ShiftModifier) ? -1 : 1, 0, false);
        return ProcessTab;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // In a list the arrows walk through the items; in a line they end the edit and move to the
        // next row.
        if (isCombo)
            return false;
        CommitEdit();
        MoveBy(0, key == Qt::Key_Up ? -1 : 1, false);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // After typing straight into a cell, Left and Right leave it like any other move. In an
        // edit opened on the old text they move the cursor instead.
        if (!m_editByTyping || isCombo)
            return false;
        CommitEdit();
        MoveBy(key == Qt::Key_Left ? -1 : 1, 0, false);
        return true;
    default:
        return false;
    }
}

bool TGridWidget::eventFilter(QObject *watched, QEvent *event)
{
    // A key seen here was ignored by the editor and is on its way to keyPressEvent, which has to
    // tell it from one meant for the grid.
    if (watched == viewport() && event->type() == QEvent::KeyPress)
        m_keyFromEditor = true;
    const bool fromEditor =
        m_editor && IsPartOf(qobject_cast<QWidget *>(watched), m_editor);
    if (fromEditor && event->type() == QEvent::KeyPress)
        return HandleEditorKey(static_cast<QKeyEvent *>(event));
    if (fromEditor && event->type() == QEvent::FocusOut) {
        // Focus going elsewhere (not to the editor's own drop-down or
        // calendar) ends the edit as the user left it.
        const auto *focus = static_cast<QFocusEvent *>(event);
        // No focus widget at all means the application itself lost the focus; the edit then stays
        // open until the user comes back.
        QWidget *now = QApplication::focusWidget();
        if (focus->reason() != Qt::PopupFocusReason && now && !IsPartOf(now, m_editor))
            CommitEdit();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// ---- mouse -------------------------------------------------------------

void TGridWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    if (m_editor)
        CommitEdit();
    setFocus();
    const QPoint pos = event->position().toPoint();
    int col, row;
    HitTest(pos, col, row);
    // A click in the grey area beyond the cells ends an edit but selects nothing.
    if (col < 0 || row < 0)
        return;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (row == 0 && col > 0) {
        const QRect r = CellRect(col, 0);
        // A border is caught from both sides. For a header from 100 to 163, x from 160 on sizes
        // that column and 100 to 103 sizes the one before it; column 1 has none before it.
        if (pos.x() >= r.right() - kResizeGrip) {
            m_drag = TDrag::ColSize;
        } else if (pos.x() <= r.left() + kResizeGrip && col > 1) {
            m_drag = TDrag::ColSize;
            --col;
        }
        if (m_drag == TDrag::ColSize) {
            // The start point and the starting size are kept, and each move is reckoned from them,
            // so rounding does not build up during the drag.
            m_sizeIndex = col;
            m_sizeStart = pos.x();
            m_sizeOrigin = ColPixels(col);
            return;
        }
        // A plain click on a header also moves the active cell into that column, in the top
        // scrolled row. With Shift the anchor stays and the columns from it to here are selected.
        if (!shift)
            MoveActive(col, std::max(m_topRow, 1), false);
        m_anchor.Col = shift ? m_anchor.Col : col;
        // -1 for both rows stands for whole columns, as -1 for both columns does for whole rows
        // below.
        m_store.SetSelectBlock(m_anchor.Col, -1, col, -1);
        m_drag = TDrag::Cols;
    } else if (col == 0 && row > 0) {
        const QRect r = CellRect(0, row);
        if (pos.y() >= r.bottom() - kResizeGrip) {
            m_drag = TDrag::RowSize;
        } else if (pos.y() <= r.top() + kResizeGrip && row > 1) {
            m_drag = TDrag::RowSize;
            --row;
        }
        if (m_drag == TDrag::RowSize) {
            m_sizeIndex = row;
            m_sizeStart = pos.y();
            m_sizeOrigin = RowPixels(row);
            return;
        }
        // The same as for a column header, with rows and columns exchanged.
        if (!shift)
            MoveActive(std::max(m_leftCol, 1), row, false);
        m_anchor.Row = shift ? m_anchor.Row : row;
        m_store.SetSelectBlock(-1, m_anchor.Row, -1, row);
        m_drag = TDrag::Rows;
    } else if (col == 0 && row == 0) {
        // The corner selects the whole sheet; mouseMoveEvent leaves such a selection alone, so a
        // small slip of the mouse does not reduce it to columns.
        m_store.SetSelectBlock(-1, -1, -1, -1);
        m_drag = TDrag::Cols;
    } else {
        // This has to be asked before the move, since only a cell already active shows a button.
        // The first click on a list cell therefore makes it active and the next one can open the
        // list.
        const bool onButton = !shift && DropDownButtonRect(col, row).contains(pos);
        if (!MoveActive(col, row, shift))
            return;
        if (onButton) {
            StartEdit(nullptr);
            // StartEdit may have refused a locked cell; m_editor is then null, the cast gives null
            // and no list opens.
            if (auto *combo = qobject_cast<QComboBox *>(m_editor.data()))
                combo->showPopup();
            return;
        }
        m_drag = TDrag::Cells;
    }
    Changed();
}

void TGridWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_drag == TDrag::ColSize) {
        // Dragging beyond the near edge stops at 0, which hides the column.
        const int px = std::max(0, m_sizeOrigin + pos.x() - m_sizeStart);
        m_store.SetColWidth(m_sizeIndex, PixelsToColWidth(px));
        LayoutChanged();
        return;
    }
    if (m_drag == TDrag::RowSize) {
        const int px = std::max(0, m_sizeOrigin + pos.y() - m_sizeStart);
        // Pixels go back to points, the reverse of RowHeightToPixels: 20 pixels at 96 dots per
        // inch are 15 points.
        m_store.SetRowHeight(m_sizeIndex, px * 72.0 / logicalDpiY());
        LayoutChanged();
        return;
    }
    int col, row;
    HitTest(pos, col, row);
    if (m_drag == TDrag::None) {
        // Hovering a header border shows the sizing cursor.
        Qt::CursorShape shape = Qt::ArrowCursor;
        if (row == 0 && col > 0) {
            const QRect r = CellRect(col, 0);
            if (pos.x() >= r.right() - kResizeGrip || (pos.x() <= r.left() + kResizeGrip && col > 1))
                shape = Qt::SplitHCursor;
        } else if (col == 0 && row > 0) {
            const QRect r = CellRect(0, row);
            if (pos.y() >= r.bottom() - kResizeGrip || (pos.y() <= r.top() + kResizeGrip && row > 1))
                shape = Qt::SplitVCursor;
        }
        viewport()->setCursor(shape);
        return;
    }
    if (col < 1 && m_drag != TDrag::Rows)
        col = m_leftCol;
    if (row < 1 && m_drag != TDrag::Cols)
        row = m_topRow;
    if (m_drag == TDrag::Cells && col >= 1 && row >= 1) {
        // A small movement inside the pressed cell makes no block. Once there is one, going back
        // to the first cell shrinks it to that cell.
        if (col != m_anchor.Col || row != m_anchor.Row || m_store.IsBlockSelected()) {
            // Shift with an arrow goes on from this corner after the drag.
            m_dragEnd = {col, row};
            m_store.SetSelectBlock(m_anchor.Col, m_anchor.Row, col, row);
        }
    } else if (m_drag == TDrag::Cols && col >= 1 && !m_store.SelectBlock().IsWholeSheet()) {
        m_store.SetSelectBlock(m_anchor.Col, -1, col, -1);
    } else if (m_drag == TDrag::Rows && row >= 1) {
        m_store.SetSelectBlock(-1, m_anchor.Row, -1, row);
    }
    Changed();
}

void TGridWidget::mouseReleaseEvent(QMouseEvent *)
{
    const TDrag drag = m_drag;
    // The drag ends before any handler is called, so mouse moves that arrive during one are not
    // taken for more dragging.
    m_drag = TDrag::None;
    // The host hears of a new size once, at the end of the drag, and not at each step of it.
    if (drag == TDrag::ColSize) {
        UpdateScrollBars();
        if (OnColWidthChanged)
            OnColWidthChanged(m_sizeIndex, m_sizeIndex);
    } else if (drag == TDrag::RowSize) {
        UpdateScrollBars();
        if (OnRowHeightChanged)
            OnRowHeightChanged(m_sizeIndex, m_sizeIndex);
    } else if (drag != TDrag::None && m_store.IsBlockSelected()) {
        RaiseBlockSelected();
    }
}

void TGridWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    int col, row;
    HitTest(event->position().toPoint(), col, row);
    // StartEdit works on the active cell, which the first press has already moved here unless
    // OnLeave cancelled it.
    if (col >= 1 && row >= 1)
        StartEdit(nullptr);
}

void TGridWidget::RaiseBlockSelected()
{
    if (!OnBlock || !m_store.IsBlockSelected())
        return;
    const TGridRect b = m_store.SelectBlock();
    OnBlock(b.Col, b.Row, b.Col2, b.Row2);
}

// ---- virtual mode ------------------------------------------------------

void TGridWidget::SetVirtualMode(bool on)
{
    if (m_virtualMode == on)
        return;
    m_virtualMode = on;
    // A last row below the first marks an empty buffer, so the next update asks for everything
    // afresh, frozen rows included.
    m_bufFirst = 0;
    m_bufLast = -1;
    UpdateVirtualBuffer(0);
}

void TGridWidget::SetVirtualMax(int rows)
{
    m_virtualMax = rows;
    // A negative maximum sets no row count and leaves the sheet as long as it is.
    if (rows >= 0) {
        m_store.SetMaxRows(rows);
        // Rows cut off must not count as loaded. With a buffer of 1 to 100 and a new maximum of 60
        // it ends at 60, and if the sheet grows again, rows from 61 on are requested anew.
        m_bufLast = std::min(m_bufLast, rows);
    }
    LayoutChanged();
    UpdateVirtualBuffer(0);
}

void TGridWidget::SetVirtualBuffer(int rows, int overlap)
{
    m_virtualRows = std::max(rows, 0);
    m_virtualOverlap = std::max(overlap, 0);
    UpdateVirtualBuffer(0);
}

void TGridWidget::VRefreshBuffer()
{
    if (!m_virtualMode)
        return;
    // The frozen rows lie outside the buffer's range, so they are dropped separately.
    m_store.DropRows(1, std::min(m_store.FrozenRows(), RowCount()));
    if (m_bufLast >= m_bufFirst)
        m_store.DropRows(m_bufFirst, m_bufLast);
    m_bufFirst = 0;
    m_bufLast = -1;
    UpdateVirtualBuffer(0);
    Changed();
}

void TGridWidget::RequestRows(int first, int last, int direction)
{
    // An empty range asks for nothing, so callers need not test for it.
    if (!OnQuery || last < first)
        return;
    int loaded = last - first + 1;
    // The last two arguments tell whether the range touches the start or the end of the sheet:
    // rows 91 to 100 of 100 are asked for as 91, 10 rows, not the start, but the end.
    OnQuery(first, last - first + 1, loaded, direction, first == 1, last == RowCount());
}

void TGridWidget::UpdateVirtualBuffer(int direction)
{
    // A handler of OnQuery may fill cells or change sizes and so come back here; the flag stops a
    // second update inside the first.
    if (!m_virtualMode || m_inQuery)
        return;
    const int rows = RowCount();
    const int frozen = std::min(m_store.FrozenRows(), rows);
    const int visible = std::max(1, LastVisibleRow() - m_topRow + 1);
    // With no frozen rows, top row 101, 50 buffer rows and an overlap of 10, the buffer is 91 to
    // 160. If more rows than that are in view, the visible count is used instead.
    const int first = std::max(frozen + 1, m_topRow - m_virtualOverlap);
    const int last = std::min(rows, m_topRow + std::max(visible, m_virtualRows) - 1 + m_virtualOverlap);
    const bool hadBuffer = m_bufLast >= m_bufFirst;
    const int oldFirst = m_bufFirst, oldLast = m_bufLast;
    if (hadBuffer) {
        // Rows that left the buffer give their memory back.
        if (oldFirst < first)
            m_store.DropRows(oldFirst, std::min(oldLast, first - 1));
        if (oldLast > last)
            m_store.DropRows(std::max(oldFirst, last + 1), oldLast);
    }
    // The new range is recorded before the host is asked, so it is already in place while OnQuery
    // runs.
    m_bufFirst = first;
    m_bufLast = last;
    m_inQuery = true;
    // Without any overlap between old and new the whole range is requested. Otherwise only the
    // missing ends are: moving from 91 to 160 on to 101 to 170 drops 91 to 100 and asks for 161 to
    // 170.
    if (!hadBuffer || oldLast < first || oldFirst > last) {
        // A fresh buffer: the frozen rows come with the first request when
        // they join it, else on their own.
        if (!hadBuffer && frozen > 0 && first == frozen + 1)
            RequestRows(1, last, direction);
        else {
            if (!hadBuffer && frozen > 0)
                RequestRows(1, frozen, direction);
            RequestRows(first, last, direction);
        }
    } else {
        // Here the direction follows the end being filled, 2 above and 1 below, whatever was
        // passed in; both can happen in one call when the view grows.
        if (first < oldFirst)
            RequestRows(first, oldFirst - 1, 2);
        if (last > oldLast)
            RequestRows(oldLast + 1, last, 1);
    }
    m_inQuery = false;
    viewport()->update();
}

// ---- clipboard ---------------------------------------------------------

bool TGridWidget::ClipboardCopy()
{
    const std::string text = m_store.CopyText(m_store.SelectBlock());
    QApplication::clipboard()->setText(Q(text));
    return true;
}

bool TGridWidget::ClipboardCut()
{
    ClipboardCopy();
    // The text is on the clipboard before the cells are cleared. Handlers are called only after
    // the whole block is done, so each sees the final state.
    const auto changed = m_store.ClearBlockByUser(m_store.SelectBlock());
    Changed();
    if (OnCellChanged)
        for (const TGridCellPos &p : changed)
            OnCellChanged(p.Col, p.Row);
    return true;
}

bool TGridWidget::ClipboardPaste()
{
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return false;
    TGridRect target = m_store.SelectBlock();
    // A selection of whole columns or rows has no starting cell, so the paste begins at 1 on that
    // axis.
    const int col = target.AllCols() ? 1 : target.Col;
    const int row = target.AllRows() ? 1 : target.Row;
    const auto changed = m_store.PasteText(col, row, text.toStdString());
    Changed();
    if (OnCellChanged)
        for (const TGridCellPos &p : changed)
            OnCellChanged(p.Col, p.Row);
    return true;
}

} // namespace zav
