// Printing the grid: the rows are cut into bands as high as a sheet of
// paper, each band's columns into sheets as wide as one, and each sheet is
// painted by the screen's own painting at the printer's resolution. The
// label columns (the frozen ones) stand at the left of every sheet, and
// the heading rows (the frozen ones) atop every sheet down, so that no
// value is printed away from its labels. A table cut between sheets
// down or across carries its own heading row to the top of every sheet
// it continues on.

#include "platform/grid/ui/GridWidget.h"

#include "base/Rounding.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace zav {

class TGridPrintRun {
public:
    TGridPrintRun(const TGridWidget &grid, QPrinter &printer, QPainter &painter, const TGridPrintOptions &options,
                  const TGridPageCallback &callback);
    void PrintSheets();

private:
    // The widths of the label columns on one sheet, from the first.
    using TLabelWidths = std::vector<int>;
    // The value columns First..Last of one sheet across, beside the label
    // columns.
    struct TSheetCols {
        int First;
        int Last;
        TLabelWidths Labels;
    };
    struct TSheetRows {
        int First;
        int Last;
    };
    // The columns of a sheet are fitted to a band of rows, which may take
    // more than one sheet down beside labels that wrap.
    struct TSheet {
        TSheetCols Cols;
        TSheetRows Band;
        TSheetRows Rows;
        bool Further; // a sheet after the first across
    };

    void MeasurePaper();
    TGridRect CellsToPrint() const;
    TGridWidget::TPaintStyle PaperStyle() const;
    double PaperStretch() const;
    int ScreenColWidth(int col) const;
    int RowHeight(int row) const;
    int WrappedLabelHeight(int col, int row, int width) const;
    bool RowHoldsData(int row, int col, int col2) const;
    int RowHeightBeside(int row, const TLabelWidths &labels, int firstCol, int lastCol, const TSheetRows &band) const;
    bool HeadingWraps(int col, int row, int lastCol, const TSheetRows &band) const;
    int HeadingRowsLast() const;
    int HeadingHeight(const std::function<int(int)> &height) const;
    int TableHeadingRow(int firstRow, int col, int col2) const;
    bool BoldHeadings(int row, int col, int col2) const;
    bool FramedBelow(int row, int col, int col2) const;
    std::vector<TSheetRows> CutDown(const TSheetRows &rows, const std::function<int(int)> &height,
                                    const std::function<int(int)> &tableHeading = {}) const;
    int TextWidth(int col, int row) const;
    bool TableHeadingWraps(int col, int row) const;
    int LongestWordWidth(int col, int row) const;
    int TextColWidth(int col, const TSheetRows &rows) const;
    int ColWidth(int col, const TSheetRows &rows) const;
    int LabelColWidth(int col) const;
    int LabelTextWidth(int col, int row) const;
    TLabelWidths LabelsBeside(int col, const TSheetRows &rows) const;
    void WidenForRowsOf(TLabelWidths &labels, int col, const TSheetRows &rows) const;
    int SheetLabelWidth(int labels, int valuesWidth) const;
    int MinLabelWidth(int labels) const;
    static TLabelWidths ShortenedTo(TLabelWidths labels, int width);
    std::vector<TSheetRows> SheetsDown() const;
    std::vector<TSheetCols> SheetsAcross(const TSheetRows &rows) const;
    bool HoldsData(int col, int col2, const TSheetRows &rows) const;
    bool ValuesElsewhere(int row, const TSheetCols &cols) const;
    std::vector<TSheet> SheetsWithValues() const;
    TGridWidget::TLayout SheetLayout(const TSheet &sheet) const;
    void PrintBand(int command, int page, int top, int height);
    void PrintSheet(const TSheet &sheet, int page);

