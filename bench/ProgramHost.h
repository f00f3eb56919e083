#pragma once

// The program as a benchmark runs it: the application (on the offscreen
// display unless QT_QPA_PLATFORM names another) and, once it is made, the
// main window on settings of its own in a scratch folder, shown as at
// start-up, running commands as it does.

#include "app/Desktop.h"
#include "app/GlobalPrefs.h"
#include "app/ZavFrame.h"
#include "datamodel/CompassObj.h"
#include "foundation/PlxIniFile.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace zavbench {

inline QApplication &App(const char *program)
{
    static int argc = 1;
    static char *argv[] = {const_cast<char *>(program), nullptr};
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Never destroyed: the main window's pictures are freed by Qt's own
    // exit routines, which must not run after the application is gone.
    static auto *app = new QApplication(argc, argv);
    return *app;
}

class TProgramHost {
public:
    // On the given settings file, or on a new one in the scratch folder.
    explicit TProgramHost(const std::filesystem::path &settings = {}) : m_folder(newFolder())
    {
        zav::CreateAppSettings(settings.empty() ? m_folder / "settings.ini" : settings);
        zav::GlobalPrefs = new zav::TGlobalPrefs;
        zav::CompassObj = new zav::TZavCompassObj;
        m_frame = std::make_unique<zav::TZavFrame>();
        m_frame->FormShow({});
    }
    ~TProgramHost()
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
    TProgramHost(const TProgramHost &) = delete;
    TProgramHost &operator=(const TProgramHost &) = delete;

    zav::TZavFrame &Frame() { return *m_frame; }
    // A file of the scratch folder.
    std::string File(const std::string &name) const { return (m_folder / name).string(); }

    // The command as the main window runs it, then the events it leaves.
    static void Run(const std::function<void()> &command)
    {
        zav::TZavFrame::RunCommand(command);
        QApplication::processEvents();
    }

    // Every window closed and the data set freed; the windows are deleted.
    static void CloseEverything()
    {
        Run([] { zav::Desktop->CloseEverything(); });
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    static std::filesystem::path newFolder()
    {
        std::string name = (std::filesystem::temp_directory_path() / "zavbench-XXXXXX").string();
        if (!mkdtemp(name.data()))
            std::abort();
        return name;
    }

    std::filesystem::path m_folder;
    std::unique_ptr<zav::TZavFrame> m_frame;
};

} // namespace zavbench
