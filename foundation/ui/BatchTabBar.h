#pragma once

#include <QTabBar>

namespace zav {

// A tab bar that takes many tabs at once. A tab bar measures every tab
// again at each tab added, removed or renamed, whether shown or not, so
// that adding tabs one by one costs the square of their number; while
// the measuring is off its tabs count as empty, and turning it on again
// has them measured once, when the bar shows.
class TBatchTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;
    void SetMeasuring(bool on);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;

private:
    bool m_measuring = true;
};

} // namespace zav
