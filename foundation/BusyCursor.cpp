/*
 * Counts nested busy sections and calls the adapter on the first start and on a stop that leaves
 * no level open.
 */
#include "foundation/BusyCursor.h"

namespace zav {

namespace {

TBusyCursorAdapter *busyAdapter = nullptr;
int hourGlassCount = 0;

} // namespace

void SetBusyCursorAdapter(TBusyCursorAdapter *adapter)
{
    busyAdapter = adapter;
}

void StartHourGlass()
{
    if (hourGlassCount++ != 0 || !busyAdapter)
        return;
    busyAdapter->ShowBusyCursor(true);
    busyAdapter->SetCloseItemsEnabled(false);
    busyAdapter->ProcessPendingEvents();
}

void StopHourGlass()
{
    if (--hourGlassCount > 0)
        return;
    // An unmatched stop would leave -1 here, and the next start would then not count as the first.
    hourGlassCount = 0;
    if (!busyAdapter)
        return;
    busyAdapter->ShowBusyCursor(false);
    busyAdapter->SetCloseItemsEnabled(true);
    busyAdapter->ProcessPendingEvents();
}

void ResetHourGlass()
{
    // Makes the stop below the last one, whether the count was 0 or 5.
    hourGlassCount = 1;
    StopHourGlass();
}

int HourGlassCount()
{
    return hourGlassCount;
}

} // namespace zav
