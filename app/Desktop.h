#pragma once

#include "foundation/ui/PlxFileDialogs.h"

#include <functional>
#include <memory>
#include <string>

namespace zav {

class TFileStream;
class TStream;
class TVersionFileStream;
struct TDesktopHeader;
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
    // Closes every window and frees the data set without the desktop
    // question; what refuses to close raises the silent abort.
    void CloseEverything();

    bool SaveDesktopAsDialog(std::string &fileName) const;
    void SaveDesktopAs();

    // The desktop file. Saving writes a temporary file beside the target
    // and renames it over the target (after a backup copy when backups are
    // on); loading closes everything and rebuilds the windows, notes and
    // data file the desktop holds.
    void SaveDesktop(const std::string &fileName);
    void LoadDesktop(const std::string &fileName, bool readOnly);
    // The class keys of the windows with a section, bottom window first;
    // reading brings them to the front in that order.
    void WriteWindowOrder(TStream &stream) const;
    void ReadWindowOrder(TStream &stream) const;
    // The data file a loaded desktop names but that could not be found; the
    // empty data set standing in for it is never saved under another name.
    std::string MissingDataFile;

    // Creates the notepad with the data file's name when the settings ask
    // for it after a data file opened; set by the notepad unit (none: no
    // notepad is opened).
    std::function<void(const std::string &dataFileName)> CreateNotepad;

private:
    void ResetCaption() const;
    bool chooseWritableDesktopName(std::string &name) const;
    bool standsInForMissingData() const;
    std::string dataFileNameToStore() const;
    bool saveDataFirst(const std::string &desktopName) const;
    // Writes the desktop file through the write road; a failure is shown
    // and ends the save silently, the old file kept.
    void writeDesktopFile(const std::string &name, const TDesktopHeader &header) const;
    void checkDesktopAccess(const std::string &fileName, bool &readOnly, bool &dataInUse);
    void readDesktopBody(TVersionFileStream &stream, const std::string &fileName,
                         const TDesktopHeader &header, bool dataInUse);
    void openStoredDataFile(const std::string &stored, const std::string &desktopFile, bool dataInUse);
    void discardPartialLoad();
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

// True while the desktop or the whole program closes: windows then close
// without their questions.
bool EverythingClosing();

} // namespace zav
