#pragma once

// The program with a small data file open: a window of one kind reads a
// desktop section, the program saves the desktop and then loads it again
// as File > Restore Desktop does (busy with the desktop's progress total,
// the document area frozen, the status bar pumping events at every step).
// A restore is timed until its windows are laid out and drawn, so that
// work put off until they show counts too.

#include "ProgramHost.h"

#include "foundation/Stream.h"
#include "foundation/ui/MainForm.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <type_traits>

namespace zavbench {

class TDesktopHost {
public:
    TDesktopHost()
    {
        m_program.Frame().resize(1280, 900);
        const std::string data = m_program.File("angles.zav");
        std::ofstream(data, std::ios::binary) << "*ZAV2 1 3 Wind\r\n\"Wind\"\r\n\"Angles\"\r\n10\r\n20\r\n30\r\n";
        TProgramHost::Run([&] { m_program.Frame().OpenFileByName(data); });
    }

    // The desktop of the open data and a window made by make that has read
    // the section, saved by the program and everything closed again.
    template <typename Make>
    void SaveDesktopWith(const std::string &section, Make make)
    {
        auto *window = make();
        window->show();
        zav::TMemoryStream stream(section);
        window->ReadWindowState(&stream);
        TProgramHost::Run([&] { zav::Desktop->SaveDesktop(desktopFile()); });
        TProgramHost::CloseEverything();
    }

    // The desktop loaded, its windows drawn.
    void Restore()
    {
        TProgramHost::Run([&] { zav::Desktop->LoadDesktop(desktopFile(), false); });
        m_program.Frame().repaint();
        QApplication::processEvents();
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
            TProgramHost::CloseEverything();
            state.ResumeTiming();
        }
    }

private:
    std::string desktopFile() const { return m_program.File("restored.zdk"); }

    TProgramHost m_program;
};

} // namespace zavbench
