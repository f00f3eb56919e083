// Speed of the graphics window on a million angles: building a rose page,
// building a stacked page of ten subgroups, and writing and reading the
// window's desktop section holding both; building a von Mises distribution
// page, the whole Graphs > Distribution > von Mises command up to the drawn
// page, reading a desktop section of three von Mises pages of one sample,
// and undoing and redoing Edit Graph on one. The samples are calculated
// once beforehand, except in the whole command. And the restore of a
// desktop's graphics section of many empty groups before one group with a
// small rose, until the window is drawn.
#include "PlxChart/PlxUniformChart.h"
#include "PlxChart/ZavHistChart.h"
#include "app/CommandRoad.h"
#include "app/GraphCommands.h"
#include "bench/DesktopHost.h"
#include "datamodel/ui/RadioGroup.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ZavGroup.h"
#include "foundation/PlxIniFile.h"
#include "foundation/Stream.h"
#include "foundation/StreamHelpers.h"
#include "foundation/ui/DocumentWindows.h"
#include "foundation/ui/StatusBarAdapter.h"
#include "graphs/DistGrDialog.h"
#include "graphs/GraphOptions.h"
#include "graphs/GraphUndo.h"
#include "graphs/GraphicsWin.h"
#include "stats/BasicStats.h"

#include <QApplication>
#include <QListWidget>
#include <QStatusBar>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int32_t Cases = 1'000'000;
constexpr int32_t Subgroups = 10;

QApplication &App()
{
    return zavbench::App("GraphBench");
}

// A million angles clustered about 100 degrees, in ten subgroups that each
// lean their own way; the subgrouping is set on the data set.
struct TMillionAngles {
    TMillionAngles()
    {
        auto *angles = data.AddVariable(zav::vtAngles, "Wind");
        auto *sites = data.AddVariable(zav::vtSubgroup, "Site");
        for (int32_t g = 0; g < Subgroups; ++g)
            static_cast<zav::TZavGroup *>(sites)->Labels.push_back("Site " + std::to_string(g + 1));
        for (int32_t i = 1; i <= Cases; ++i) {
            const int32_t group = i % Subgroups;
            const double spread = 60 * std::sin(i * 0.618) + 15 * std::sin(i * 1.3);
            angles->SetAsFloat(i, std::fmod(100 + group * 12 + spread + 360, 360.0));
            sites->SetAsInteger(i, group);
        }
        data.SetGrouping(sites, zav::dsNone);
        variable = static_cast<const zav::TZavCircular *>(angles);
    }

    std::unique_ptr<zav::TZavBasicStats> Sample(bool stacked) const
    {
        return std::make_unique<zav::TZavBasicStats>(*variable, stacked ? data.Grouping.get() : nullptr, "", 0,
                                                     zav::tdUniform, nullptr, false);
    }

    zav::TZav2Dat data;
    const zav::TZavCircular *variable = nullptr;
};

const TMillionAngles &Angles()
{
    static const TMillionAngles angles;
    return angles;
}

zav::THistOptions RoseOptions()
{
    return zav::THistOptions{};
}

zav::THistOptions StackedRoseOptions()
{
    zav::THistOptions options;
    options.Rose = false;
    options.StackRose = true;
    return options;
}

void TimeOnePage(benchmark::State &state, bool stacked, const zav::THistOptions &options)
{
    App();
    zav::CurrentData = const_cast<zav::TZav2Dat *>(&Angles().data);
    const auto sample = Angles().Sample(stacked);
    zav::TGraphicsWin win;
    win.AddGroup(stacked ? "Rose" : "Stacked", -1, false);
    for (auto _ : state) {
        win.BuildHistogram(*sample, options);
        state.PauseTiming();
        win.RemovePage(win.PageCount() - 1, false);
        state.ResumeTiming();
    }
    zav::CurrentData = nullptr;
}

void BM_RosePageOfAMillionAngles(benchmark::State &state)
{
    TimeOnePage(state, false, RoseOptions());
}
BENCHMARK(BM_RosePageOfAMillionAngles)->Unit(benchmark::kMillisecond);

void BM_StackedPageOfTenSubgroups(benchmark::State &state)
{
    TimeOnePage(state, true, StackedRoseOptions());
}
BENCHMARK(BM_StackedPageOfTenSubgroups)->Unit(benchmark::kMillisecond);

