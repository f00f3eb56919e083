#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace zav {

// A framed list of radio buttons chosen by position, with ItemIndex as a
// property so that a dialog can store the choice (-1: none chosen).
class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
public:
    TRadioGroup(const QString &name, const QString &caption, const QStringList &items, int columns = 1,
                QWidget *parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton *Button(int index) const;
    int Count() const;

signals:
    void Clicked(int index);

private:
    QButtonGroup *m_buttons;
};

} // namespace zav
