// Speed of the results window's page writers: a statistics page of 1,000
// samples, and the pairwise tests of 100 variables (4,950 results and a
// 100 x 100 matrix). Only the writing is timed; the statistics are
// calculated once beforehand.
#include "app/ResultsWin.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavCircular.h"
#include "stats/PairTestList.h"
#include "stats/StatsList.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

QApplication &App()
{
    static int argc = 1;
    static char name[] = "ResultsPagesBench";
    static char *argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
    return app;
}

// Variables of 30 angles each, spread differently so that every sample
// has its own statistics.
std::unique_ptr<zav::TZav2Dat> Variables(int count)
{
    auto data = std::make_unique<zav::TZav2Dat>();
    for (int v = 1; v <= count; ++v) {
        auto *var = data->AddVariable(zav::vtAngles, "V" + std::to_string(v));
        for (int i = 1; i <= 30; ++i)
            var->SetAsFloat(i, (v * 7 + i * (v % 13 + 3)) % 360);
    }
    return data;
}

void BM_StatisticsPageOf1000Samples(benchmark::State &state)
{
    App();
    const auto data = Variables(1000);
    zav::TStatsList list;
    for (int v = 1; v <= 1000; ++v)
        list.Add(std::make_unique<zav::TZavBasicStats>(static_cast<const zav::TZavCircular &>(*data->GetVariable(v)),
                                                       nullptr, "", 0, zav::tdUniform, nullptr, false));
    zav::TResultsWin win(nullptr, 0, zav::TResultKind::Statistics, "");
    for (auto _ : state) {
        win.AddPage(zav::TResultKind::Statistics, -1, "");
        win.WriteBasicStats(zav::TStatPageOptions{}, list);
        state.PauseTiming();
        win.FreePage(win.PageCount() - 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StatisticsPageOf1000Samples)->Unit(benchmark::kMillisecond);

void BM_PairwiseTestsOf100Variables(benchmark::State &state)
{
    App();
    constexpr int n = 100;
    const auto data = Variables(n);
    zav::TPairTestList list(zav::ptkWatsonWilliams, 3);
    list.Matrix.SetSize(n, -1, 1);
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            auto samples = std::make_unique<zav::TStatsList>();
            for (int v : {i, j})
                samples->Add(std::make_unique<zav::TZavBasicStats>(
                    static_cast<const zav::TZavCircular &>(*data->GetVariable(v)), nullptr, "", 0, zav::tdUniform,
                    nullptr, false));
            list.RunTest(std::move(samples), i - 1, j - 1, 0);
        }
    zav::TResultsWin win(nullptr, 0, zav::TResultKind::FTest, "");
    for (auto _ : state) {
        win.AddPage(zav::TResultKind::FTest, -1, "");
        win.WriteTestResults(list);
        state.PauseTiming();
        win.FreePage(win.PageCount() - 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PairwiseTestsOf100Variables)->Unit(benchmark::kMillisecond);

} // namespace
