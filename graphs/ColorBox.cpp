#include "graphs/ColorBox.h"

#include "foundation/GraphSymbols.h"
#include "platform/ui/QtCanvas.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

#include <array>

namespace zav {

namespace {

constexpr std::array<TColor, 20> NamedColors = {
    clBlack, clMaroon, clGreen, clOlive,      clNavy,    clPurple, clTeal,  clGray,  clSilver,  clRed,
    clLime,  clYellow, clBlue,  clFuchsia,    clAqua,    clWhite,  clMoneyGreen, clSkyBlue, clCream, clMedGray};

QIcon Swatch(TColor color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(ToQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 15, 11);
    return QIcon(pixmap);
}

} // namespace

TColorBox::TColorBox(QWidget *parent) : QComboBox(parent)
{
    for (TColor color : NamedColors)
        AddColor(color, count());
    addItem(tr("Custom..."));
    setCurrentIndex(0);
    ChooseColor = [this](TColor current) -> std::optional<TColor> {
        const QColor chosen = QColorDialog::getColor(ToQColor(current), this);
        if (!chosen.isValid())
            return std::nullopt;
        return FromQColor(chosen);
    };
    connect(this, &QComboBox::activated, this, &TColorBox::Activated);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < count() - 1) {
            m_lastIndex = index;
            emit colorChanged(Selected());
        }
    });
}

void TColorBox::showPopup()
{
    // The list is as wide as its widest name needs, also where the box is
    // narrower (names such as "MoneyGreen" were cut to "Mone…reen"). The
    // list's items paint their names in a few pixels less than they ask
    // for; a swatch's width is left to spare.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + iconSize().width());
    QComboBox::showPopup();
}

void TColorBox::AddColor(TColor color, int at)
{
    insertItem(at, Swatch(color), QString::fromStdString(ColorToShortName(color)), QVariant::fromValue(color));
}

TColor TColorBox::Selected() const
{
    return currentData().value<TColor>();
}

void TColorBox::SetSelected(TColor color)
{
    int index = findData(QVariant::fromValue(color));
    if (index < 0) {
        index = count() - 1;
        AddColor(color, index);
    }
    setCurrentIndex(index);
}

void TColorBox::Activated(int index)
{
    if (index != count() - 1)
        return;
    const TColor previous = itemData(m_lastIndex).value<TColor>();
    setCurrentIndex(m_lastIndex);
    if (const std::optional<TColor> chosen = ChooseColor(previous))
        SetSelected(*chosen);
}

} // namespace zav
