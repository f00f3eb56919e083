// The desktop file: header, data file name, one section per window, the
// notes, the window order and the data file's time.
#include "app/Desktop.h"

#include "app/DesktopHeader.h"
#include "app/DesktopSections.h"
#include "app/GlobalPrefs.h"
#include "app/Notepad.h"
#include "app/StatusWin.h"
#include "app/ZavFrame.h"
#include "base/Exceptions.h"
#include "base/StrFormat.h"
#include "datamodel/Zav2Dat.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxDLib.h"
#include "foundation/PlxIniFile.h"
#include "foundation/ScopedFlag.h"
#include "foundation/StatusCtrls.h"
#include "foundation/StreamHelpers.h"
#include "foundation/VersionFileStream.h"
#include "foundation/WriteRoad.h"
#include "foundation/ui/MainForm.h"
#include "foundation/ui/PlxForm.h"
#include "foundation/ui/RecentFileList.h"
#include "platform/AtomicFile.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <cmath>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace zav {

namespace {

constexpr const char *ProgramSection = "Zavina";
// The lowest version number that this program cannot read; it decides which message a failed load
// shows.
constexpr uint16_t FirstNewerVersion = TDesktopHeader::CurrentVersion + 1;
constexpr int StandInCases = 20;
constexpr const char *DesktopBackupExtension = ".~zd";

// The order of the body: the notes come between the data editor's and the
// notepad's sections.
constexpr TDesktopSlot SectionsBeforeNotes[] = {dsStatusWin, dsDataEditor};
// Saving and loading both walk these two arrays. The file holds no section lengths, so a changed
// order would make existing desktop files unreadable.
constexpr TDesktopSlot SectionsAfterNotes[] = {dsNotepad, dsGraphicsWin, dsResultsWin};

// The status text shown while a kind's section is read.
std::string loadingText(TDesktopSlot slot)
{
    switch (slot) {
    case dsDataEditor:
        return "Loading data into editor...";
    case dsNotepad:
        return "Loading notepad contents...";
    case dsGraphicsWin:
        return "Loading graphs...";
    case dsResultsWin:
        return "Loading results...";
    default:
        return {};
    }
}

// Busy with a progress total; the busy state and the progress end with
// the object, whatever way the work ends.
class TDesktopProgress {
public:
    explicit TDesktopProgress(int64_t total) : m_progress(total) {}
    // Needs a status controller, since StatusCtrls is used without a test.
    void Step() { StatusCtrls->StepProgress(1); }

private:
    // Members are destroyed in reverse order, so the progress range ends before the busy state
    // around it.
    TBusyScope m_busy;
    TProgressRange m_progress;
};

// No repainting of the document area while windows are rebuilt.
class TFrozenDocumentArea {
public:
    TFrozenDocumentArea() : m_area(MainMdiArea())
    {
        if (m_area)
            m_area->setUpdatesEnabled(false);
    }
    ~TFrozenDocumentArea()
    {
        if (m_area)
            m_area->setUpdatesEnabled(true);
    }
    // A copy would switch painting on when it ended, while the first object still counted on it
    // being off.
    TFrozenDocumentArea(const TFrozenDocumentArea &) = delete;
    TFrozenDocumentArea &operator=(const TFrozenDocumentArea &) = delete;

private:
    QMdiArea *m_area;
};

void writeLastDesk(const std::string &name)
{
    if (AppSettings)
        AppSettings->WriteString(ProgramSection, "LastDesk", name);
}

void refreshStatusWindow()
{
    if (StatusWin)
        StatusWin->RefreshInfo();
    if (Desktop)
        Desktop->UpdateCaption();
}

void addToRecentFiles(const std::string &name)
{
    if (ZavFrame && ZavFrame->RecentFileList)
        ZavFrame->RecentFileList->AddFile(name);
}

TDesktopHeader headerForOpenWindows()
{
    TDesktopHeader header;
    for (int slot = 0; slot < DesktopSlotCount; ++slot) {
        TPlxForm *window = WindowWithSection(static_cast<TDesktopSlot>(slot));
        if (!window && slot != dsStatusWin)
            continue;
        header.Sections[static_cast<std::size_t>(slot)] = true;
        ++header.SectionCount;
        const TDesktopSectionKind *kind = DesktopSectionKind(static_cast<TDesktopSlot>(slot));
        // A kind without a HeaderCount function, or without an open window, counts as 0.
        const uint16_t count = window && kind && kind->HeaderCount ? kind->HeaderCount(*window) : 0;
        if (slot == dsResultsWin)
            header.ResultsPages = count;
        else if (slot == dsGraphicsWin)
            header.GraphPagesMinusOne = count;
    }
    return header;
}

int64_t progressTotal(const TDesktopHeader &header)
{
    // Three sections, 4 results pages and a graph count of 1 give 3 + 4 + 1 = 8. The first operand
    // is widened, so the sum is made in 64 bits.
    return int64_t{header.SectionCount} + header.ResultsPages + header.GraphPagesMinusOne;
}

// The data file where it was, or beside the desktop file when both moved.
bool locateDataFile(std::string &name, const std::string &desktopFile)
{
    // An empty stored name counts as not found without any search.
    return !name.empty() && FindMovedFile(name, desktopFile);
}

// The window order has no count: a file cut inside its last key can leave
// eight bytes of it where the time belongs, and those never make a date
// of the calendar.
bool isPlausibleFileTime(double time)
{
    constexpr double LastCalendarDay = 2958466.0; // 1 January 10000
    // Zero passes. A negative value, 0.5 or a NaN fails, the NaN because every comparison with it
    // is false.
    return time == 0 || (time >= 1 && time < LastCalendarDay);
}

bool sameToTheSecond(double a, double b)
{
    // File times count days, and a day has 86400 seconds. Both 45000.5 and 45000.500001 give
    // 3888043200, since the difference is under a tenth of a second; comparing the doubles
    // directly would report a change.
    return std::llround(a * 86400.0) == std::llround(b * 86400.0);
}

[[noreturn]] void reportReadError(const std::string &fileName, uint16_t version)
{
    if (version < FirstNewerVersion)
        ErrorMsg(Format("Error reading file\r\n\r\nAn error has occurred reading the desktop file %s; the file may be "
                        "corrupted.",
                        fileName),
                 0, true);
    else
        ErrorMsg("Error reading file\r\n\r\nYou need a newer version of Zavina to read this desktop file. Newer "
                 "versions are available from the Dravikon web site.",
                 0, true);
    throw EAbort();
}

void writeSection(TDesktopSlot slot, TStream &stream, TDesktopProgress &progress)
{
    // A slot without a window writes no bytes and takes no progress step.
    if (TPlxForm *window = WindowWithSection(slot)) {
        window->WriteWindowState(&stream);
        progress.Step();
    }
}

void readSection(TDesktopSlot slot, TStream &stream, TDesktopProgress &progress)
{
    const TDesktopSectionKind *kind = DesktopSectionKind(slot);
    // Sections carry no length: one this program cannot read cannot be skipped.
    if (!kind || !kind->Create)
        throw EReadError("Unknown desktop section");
    // The status text lasts until the section is read. A slot with no text of its own leaves the
    // present one standing.
    std::optional<TStatusTextScope> status;
    if (const std::string text = loadingText(slot); !text.empty())
        status.emplace(text);
    // A window of this kind that is already open is filled again; a new one is created only when
    // there is none.
    TPlxForm *window = DocumentWindow(kind->Kind);
    if (!window)
        window = kind->Create();
    window->ReadWindowState(&stream);
    progress.Step();
}

// The windows whose changes belong to the desktop; the data set's state
// is the data file's own.
void markRestoredWindowsUnmodified()
{
    // Reading a window's state can leave it marked as changed. Without this, IsModified would
    // report a freshly loaded desktop as modified and closing it would ask to save.
    for (TActiveWindowKind kind : {awResultsWin, awGraphicsWin, awNotepad})
        if (TPlxForm *window = DocumentWindow(kind); window && window->GetModified())
            window->SetModified(false);
}

} // namespace

