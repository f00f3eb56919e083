// The graphics window with two pages of a million angles each, a rose and
// a rose stacked by ten subgroups: adding the pages (drawing included),
// and writing and reading the window's desktop section.
#include "PlxChart/SubStats.h"
#include "PlxChart/ZavHistChart.h"
#include "foundation/Stream.h"
#include "graphs/GraphicsWin.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kAngles = 1000000;
// Tied to the 36 degrees between group centres used below: ten groups times 36 make the full
// circle.
constexpr int kSubgroups = 10;

// Must be called before any widget is made. The application is built on the first call, and argc
// and argv are static because QApplication refers to them for as long as it lives.
QApplication &App()
{
    static int argc = 1;
    static char name[] = "GraphicsWinBench";
    static char *argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
    return app;
}

struct Sample {
    zav::TPlxDynArrayDouble angles;
    zav::TPlxDynArrayInt groups;
    zav::TStringList names;
};

const Sample &MillionAngles()
{
    // Drawn once, on first use, and shared by all charts. The fixed seed repeats the same angles
    // from run to run with the same standard library.
    static const Sample sample = [] {
        std::mt19937 random(7);
        std::normal_distribution<double> spread(0, 40);
        Sample s;
        for (int i = 0; i < kAngles; ++i) {
            const int group = i % kSubgroups;
            // fmod keeps the sign of its argument, so negative results are lifted by 360 in the
            // next step. A draw of -50 in group 0 becomes 310; a draw of 60 in group 9 gives 384
            // and wraps to 24.
            double angle = std::fmod(group * 36 + spread(random), 360.0);
            s.angles.push_back(angle < 0 ? angle + 360 : angle);
            s.groups.push_back(group);
        }
        for (int g = 0; g < kSubgroups; ++g)
            s.names.push_back("Group " + std::to_string(g + 1));
        return s;
    }();
    return sample;
}

std::unique_ptr<zav::TZavHistChart> Rose(bool stacked)
{
    const Sample &s = MillionAngles();
    auto chart = std::make_unique<zav::TZavHistChart>();
    chart->SetHistType(stacked ? zav::htStackRose : zav::htRose);
    // The chart is handed addresses into the static sample, which stays in place until the program
    // ends. Names and groups are null for the plain rose.
    chart->SetData(&s.angles, nullptr, -1, kAngles, stacked ? &s.names : nullptr, stacked ? &s.groups : nullptr,
                   nullptr);
    if (stacked) {
        chart->SetSeriesCountValue(kSubgroups);
        // These statistics are set by hand, not calculated from the angles: the mean is the
        // group's centre, 108 for group index 3. There must be one entry per series, in the order
        // of the names.
        for (int g = 0; g < kSubgroups; ++g)
            chart->SubStats.Add(std::make_unique<zav::TSubStats>(s.names[static_cast<std::size_t>(g)], g * 36.0, 0,
                                                                 0, 0.5, 0, 0, 0, false));
    }
    // Comes last because the counts depend on the data and the type of histogram set above.
    chart->CalcFrequencies();
    return chart;
}

// A shown window holding both pages, drawn.
std::unique_ptr<zav::TGraphicsWin> WindowWithBothPages()
{
    auto win = std::make_unique<zav::TGraphicsWin>();
    win->resize(900, 600);
    win->show();
    win->AddGroup("Rose diagrams", -1, false);
    // The plain rose becomes the first page and the stacked one the second. AddPage returns the
    // page's index, which ChartOfPage turns back into the chart.
    for (bool stacked : {false, true})
        win->ChartOfPage(win->AddPage(Rose(stacked), stacked ? "Stacked" : "Rose", "", -1, -1, -1))->SetValid(true);
    return win;
}

void BM_AddBothPages(benchmark::State &state)
{
    App();
    auto win = WindowWithBothPages();
    for (auto _ : state) {
        // AddPage takes over the charts, so a new pair is needed for each iteration; building them
        // and counting their frequencies stays outside the timing.
        state.PauseTiming();
        auto rose = Rose(false);
        auto stacked = Rose(true);
        state.ResumeTiming();
        win->ChartOfPage(win->AddPage(std::move(rose), "Rose", "", -1, -1, -1))->SetValid(true);
        win->ChartOfPage(win->AddPage(std::move(stacked), "Stacked", "", -1, -1, -1))->SetValid(true);
        state.PauseTiming();
        // PageCount is read again for the second call, so the two pages just added go, last one
        // first, and the window is back to the two it began with.
        win->RemovePage(win->PageCount() - 1, false);
        win->RemovePage(win->PageCount() - 1, false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddBothPages)->Unit(benchmark::kMillisecond);

void BM_WriteSection(benchmark::State &state)
{
    App();
    auto win = WindowWithBothPages();
    int64_t bytes = 0;
    for (auto _ : state) {
        // A new stream per iteration keeps the size at that of one section instead of a growing
        // total.
        zav::TMemoryStream stream;
        win->WriteWindowState(&stream);
        bytes = stream.Size();
    }
    state.counters["section_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_WriteSection)->Unit(benchmark::kMillisecond);

void BM_ReadSection(benchmark::State &state)
{
    App();
    std::string bytes;
    {
        // The source window is gone at the end of this block; the timed loop needs just the bytes.
        auto win = WindowWithBothPages();
        zav::TMemoryStream stream;
        win->WriteWindowState(&stream);
        bytes = stream.Bytes();
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Reading starts from an empty window each time, so pages do not pile up. Making and
        // destroying the window are not timed.
        auto reader = std::make_unique<zav::TGraphicsWin>();
        reader->resize(900, 600);
        reader->show();
        zav::TMemoryStream stream(bytes);
        state.ResumeTiming();
        reader->ReadWindowState(&stream);
        state.PauseTiming();
        reader.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadSection)->Unit(benchmark::kMillisecond);

} // namespace
