#pragma once

// The program's main window on a settings file of its own, with a small
// data file open: a window of one kind reads a desktop section, the
// program saves the desktop and then loads it again as File > Restore
// Desktop does (busy with the desktop's progress total, the document area
// frozen, the status bar pumping events at every step). A restore is timed
// until its windows are laid out and drawn, so that work put off until
// they show counts too.

#include "app/Desktop.h"
#include "app/GlobalPrefs.h"
#include "app/ZavFrame.h"
#include "datamodel/CompassObj.h"
#include "foundation/PlxIniFile.h"
#include "foundation/Stream.h"
#include "foundation/ui/MainForm.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace zavbench {

inline QApplication &App(const char *program)
{
    static int argc = 1;
    static char *argv[] = {const_cast<char *>(program), nullptr};
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
    return app;
}

class TDesktopHost {
public:
    TDesktopHost() : m_folder(newFolder())
    {
        zav::CreateAppSettings(m_folder / "settings.ini");
        zav::GlobalPrefs = new zav::TGlobalPrefs;
        zav::CompassObj = new zav::TZavCompassObj;
        m_frame = std::make_unique<zav::TZavFrame>();
        m_frame->resize(1280, 900);
        m_frame->show();
        const std::string data = (m_folder / "angles.zav").string();
        std::ofstream(data, std::ios::binary) << "*ZAV2 1 3 Wind\r\n\"Wind\"\r\n\"Angles\"\r\n10\r\n20\r\n30\r\n";
        Run([&] { m_frame->OpenFileByName(data); });
    }
    ~TDesktopHost()
    {
        CloseEverything();
        m_frame.reset();
        delete zav::CompassObj;
        zav::CompassObj = nullptr;
        delete zav::GlobalPrefs;
        zav::GlobalPrefs = nullptr;
        zav::FreeAppSettings();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    TDesktopHost(const TDesktopHost &) = delete;
    TDesktopHost &operator=(const TDesktopHost &) = delete;

    // The desktop of the open data and a window made by make that has read
    // the section, saved by the program and everything closed again.
    template <typename Make>
    void SaveDesktopWith(const std::string &section, Make make)
    {
        auto *window = make();
        window->show();
        zav::TMemoryStream stream(section);
        window->ReadWindowState(&stream);
        Run([&] { zav::Desktop->SaveDesktop(desktopFile()); });
        CloseEverything();
    }

    // The desktop loaded, its windows drawn.
    void Restore()
    {
        Run([&] { zav::Desktop->LoadDesktop(desktopFile(), false); });
        m_frame->repaint();
        QApplication::processEvents();
    }

    void CloseEverything()
    {
        Run([] { zav::Desktop->CloseEverything(); });
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The restored document window of the kind, or none.
    template <typename Window>
    static const Window *Restored()
    {
        for (QMdiSubWindow *window : zav::MainMdiArea()->subWindowList())
            if (const auto *found = dynamic_cast<const Window *>(window))
                return found;
        return nullptr;
    }

    // Times, once per iteration, the load of a desktop whose window, made
    // by make, read the section before the desktop was saved; whole tells
    // whether the restored window got everything back.
    template <typename Make, typename Whole>
    static void TimeSectionRestored(benchmark::State &state, const std::string &section, Make make, Whole whole)
    {
        using TWindow = std::remove_pointer_t<decltype(make())>;
        TDesktopHost host;
        host.SaveDesktopWith(section, make);
        for (auto _ : state) {
            host.Restore();
            state.PauseTiming();
            const TWindow *window = Restored<TWindow>();
            if (!window || !whole(*window))
                state.SkipWithError("the section did not come back whole");
            host.CloseEverything();
            state.ResumeTiming();
        }
    }

private:
    static std::filesystem::path newFolder()
    {
        std::string name = (std::filesystem::temp_directory_path() / "zavbench-XXXXXX").string();
        if (!mkdtemp(name.data()))
            std::abort();
        return name;
    }

    static void Run(const std::function<void()> &command)
    {
        zav::TZavFrame::RunCommand(command);
        QApplication::processEvents();
    }

    std::string desktopFile() const { return (m_folder / "restored.zdk").string(); }

    std::filesystem::path m_folder;
    std::unique_ptr<zav::TZavFrame> m_frame;
};

} // namespace zavbench
