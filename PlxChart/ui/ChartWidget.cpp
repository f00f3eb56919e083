/*
 * Hosts a chart in a Qt window. The chart lays out its picture against an off-screen canvas and
 * calls back when the picture changes; that callback schedules a repaint, which replays the
 * picture on the window. A chart must be detached from both before it or the window goes away.
 */
#include "PlxChart/ui/ChartWidget.h"

#include "platform/ui/QtCanvas.h"

#include <QPaintEvent>
#include <QResizeEvent>

namespace zav {

namespace {

constexpr double InchesPerMetre = 39.3700787;

} // namespace

TChartWidget::TChartWidget(std::unique_ptr<TPlxBaseChart> chart, QWidget *parent)
    : QWidget(parent), m_chart(std::move(chart)), m_measureImage(1, 1, QImage::Format_RGB32)
{
    // Qt stores image resolution per metre: 96 dots per inch become 3780.
    m_measureImage.setDotsPerMeterX(qRound(logicalDpiX() * InchesPerMetre));
    m_measureImage.setDotsPerMeterY(qRound(logicalDpiY() * InchesPerMetre));
    m_measurePainter.begin(&m_measureImage);
    m_measureCanvas = std::make_unique<TQtCanvas>(m_measurePainter);
    setAttribute(Qt::WA_OpaquePaintEvent);
    attach();
}

TChartWidget::~TChartWidget()
{
    // The callback captures this window, and the canvas dies before the chart member does, so both
    // links are cut first.
    m_chart->SetOnPictureChanged({});
    m_chart->SetScreenDevice(nullptr, 96);
    m_measureCanvas.reset();
    m_measurePainter.end();
}

void TChartWidget::attach()
{
    m_chart->SetScreenDevice(m_measureCanvas.get(), logicalDpiY());
    m_chart->SetOnPictureChanged([this] { update(); });
    m_chart->SetSize(width(), height());
}

std::unique_ptr<TPlxBaseChart> TChartWidget::replaceChart(std::unique_ptr<TPlxBaseChart> chart)
{
    m_chart->SetOnPictureChanged({});
    m_chart->SetScreenDevice(nullptr, 96);
    // After the swap, the parameter holds the old chart, already detached.
    std::swap(m_chart, chart);
    attach();
    update();
    return chart;
}

void TChartWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_chart->SetSize(width(), height());
}

void TChartWidget::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(m_chart->BackgroundColor));
    TQtCanvas canvas(painter);
    // A picture that cannot be replayed leaves the background alone; an
    // exception must not leave a paint event.
    try {
        m_chart->Paint(canvas);
    } catch (const std::exception &) {
        painter.fillRect(rect(), ToQColor(m_chart->BackgroundColor));
    }
}

} // namespace zav