// ---- writing ----

void TDesktop::WriteWindowOrder(TStream &stream) const
{
    QMdiArea *area = MainMdiArea();
    if (!area)
        return;
    // Windows that have no section are left out, since loading could not bring them back.
    for (QMdiSubWindow *window : area->subWindowList(QMdiArea::StackingOrder))
        if (auto *form = qobject_cast<TPlxForm *>(window); form && SectionOfWindow(*form))
            WriteStrToStream(stream, form->ClassKey);
}

void TDesktop::SaveDesktop(const std::string &fileName)
{
    if (!CurrentData)
        return;
    const bool wasLocked = Unlock();
    // The copy is needed: the Save command passes DesktopName itself by reference, and Reset below
    // clears it.
    std::string name = fileName;
    // The lock is already off here, so that the program's own hold on the file does not stand in
    // the way of the new write. When no name is settled, the desktop keeps its name and gets back
    // the lock it had.
    if (!chooseWritableDesktopName(name)) {
        if (wasLocked)
            Lock();
        return;
    }
    // Clears the read-only and in-use state of the old desktop; the Lock call further down would
    // refuse a read-only one.
    Reset();
    StoreLastDir(name);
    // Records which windows have sections. The same windows must still be open when the sections
    // are written, or header and body would disagree.
    const TDesktopHeader header = headerForOpenWindows();
    const bool dataSaved = saveDataFirst(name);
    refreshStatusWindow();
    // The desktop file stores the data file's name and time, so none is written when the data
    // could not be saved.
    if (!dataSaved)
        return;
    Unlock();
    writeDesktopFile(name, header);
    // Set only after the write succeeded, since writeDesktopFile raises on failure. Lock needs the
    // name, so it follows.
    DesktopName = name;
    Lock();
    addToRecentFiles(name);
    writeLastDesk(name);
    refreshStatusWindow();
}