    const TGridWidget &m_grid;
    const TGridStore &m_store;
    QPrinter &m_printer;
    QPainter &m_p;
    const TGridPrintOptions &m_options;
    const TGridPageCallback &m_callback;
    double m_dpiY = 72;
    QRect m_area;            // the printable area inside the margins
    QRect m_body;            // the same less the header and the footer
    int m_headerHeight = 0;
    int m_footerHeight = 0;
    double m_scale = 1;      // device pixels per screen pixel
    double m_colScale = 1;   // the same, for columns as wide as on screen
    TGridCellPos m_extent;   // the last filled column and row
    TGridRect m_cells;
    int m_labelsLast = 0;    // the last label column; before m_cells.Col when there is none
    int m_headingLast = 0;   // the last heading row; before m_cells.Row when there is none
    mutable std::map<std::pair<int, int>, int> m_colWidths;   // by column and first row of the band
    mutable std::unordered_map<std::uint64_t, int> m_labelTextWidths;
    // The first row of the table a row belongs to, by row and columns.
    mutable std::map<std::tuple<int, int, int>, int> m_tableTops;
};

namespace {

int Sum(const std::vector<int> &widths)
{
    int sum = 0;
    for (const int width : widths)
        sum += width;
    return sum;
}

} // namespace

bool TGridWidget::Print(QPrinter &printer, const TGridPrintOptions &options, const TGridPageCallback &callback)
{
    QPainter p;
    if (!p.begin(&printer))
        return false;
    TGridPrintRun(*this, printer, p, options, callback).PrintSheets();
    p.end();
    return true;
}

TGridPrintRun::TGridPrintRun(const TGridWidget &grid, QPrinter &printer, QPainter &painter,
                             const TGridPrintOptions &options, const TGridPageCallback &callback)
    : m_grid(grid), m_store(grid.Store()), m_printer(printer), m_p(painter), m_options(options),
      m_callback(callback), m_extent(m_store.DataExtent())
{
    MeasurePaper();
    m_cells = CellsToPrint();
    m_labelsLast = std::min(m_store.FrozenCols(), m_cells.Col2);
    m_headingLast = HeadingRowsLast();
}

// The frozen rows are printed again atop each further sheet down, unless
// they would take more than half of it.
int TGridPrintRun::HeadingRowsLast() const
{
    const int none = m_cells.Row - 1;
    const int last = std::min(m_store.FrozenRows(), m_cells.Row2);
    int height = 0;
    for (int row = m_cells.Row; row <= last; ++row)
        height += RowHeight(row);
    return last < m_cells.Row || 2 * height > m_body.height() ? none : last;
}

int TGridPrintRun::HeadingHeight(const std::function<int(int)> &height) const
{
    int sum = 0;
    for (int row = m_cells.Row; row <= m_headingLast; ++row)
        sum += height(row);
    return sum;
}

// The heading row of the table that a sheet of the columns col..col2
// continues at firstRow, 0 when it starts no table's continuation: a table
// is a run of rows holding something in those columns, its heading the
// first of them when every text it holds there is bold, or when the rows
// below it are framed (names over a matrix). The frozen rows stand atop
// every sheet already.
int TGridPrintRun::TableHeadingRow(int firstRow, int col, int col2) const
{
    const int lowest = std::max(m_cells.Row, m_headingLast + 1);
    if (firstRow <= lowest || !RowHoldsData(firstRow, col, col2))
        return 0;
    const auto key = std::make_tuple(firstRow, col, col2);
    auto known = m_tableTops.find(key);
    if (known == m_tableTops.end()) {
        int top = firstRow;
        while (top > lowest && RowHoldsData(top - 1, col, col2)) {
            // The sheet before this one down has walked the rest already.
            const auto earlier = m_tableTops.find(std::make_tuple(top - 1, col, col2));
            if (earlier != m_tableTops.end()) {
                top = earlier->second;
                break;
            }
            --top;
        }
        known = m_tableTops.emplace(key, top).first;
    }
    const int top = known->second;
    return top < firstRow && (BoldHeadings(top, col, col2) || FramedBelow(top, col, col2)) ? top : 0;
}

