#pragma once

// The program as the desktop target and the seed writer need it: an
// offscreen application with the main window (its settings in the scratch
// folder, the data editor's desktop section registered as the program
// does), the data file the seeds name, and the desktop manager's load,
// save and close run as the main window runs commands.

#include "FuzzSupport.h"

#include "app/DataEditorActions.h"
#include "app/Desktop.h"
#include "app/GlobalPrefs.h"
#include "app/ZavFrame.h"
#include "base/Exceptions.h"
#include "datamodel/CompassObj.h"
#include "datamodel/Zav2Dat.h"
#include "foundation/ui/MainForm.h"
#include "platform/ui/QtRasterSurface.h"

#include <QApplication>
#include <QMdiArea>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace zavfuzz {

// The data file of every seed: found beside the desktop read, wherever the
// seed was written. Its time is fixed, so that the time a seed keeps
// matches it.
inline constexpr char DesktopDataFile[] = "angles.zav";

inline std::string DesktopDataText()
{
    std::string text = "*ZAV2 4 20 Wind at the pier\r\n\"Wind\"\t\"Gust\"\t\"Speed\"\t\"Height\"\r\n"
                       "\"Angles\"\t\"Angles\"\t\"Linear\"\t\"Linear\"\r\n";
    for (int i = 0; i < 20; ++i)
        text += std::to_string((i * 37) % 360) + "\t" + std::to_string((i * i * 11) % 360) + "\t" +
                std::to_string(i % 7 + 1) + "\t" + std::to_string(20 - i) + "\r\n";
    return text;
}

inline void WriteDesktopDataFile(const std::filesystem::path &folder)
{
    const std::filesystem::path file = folder / DesktopDataFile;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << DesktopDataText();
    std::filesystem::last_write_time(file, std::filesystem::file_time_type(std::chrono::hours(24 * 365 * 50)));
}

class DesktopProgram {
public:
    DesktopProgram()
    {
        Env();
        // Windows are made, shown and measured, never put on a screen.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
        UseSettings("desktop-settings.ini", false);
        zav::GlobalPrefs = new zav::TGlobalPrefs;
        zav::CompassObj = new zav::TZavCompassObj;
        zav::InstallQtRasterSurface();
        m_frame = std::make_unique<zav::TZavFrame>();
        zav::WireDataEditorActions(*m_frame);
        m_frame->resize(1000, 700);
        m_frame->FormShow({});
        QApplication::processEvents();
    }

    // The command as the main window runs it (the silent abort ends it
    // quietly, the program's own errors reach the error display), then
    // what the event loop would do after it, closed windows deleted
    // included. Any other exception would reach the crash reporter: a
    // finding.
    static void Run(const std::function<void()> &command)
    {
        zav::TZavFrame::RunCommand([&] {
            try {
                command();
            } catch (const zav::Exception &) {
                throw;
            } catch (const std::exception &error) {
                Finding(error.what(), __FILE__, __LINE__);
            }
        });
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // True when the desktop loaded: it became the current desktop.
    static bool Load(const std::string &fileName)
    {
        Run([&] { zav::Desktop->LoadDesktop(fileName, false); });
        return zav::CurrentData && zav::Desktop->DesktopName == fileName;
    }

    static bool Save(const std::string &fileName)
    {
        Run([&] { zav::Desktop->SaveDesktop(fileName); });
        return zav::Desktop->DesktopName == fileName;
    }

    static void CloseEverything()
    {
        Run([] { zav::Desktop->CloseEverything(); });
    }

    static bool NothingOpen()
    {
        return !zav::CurrentData && zav::MainMdiArea()->subWindowList().isEmpty();
    }

private:
    int m_argc = 1;
    char m_name[8] = "zavfuzz";
    char *m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
    std::unique_ptr<zav::TZavFrame> m_frame;
};

// Made once per process, before the first input, and kept to the end: the
// windows outlive every input.
inline DesktopProgram &Program()
{
    static DesktopProgram *program = new DesktopProgram;
    return *program;
}

} // namespace zavfuzz
