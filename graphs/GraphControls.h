#pragma once

// Small makers of the named controls the graph dialogs are built from.

#include <QCheckBox>
#include <QLabel>
#include <QString>

#include <initializer_list>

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

inline void SetEnabledAll(std::initializer_list<QWidget *> widgets, bool enabled)
{
    for (QWidget *widget : widgets)
        if (widget)
            widget->setEnabled(enabled);
}

} // namespace zav