bool TGridPrintRun::BoldHeadings(int row, int col, int col2) const
{
    const int lastCol = std::min(col2, m_extent.Col);
    for (int c = col; c <= lastCol; ++c)
        if (m_store.HasData(c, row) && !m_grid.CellFont(c, row).bold())
            return false;
    return true;
}

bool TGridPrintRun::FramedBelow(int row, int col, int col2) const
{
    const int lastCol = std::min(col2, m_extent.Col);
    for (int c = col; c <= lastCol; ++c)
        if ((m_store.BorderEdges(c, row) & kGridBorderBottom) || (m_store.BorderEdges(c, row + 1) & kGridBorderTop))
            return true;
    return false;
}

void TGridPrintRun::MeasurePaper()
{
    const double dpiX = m_printer.logicalDpiX();
    m_dpiY = m_printer.logicalDpiY();
    // Margins count from the printable area, whose top left is the
    // painter's origin.
    m_printer.setFullPage(false);
    const QRect page = m_printer.pageLayout().paintRectPixels(m_printer.resolution());
    const TGridPrintOptions &o = m_options;
    m_area = QRect(Round(dpiX * o.MarginLeft), Round(m_dpiY * o.MarginTop),
                   page.width() - Round(dpiX * o.MarginLeft) - Round(dpiX * o.MarginRight),
                   page.height() - Round(m_dpiY * o.MarginTop) - Round(m_dpiY * o.MarginBottom));
    m_p.setFont(m_grid.font());
    m_headerHeight = m_callback ? m_callback(m_p, 0, 0, m_area) : 0;
    m_footerHeight = m_callback ? m_callback(m_p, 1, 0, m_area) : 0;
    m_body = QRect(m_area.left(), m_area.top() + m_headerHeight, std::max(1, m_area.width()),
                   std::max(1, m_area.height() - m_headerHeight - m_footerHeight));
    m_scale = dpiX / std::max(1, m_grid.logicalDpiX());
    m_colScale = m_scale * PaperStretch();
}

TGridRect TGridPrintRun::CellsToPrint() const
{
    TGridRect cells = TGridRect::Block(1, 1, m_store.MaxCols(), m_store.MaxRows());
    if (m_options.Range == TGridPrintOptions::TRange::Cells)
        cells = m_store.Resolve(m_options.Cells);
    else if (m_options.DataExtent && m_options.Range == TGridPrintOptions::TRange::All) {
        cells = TGridRect::Block(1, 1, std::max(1, m_extent.Col), std::max(1, m_extent.Row));
    }
    return cells;
}

TGridWidget::TPaintStyle TGridPrintRun::PaperStyle() const
{
    TGridWidget::TPaintStyle style;
    style.Headers = false;
    style.Selection = false;
    style.GridLines = m_options.GridLines;
    style.Scale = m_scale;
    style.TextRight = m_body.right();
    style.Paper = true;
    return style;
}

// Screen text is measured with hinted letter widths, paper text without:
// how much wider a line of text runs on paper than on screen scaled to it,
// in the grid's font plain, bold and italic, with room for texts whose
// letters differ a little from the sample's (never less than 1).
double TGridPrintRun::PaperStretch() const
{
    static const QString sample =
        QStringLiteral("The quick brown fox jumps over the lazy dog THE QUICK BROWN FOX 0123456789 (&-/+).,:%");
    constexpr double LetterRoom = 1.03;
    double stretch = 1.0;
    for (const bool bold : {false, true})
        for (const bool italic : {false, true}) {
            QFont f = m_grid.font();
            f.setBold(bold);
            f.setItalic(italic);
            const double onScreen = QFontMetricsF(f, &m_grid).horizontalAdvance(sample) * m_scale;
            const double onPaper = QFontMetricsF(WithoutLigatures(f), &m_printer).horizontalAdvance(sample);
            if (onScreen > 0)
                stretch = std::max(stretch, LetterRoom * onPaper / onScreen);
        }
    return stretch;
}

