#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

class QToolButton;

namespace zav {

// A row of tabs under a view (a workbook's sheets), one of them current.
// The tabs come as one batch, measured once: a tab bar measures and lays
// out all its tabs again at each tab added, so that tens of thousands of
// them would take minutes. Only the tabs in view are drawn; arrow
// buttons, the wheel and the keys scroll through the rest.
class TTabSet : public QWidget {
    Q_OBJECT
public:
    explicit TTabSet(QWidget *parent = nullptr);

    // The tabs, and the current one (none for an index outside them).
    void SetTabs(const QStringList &texts, int current);
    int count() const { return static_cast<int>(m_texts.size()); }
    QString tabText(int index) const { return index >= 0 && index < count() ? m_texts[index] : QString(); }
    int currentIndex() const { return m_current; }
    // Makes the tab current and scrolls it into view; tells currentChanged
    // when it was not current.
    void setCurrentIndex(int index);
    // Where the tab is drawn; empty when it lies outside the view, or
    // partly outside.
    QRect tabRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QSize TabSize(const QString &text) const;
    void Measure();
    // Where the tab starts, counted from the left of the first tab.
    int TabStart(int index) const { return index == 0 ? 0 : m_ends[static_cast<size_t>(index - 1)]; }
    // The width the tabs may take beside the arrow buttons.
    int TabsWidth() const;
    // The first tab of a view that ends at right (from the left of the
    // first tab), or 0 when the view holds all up to there.
    int FirstShowing(int right) const;
    void ScrollTo(int first);
    void ShowButtons();

    QStringList m_texts;
    std::vector<int> m_ends; // the right edge of each tab, from the left of the first
    int m_current = -1;
    int m_first = 0; // the first tab in view
    int m_tabHeight = 0;
    QToolButton *m_left;
    QToolButton *m_right;
};

} // namespace zav
