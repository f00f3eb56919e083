#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace zav {

// A titled group of radio buttons chosen by index, the form the import
// options take; ItemIndex is a property so that dialogs can keep it.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex NOTIFY ItemIndexChanged)
public:
    // The items fill the columns top to bottom.
    TRadioGroup(const QString &title, const QStringList &items, int columns = 1, QWidget *parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton *Button(int index) const;
    int Count() const;
    // The layout of the buttons, for a control beside one of them.
    QGridLayout *Grid() const { return m_grid; }

signals:
    // A new choice, by the user or the program.
    void ItemIndexChanged(int index);
    // The user clicked an item.
    void Clicked(int index);

private:
    QButtonGroup *m_group;
    QGridLayout *m_grid;
};

// A group whose object name (and its buttons' names, name0, name1, ...)
// is given, so that dialogs can store its choice under that name.
TRadioGroup *NamedRadioGroup(const QString &name, const QString &title, const QStringList &items, int columns = 1,
                             QWidget *parent = nullptr);

} // namespace zav
