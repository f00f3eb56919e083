// Speed of the native data file on a million cases of four variables
// (angles, time, linear, date): writing through the temporary file and
// reading it back, alone, as the program does with its status bar's
// progress and abort points, and the whole way from the main window's open
// command to the data shown (QT_QPA_PLATFORM picks the display; offscreen
// when unset); a file of many variables read, or refused past the data
// set's limit; and the main window started over a settings file holding a
// 50 MB value.
#include "app/Desktop.h"
#include "base/DateUtils.h"
#include "bench/ProgramHost.h"
#include "datamodel/Zav2Dat.h"
#include "foundation/StatusCtrls.h"
#include "foundation/ui/StatusBarAdapter.h"

#include <QApplication>
#include <QStatusBar>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kCases = 1000000;

std::string BenchFile()
{
    return (std::filesystem::temp_directory_path() / ("zav-bench-" + std::to_string(::getpid()) + ".zav")).string();
}

std::unique_ptr<zav::TZav2Dat> MillionCases()
{
    auto data = std::make_unique<zav::TZav2Dat>();
    data->Title = "Benchmark";
    auto *angles = data->AddVariable(zav::vtAngles, "Bearing");
    auto *time = data->AddVariable(zav::vtTime, "Clock");
    auto *linear = data->AddVariable(zav::vtLinear, "Length");
    auto *date = data->AddVariable(zav::vtDate, "When");
    for (auto *variable : {angles, time, linear, date})
        variable->SetCapacity(kCases);
    const double start = zav::EncodeDateInt(2000, 1, 1);
    for (int i = 1; i <= kCases; ++i) {
        angles->SetAsFloat(i, (i * 37) % 36000 / 100.0);
        time->SetAsFloat(i, (i * 11) % 86400 / 240.0);
        linear->SetAsFloat(i, i * 0.001);
        date->SetAsFloat(i, start + i % 9000);
    }
    return data;
}

void BM_WriteMillionCases(benchmark::State &state)
{
    const auto data = MillionCases();
    const std::string file = BenchFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(data->WriteDataFile(file, 2));
    data->UnlockFile();
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
    std::filesystem::remove(std::filesystem::path(file).replace_extension(".~za"));
}

void ReadMillionCases(benchmark::State &state)
{
    const std::string file = BenchFile();
    {
        const auto data = MillionCases();
        data->WriteDataFile(file, 2);
    }
    for (auto _ : state) {
        zav::TZav2Dat data;
        data.ReadOnly = 1;
        data.LoadFromFile(file);
        benchmark::DoNotOptimize(data.GetCaseCount());
    }
    std::filesystem::remove(file);
}

void BM_ReadMillionCases(benchmark::State &state)
{
    ReadMillionCases(state);
}

// A file of many linear variables and one case: up to the data set's
// 100,000 variables it is read, past them refused before a name is read.
void BM_ReadManyVariables(benchmark::State &state)
{
    const auto variables = static_cast<int32_t>(state.range(0));
    std::string names, types, values;
    for (int32_t v = 1; v <= variables; ++v) {
        names += "\"V" + std::to_string(v) + "\"\t";
        types += "\"Linear\"\t";
        values += "1\t";
    }
    const std::string file = BenchFile();
    std::ofstream(file, std::ios::binary) << "*ZAV2 " << variables << " 1 Wide\r\n"
                                          << names << "\r\n" << types << "\r\n" << values << "\r\n";
    for (auto _ : state) {
        zav::TZav2Dat data;
        data.ReadOnly = 1;
        try {
            data.LoadFromFile(file);
        } catch (const zav::EAbort &) {
        }
        benchmark::DoNotOptimize(data.GetVariableCount());
    }
    std::filesystem::remove(file);
}

void StartApplication()
{
    zavbench::App("DataFileBench");
}

void BM_ReadMillionCasesWithStatusBar(benchmark::State &state)
{
    StartApplication();
    QStatusBar bar;
    bar.show();
    zav::TStatusBarAdapter adapter(&bar);
    zav::StatusCtrls = std::make_unique<zav::TStatusCtrls>(adapter);
    ReadMillionCases(state);
    zav::StatusCtrls.reset();
}

// The file written by a child process, so that this process has touched
// none of the memory a million cases take, as a program just started.
void WriteMillionCasesApart(const std::string &file)
{
    const pid_t child = ::fork();
    if (child == 0) {
        MillionCases()->WriteDataFile(file, 2);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

// The file opened by name in the main window, up to its summary painted in
// the window that shows the open file; the program starts empty each time,
// and the first time as a program just started.
void BM_OpenMillionCasesInProgram(benchmark::State &state)
{
    const std::string file = BenchFile();
    WriteMillionCasesApart(file);
    StartApplication();
    {
        zavbench::TProgramHost program;
        for (auto _ : state) {
            zavbench::TProgramHost::Run([&] { program.Frame().OpenFileByName(file); });
            state.PauseTiming();
            benchmark::DoNotOptimize(zav::CurrentData->GetCaseCount());
            zav::Desktop->CloseEverything();
            state.ResumeTiming();
        }
    }
    std::filesystem::remove(file);
}

// The main window made, shown and drawn over a settings file whose
// recent-file list holds one entry of 50 MB: the settings store bounds
// every value it takes, so the entry costs its reading once.
void BM_StartWithLongRecentFileEntry(benchmark::State &state)
{
    const std::filesystem::path settings = std::filesystem::path(BenchFile()).replace_extension(".ini");
    const std::string entry = "/" + std::string(std::size_t{50} << 20, 'd') + "/data.zav";
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(settings, std::ios::binary) << "[Software\\Dravikon\\Zavina\\RecentFiles]\n\"Num\"=int:1\n"
                                                  << "\"File1\"=sz:\"" << entry << "\"\n";
        state.ResumeTiming();
        StartApplication();
        zavbench::TProgramHost program(settings);
        program.Frame().repaint();
        QApplication::processEvents();
    }
    std::filesystem::remove(settings);
}

} // namespace

BENCHMARK(BM_WriteMillionCases)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadMillionCases)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadManyVariables)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadMillionCasesWithStatusBar)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenMillionCasesInProgram)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartWithLongRecentFileEntry)->Unit(benchmark::kMillisecond)->Iterations(1);