// A column keeps its proportion on screen, scaled to the printer and
// stretched by as much as text runs wider on paper, so that every text
// that fits its column on screen fits it on paper.
int TGridPrintRun::ScreenColWidth(int col) const
{
    return Round(m_grid.ColPixels(col) * m_colScale);
}

// The room a cell's text takes on paper, its margins included.
int TGridPrintRun::TextWidth(int col, int row) const
{
    const QFontMetricsF metrics(m_grid.PaintFont(col, row, PaperStyle()), &m_printer);
    double widest = 0;
    const QString text = QString::fromStdString(m_store.GetData(col, row)).remove(QLatin1Char('\r'));
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // The painting's margin either side, room for border lines, and a
    // pixel for rounding.
    const QMargins borders = m_grid.BorderRoom(col, row, m_scale);
    return static_cast<int>(std::ceil(widest)) + 2 * TGridWidget::TextMargin(m_scale) + borders.left() +
           borders.right() + 1;
}

// A name over a table's column that would take more than the least share
// of the sheet the labels give way to: it wraps rather than widen its
// column, so that the table's other columns find room beside it. A table's
// heading is the first of its rows in the column, its texts bold or the
// rows below it framed (names over a matrix).
bool TGridPrintRun::TableHeadingWraps(int col, int row) const
{
    const bool first = row == m_cells.Row || !m_store.HasData(col, row - 1);
    return first && row < m_extent.Row && m_store.HasData(col, row + 1) &&
           (BoldHeadings(row, col, col) || FramedBelow(row, col, col)) &&
           TextWidth(col, row) > m_body.width() / 3;
}

