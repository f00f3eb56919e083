#pragma once

// The window a chart lives in: it sizes the chart to itself, has the chart
// record its picture measured on the screen, and on every repaint fills
// the chart's background and replays the recorded picture.

#include "PlxChart/PlxBaseChart.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <memory>

namespace zav {

class TQtCanvas;

class TChartWidget : public QWidget {
    Q_OBJECT

public:
    explicit TChartWidget(std::unique_ptr<TPlxBaseChart> chart, QWidget *parent = nullptr);
    ~TChartWidget() override;

    TPlxBaseChart &chart() const { return *m_chart; }
    // Puts another chart in the window (the window owns it) and returns the
    // one it held.
    std::unique_ptr<TPlxBaseChart> replaceChart(std::unique_ptr<TPlxBaseChart> chart);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void attach();

    std::unique_ptr<TPlxBaseChart> m_chart;
    // Text is measured on an image at the screen's resolution, so the
    // recorded layout fits what paintEvent draws.
    QImage m_measureImage;
    QPainter m_measurePainter;
    std::unique_ptr<TQtCanvas> m_measureCanvas;
};

} // namespace zav
