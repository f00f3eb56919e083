/*
 * Creates the shared notifier on first use and returns it afterwards.
 */
#include "app/FilterNotifier.h"

namespace zav {

TFilterNotifier &TFilterNotifier::Instance()
{
    static TFilterNotifier notifier;
    return notifier;
}

} // namespace zav
