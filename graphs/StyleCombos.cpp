/*
 * Paints combo box items as a drawn sample followed by its name. The open list and the closed face
 * share one path: the delegate and paintEvent both call PaintItem, which fills the background,
 * lets the subclass's DrawSample draw through a canvas, and writes the name from the x that
 * DrawSample returns. An item's index is also the style number, or the width less one, so
 * reordering a name list changes what every item means.
 */
#include "graphs/StyleCombos.h"

#include "foundation/GraphConsts.h"
#include "foundation/GraphSymbols.h"
#include "platform/ui/QtCanvas.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace zav {

namespace {

// Row height in the open list; a line sample, with its margins of 3, is then 12 pixels high.
constexpr int ItemHeight = 18;

QStringList FromTable(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *name : names)
        list << QString::fromUtf8(name);
    return list;
}

class TSampleDelegate : public QStyledItemDelegate {
public:
    // The combo is also the QObject parent and so deletes the delegate, which keeps a reference to
    // it and can serve no other combo.
    explicit TSampleDelegate(TSampleCombo *combo) : QStyledItemDelegate(combo), m_combo(*combo) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        m_combo.PaintItem(*painter, option.rect, index.row(), (option.state & QStyle::State_Selected) != 0);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base width covers the name alone. The extra 50 is the widest offset at which a
        // DrawSample here starts the name.
        return {QStyledItemDelegate::sizeHint(option, index).width() + 50, ItemHeight};
    }

private:
    const TSampleCombo &m_combo;
};

TRect ToTRect(const QRect &r)
{
    // QRect's right() and bottom() name the last pixel inside, while TRect's edges lie one past
    // it: left 0 and width 100 give right() 99, and so 100 here.
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

// The black outline of a sample rectangle.
void FrameSample(TCanvas &canvas, const TRect &s)
{
    // The sample may have left a dashed or thick pen and a filled brush. Both are reset, or the
    // outline would take the sample's style and the fill would cover it.
    canvas.Pen = TPen{};
    canvas.Brush.style = TBrushStyle::bsClear;
    canvas.Rectangle(s);
}

// Draws a horizontal line through the middle of a box 45 pixels wide. The inset shortens it at
// both ends, so 5 leaves 35 pixels. The frame comes last, to lie over the line.
void DrawLineSample(TCanvas &canvas, const TRect &r, TPenStyle style, int width, int inset)
{
    const TRect s{r.left + 3, r.top + 3, r.left + 48, r.bottom - 3};
    const int middle = (s.top + s.bottom) / 2;
    canvas.Pen = TPen{clBlack, style, width};
    canvas.Line({s.left + inset, middle}, {s.right - inset, middle});
    FrameSample(canvas, s);
}

} // namespace

QStringList BrushStyleNames()
{
    // The order must be that of TBrushStyle, since DrawSample casts the item index straight to it.
    return FromTable({"Solid", "Clear", "Horizontal", "Vertical", "Diagonal Right", "Diagonal Left", "Cross",
                      "DiagCross"});
}

QStringList PenStyleNames()
{
    return FromTable({"Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Clear"});
}

TSampleCombo::TSampleCombo(const QStringList &items, QWidget *parent) : QComboBox(parent)
{
    addItems(items);
    setItemDelegate(new TSampleDelegate(this));
    setMinimumWidth(150);
}

void TSampleCombo::PaintItem(QPainter &painter, const QRect &rect, int index, bool selected) const
{
    painter.save();
    painter.fillRect(rect, palette().brush(selected ? QPalette::Highlight : QPalette::Base));
    int textLeft = rect.left();
    {
        // The canvas lives only in this block, so it is gone before the painter is used directly
        // again. Pen and font are set afterwards because the sample may have changed them.
        TQtCanvas canvas(painter);
        textLeft = DrawSample(canvas, ToTRect(rect), index);
    }
    painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.setFont(font());
    painter.drawText(QRect(textLeft, rect.top(), rect.right() - textLeft, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, itemText(index));
    painter.restore();
}

void TSampleCombo::paintEvent(QPaintEvent * /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // With text and icon emptied, the style draws just the box and its arrow, and PaintItem fills
    // the edit field.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // With nothing selected the face stays blank, as after SetPenWidth(11).
    if (currentIndex() < 0)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    PaintItem(painter, field, currentIndex(), false);
}

// --- Tbrushstylecombo

Tbrushstylecombo::Tbrushstylecombo(QWidget *parent) : TSampleCombo(BrushStyleNames(), parent) {}

void Tbrushstylecombo::SetBrushStyle(int style)
{
    if (style >= 0 && style < count())
        setCurrentIndex(style);
}

int Tbrushstylecombo::DrawSample(TCanvas &canvas, const TRect &r, int index) const
{
    const TRect s{r.left + 3, r.top + 1, r.left + 43, r.bottom - 1};
    canvas.Pen = TPen{};
    canvas.Brush = TBrush{clBlack, static_cast<TBrushStyle>(index)};
    canvas.Rectangle(s);
    FrameSample(canvas, s);
    return r.left + 48;
}

// --- Tpenwidthcombo

Tpenwidthcombo::Tpenwidthcombo(QWidget *parent)
    : TSampleCombo(FromTable({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}), parent)
{
}

void Tpenwidthcombo::SetPenWidth(int width)
{
    // Width 3 selects item 2; width 11 selects -1, which GetPenWidth reads back as 0.
    setCurrentIndex(width >= 1 && width <= count() ? width - 1 : -1);
}

int Tpenwidthcombo::DrawSample(TCanvas &canvas, const TRect &r, int index) const
{
    DrawLineSample(canvas, r, TPenStyle::psSolid, index + 1, 5);
    return r.left + 50;
}

// --- Tpenstylecombo

Tpenstylecombo::Tpenstylecombo(QWidget *parent) : TSampleCombo(PenStyleNames(), parent) {}

void Tpenstylecombo::SetPenStyle(int style)
{
    if (style >= 0 && style < count())
        setCurrentIndex(style);
}

int Tpenstylecombo::DrawSample(TCanvas &canvas, const TRect &r, int index) const
{
    // Width 1 and no inset let the dash pattern run the whole box. The index is cast to TPenStyle,
    // so PenStyleNames must keep that enum's order.
    DrawLineSample(canvas, r, static_cast<TPenStyle>(index), 1, 0);
    return r.left + 50;
}

// --- TSymbolCombo

TSymbolCombo::TSymbolCombo(QWidget *parent) : TSampleCombo(QStringList(), parent)
{
    // The base received an empty list, so each item's index is its place in SymbolNames, the
    // number DrawSample hands to DrawSymbol.
    for (const char *name : SymbolNames)
        addItem(QString::fromUtf8(name));
    setCurrentIndex(0);
}

int TSymbolCombo::DrawSample(TCanvas &canvas, const TRect &r, int index) const
{
    // The symbol's square follows the rectangle's height less a pixel above and below: a row of 18
    // gives a side of 16, and the name starts 25 pixels from the left.
    const int side = r.bottom - r.top - 2;
    const TRect square{r.left + 3, r.top + 1, r.left + 3 + side, r.bottom - 1};
    canvas.Pen = TPen{clBlack, TPenStyle::psSolid, 0};
    canvas.Brush = TBrush{clBlack, TBrushStyle::bsSolid};
    DrawSymbol(canvas, {(square.left + square.right) / 2, (square.top + square.bottom) / 2}, side, 0, index);
    return square.right + 6;
}

} // namespace zav
