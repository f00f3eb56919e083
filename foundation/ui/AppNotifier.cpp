/*
 * Holds the one notifier and queues its signal, so that receivers run after the caller has
 * returned.
 */
#include "foundation/ui/AppNotifier.h"

#include <QMetaObject>

namespace zav {

TAppNotifier &TAppNotifier::Instance()
{
    static TAppNotifier notifier;
    return notifier;
}

void TAppNotifier::PostFilterChanged()
{
    QMetaObject::invokeMethod(
        &Instance(), [] { emit Instance().filterChanged(); }, Qt::QueuedConnection);
}

} // namespace zav
