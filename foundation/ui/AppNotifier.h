#pragma once

#include <QObject>

namespace zav {

// Program-wide notices between windows that do not know each other.
class TAppNotifier : public QObject {
    Q_OBJECT
public:
    static TAppNotifier &Instance();

    // Announces, after the current event, that the data filter changed;
    // an open variable-selection dialog then renews its filter caption.
    static void PostFilterChanged();

signals:
    void filterChanged();
};

} // namespace zav
