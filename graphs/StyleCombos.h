#pragma once

// Drop-down lists that show what they choose: fill patterns, line widths,
// line styles and point symbols, each item drawn as a sample beside its
// name. The samples are drawn through the program's canvas, so they look
// like the charts they set.

#include "platform/Canvas.h"

#include <QComboBox>

class QPainter;

namespace zav {

// A combo box whose items (and closed face) are drawn by DrawItem.
class TSampleCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TSampleCombo(const QStringList &items, QWidget *parent = nullptr);

    // Draws the sample of item index into the item rectangle r and returns
    // the x where the item's name begins.
    virtual int DrawSample(TCanvas &canvas, const TRect &r, int index) const = 0;
    // The whole item: cleared background, sample and name.
    void PaintItem(QPainter &painter, const QRect &rect, int index, bool selected) const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Fill patterns 0..7 (chart pattern numbers).
class Tbrushstylecombo : public TSampleCombo {
    Q_OBJECT
public:
    explicit Tbrushstylecombo(QWidget *parent = nullptr);
    int GetBrushStyle() const { return currentIndex(); }
    // A style outside 0..7 leaves the selection as it is.
    void SetBrushStyle(int style);
    int DrawSample(TCanvas &canvas, const TRect &r, int index) const override;
};

// Line widths 1..10.
class Tpenwidthcombo : public TSampleCombo {
    Q_OBJECT
public:
    explicit Tpenwidthcombo(QWidget *parent = nullptr);
    // 0 when nothing is selected.
    int GetPenWidth() const { return currentIndex() + 1; }
    // A width outside 1..10 leaves nothing selected.
    void SetPenWidth(int width);
    int DrawSample(TCanvas &canvas, const TRect &r, int index) const override;
};

// Line styles: solid, dash, dot, dash-dot, dash-dot-dot, clear.
class Tpenstylecombo : public TSampleCombo {
    Q_OBJECT
public:
    explicit Tpenstylecombo(QWidget *parent = nullptr);
    int GetPenStyle() const { return currentIndex(); }
    // A style outside 0..5 leaves the selection as it is.
    void SetPenStyle(int style);
    int DrawSample(TCanvas &canvas, const TRect &r, int index) const override;
};

// Point symbols 0..11 with their names.
class TSymbolCombo : public TSampleCombo {
    Q_OBJECT
public:
    explicit TSymbolCombo(QWidget *parent = nullptr);
    int DrawSample(TCanvas &canvas, const TRect &r, int index) const override;
};

// The item names, in item order.
QStringList BrushStyleNames();
QStringList PenStyleNames();

} // namespace zav
