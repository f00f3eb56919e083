/*
 * Lays out radio buttons in a grid and uses each one's position in the item list as its id in a
 * QButtonGroup. Choices are read, set and signalled through that id, with -1 for none.
 */
#include "datamodel/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace zav {

TRadioGroup::TRadioGroup(const QString &title, const QStringList &items, int columns, QWidget *parent)
    : QGroupBox(title, parent), m_group(new QButtonGroup(this)), m_grid(new QGridLayout(this))
{
    // Rounds up: 5 items in 3 columns give (5 + 2) / 3 = 2 rows, so item 3 lands at row 1, column
    // 1. The column count must not be 0.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], this);
        m_group->addButton(button, i);
        m_grid->addWidget(button, i % rows, i / rows);
    }
    // A change of choice toggles two buttons, one off and one on; passing on just the checked one
    // gives a single signal.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit ItemIndexChanged(id);
    });
    connect(m_group, &QButtonGroup::idClicked, this, &TRadioGroup::Clicked);
}

int TRadioGroup::ItemIndex() const
{
    return m_group->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton *button = m_group->button(index)) {
        button->setChecked(true);
        return;
    }
    // No such item: nothing chosen.
    if (QAbstractButton *checked = m_group->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // that one step.
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}

QRadioButton *TRadioGroup::Button(int index) const
{
    return qobject_cast<QRadioButton *>(m_group->button(index));
}

int TRadioGroup::Count() const
{
    return static_cast<int>(m_group->buttons().size());
}

TRadioGroup *NamedRadioGroup(const QString &name, const QString &title, const QStringList &items, int columns,
                             QWidget *parent)
{
    auto *group = new TRadioGroup(title, items, columns, parent);
    group->setObjectName(name);
    for (int i = 0; i < group->Count(); ++i)
        group->Button(i)->setObjectName(name + QString::number(i));
    return group;
}

} // namespace zav
