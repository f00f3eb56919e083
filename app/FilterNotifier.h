#pragma once

#include <QObject>
#include <QAction>
#include <QPointer>


namespace zav {

// Carries data-filter changes from the main window to the open variable
// selection dialog, and lends that dialog the main window's Data > Filter
// action. One instance for the whole program; tests emit it directly.
class TFilterNotifier : public QObject {
    Q_OBJECT
public:
    static TFilterNotifier &Instance();

    // The action the selection dialogs' filter button runs (none: the
    // button does nothing).
    void SetFilterAction(QAction *action) { m_filterAction = action; }
    QAction *FilterAction() const { return m_filterAction; }

signals:
    // The data filter was switched or changed.
    void filterChanged();

private:
    TFilterNotifier() = default;
    QPointer<QAction> m_filterAction;
};

} // namespace zav
