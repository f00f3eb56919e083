/*
 * Keeps a grid of radio buttons in one exclusive button group. Each button's group id is its
 * position in the item list, which lets the index be read, set and signalled without a table of
 * its own.
 */
#include "editor/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace zav {

TRadioGroup::TRadioGroup(const QString &name, const QString &caption, const QStringList &items, int columns,
                         QWidget *parent)
    : QGroupBox(caption, parent), m_buttons(new QButtonGroup(this))
{
    setObjectName(name);
    auto *layout = new QGridLayout(this);
    // Rounds up, then fills column by column: 5 items in 2 columns need 3 rows, and item 3 goes to
    // row 0, column 1. The number of columns must not be zero.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], this);
        button->setObjectName(name + QString::number(i));
        m_buttons->addButton(button, i);
        layout->addWidget(button, i % rows, i / rows);
    }
    // Fires on clicks, not when SetItemIndex() changes the choice.
    connect(m_buttons, &QButtonGroup::idClicked, this, &TRadioGroup::Clicked);
}

int TRadioGroup::ItemIndex() const
{
    return m_buttons->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton *button = m_buttons->button(index)) {
        button->setChecked(true);
        return;
    }
    if (QAbstractButton *checked = m_buttons->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for a
        // moment. An index such as -1 thus clears the choice.
        m_buttons->setExclusive(false);
        checked->setChecked(false);
        m_buttons->setExclusive(true);
    }
}

QRadioButton *TRadioGroup::Button(int index) const
{
    return static_cast<QRadioButton *>(m_buttons->button(index));
}

int TRadioGroup::Count() const
{
    return static_cast<int>(m_buttons->buttons().size());
}

} // namespace zav