bool TDesktop::chooseWritableDesktopName(std::string &name) const
{
    return SettleSaveTarget(name, TWriteKind::Desktop,
                            [this](std::string &other) { return SaveDesktopAsDialog(other); });
}

bool TDesktop::standsInForMissingData() const
{
    // True only while the empty set is untouched. Once the user changes it or it gets a file name,
    // it is saved like any other data.
    return !MissingDataFile.empty() && CurrentData && CurrentData->FileName.empty() && !CurrentData->IsModified();
}

std::string TDesktop::dataFileNameToStore() const
{
    // Saving a desktop whose data file was not found keeps the old name in it, so a later load can
    // look for that file again.
    return standsInForMissingData() ? MissingDataFile : CurrentData->FileName;
}

// Returns true when the desktop may be written. Data with a name is saved under it; unnamed data
// takes the desktop's folder and name, so "work.zdk" gives "work.zav".
bool TDesktop::saveDataFirst(const std::string &desktopName) const
{
    if (standsInForMissingData())
        return true;
    if (!CurrentData->FileName.empty())
        return CurrentData->Save(0) != 0;
    CurrentData->FileName = fs::path(desktopName).replace_extension(".zav").string();
    try {
        if (CurrentData->Save(1) != 0)
            return true;
    } catch (const EAbort &) {
    }
    // An abort or a refused save takes the trial name back, so the data set is unnamed again.
    CurrentData->FileName.clear();
    return false;
}

