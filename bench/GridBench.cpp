// Speed of the grid on a million-row data set in virtual mode: painting one
// screen, jumping between the first and the last row (with the host filling
// the rows that enter the buffer), scrolling one row, and giving a million
// rows a cell type (a rule, so it costs the same as one cell).
#include "platform/grid/ui/PlxSpreadDLL.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kRows = 1000000;
constexpr int kCols = 10;

QApplication &App()
{
    static int argc = 1;
    static char name[] = "GridBench";
    static char *argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
    return app;
}

// A data editor's grid: two frozen header rows over a million cases.
std::unique_ptr<zav::TPlxSpreadDLL> MillionRowGrid()
{
    // The application has to exist before the grid, which is a widget. Benchmarks that start from
    // this function need no App call of their own.
    App();
    auto g = std::make_unique<zav::TPlxSpreadDLL>();
    g->resize(1280, 900);
    g->SetMaxCols(kCols);
    g->SetRowsFrozen(2);
    zav::TGridCellType number;
    g->SetTypeNumber(number, 2, 2, -1e306, 1e306, 0);
    // The number type starts at row 3, below the two frozen header rows.
    g->SetCellTypeRange(-1, 3, -1, -1, number);
    // The grid asks for needed rows from row on, and the host reports in loaded how many it
    // supplied. Header rows are skipped but still counted. Row 3 is case 1, and its column 1 gets
    // (93 + 17) / 100 = 1.1. As the headers are part of kRows, the last case is 999,998. The
    // handler captures nothing, so it stays valid after this function returns.
    g->OnQueryData = [](zav::TPlxSpreadDLL &grid, int &row, int &needed, int &loaded, int, int,
                        int) {
        for (int r = row; r < row + needed; ++r) {
            if (r <= 2)
                continue;
            grid.SetData(0, r, std::to_string(r - 2));
            for (int c = 1; c <= kCols; ++c)
                grid.SetData(c, r, std::to_string((r * 31 + c * 17) % 36000 / 100.0));
        }
        loaded = needed;
    };
    g->SetVirtualMode(true);
    g->SetVirtualOverlap(100);
    g->SetMaxRows(kRows);
    g->show();
    g->VRefreshBuffer();
    return g;
}

void BM_OpenMillionRowsVirtual(benchmark::State &state)
{
    for (auto _ : state) {
        // The grid is destroyed within the iteration, so its teardown is timed too.
        auto g = MillionRowGrid();
        benchmark::DoNotOptimize(g.get());
    }
}
BENCHMARK(BM_OpenMillionRowsVirtual)->Unit(benchmark::kMillisecond);

void BM_PaintOneScreen(benchmark::State &state)
{
    auto g = MillionRowGrid();
    // Moves to the middle of the data once, before the loop, so that the iterations paint the same
    // rows again.
    g->ShowCell(1, kRows / 2, 0);
    QImage image(g->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        g->viewport()->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_PaintOneScreen)->Unit(benchmark::kMillisecond);

void BM_JumpToLastRowAndBack(benchmark::State &state)
{
    auto g = MillionRowGrid();
    QImage image(g->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        g->ShowCell(1, kRows, 8);
        // Rendering after each jump makes the drawing of the new rows part of the measured time.
        g->viewport()->render(&image);
        g->ShowCell(1, 3, 0);
        g->viewport()->render(&image);
    }
    // Two jumps per iteration, given as a rate: 10 iterations in 2 seconds show as 10 jumps per
    // second.
    state.counters["jumps"] = benchmark::Counter(2.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_JumpToLastRowAndBack)->Unit(benchmark::kMillisecond);

void BM_ScrollOneRow(benchmark::State &state)
{
    auto g = MillionRowGrid();
    QImage image(g->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar *bar = g->verticalScrollBar();
    for (auto _ : state) {
        // Goes back to the top just before the end, so the loop can run for any number of
        // iterations: with a maximum of 100, 98 moves to 99 and 99 returns to 0.
        bar->setValue(bar->value() + 1 < bar->maximum() ? bar->value() + 1 : 0);
        g->viewport()->render(&image);
    }
}
BENCHMARK(BM_ScrollOneRow)->Unit(benchmark::kMicrosecond);

void BM_SetTypeOnMillionRows(benchmark::State &state)
{
    // Needed here because this grid is made directly, without MillionRowGrid. It is neither shown
    // nor virtual, so the loop times the type change alone.
    App();
    zav::TPlxSpreadDLL g;
    g.SetMaxCols(kCols);
    g.SetMaxRows(kRows);
    zav::TGridCellType date, number;
    g.SetTypeDate(date, 0x400044);
    g.SetTypeNumber(number, 2, 3, 0, 360, 0);
    bool flip = false;
    for (auto _ : state) {
        // Alternating the two types makes each call a real change; repeating one would set what
        // the rows already have.
        g.SetCellTypeRange(3, 1, 3, kRows, flip ? date : number);
        flip = !flip;
    }
}
BENCHMARK(BM_SetTypeOnMillionRows)->Unit(benchmark::kMicrosecond);

} // namespace