// The room the longest word of a cell's text takes on paper, its margins
// included: the least a wrapped text needs.
int TGridPrintRun::LongestWordWidth(int col, int row) const
{
    const QFontMetricsF metrics(m_grid.PaintFont(col, row, PaperStyle()), &m_printer);
    double widest = 0;
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QString text = QString::fromStdString(m_store.GetData(col, row));
    for (const QString &word : text.split(spaces, Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    const QMargins borders = m_grid.BorderRoom(col, row, m_scale);
    return static_cast<int>(std::ceil(widest)) + 2 * TGridWidget::TextMargin(m_scale) + borders.left() +
           borders.right() + 1;
}

// As wide as the widest text of the band's rows (and of the heading of a
// table it continues) that stays inside the column (all but left-aligned
// text with an empty neighbour, over which it runs on), with two figures'
// room more, so that it stands apart from the text of the column before;
// a column without such text keeps its screen width, a hidden one stays
// hidden.
int TGridPrintRun::TextColWidth(int col, const TSheetRows &rows) const
{
    const int screen = ScreenColWidth(col);
    if (screen <= 0)
        return screen;
    const int lastRow = std::min(rows.Last, m_extent.Row);
    int widest = -1;
    for (int row = rows.First; row <= lastRow; ++row) {
        if (!m_store.HasData(col, row))
            continue;
        const TGridCellKind kind = m_store.CellType(col, row).Kind;
        const bool number = kind == TGridCellKind::Number || kind == TGridCellKind::Integer;
        if (!number && TableHeadingWraps(col, row))
            widest = std::max(widest, LongestWordWidth(col, row));
        else if (number || m_store.Align(col, row) != TGridAlign::Left || m_store.HasData(col + 1, row))
            widest = std::max(widest, TextWidth(col, row));
    }
    // The heading of a table that the band continues stands over the
    // column too.
    const int heading = TableHeadingRow(rows.First, col, col);
    if (heading > 0 && m_store.HasData(col, heading))
        widest = std::max(widest, TextWidth(col, heading));
    if (widest < 0)
        return screen;
    return widest + static_cast<int>(std::ceil(QFontMetricsF(WithoutLigatures(m_grid.font()), &m_printer)
                                                   .horizontalAdvance(QStringLiteral("00"))));
}

// A value column on the sheets of a band of rows; no column is wider than
// the paper.
int TGridPrintRun::ColWidth(int col, const TSheetRows &rows) const
{
    const std::pair<int, int> key{col, rows.First};
    const auto known = m_colWidths.find(key);
    if (known != m_colWidths.end())
        return known->second;
    const int width =
        std::min(m_options.FitColumnsToText ? TextColWidth(col, rows) : ScreenColWidth(col), m_body.width());
    m_colWidths.emplace(key, width);
    return width;
}

int TGridPrintRun::LabelColWidth(int col) const
{
    return std::min(ScreenColWidth(col), m_body.width());
}

int TGridPrintRun::RowHeight(int row) const
{
    const double points = m_store.RowHeight(row);
    return points <= 0 ? 0 : Round(points * m_dpiY / 72.0);
}

// A label's text on paper, never wider than its column.
int TGridPrintRun::LabelTextWidth(int col, int row) const
{
    const std::uint64_t key = TGridStore::Key(col, row);
    const auto known = m_labelTextWidths.find(key);
    if (known != m_labelTextWidths.end())
        return known->second;
    const int width = std::min(TextWidth(col, row), LabelColWidth(col));
    m_labelTextWidths.emplace(key, width);
    return width;
}

// The label columns as a sheet of the band beginning with the value
// column col needs them: as on screen, or, with columns fitted to their
// texts, as wide as the labels of the rows that hold values in the sheet's
// columns.
TGridPrintRun::TLabelWidths TGridPrintRun::LabelsBeside(int col, const TSheetRows &rows) const
{
    TLabelWidths labels;
    for (int label = m_cells.Col; label <= m_labelsLast; ++label)
        labels.push_back(m_options.FitColumnsToText ? 0 : LabelColWidth(label));
    WidenForRowsOf(labels, col, rows);
    return labels;
}

void TGridPrintRun::WidenForRowsOf(TLabelWidths &labels, int col, const TSheetRows &rows) const
{
    if (!m_options.FitColumnsToText || labels.empty())
        return;
    const int lastRow = std::min(rows.Last, m_extent.Row);
    for (int row = rows.First; row <= lastRow; ++row) {
        if (!m_store.HasData(col, row))
            continue;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const int label = m_cells.Col + static_cast<int>(i);
            if (m_store.HasData(label, row))
                labels[i] = std::max(labels[i], LabelTextWidth(label, row));
        }
    }
}

// The labels keep their width whenever the sheet's value columns fit
// beside them; otherwise they give way to them (their texts wrap), down to
// a third of the sheet.
int TGridPrintRun::SheetLabelWidth(int labels, int valuesWidth) const
{
    const int room = m_body.width();
    labels = std::min(labels, room);
    if (labels + valuesWidth <= room)
        return labels;
    return std::max(MinLabelWidth(labels), room - valuesWidth);
}

// The least the labels give way to: a third of the sheet, or their own
// width when that is less.
int TGridPrintRun::MinLabelWidth(int labels) const
{
    return std::min(labels, m_body.width() / 3);
}

// The label columns cut from the right to width in all.
TGridPrintRun::TLabelWidths TGridPrintRun::ShortenedTo(TLabelWidths labels, int width)
{
    for (int &label : labels) {
        label = std::min(label, width);
        width -= label;
    }
    return labels;
}

// The rows cut into sheets as high as the paper, each row as high as
// height says, less the heading row of a table that a sheet continues
// (tableHeading of the sheet's first row). Sheets end where the rows end,
// so that a block reaching INT_MAX never counts past it.
std::vector<TGridPrintRun::TSheetRows> TGridPrintRun::CutDown(const TSheetRows &rows,
                                                              const std::function<int(int)> &height,
                                                              const std::function<int(int)> &tableHeading) const
{
    std::vector<TSheetRows> sheets;
    const int heading = HeadingHeight(height);
    for (int row = rows.First;; ++row) {
        const int continued = tableHeading ? tableHeading(row) : 0;
        const int room = m_body.height() - (row > m_headingLast ? heading : 0) - (continued ? height(continued) : 0);
        int used = height(row);
        const int start = row;
        while (row < rows.Last && used + height(row + 1) <= room)
            used += height(++row);
        sheets.push_back({start, row});
        if (row == rows.Last)
            break;
    }
    return sheets;
}

// The bands of rows whose columns are fitted together, each below the
// heading rows as high as their names wrap on the tallest sheet, so that
// no band spills a row or two onto a sheet of its own.
std::vector<TGridPrintRun::TSheetRows> TGridPrintRun::SheetsDown() const
{
    const TSheetRows all{m_cells.Row, m_cells.Row2};
    const std::vector<TSheetRows> bands = CutDown(all, [this](int row) { return RowHeight(row); });
    if (m_headingLast < m_cells.Row)
        return bands;
    std::map<int, int> headings;
    for (int row = m_cells.Row; row <= m_headingLast; ++row)
        headings[row] = RowHeight(row);
    bool wrapped = false;
    for (const TSheetRows &band : bands)
        for (const TSheetCols &cols : SheetsAcross(band))
            for (auto &[row, height] : headings) {
                const int beside = RowHeightBeside(row, cols.Labels, cols.First, cols.Last, band);
                wrapped = wrapped || beside > height;
                height = std::max(height, beside);
            }
    if (!wrapped)
        return bands;
    return CutDown(all, [&](int row) { return row <= m_headingLast ? headings[row] : RowHeight(row); });
}

bool TGridPrintRun::RowHoldsData(int row, int col, int col2) const
{
    const int lastCol = std::min(col2, m_extent.Col);
    for (int c = col; c <= lastCol; ++c)
        if (m_store.HasData(c, row))
            return true;
    return false;
}

// How high a label wraps to fill width: its lines, and the margin above
// and below them.
int TGridPrintRun::WrappedLabelHeight(int col, int row, int width) const
{
    const QMargins borders = m_grid.BorderRoom(col, row, m_scale);
    const int inner = std::max(1, width - 2 * TGridWidget::TextMargin(m_scale) - borders.left() - borders.right());
    const QFontMetrics metrics(m_grid.PaintFont(col, row, PaperStyle()), &m_printer);
    const QRect lines = metrics.boundingRect(QRect(0, 0, inner, INT_MAX / 2), Qt::TextWordWrap,
                                             QString::fromStdString(m_store.GetData(col, row)));
    return lines.height() + 2 * TGridWidget::TextMargin(m_scale);
}

// A row beside labels of the given widths: as high as its own height, or
// as its labels wrap where they are too wide for their columns and the row
// holds values in the columns firstCol..lastCol (a label beside empty cells
// runs on over them instead). A heading row (a frozen one) wraps its texts
// in those columns too, so that names alike in their first words are told
// apart on paper, and so does a table's heading too wide for its column.
int TGridPrintRun::RowHeightBeside(int row, const TLabelWidths &labels, int firstCol, int lastCol,
                                   const TSheetRows &band) const
{
    int height = RowHeight(row);
    if (height <= 0 || !RowHoldsData(row, firstCol, lastCol))
        return height;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const int col = m_cells.Col + static_cast<int>(i);
        if (m_store.HasData(col, row) && TextWidth(col, row) > labels[i])
            height = std::max(height, WrappedLabelHeight(col, row, labels[i]));
    }
    for (int col = firstCol; col <= std::min(lastCol, m_extent.Col); ++col)
        if ((row <= m_headingLast || TableHeadingWraps(col, row)) && HeadingWraps(col, row, lastCol, band))
            height = std::max(height, WrappedLabelHeight(col, row, ColWidth(col, band)));
    return height;
}

