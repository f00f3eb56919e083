#pragma once

#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QRadioButton;

namespace zav {

// A captioned column of radio buttons chosen by index, so that dialogs can
// keep the choice as one stored "ItemIndex" option.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ ItemIndex WRITE SetItemIndex NOTIFY itemIndexChanged)
public:
    TRadioGroup(const QString &name, const QString &caption, const QStringList &items, QWidget *parent = nullptr);

    // -1 when no button is chosen.
    int ItemIndex() const;
    // An index outside the items is ignored.
    void SetItemIndex(int index);
    QRadioButton *Button(int index) const { return m_buttons.value(index); }
    int Count() const { return static_cast<int>(m_buttons.size()); }

signals:
    void itemIndexChanged(int index);

private:
    QButtonGroup *m_group;
    QList<QRadioButton *> m_buttons;
};

} // namespace zav
