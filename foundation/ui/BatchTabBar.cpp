#include "foundation/ui/BatchTabBar.h"

namespace zav {

void TBatchTabBar::SetMeasuring(bool on)
{
    m_measuring = on;
    if (on)
        setElideMode(elideMode()); // marks the layout of the tabs out of date
}

QSize TBatchTabBar::tabSizeHint(int index) const
{
    return m_measuring ? QTabBar::tabSizeHint(index) : QSize(0, 0);
}

QSize TBatchTabBar::minimumTabSizeHint(int index) const
{
    return m_measuring ? QTabBar::minimumTabSizeHint(index) : QSize(0, 0);
}

} // namespace zav
