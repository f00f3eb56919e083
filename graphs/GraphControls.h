#pragma once

// Small makers of the named controls the graph dialogs are built from.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace zav {

template <typename Widget>
Widget *MakeNamed(const QString &name, QWidget *parent)
{
    auto *widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}

inline QCheckBox *MakeCheck(const QString &name, const QString &caption, bool checked, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

inline QRadioButton *MakeRadio(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    return button;
}

inline QComboBox *MakeList(const QString &name, const QStringList &items, int index, QWidget *parent)
{
    auto *combo = MakeNamed<QComboBox>(name, parent);
    combo->addItems(items);
    combo->setCurrentIndex(index);
    return combo;
}

inline QSpinBox *MakeIntSpin(const QString &name, int low, int high, int value, QWidget *parent)
{
    auto *spin = MakeNamed<QSpinBox>(name, parent);
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

// The decimal-places lists: "Auto", then 1 to 4.
inline QStringList DecimalItems()
{
    return {QStringLiteral("Auto"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
            QStringLiteral("4")};
}

// The grid-line lists: "Auto", then 0 to 12.
inline QStringList GridLineItems()
{
    QStringList items{QStringLiteral("Auto")};
    for (int i = 0; i <= 12; ++i)
        items << QString::number(i);
    return items;
}

// A chart's label rotation as the dialogs show it: -90..90, positive
// anticlockwise; ChartLabelRotation turns it back.
constexpr int ShownLabelAngle(int rotation)
{
    return rotation > 179 ? 360 - rotation : -rotation;
}

// A caption for buddy, named after it with "Label".
inline QLabel *MakeLabel(const QString &caption, QWidget *buddy)
{
    auto *label = new QLabel(caption, buddy->parentWidget());
    label->setObjectName(buddy->objectName() + QStringLiteral("Label"));
    label->setBuddy(buddy);
    return label;
}

// The caption MakeLabel made for buddy, or none.
inline QLabel *LabelOf(QWidget *buddy)
{
    return buddy->parentWidget()->findChild<QLabel *>(buddy->objectName() + QStringLiteral("Label"));
}

// Chooses the radio button marked chosen; a chosen button cannot be
// unchosen, only another one chosen.
inline void ChooseRadio(std::initializer_list<std::pair<QRadioButton *, bool>> buttons)
{
    for (auto [button, chosen] : buttons)
        if (chosen)
            button->setChecked(true);
}

inline void SetEnabledAll(std::initializer_list<QWidget *> widgets, bool enabled)
{
    for (QWidget *widget : widgets)
        if (widget)
            widget->setEnabled(enabled);
}

} // namespace zav
