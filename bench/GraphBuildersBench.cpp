// Speed of the graph builders on a million angles: a rose page, and a
// stacked rose of ten subgroups with the statistics of each subgroup. The
// samples are calculated once; each run builds the page (with its first
// drawing) and the page is removed outside the timing.
#include "PlxChart/PlxBaseChart.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavCircular.h"
#include "graphs/GraphicsWin.h"
#include "stats/BasicStats.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int32_t Cases = 1000000;

QApplication &App()
{
    static int argc = 1;
    static char name[] = "GraphBuildersBench";
    static char *argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
    return app;
}

// A million angles in ten subgroups, made current.
std::unique_ptr<zav::TZav2Dat> MillionAngles()
{
    auto data = std::make_unique<zav::TZav2Dat>();
    auto *angles = data->AddVariable(zav::vtAngles, "Dir");
    auto *groups = data->AddVariable(zav::vtSubgroup, "Site");
    angles->SetLength(Cases, Cases);
    for (int32_t i = 1; i <= Cases; ++i) {
        angles->SetAsFloat(i, (i * 37 % 3600) / 10.0);
        groups->SetAsString(i, "S" + std::to_string(i % 10));
    }
    zav::CurrentData = data.get();
    return data;
}

void BuildPages(benchmark::State &state, bool stacked)
{
    App();
    const auto data = MillionAngles();
    if (stacked)
        data->SetGrouping(data->GetVariable(2), zav::dsNone);
    const zav::TZavBasicStats sample(static_cast<const zav::TZavCircular &>(*data->GetVariable(1)),
                                     data->Grouping.get(), "", 0, zav::tdUniform, nullptr, false);
    zav::THistOptions options;
    options.Rose = !stacked;
    options.StackRose = stacked;
    options.SubgroupMeans = stacked;
    zav::TGraphicsWin win;
    win.resize(800, 600);
    win.AddGroup("Rose", -1, false);
    for (auto _ : state) {
        win.BuildHistogram(sample, options);
        state.PauseTiming();
        win.RemovePage(win.PageCount() - 1, false);
        state.ResumeTiming();
    }
    zav::CurrentData = nullptr;
}

void BM_RoseOfAMillionAngles(benchmark::State &state)
{
    BuildPages(state, false);
}

void BM_StackedRoseOfTenSubgroups(benchmark::State &state)
{
    BuildPages(state, true);
}

} // namespace

BENCHMARK(BM_RoseOfAMillionAngles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StackedRoseOfTenSubgroups)->Unit(benchmark::kMillisecond);