// A heading's text wider than its column, which cannot run on over the
// next one; numbers never wrap.
bool TGridPrintRun::HeadingWraps(int col, int row, int lastCol, const TSheetRows &band) const
{
    if (!m_store.HasData(col, row))
        return false;
    const TGridCellKind kind = m_store.CellType(col, row).Kind;
    if (kind == TGridCellKind::Number || kind == TGridCellKind::Integer)
        return false;
    const bool runsOn = col < lastCol && !m_store.HasData(col + 1, row) && m_store.Align(col, row) == TGridAlign::Left;
    return !runsOn && TextWidth(col, row) > ColWidth(col, band);
}

std::vector<TGridPrintRun::TSheetCols> TGridPrintRun::SheetsAcross(const TSheetRows &rows) const
{
    const int first = std::max(m_cells.Col, m_labelsLast + 1);
    if (first > m_cells.Col2) {
        TLabelWidths labels;
        for (int label = m_cells.Col; label <= m_labelsLast; ++label)
            labels.push_back(LabelColWidth(label));
        return {{first, first - 1, ShortenedTo(labels, m_body.width())}};
    }
    std::vector<TSheetCols> sheets;
    // Sheets end where the block ends, so that a block reaching INT_MAX
    // never counts past it.
    for (int col = first;; ++col) {
        const int start = col;
        TLabelWidths labels = LabelsBeside(col, rows);
        int used = ColWidth(col, rows);
        // A further column goes on the sheet when it fits beside the labels
        // as the sheet draws them: given way, when need be.
        while (col < m_cells.Col2) {
            TLabelWidths wider = labels;
            WidenForRowsOf(wider, col + 1, rows);
            if (MinLabelWidth(Sum(wider)) + used + ColWidth(col + 1, rows) > m_body.width())
                break;
            labels = std::move(wider);
            used += ColWidth(++col, rows);
        }
        sheets.push_back({start, col, ShortenedTo(labels, SheetLabelWidth(Sum(labels), used))});
        if (col == m_cells.Col2)
            break;
    }
    return sheets;
}