void TDesktop::writeDesktopFile(const std::string &name, const TDesktopHeader &header) const
{
    const TScopedFlag saving(DesktopSaving);
    const std::string dataFile = dataFileNameToStore();
    const auto writeSections = [&](TAtomicFile &file) {
        TDesktopProgress progress(progressTotal(header));
        // Writes through the handle of the temporary file, so the target keeps its old content
        // until the body is complete.
        TFileStream stream(file.TempName(), TFileStream::TAdopted{file.Handle()});
        const std::string headerBytes = header.ToBytes();
        stream.WriteBuffer(headerBytes.data(), static_cast<int64_t>(headerBytes.size()));
        WriteStrToStream(stream, dataFile);
        for (TDesktopSlot slot : SectionsBeforeNotes)
            writeSection(slot, stream, progress);
        WriteStringsToStream(stream, NotepadText);
        for (TDesktopSlot slot : SectionsAfterNotes)
            writeSection(slot, stream, progress);
        WriteWindowOrder(stream);
        // Must stay the last 8 bytes of the file, because ReadWindowOrder finds the end of the
        // keys by them. The data was saved earlier, so this is the time of the file as it now
        // stands.
        stream.WriteDouble(FileDateOrDefault(dataFile));
        // Flushed inside the callback, so a write error shows while the old desktop file is still
        // in place.
        stream.Flush();
    };
    try {
        // The silent abort is caught first and passed on without a message. Other failures empty
        // the LastDesk setting before they are reported, so it does not name a desktop that was
        // not written.
        WriteFileSafely(name, writeSections, DesktopBackupExtension, GlobalPrefs && GlobalPrefs->GetCreateBAKFiles());
    } catch (const EAbort &) {
        throw;
    } catch (const EFileNotWritten &error) {
        writeLastDesk("");
        ErrorMsg(error.what(), 0, true);
    } catch (const std::exception &) {
        writeLastDesk("");
        ErrorMsg("Error writing file; the disk may be full", 0, true);
    }
}

// ---- reading ----

void TDesktop::ReadWindowOrder(TStream &stream) const
{
    QMdiArea *area = MainMdiArea();
    // The data file's time (8 bytes) follows the keys.
    while (stream.Size() - stream.Position() > 8) {
        const std::string key = ReadStrFromStream(stream);
        // Without a document area the keys are still read, because the stream has to end up at the
        // data file's time.
        if (!area)
            continue;
        // Each activation raises a window above the others, so the window of the last key ends on
        // top.
        for (QMdiSubWindow *window : area->subWindowList())
            if (auto *form = qobject_cast<TPlxForm *>(window); form && form->ClassKey == key)
                area->setActiveSubWindow(form);
    }
}

void TDesktop::LoadDesktop(const std::string &fileName, bool readOnly)
{
    const TScopedFlag loading(DesktopLoading);
    writeLastDesk("");
    bool dataInUse = false;
    // Checked before CloseAll, so a missing file or a declined question leaves the present work
    // open.
    checkDesktopAccess(fileName, readOnly, dataInUse);
    CloseAll();

    // Opened only after CloseAll, which may still have saved the present desktop, perhaps to this
    // same file.
    TVersionFileStream stream(fileName, fmOpenRead | fmShareDenyNone);
    TDesktopHeader header;
    try {
        // The last argument makes ErrorMsg raise the silent abort, which the first handler below
        // catches to clean up.
        if (!header.Read(stream))
            ErrorMsg(Format("Error reading file\r\n\r\nFile %s is not a valid Zavina desktop file.", fileName), 0,
                     true);
        // Set before the body is read, so that the windows' sections can go by the file's version.
        stream.Version = header.Version;
        readDesktopBody(stream, fileName, header, dataInUse);
    } catch (const EAbort &) {
        discardPartialLoad();
        throw;
    } catch (const std::exception &) {
        // The half-built windows are closed before the message appears.
        discardPartialLoad();
        reportReadError(fileName, header.Version);
    }
    // Name and flags are set only now, because CloseAll has reset them and a failed load must
    // leave the desktop unnamed. Lock comes last since it looks at both.
    DesktopName = fileName;
    ReadOnly = readOnly;
    DataInUse = dataInUse;
    if (!ReadOnly)
        Lock();
    addToRecentFiles(fileName);
    refreshStatusWindow();
}

