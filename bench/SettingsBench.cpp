// The main window started, shown and drawn over a settings file whose
// recent-file list holds one entry of 50 MB: every value the file gives
// is bounded, so the entry costs its reading once and nothing after.
#include "app/GlobalPrefs.h"
#include "app/ZavFrame.h"
#include "datamodel/CompassObj.h"
#include "foundation/PlxIniFile.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void StartApplication()
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "SettingsBench";
    static char *argv[] = {name, nullptr};
    // Never destroyed: the main window's pictures are freed by Qt's own
    // exit routines, which must not run after the application is gone.
    static auto *app = new QApplication(argc, argv);
    (void)app;
}

void BM_StartWithLongRecentFileEntry(benchmark::State &state)
{
    const std::filesystem::path settings =
        std::filesystem::temp_directory_path() / ("zav-bench-settings-" + std::to_string(::getpid()) + ".ini");
    const std::string entry = "/" + std::string(std::size_t{50} << 20, 'd') + "/data.zav";
    StartApplication();
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(settings, std::ios::binary) << "[Software\\Dravikon\\Zavina\\RecentFiles]\n\"Num\"=int:1\n"
                                                  << "\"File1\"=sz:\"" << entry << "\"\n";
        state.ResumeTiming();
        zav::CreateAppSettings(settings);
        zav::GlobalPrefs = new zav::TGlobalPrefs;
        zav::CompassObj = new zav::TZavCompassObj;
        {
            zav::TZavFrame frame;
            frame.FormShow({});
            frame.repaint();
            QApplication::processEvents();
        }
        delete zav::CompassObj;
        zav::CompassObj = nullptr;
        delete zav::GlobalPrefs;
        zav::GlobalPrefs = nullptr;
        zav::FreeAppSettings();
    }
    std::filesystem::remove(settings);
}

} // namespace

BENCHMARK(BM_StartWithLongRecentFileEntry)->Unit(benchmark::kMillisecond)->Iterations(1);