bool TGridPrintRun::HoldsData(int col, int col2, const TSheetRows &rows) const
{
    const int lastRow = std::min(rows.Last, m_extent.Row);
    for (int row = rows.First; row <= lastRow; ++row)
        if (RowHoldsData(row, col, col2))
            return true;
    return false;
}

// A row whose values all stand in other columns than the sheet's: on a
// further sheet across its label would stand there bare. Rows of labels
// alone (titles, notes) are none of these.
bool TGridPrintRun::ValuesElsewhere(int row, const TSheetCols &cols) const
{
    return !RowHoldsData(row, cols.First, cols.Last) &&
           (RowHoldsData(row, m_labelsLast + 1, cols.First - 1) || RowHoldsData(row, cols.Last + 1, m_cells.Col2));
}

// A sheet is printed when its own columns hold something: the labels
// count on the first sheet across only, where they are not repeats. A
// further sheet across leaves out the rows whose values stand on other
// sheets, so that it repeats no labels without their values. The columns of a band whose labels wrap beside them
// take more than one sheet down. The sheets come down the first columns,
// then down the next ones. A grid with nothing to print still gives its
// first sheet, header and all.
std::vector<TGridPrintRun::TSheet> TGridPrintRun::SheetsWithValues() const
{
    std::vector<TSheet> sheets;
    for (const TSheetRows &band : SheetsDown()) {
        const std::vector<TSheetCols> across = SheetsAcross(band);
        for (std::size_t i = 0; i < across.size(); ++i) {
            const TSheetCols &cols = across[i];
            const bool further = i > 0;
            const auto height = [&](int row) {
                return further && row > m_headingLast && ValuesElsewhere(row, cols)
                           ? 0
                           : RowHeightBeside(row, cols.Labels, cols.First, cols.Last, band);
            };
            const auto tableHeading = [&](int row) { return TableHeadingRow(row, cols.First, cols.Last); };
            for (const TSheetRows &rows : CutDown(band, height, tableHeading))
                if (HoldsData(cols.First, cols.Last, rows) || (!further && HoldsData(m_cells.Col, m_labelsLast, rows)))
                    sheets.push_back({cols, band, rows, further});
        }
    }
    std::stable_sort(sheets.begin(), sheets.end(),
                     [](const TSheet &a, const TSheet &b) { return a.Cols.First < b.Cols.First; });
    if (sheets.empty()) {
        const TSheetRows band = SheetsDown().front();
        sheets.push_back({SheetsAcross(band).front(), band, band, false});
    }
    return sheets;
}