void TDesktop::checkDesktopAccess(const std::string &fileName, bool &readOnly, bool &dataInUse)
{
    // The program's own lock could make the file look in use when the user reopens the current
    // desktop, so it is lifted for the test and then restored.
    const bool wasLocked = Unlock();
    const int code = GetFileAccessCode(fileName);
    if (wasLocked)
        Lock();
    switch (code) {
    case faReadWrite:
        return;
    case faNotFound:
        ErrorMsg(Format("File %s not found", fileName), 0, true);
        throw EAbort();
    case faInUse:
        if (TaskMessageDlg(Format("File %s is in use by another user; open read only?", fileName), mtConfirmation,
                           mbYesNoCancel) != mrYes)
            throw EAbort();
        readOnly = true;
        // Remembered so that openStoredDataFile does not ask the same read-only question again for
        // the data file.
        dataInUse = true;
        return;
    case faAccessDenied:
    case faNetworkDenied:
        readOnly = true;
        return;
    default:
        ErrorMsg(Format("Unknown error (%d) opening file %s.", code, fileName), 0, true);
        throw EAbort();
    }
}

void TDesktop::readDesktopBody(TVersionFileStream &stream, const std::string &fileName, const TDesktopHeader &header,
                               bool dataInUse)
{
    TDesktopProgress progress(progressTotal(header));
    // The data set comes first, because the windows rebuilt below, such as the editor, are created
    // on CurrentData.
    openStoredDataFile(ReadStrFromStream(stream), fileName, dataInUse);
    {
        TFrozenDocumentArea frozen;
        for (TDesktopSlot slot : SectionsBeforeNotes)
            if (header.Sections[slot])
                readSection(slot, stream, progress);
        // The notes are read whatever the header's section flags say, since saving writes them
        // each time.
        ReadStringsFromStream(stream, NotepadText);
        for (TDesktopSlot slot : SectionsAfterNotes)
            if (header.Sections[slot])
                readSection(slot, stream, progress);
    }
    // A desktop without a status window section still gets the window.
    if (!StatusWin)
        TStatusWin::Create();
    ReadWindowOrder(stream);
    markRestoredWindowsUnmodified();
    if (CurrentData && !CurrentData->FileName.empty()) {
        const double storedTime = stream.ReadDouble();
        if (!isPlausibleFileTime(storedTime))
            throw EReadError("Damaged data file time");
        if (!sameToTheSecond(storedTime, FileDateOrDefault(CurrentData->FileName)))
            ShowInfoMsg(Format("Data file changed\r\n\r\nWarning - Data file %s has changed since this desktop was "
                               "saved; results and graphs may not match data.",
                               CurrentData->FileName));
    }
}

void TDesktop::openStoredDataFile(const std::string &stored, const std::string &desktopFile, bool dataInUse)
{
    std::string located = stored;
    if (locateDataFile(located, desktopFile)) {
        // Creates no status window here, since the section or the step after the sections does
        // that. The CloseAll inside OpenDataFile returns at once, the earlier one having freed the
        // data set.
        OpenDataFile(CurrentData, located, false, false, !dataInUse);
        return;
    }
    // Called without the raising argument, so loading goes on after the message.
    ErrorMsg(Format("Error reading file\r\n\r\nData file %s not found. Zavina will display your previous graphs and "
                    "results, but cannot show the original data.",
                    stored));
    delete CurrentData;
    // An empty set of 20 cases lets the stored windows open on something. CurrentData takes
    // ownership, and CloseEverything frees it.
    CurrentData = TZav2Dat::CreateWithVariable(1, "", StandInCases).release();
    MissingDataFile = stored;
}

void TDesktop::discardPartialLoad()
{
    // Clears the change marks first, so the half-loaded windows do not ask about saving.
    markRestoredWindowsUnmodified();
    try {
        // A window that refuses to close raises the silent abort. It is swallowed here so that the
        // caller can pass on or report its own error.
        CloseEverything();
    } catch (const EAbort &) {
    }
}

bool ReadDesktopDataFileName(const std::string &desktopFile, std::string &dataFileName)
{
    try {
        // Opened without denying others anything, so previewing a desktop does not block its use.
        TFileStream stream(desktopFile, fmOpenRead | fmShareDenyNone);
        TDesktopHeader header;
        if (!header.Read(stream))
            return false;
        dataFileName = ReadStrFromStream(stream);
    } catch (const std::exception &) {
        return false;
    }
    // The search result is ignored: the name could be read, so the answer is true even when the
    // data file is not found.
    locateDataFile(dataFileName, desktopFile);
    return true;
}

} // namespace zav