// The window with both pages, and its desktop section.
std::unique_ptr<zav::TGraphicsWin> WindowWithBothPages()
{
    zav::CurrentData = const_cast<zav::TZav2Dat *>(&Angles().data);
    auto win = std::make_unique<zav::TGraphicsWin>();
    win->AddGroup("Rose", -1, false);
    win->BuildHistogram(*Angles().Sample(false), RoseOptions());
    win->AddGroup("Stacked", -1, false);
    win->BuildHistogram(*Angles().Sample(true), StackedRoseOptions());
    zav::CurrentData = nullptr;
    return win;
}

void BM_DesktopSectionWritten(benchmark::State &state)
{
    App();
    const auto win = WindowWithBothPages();
    int64_t bytes = 0;
    for (auto _ : state) {
        zav::TMemoryStream stream;
        win->WriteWindowState(&stream);
        bytes = stream.Size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DesktopSectionWritten)->Unit(benchmark::kMillisecond);

// Reads the desktop section of the window back into a new window, timed.
void TimeSectionRead(benchmark::State &state, zav::TGraphicsWin &source)
{
    zav::TMemoryStream written;
    source.WriteWindowState(&written);
    for (auto _ : state) {
        state.PauseTiming();
        auto win = std::make_unique<zav::TGraphicsWin>();
        zav::TMemoryStream stream(written.Bytes());
        state.ResumeTiming();
        win->ReadWindowState(&stream);
        state.PauseTiming();
        if (win->PageCount() != source.PageCount())
            state.SkipWithError("the section did not give every page back");
        win.reset();
        state.ResumeTiming();
    }
}

void BM_DesktopSectionRead(benchmark::State &state)
{
    App();
    TimeSectionRead(state, *WindowWithBothPages());
}
BENCHMARK(BM_DesktopSectionRead)->Unit(benchmark::kMillisecond);

zav::TDistOptions VonMisesOptions()
{
    zav::TDistOptions options;
    options.DistType = 1;
    return options;
}

void BM_VonMisesPageOfAMillionAngles(benchmark::State &state)
{
    App();
    zav::CurrentData = const_cast<zav::TZav2Dat *>(&Angles().data);
    const auto sample = Angles().Sample(false);
    for (auto _ : state) {
        // A new window: one keeps the von Mises side of its last plot.
        state.PauseTiming();
        auto win = std::make_unique<zav::TGraphicsWin>();
        win->AddGroup("von Mises", -1, false);
        state.ResumeTiming();
        win->BuildDistributionPlot(*sample, VonMisesOptions());
        state.PauseTiming();
        win.reset();
        state.ResumeTiming();
    }
    zav::CurrentData = nullptr;
}
BENCHMARK(BM_VonMisesPageOfAMillionAngles)->Unit(benchmark::kMillisecond);

// The whole road of Graphs > Distribution: the dialog answered at once
// (0 uniform, 1 von Mises), the statistics of the million angles, the page
// built in a new graphics window and drawn, with the status bar of the
// program.
void TimeDistributionCommand(benchmark::State &state, int distType)
{
    App();
    const std::string settings = "/tmp/GraphBench-" + std::to_string(getpid()) + ".ini";
    zav::CreateAppSettings(settings);
    zav::TZav2Dat data;
    auto *angles = data.AddVariable(zav::vtAngles, "Wind");
    for (int32_t i = 1; i <= Cases; ++i)
        angles->SetAsFloat(i, std::fmod(100 + 60 * std::sin(i * 0.618) + 15 * std::sin(i * 1.3) + 360, 360.0));
    zav::CurrentData = &data;
    QStatusBar bar;
    zav::TStatusBarAdapter adapter(&bar);
    zav::StatusCtrls = std::make_unique<zav::TStatusCtrls>(adapter);
    zav::TCommandRoad::SetDialogRunner([distType](zav::TBaseNewSelDialog &dialog) {
        dialog.show();
        dialog.VarSelect->item(0)->setCheckState(Qt::Checked);
        dynamic_cast<zav::TDistGrDialog &>(dialog).DistType->SetItemIndex(distType);
        dialog.accept();
        return dialog.result();
    });
    for (auto _ : state) {
        zav::TGraphicsWinOutput output;
        zav::GraphDistributionExecute(output);
        benchmark::DoNotOptimize(zav::GraphicsWin->grab());
        state.PauseTiming();
        delete zav::GraphicsWin;
        state.ResumeTiming();
    }
    zav::TCommandRoad::SetDialogRunner(nullptr);
    zav::StatusCtrls.reset();
    zav::CurrentData = nullptr;
    zav::FreeAppSettings();
    std::remove(settings.c_str());
}

void BM_VonMisesCommandToDrawnPage(benchmark::State &state)
{
    TimeDistributionCommand(state, 1);
}
BENCHMARK(BM_VonMisesCommandToDrawnPage)->Unit(benchmark::kMillisecond);

void BM_UniformCommandToDrawnPage(benchmark::State &state)
{
    TimeDistributionCommand(state, 0);
}
BENCHMARK(BM_UniformCommandToDrawnPage)->Unit(benchmark::kMillisecond);

std::unique_ptr<zav::TGraphicsWin> WindowWithVonMisesPages(int pages)
{
    zav::CurrentData = const_cast<zav::TZav2Dat *>(&Angles().data);
    auto win = std::make_unique<zav::TGraphicsWin>();
    win->AddGroup("von Mises", -1, false);
    const auto sample = Angles().Sample(false);
    for (int page = 0; page < pages; ++page)
        win->BuildDistributionPlot(*sample, VonMisesOptions());
    zav::CurrentData = nullptr;
    return win;
}

void BM_DesktopSectionOfThreeVonMisesPagesRead(benchmark::State &state)
{
    App();
    TimeSectionRead(state, *WindowWithVonMisesPages(3));
}
BENCHMARK(BM_DesktopSectionOfThreeVonMisesPagesRead)->Unit(benchmark::kMillisecond);

// Edit Graph turned the page into a uniform plot; one iteration undoes and
// redoes it.
void BM_EditGraphUndoRedoOnAVonMisesPage(benchmark::State &state)
{
    App();
    const auto win = WindowWithVonMisesPages(1);
    auto item = std::make_unique<zav::TGREditGraphUndoItem>(0, -1, -1);
    auto &chart = dynamic_cast<zav::TPlxUniformChart &>(*win->ActiveChart());
    chart.SetDistKind(zav::dkUniform);
    chart.CalcQuantiles();
    win->UndoStack->DoAction(std::move(item), false);
    for (auto _ : state) {
        win->Undo();
        win->Redo();
    }
}
BENCHMARK(BM_EditGraphUndoRedoOnAVonMisesPage)->Unit(benchmark::kMillisecond);

// A graphics section of the given number of empty groups, then one group
// holding a rose of ten angles.
std::string SectionOfEmptyGroups(int groups)
{
    zav::TGraphicsWin win;
    auto chart = std::make_unique<zav::TZavHistChart>();
    const zav::TPlxDynArrayDouble angles{10, 20, 25, 90, 95, 180, 200, 270, 300, 355};
    chart->SetData(&angles, nullptr, -1, static_cast<int32_t>(angles.size()), nullptr, nullptr, nullptr);
    win.AddPage(std::move(chart), "Rose", "Rose", -1, -1, -1);
    zav::TMemoryStream base, onePage;
    win.TPlxForm::WriteWindowState(&base);
    win.WriteWindowState(&onePage);
    // The rose's group as written: after the page and group counts, before
    // the active page.
    const std::size_t head = base.Bytes().size() + 8;
    const std::string roseGroup = onePage.Bytes().substr(head, onePage.Bytes().size() - head - 4);
    zav::TMemoryStream stream;
    stream.WriteBuffer(base.Bytes().data(), static_cast<int64_t>(base.Bytes().size()));
    stream.WriteInt32(1);
    stream.WriteInt32(groups + 1);
    for (int group = 0; group < groups; ++group) {
        zav::WriteStrToStream(stream, "Empty " + std::to_string(group + 1));
        stream.WriteInt32(0);
    }
    stream.WriteBuffer(roseGroup.data(), static_cast<int64_t>(roseGroup.size()));
    stream.WriteInt32(0);
    return stream.Bytes();
}

void BM_DesktopSectionOfEmptyGroupsRestored(benchmark::State &state)
{
    App();
    const int groups = static_cast<int>(state.range(0));
    zavbench::TDesktopHost::TimeSectionRestored(
        state, SectionOfEmptyGroups(groups), [] { return new zav::TGraphicsWin; },
        [groups](const zav::TGraphicsWin &win) { return win.GroupCount() == groups + 1 && win.PageCount() == 1; });
}
BENCHMARK(BM_DesktopSectionOfEmptyGroupsRestored)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
