// Recording and replaying a chart of a million points: a scatterplot, a
// circular-linear plot and a uniform distribution plot, recorded at 1200 x 900 and replayed onto an image
// through the QPainter canvas. The counters give the recorded calls and
// the memory the recording holds.
#include "PlxChart/PlxHistChart.h"
#include "PlxChart/PlxScatterChart.h"
#include "PlxChart/PlxUniformChart.h"
#include "platform/ui/QtCanvas.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>

namespace {

constexpr int kPoints = 1000000;

// Built on the first call and shared by later ones. QGuiApplication takes argc by reference and
// needs it and argv to stay valid for as long as it lives, so they are static like the application
// itself.
QGuiApplication &App()
{
    static int argc = 1;
    static char name[] = "ChartBench";
    static char *argv[] = {name, nullptr};
    // Qt picks its platform plugin while the application is constructed, so the variable has to be
    // set before that; a value already in the environment wins.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(argc, argv);
    return app;
}

struct Points {
    zav::TPlxDynArrayDouble angles;
    zav::TPlxDynArrayDouble values;
};

// The points are made once, on first use, from a fixed seed, so every chart draws the same data.
// The scatter and uniform charts are handed pointers to these arrays, which stay valid because the
// object is static.
const Points &MillionPoints()
{
    static const Points points = [] {
        std::mt19937 random(11);
        std::uniform_real_distribution<double> angle(0, 360);
        std::lognormal_distribution<double> value(2, 0.5);
        Points p;
        for (int i = 0; i < kPoints; ++i) {
            // Both draws advance the same generator, so swapping them or adding another would
            // change the whole data set.
            p.angles.push_back(angle(random));
            p.values.push_back(value(random));
        }
        return p;
    }();
    return points;
}

std::unique_ptr<zav::TPlxBaseChart> ScatterChart()
{
    auto chart = std::make_unique<zav::TPlxScatterChart>();
    const Points &p = MillionPoints();
    chart->SetData(&p.angles, &p.values, -1, kPoints, nullptr, nullptr, nullptr);
    return chart;
}

std::unique_ptr<zav::TPlxBaseChart> CircLinChart()
{
    auto chart = std::make_unique<zav::TPlxHistChart>();
    chart->SetHistType(zav::htCircLinScatter);
    const Points &p = MillionPoints();
    chart->FreqTable = {p.angles, p.values};
    chart->CalcFrequencyRange(kPoints, false, true, false);
    return chart;
}

std::unique_ptr<zav::TPlxBaseChart> UniformChart()
{
    auto chart = std::make_unique<zav::TPlxUniformChart>();
    const Points &p = MillionPoints();
    chart->SetData(nullptr, &p.angles, -1, kPoints, nullptr, nullptr, nullptr);
    chart->SetPlotStyle(5);
    return chart;
}

// Adds up each recorded call and the buffer of its points. It takes the capacity, not the size, so
// room reserved but unused counts as memory held.
size_t RecordingBytes(const zav::TRecordingCanvas &picture)
{
    size_t bytes = 0;
    for (const zav::TCanvasOp &op : picture.Ops())
        bytes += sizeof(op) + op.points.capacity() * sizeof(zav::TPoint);
    return bytes;
}

// The chart is made and sized before the loop, so the time covers Redraw alone and not the
// generation of the points.
void Record(benchmark::State &state, std::unique_ptr<zav::TPlxBaseChart> (*make)())
{
    auto chart = make();
    chart->SetSize(1200, 900);
    for (auto _ : state)
        chart->Redraw();
    // Read after the loop, the counters describe the recording as the last Redraw left it; MB here
    // means 1,000,000 bytes.
    state.counters["calls"] = double(chart->Metafile().Ops().size());
    state.counters["MB"] = double(RecordingBytes(chart->Metafile())) / 1e6;
}

void Replay(benchmark::State &state, std::unique_ptr<zav::TPlxBaseChart> (*make)())
{
    App();
    auto chart = make();
    chart->SetSize(1200, 900);
    chart->SetValid(true);
    QImage image(1200, 900, QImage::Format_RGB32);
    for (auto _ : state) {
        // An image takes one active painter at a time. The painter of each pass ends with the loop
        // body, after the canvas that draws through it, and so frees the image for the next pass.
        QPainter painter(&image);
        zav::TQtCanvas canvas(painter);
        chart->Paint(canvas);
    }
}

void BM_RecordScatter(benchmark::State &state) { Record(state, ScatterChart); }
void BM_ReplayScatter(benchmark::State &state) { Replay(state, ScatterChart); }
void BM_RecordCircLin(benchmark::State &state) { Record(state, CircLinChart); }
void BM_RecordUniform(benchmark::State &state) { Record(state, UniformChart); }
void BM_ReplayUniform(benchmark::State &state) { Replay(state, UniformChart); }
void BM_ReplayCircLin(benchmark::State &state) { Replay(state, CircLinChart); }

// The fixed count replaces the library's own choice of iterations, so each reported time is the
// mean of three passes.
BENCHMARK(BM_RecordScatter)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplayScatter)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecordCircLin)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplayCircLin)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecordUniform)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplayUniform)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
