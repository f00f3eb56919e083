#pragma once

// A main window as the program holds its document windows while a desktop
// is read: a document area and a status bar whose controller pumps the
// event loop at every progress step. A restore is timed until its windows
// are laid out and drawn, so that work put off until they show counts too.

#include "foundation/StatusCtrls.h"
#include "foundation/Stream.h"
#include "foundation/ui/MainForm.h"
#include "foundation/ui/PlxForm.h"
#include "foundation/ui/StatusBarAdapter.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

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
    TDesktopHost() : m_adapter(m_frame.statusBar())
    {
        m_frame.setCentralWidget(m_area);
        m_frame.resize(1280, 900);
        m_frame.show();
        zav::SetMainForm(&m_frame);
        zav::StatusCtrls = std::make_unique<zav::TStatusCtrls>(m_adapter);
    }
    ~TDesktopHost()
    {
        zav::StatusCtrls.reset();
        zav::SetMainForm(nullptr);
    }
    TDesktopHost(const TDesktopHost &) = delete;
    TDesktopHost &operator=(const TDesktopHost &) = delete;

    // Runs read (which makes and fills one window) as a desktop load does:
    // busy with a progress total, the document area frozen, then drawn
    // once it thaws.
    template <typename Read>
    void Restore(int64_t steps, Read read)
    {
        zav::DesktopLoading = true;
        zav::StatusCtrls->SetBusy(true);
        zav::StatusCtrls->SetMaxProgress(steps);
        m_area->setUpdatesEnabled(false);
        read();
        m_area->setUpdatesEnabled(true);
        zav::StatusCtrls->ResetProgress();
        zav::StatusCtrls->SetBusy(false);
        zav::DesktopLoading = false;
        m_frame.repaint();
        QApplication::processEvents();
    }

    // Closes a restored window together with its frame in the document area.
    static void Discard(QWidget *window)
    {
        QWidget *frame = window->parentWidget();
        delete (frame && frame->inherits("QMdiSubWindow") ? frame : window);
    }

    // Times, once per iteration, a new window made by make reading a
    // desktop section with the given progress steps; whole tells whether
    // the window got everything back.
    template <typename Make, typename Whole>
    static void TimeSectionRestored(benchmark::State &state, const std::string &section, int64_t steps, Make make,
                                    Whole whole)
    {
        TDesktopHost host;
        for (auto _ : state) {
            decltype(make()) win = nullptr;
            host.Restore(steps, [&] {
                win = make();
                win->show();
                zav::TMemoryStream stream(section);
                win->ReadWindowState(&stream);
            });
            state.PauseTiming();
            if (!whole(*win))
                state.SkipWithError("the section did not come back whole");
            Discard(win);
            state.ResumeTiming();
        }
    }

private:
    QMainWindow m_frame;
    QMdiArea *m_area = new QMdiArea;
    zav::TStatusBarAdapter m_adapter;
};

} // namespace zavbench