TGridWidget::TLayout TGridPrintRun::SheetLayout(const TSheet &sheet) const
{
    TGridWidget::TLayout layout;
    int x = m_body.left();
    for (int col = m_cells.Col; col <= m_labelsLast; ++col) {
        const int width = sheet.Cols.Labels[static_cast<std::size_t>(col - m_cells.Col)];
        layout.Cols.push_back({col, x, width});
        x += width;
    }
    for (int col = sheet.Cols.First; col <= sheet.Cols.Last; ++col) {
        const int width = std::min(ColWidth(col, sheet.Band), m_body.right() + 1 - x);
        layout.Cols.push_back({col, x, width});
        x += width;
    }
    int y = m_body.top();
    const auto addRows = [&](int first, int last) {
        for (int row = first; row <= last; ++row) {
            if (sheet.Further && row > m_headingLast && ValuesElsewhere(row, sheet.Cols))
                continue;
            const int height =
                RowHeightBeside(row, sheet.Cols.Labels, sheet.Cols.First, sheet.Cols.Last, sheet.Band);
            layout.Rows.push_back({row, y, height});
            y += height;
        }
    };
    if (sheet.Rows.First > m_headingLast)
        addRows(m_cells.Row, m_headingLast);
    const int tableHeading = TableHeadingRow(sheet.Rows.First, sheet.Cols.First, sheet.Cols.Last);
    if (tableHeading > 0)
        addRows(tableHeading, tableHeading);
    addRows(sheet.Rows.First, sheet.Rows.Last);
    return layout;
}

// The header and footer are the page's own: they start from the grid's
// plain font in black, whatever the last cell was drawn with.
void TGridPrintRun::PrintBand(int command, int page, int top, int height)
{
    if (!m_callback)
        return;
    m_p.save();
    m_p.setFont(WithoutLigatures(m_grid.font()));
    m_p.setPen(QPen(Qt::black));
    m_p.setBrush(Qt::NoBrush);
    m_p.translate(m_area.left(), top);
    m_callback(m_p, command, page, QRect(0, 0, m_area.width(), height));
    m_p.restore();
}

void TGridPrintRun::PrintSheet(const TSheet &sheet, int page)
{
    PrintBand(2, page, m_area.top(), m_headerHeight);
    const TGridWidget::TLayout layout = SheetLayout(sheet);
    const TGridWidget::TPaintStyle style = PaperStyle();
    m_p.setFont(m_grid.font());
    m_grid.PaintLayout(m_p, layout, style);
    if (m_options.Border && !layout.Cols.empty() && !layout.Rows.empty()) {
        const TGridWidget::TSpan &lastCol = layout.Cols.back();
        const TGridWidget::TSpan &lastRow = layout.Rows.back();
        m_p.setPen(QPen(Qt::black, std::max(1, Round(style.Scale))));
        m_p.setBrush(Qt::NoBrush);
        m_p.drawRect(QRect(m_body.left(), m_body.top(), lastCol.Pos + lastCol.Size - m_body.left(),
                           lastRow.Pos + lastRow.Size - m_body.top()));
    }
    PrintBand(3, page, m_area.bottom() - m_footerHeight + 1, m_footerHeight);
}

void TGridPrintRun::PrintSheets()
{
    int page = 0;
    bool first = true;
    for (const TSheet &sheet : SheetsWithValues()) {
        ++page;
        if (m_options.Range == TGridPrintOptions::TRange::Pages &&
            (page < m_options.FromPage || page > m_options.ToPage))
            continue;
        if (!first)
            m_printer.newPage();
        first = false;
        PrintSheet(sheet, page);
    }
}

} // namespace zav
