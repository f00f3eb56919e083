// Speed of the results window's page writers: a statistics page of 1,000
// samples, and the pairwise tests of 100 variables (4,950 results and a
// 100 x 100 matrix). Only the writing is timed; the statistics are
// calculated once beforehand. And the restore of a desktop's results
// section of many pages, until the window is drawn.
#include "app/ResultsWin.h"
#include "bench/DesktopHost.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavCircular.h"
#include "foundation/Stream.h"
#include "foundation/StreamHelpers.h"
#include "platform/grid/ui/PlxSpreadDLL.h"
#include "stats/PairTestList.h"
#include "stats/StatsList.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

QApplication &App()
{
    return zavbench::App("ResultsPagesBench");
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

// A results section of the given number of pages, each captioned on its
// own and holding the same sheet of 20 rows and 4 columns, about the size
// of a statistics page of three variables; the last page is the current one.
std::string SectionOfPages(int pages)
{
    zav::TResultsWin win(nullptr, 0, zav::TResultKind::Statistics, "");
    zav::TPlxSpreadDLL *grid = win.GetActiveSheet();
    for (int row = 1; row <= 20; ++row) {
        grid->SetData(1, row, "Circular Standard Deviation " + std::to_string(row));
        for (int col = 2; col <= 4; ++col)
            grid->SetData(col, row, std::to_string(row * 17.125 + col) + "\xC2\xB0");
    }
    const std::string sheet = grid->Store().SaveToBytes();
    zav::TMemoryStream stream;
    win.TZavSpreadForm::WriteWindowState(&stream);
    stream.WriteInt32(pages);
    for (int page = 0; page < pages; ++page) {
        zav::WriteStrToStream(stream, "Statistics - sample " + std::to_string(page + 1));
        stream.WriteInt32(static_cast<int32_t>(sheet.size()));
        stream.WriteBuffer(sheet.data(), static_cast<int64_t>(sheet.size()));
    }
    stream.WriteInt32(pages - 1);
    return stream.Bytes();
}

void BM_DesktopSectionOfPagesRestored(benchmark::State &state)
{
    App();
    const int pages = static_cast<int>(state.range(0));
    zavbench::TDesktopHost::TimeSectionRestored(
        state, SectionOfPages(pages), [] { return new zav::TResultsWin(nullptr, 0, zav::TResultKind::Unknown, ""); },
        [pages](const zav::TResultsWin &win) { return win.PageCount() == pages; });
}
BENCHMARK(BM_DesktopSectionOfPagesRestored)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
