/*
 * Connects the desktop and notepad menu actions to the global Desktop and to the notepad window.
 * The file dialog only picks a name here; closing, reading and saving happen in Desktop. The
 * creator installed as Desktop's hook also serves the menu, so both ways give the notepad the same
 * subject. Desktop must exist before the wiring, because it is used without a test.
 */
#include "app/DesktopCommands.h"

#include "app/Desktop.h"
#include "app/DesktopSections.h"
#include "app/Notepad.h"
#include "app/ZavFrame.h"
#include "datamodel/Zav2Dat.h"
#include "foundation/PlxIniFile.h"
#include "foundation/ui/DocumentWindows.h"
#include "foundation/ui/MainForm.h"

#include <QAction>

namespace zav {

namespace {

void fileRestoreDesktopExecute(TZavFrame &frame)
{
    TOpenPlxFileDialog dialog(&frame);
    if (AppSettings)
        dialog.RegistryRoot = AppSettings->GetFileName();
    dialog.OnFileInfo = FilePreview;
    dialog.setDirectory(QString::fromStdString(LastDirOrDefault()));
    dialog.setWindowTitle(QStringLiteral("Open desktop"));
    dialog.setDefaultSuffix(QStringLiteral("zdk"));
    dialog.SetFilter("Desktop files (*.zdk)|*.zdk|All files (*.*)|*");
    if (!dialog.Execute())
        return;
    const std::string name = dialog.FileName();
    // Stored before the load, so the folder is remembered even when the load ends in an abort.
    Desktop->StoreLastDir(name);
    Desktop->LoadDesktop(name, dialog.ReadOnlyChecked());
}

void fileSaveDesktopExecute()
{
    if (Desktop->DesktopName.empty())
        Desktop->SaveDesktopAs();
    else
        Desktop->SaveDesktop(Desktop->DesktopName);
}

void createNotepad(const std::string &dataFileName)
{
    TNotepad *notepad = ShowNotepad(MainMdiArea());
    // Without a data file name the notepad keeps the subject it has.
    if (!dataFileName.empty())
        notepad->HeaderSubject = dataFileName;
}

void windowShowNotepadExecute()
{
    // Works as a switch: an open notepad is closed, otherwise one is created.
    if (TPlxForm *notepad = DocumentWindow(awNotepad)) {
        notepad->close();
        return;
    }
    createNotepad(CurrentData ? CurrentData->FileName : std::string());
}

} // namespace

void WireDesktopCommands(TZavFrame &frame)
{
    RegisterStandardDesktopSections();
    Desktop->CreateNotepad = createNotepad;
    frame.Wire(ActFileRestoreDesktop, {[&frame] { fileRestoreDesktopExecute(frame); }, {}, {}});
    frame.Wire(ActFileSaveDesktop, {fileSaveDesktopExecute, {}, {}});
    frame.Wire(ActFileSaveDesktopAs, {[] { Desktop->SaveDesktopAs(); }, {}, {}});
    frame.Wire(ActWinNotepad, {windowShowNotepadExecute, {}, {}});
}

} // namespace zav
