/*
 * Lays out, draws and scrolls a row of tabs from their cumulative right edges. Measure turns the
 * texts into m_ends, ShowButtons compares the last edge with the widget's width to show or hide
 * the arrows, and ScrollTo then clamps m_first; the order matters because the room left for tabs
 * depends on the arrows. Painting and hit testing walk from m_first and stop at the first empty
 * tabRect, so tabs outside the view cost nothing. Clicks and keys go through setCurrentIndex,
 * which emits currentChanged on a real change, while the wheel and the arrows move the view alone.
 */
#include "foundation/ui/TabSet.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace zav {

namespace {

// A tab's text as the style draws it: an ampersand is no mnemonic.
QString ShownText(const QString &text)
{
    // "R&D" becomes "R&&D", which the style draws as "R&D"; a single ampersand would vanish and
    // underline the D. The copy is needed because replace works in place.
    QString shown = text;
    return shown.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

TTabSet::TTabSet(QWidget *parent) : QWidget(parent), m_left(new QToolButton(this)), m_right(new QToolButton(this))
{
    // Focus comes by the Tab key only, so a click on a tab or an arrow leaves the keyboard where
    // it was.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (QToolButton *button : {m_left, m_right}) {
        button->setAutoRepeat(true);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
    }
    m_left->setArrowType(Qt::LeftArrow);
    m_right->setArrowType(Qt::RightArrow);
    connect(m_left, &QToolButton::clicked, this, [this] { ScrollTo(m_first - 1); });
    connect(m_right, &QToolButton::clicked, this, [this] { ScrollTo(m_first + 1); });
    Measure();
}

void TTabSet::SetTabs(const QStringList &texts, int current)
{
    m_texts = texts;
    // Stored directly, so the setCurrentIndex call below finds the index unchanged and only
    // scrolls: a new batch emits no currentChanged.
    m_current = current >= 0 && current < count() ? current : -1;
    m_first = 0;
    Measure();
    if (m_current >= 0)
        setCurrentIndex(m_current);
    updateGeometry();
    update();
}

QSize TTabSet::TabSize(const QString &text) const
{
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedSouth;
    option.text = ShownText(text);
    // TextShowMnemonic measures the doubled ampersand as the one that is drawn.
    const QFontMetrics metrics = fontMetrics();
    const QSize content(metrics.size(Qt::TextShowMnemonic, option.text).width() +
                            style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this),
                        metrics.height() + style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this));
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, content, this);
}

void TTabSet::Measure()
{
    // Measured from a fixed letter, so an empty row has a height too; it also serves as the
    // arrows' width.
    m_tabHeight = TabSize(QStringLiteral("X")).height();
    m_ends.resize(m_texts.size());
    // Widths 40, 60 and 50 give the edges 40, 100 and 150.
    int right = 0;
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        right += TabSize(m_texts[i]).width();
        m_ends[static_cast<size_t>(i)] = right;
    }
    ShowButtons();
}

int TTabSet::TabsWidth() const
{
    // isHidden tells the button's own state; isVisible would also be false while the parent is not
    // yet shown.
    return m_left->isHidden() ? width() : width() - 2 * m_tabHeight;
}

int TTabSet::FirstShowing(int right) const
{
    // With edges 50, 100, 150, 200, room for 120 and right = 200, the excess is 80. The first edge
    // at or past it is 100 (tab 1), so the view starts at tab 2 and spans 100 to 200. The min
    // covers a last tab wider than the view, where the search would give count().
    const int excess = right - TabsWidth();
    if (excess <= 0)
        return 0;
    const auto before = std::lower_bound(m_ends.begin(), m_ends.end(), excess) - m_ends.begin();
    return std::min(static_cast<int>(before) + 1, count() - 1);
}

void TTabSet::ShowButtons()
{
    const bool overflow = !m_ends.empty() && m_ends.back() > width();
    // Visibility must be set before ScrollTo, which reads it through TabsWidth.
    m_left->setVisible(overflow);
    m_right->setVisible(overflow);
    m_left->setGeometry(width() - 2 * m_tabHeight, 0, m_tabHeight, m_tabHeight);
    m_right->setGeometry(width() - m_tabHeight, 0, m_tabHeight, m_tabHeight);
    ScrollTo(m_first);
}

