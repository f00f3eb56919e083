/*
 * Builds a titled box of radio buttons numbered from 0 in list order, and reports and sets the
 * choice by that number.
 */
#include "app/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zav {

TRadioGroup::TRadioGroup(const QString &name, const QString &caption, const QStringList &items, QWidget *parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this))
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], this);
        button->setObjectName(name + QString::number(i));
        m_group->addButton(button, i);
        m_buttons.append(button);
        layout->addWidget(button);
    }
    // A change of choice toggles two buttons, one off and one on; passing on only the checked one
    // gives a single signal.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit itemIndexChanged(id);
    });
}

int TRadioGroup::ItemIndex() const
{
    // Gives -1 while no button is checked.
    return m_group->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    // A null button leaves the choice as it was.
    if (QRadioButton *button = Button(index))
        button->setChecked(true);
}

} // namespace zav
