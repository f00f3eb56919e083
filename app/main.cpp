#include "app/AnalysisCommands.h"
#include "app/DataDefinitionActions.h"
#include "app/DataEditorActions.h"
#include "app/FileDataCommands.h"
#include "app/GlobalPrefs.h"
#include "app/GraphCommands.h"
#include "app/SplashScreen.h"
#include "app/SystemLocale.h"
#include "app/ZavFrame.h"
#include "base/Locale.h"
#include "datamodel/CompassObj.h"
#include "datamodel/ConversionImport.h"
#include "datamodel/ui/DataClipboardQt.h"
#include "foundation/PlxIniFile.h"
#include "foundation/ZavVersion.h"
#include "foundation/ui/MadErrorDlg.h"
#include "foundation/ui/ZavApplication.h"
#include "platform/InstanceMarker.h"
#include "platform/ui/QtRasterSurface.h"

#include <QStringList>

#include <cstdio>
#include <cstring>

using namespace zav;

namespace {

// The program-wide objects, in the order the others rely on: the error box,
// the settings it is given, then the preferences and compass names, which
// read the settings.
void createGlobals()
{
    SetCurrentLocale(SystemLocale());
    CreateMadErrorDlg("Zavina", versionText());
    CreateAppSettings();
    if (MadErrorDlg)
        MadErrorDlg->SetSettingsFile(AppSettings.get());
    GlobalPrefs = new TGlobalPrefs;
    CompassObj = new TZavCompassObj;
    InstallConversionLibrary();
}

void freeGlobals()
{
    delete CompassObj;
    CompassObj = nullptr;
    delete GlobalPrefs;
    GlobalPrefs = nullptr;
    if (MadErrorDlg)
        MadErrorDlg->SetSettingsFile(nullptr);
    FreeAppSettings();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Zavina %s\n", versionText());
        return 0;
    }
    // Held for the life of the process; a second program starts all the same.
    const TInstanceMarker userMarker(UserInstanceMarkerFile());
    const TInstanceMarker globalMarker(GlobalInstanceMarkerFile());

    TZavApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zavina"));
    createGlobals();
    InstallQtRasterSurface();
    InstallQtImageClipboard();
    // Copied cells go to the desktop's clipboard, and Paste reads it.
    const TScopedQtDataClipboard dataClipboard;
    ShowSplashScreen();
    int result = 0;
    {
        TZavFrame frame;
        WireAnalysisActions(frame);
        WireGraphActions(frame);
        WireDataEditorActions(frame);
        WireDataDefinitionActions(frame);
        WireFileDataCommands(frame);
        QStringList arguments = QApplication::arguments();
        arguments.removeFirst();
        frame.FormShow(arguments);
        result = QApplication::exec();
    }
    freeGlobals();
    return result;
}