void TTabSet::ScrollTo(int first)
{
    // The furthest start is the one that brings the last tab into view; an empty row clamps to 0
    // and disables both arrows.
    const int last = m_ends.empty() ? 0 : FirstShowing(m_ends.back());
    m_first = std::clamp(first, 0, last);
    m_left->setEnabled(m_first > 0);
    m_right->setEnabled(m_first < last);
    update();
}

void TTabSet::setCurrentIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    // Scrolling comes before the check for an unchanged index, so choosing the current tab again
    // brings it back into view. For a tab wider than the view FirstShowing gives index + 1, hence
    // the min.
    if (index < m_first)
        ScrollTo(index);
    else if (m_ends[static_cast<size_t>(index)] - TabStart(m_first) > TabsWidth())
        ScrollTo(std::min(index, FirstShowing(m_ends[static_cast<size_t>(index)])));
    if (index == m_current)
        return;
    // Stored before the signal, so that slots reading currentIndex see the new tab.
    m_current = index;
    update();
    emit currentChanged(index);
}

QRect TTabSet::tabRect(int index) const
{
    if (index < m_first || index >= count())
        return {};
    // A tab that would be cut by the arrows is not shown (but the first).
    const int left = TabStart(index) - TabStart(m_first);
    const int right = m_ends[static_cast<size_t>(index)] - TabStart(m_first);
    if (right > TabsWidth() && index > m_first)
        return {};
    return QRect(left, 0, right - left, m_tabHeight);
}

QSize TTabSet::sizeHint() const
{
    // Capped at 400 pixels, so a long row does not ask for a window as wide as all its tabs.
    return {m_ends.empty() ? 0 : std::min(m_ends.back(), 400), m_tabHeight};
}

QSize TTabSet::minimumSizeHint() const
{
    return {2 * m_tabHeight, m_tabHeight};
}

void TTabSet::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    // A first tab wider than the view still has a rectangle; the clip keeps it from running under
    // the arrows.
    painter.setClipRect(0, 0, TabsWidth(), height());
    for (int i = m_first; i < count(); ++i) {
        const QRect rect = tabRect(i);
        if (rect.isEmpty())
            break;
        QStyleOptionTab option;
        option.initFrom(this);
        option.shape = QTabBar::RoundedSouth;
        option.rect = rect;
        option.text = ShownText(m_texts[i]);
        option.position = count() == 1       ? QStyleOptionTab::OnlyOneTab
                          : i == 0           ? QStyleOptionTab::Beginning
                          : i == count() - 1 ? QStyleOptionTab::End
                                             : QStyleOptionTab::Middle;
        option.selectedPosition = i - 1 == m_current   ? QStyleOptionTab::PreviousIsSelected
                                  : i + 1 == m_current ? QStyleOptionTab::NextIsSelected
                                                       : QStyleOptionTab::NotAdjacent;
        if (i == m_current) {
            option.state |= QStyle::State_Selected;
            if (hasFocus())
                option.state |= QStyle::State_HasFocus;
        }
        painter.drawControl(QStyle::CE_TabBarTab, option);
    }
}

void TTabSet::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    for (int i = m_first; i < count(); ++i) {
        const QRect rect = tabRect(i);
        if (rect.isEmpty())
            break;
        if (rect.contains(event->position().toPoint())) {
            setCurrentIndex(i);
            return;
        }
    }
}

void TTabSet::keyPressEvent(QKeyEvent *event)
{
    // The targets need no range check: Left on tab 0 and End on an empty row both ask for -1,
    // which setCurrentIndex ignores.
    switch (event->key()) {
    case Qt::Key_Left:
        setCurrentIndex(m_current - 1);
        break;
    case Qt::Key_Right:
        setCurrentIndex(m_current + 1);
        break;
    case Qt::Key_Home:
        setCurrentIndex(0);
        break;
    case Qt::Key_End:
        setCurrentIndex(count() - 1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TTabSet::wheelEvent(QWheelEvent *event)
{
    // A wheel notch is 120 units: a delta of 240 moves the view two tabs back, -120 one tab on.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0)
        return QWidget::wheelEvent(event);
    ScrollTo(m_first - steps);
}

void TTabSet::resizeEvent(QResizeEvent *)
{
    // A wider view may need a smaller m_first, which the ScrollTo in ShowButtons clamps again.
    ShowButtons();
}

void TTabSet::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        Measure();
    QWidget::changeEvent(event);
}

} // namespace zav
