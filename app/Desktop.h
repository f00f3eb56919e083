#pragma once

#include "foundation/ui/PlxFileDialogs.h"

#include <functional>
#include <memory>
#include <string>

namespace zav {

class TFileStream;
class TZav2Dat;

// The workspace manager: the current desktop file (its name and the lock
// that keeps other programs from writing it), the opening of data files
// with their access tests, the closing of everything with the right save
// questions, the main window's caption and the "LastDir" setting.
class TDesktop {
public:
    // Remembers the main window's caption as it is now.
    TDesktop();
    ~TDesktop();
    TDesktop(const TDesktop &) = delete;
    TDesktop &operator=(const TDesktop &) = delete;

    std::string DesktopName; // empty: an unnamed desktop
    bool DataInUse = false;
    bool ReadOnly = false;
    std::string MainCaption;
    // True while CloseAll runs: the results and graphics windows then skip
    // their own questions about losing what they hold.
    bool Closing = false;
    std::string DataFileName;

    void Reset();
    bool IsModified() const;
    void UpdateCaption() const;
    bool Lock();
    bool Unlock();
    bool IsLocked() const { return m_lock != nullptr; }
    // "LastDir" := the folder of the file just chosen (the program never
    // changes its working folder).
    void StoreLastDir(const std::string &chosenFile) const;

    // Opens a data file into data (CurrentData). Refusals (a missing file,
    // a cancelled question, an unknown access error) end with the silent
    // abort; a failed load leaves data null and passes the error on.
    void OpenDataFile(TZav2Dat *&data, const std::string &fileName, bool createStatusWindow, bool readOnly,
                      bool askReadOnly);
    // Closes the data file and every document window, with the desktop
    // and data questions. Either everything closes, or the silent abort
    // ends the caller's command and what refused stays open.
    void CloseAll();
    // Asks every document window to close, from the bottom of the stacking
    // order up; a window's CloseQuery may raise the silent abort. True when
    // none is left.
    bool CloseAllWindows();

    bool SaveDesktopAsDialog(std::string &fileName) const;
    void SaveDesktopAs();

    // The desktop file: written and read by the desktop-file unit.
    void SaveDesktop(const std::string &fileName);
    void LoadDesktop(const std::string &fileName, bool readOnly);

    // Creates the notepad with the data file's name when the settings ask
    // for it after a data file opened; set by the notepad unit (none: no
    // notepad is opened).
    std::function<void(const std::string &dataFileName)> CreateNotepad;

private:
    void ResetCaption() const;
    std::unique_ptr<TFileStream> m_lock;
};

// The program's folder, and the sample-data folder beside it that file
// dialogs start in until the user has chosen a folder ("LastDir").
std::string ProgramFolder();
std::string LastDirOrDefault();

// A file name's extension in lower case, with its point (".zdk").
std::string LowerExtension(const std::string &fileName);

// The file dialogs' information panel for data and desktop files.
void FilePreview(const std::string &fileName, TPlxInfoStrings &info);

// The open desktop file's data file name; false when it cannot be read.
// Written by the desktop-file unit.
bool ReadDesktopDataFileName(const std::string &desktopFile, std::string &dataFileName);

// The program's desktop manager, created by the main window.
extern TDesktop *Desktop;

} // namespace zav
