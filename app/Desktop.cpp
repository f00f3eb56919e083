/*
 * Manages the open documents as one unit: the data set, the document windows, the desktop's name
 * and lock, and the main caption. Opening a data file first goes through CloseAll, which asks
 * about unsaved work and then hands over to CloseEverything for the windows, the data set and the
 * state. A refusal on the way travels up as EAbort, so a caller never goes on with half of its
 * preconditions met. The dialog helpers at the end share the LastDir setting and supply the
 * preview for data and desktop files.
 */
#include "app/Desktop.h"

#include "app/GlobalPrefs.h"
#include "app/Notepad.h"
#include "app/StatusWin.h"
#include "app/ZavFrame.h"
#include "base/StrFormat.h"
#include "datamodel/DataFileHeader.h"
#include "datamodel/Zav2Dat.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxDLib.h"
#include "foundation/PlxIniFile.h"
#include "foundation/ScopedFlag.h"
#include "foundation/StatusCtrls.h"
#include "foundation/Stream.h"
#include "foundation/WriteRoad.h"
#include "foundation/ui/DocumentWindows.h"
#include "foundation/ui/MainForm.h"
#include "foundation/ui/PlxForm.h"
#include "foundation/ui/RecentFileList.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace zav {

TDesktop *Desktop = nullptr;

namespace {

constexpr const char *ProgramSection = "Zavina";

[[noreturn]] void reportAndAbort(const std::string &message)
{
    ErrorMsg(message, 0, true);
    throw EAbort(); // ErrorMsg raises it already; this keeps the compiler informed
}

// Returns a copy of the area's list, so callers can close windows while they walk through it. Qt's
// stacking order puts the topmost window last.
std::vector<QMdiSubWindow *> documentWindowsBottomUp()
{
    std::vector<QMdiSubWindow *> windows;
    if (QMdiArea *area = MainMdiArea())
        for (QMdiSubWindow *window : area->subWindowList(QMdiArea::StackingOrder))
            windows.push_back(window);
    return windows;
}

bool anyDocumentWindow()
{
    return !documentWindowsBottomUp().empty();
}

// Asks about a version-1 file before it is read.
void announceVersion1(const std::string &fileName, const TZavDataHeader &header)
{
    ShowInfoMsg(Format("Converting Zavina 1 file\r\n\r\nThe file %s is a Zavina ver. 1 file. It will be converted to a "
                       "ver. 2 file when it is saved.",
                       fileName));
    // With one sample or none there is nothing to consolidate, so the question is left out.
    if (header.Cases <= 1)
        return;
    const int answer = DontShowAgainDlg(
        "Converting Zavina 1 file\r\n\r\nZavina ver. 2 can consolidate the samples in your Zavina ver. 1 file into "
        "one column of data, along with a grouping variable. This will give more flexibility when analysing and "
        "graphing your data.\r\n\r\nWould you like to do this?",
        "ConsolidateVer1", mtConfirmation, mbYesNo);
    // A switched-off question leaves the stored choice as the user made it.
    if (answer != mrSwitchedOff && GlobalPrefs)
        GlobalPrefs->SetGroupVer1(answer == mrYes);
}

} // namespace

TDesktop::TDesktop()
{
    if (ZavFrame)
        MainCaption = ZavFrame->Caption().toStdString();
    // The documents this manager opens are the ones no other write may
    // replace.
    SetHeldFileName([this](TWriteKind kind) {
        // A desktop write is checked against the open desktop's name and other writes against the
        // data file's. An empty string means that no file is held.
        if (kind == TWriteKind::Desktop)
            return DesktopName;
        return CurrentData ? CurrentData->FileName : std::string();
    });
}

TDesktop::~TDesktop()
{
    // The callback captures this object, so it has to be removed before the object goes.
    SetHeldFileName(nullptr);
    Unlock();
}

// Makes the desktop unnamed and writable again. DataFileName and the open windows are left alone;
// CloseEverything deals with those.
void TDesktop::Reset()
{
    Unlock();
    ReadOnly = false;
    DataInUse = false;
    DesktopName.clear();
    ResetCaption();
}

void TDesktop::ResetCaption() const
{
    if (ZavFrame)
        ZavFrame->SetCaption(QString::fromStdString(MainCaption));
}

bool TDesktop::IsModified() const
{
    // A read-only desktop counts as unmodified, so CloseAll does not ask to save it.
    if (ReadOnly)
        return false;
    for (TActiveWindowKind kind : {awResultsWin, awGraphicsWin, awNotepad})
        if (TPlxForm *window = DocumentWindow(kind); window && window->GetModified())
            return true;
    // An unnamed desktop whose only change is in the data is left to the
    // status window's data question.
    return !DesktopName.empty() && StatusWin && StatusWin->GetModified();
}

void TDesktop::UpdateCaption() const
{
    if (DesktopName.empty())
        return;
    std::string caption = MainCaption + " - " + ShortenPathName(DesktopName, 60);
    if (ReadOnly)
        caption += " (read only)";
    if (ZavFrame)
        ZavFrame->SetCaption(QString::fromStdString(caption));
}

// Holds the desktop file open with writing denied to others for as long as m_lock lives. An
// unnamed or read-only desktop gets no lock, and a failed open gives false instead of an
// exception, so a desktop can stay open without its lock.
bool TDesktop::Lock()
{
    Unlock();
    if (DesktopName.empty() || ReadOnly)
        return false;
    try {
        m_lock = std::make_unique<TFileStream>(DesktopName, fmOpenReadWrite | fmShareDenyWrite);
    } catch (const std::exception &) {
        m_lock.reset();
    }
    return m_lock != nullptr;
}

// Tells whether a lock was held, so that a caller who drops it for a moment knows whether to take
// it again.
bool TDesktop::Unlock()
{
    const bool wasLocked = m_lock != nullptr;
    m_lock.reset();
    return wasLocked;
}

void TDesktop::StoreLastDir(const std::string &chosenFile) const
{
    if (AppSettings && !chosenFile.empty())
        AppSettings->WriteString(ProgramSection, "LastDir", fs::path(chosenFile).parent_path().string());
}

void TDesktop::OpenDataFile(TZav2Dat *&data, const std::string &fileName, bool createStatusWindow, bool readOnly,
                            bool askReadOnly)
{
    const std::string notFound = Format("File %s not found", fileName);
    // Tested before CloseAll, so a name that does not exist leaves the present documents open.
    if (!fs::exists(fileName))
        reportAndAbort(notFound);
    // Has to come before DataFileName is set, because CloseEverything clears that field.
    CloseAll();
    DataFileName = fileName;
    TBusyScope busy;
    // Declared at function level so that the temporary copy outlives the load below.
    std::optional<TTempFile> copy;
    const auto readFromCopy = [&] {
        copy.emplace();
        CopyFileKeepDate(fileName, copy->FileName());
        readOnly = true;
    };
    // Only a file with full access is read in place; a file in use or without write access is read
    // from a copy and becomes read only. With askReadOnly false a file in use goes to the copy
    // without a question, which desktop loading uses when the user has already agreed.
    switch (const int code = GetFileAccessCode(fileName)) {
    case faReadWrite:
        break;
    case faNotFound:
        reportAndAbort(notFound);
    case faInUse:
        if (askReadOnly && TaskMessageDlg(Format("File %s is in use by another user; open read only?", fileName),
                                          mtConfirmation, mbYesNoCancel) != mrYes)
            throw EAbort();
        readFromCopy();
        break;
    case faAccessDenied:
    case faNetworkDenied:
        readFromCopy();
        break;
    default:
        reportAndAbort(Format("Unknown error (%d) opening file %s.", code, fileName));
    }
    const std::string source = copy ? copy->FileName() : fileName;
    TZavDataHeader header;
    if (!ReadDataHeader(source, header, false))
        return;
    if (header.Version == 1)
        announceVersion1(fileName, header);

    // The new set stays in a local owner until it is fully read, so a load that raises frees it
    // and does not touch the caller's pointer.
    auto loaded = std::make_unique<TZav2Dat>();
    // Before loading: a read-only data set never locks its file, least of
    // all the temporary copy.
    loaded->ReadOnly = readOnly ? 1 : 0;
    loaded->LoadFromFile(source);
    // The data set must carry the name the user opened, not that of the temporary copy.
    if (copy)
        loaded->FileName = fileName;
    delete data;
    data = loaded.release();
    // If a window or the notepad fails from here on, the loaded set is deleted and the pointer
    // cleared, so the caller is not left with a data set whose opening failed.
    try {
        // During a desktop load the desktop file itself goes into the recent list, so its data
        // file is left out.
        if (data == CurrentData && !DesktopLoading && ZavFrame)
            ZavFrame->RecentFileList->AddFile(DataFileName);
        if (createStatusWindow)
            TStatusWin::Create();
        if (StatusWin)
            StatusWin->RefreshInfo();
        if (!DesktopLoading && !DocumentWindow(awNotepad) && CreateNotepad && AppSettings &&
            AppSettings->ReadBool(ProgramSection, "ShowNotepad", false))
            CreateNotepad(data->FileName);
    } catch (...) {
        delete data;
        data = nullptr;
        throw;
    }
}

void TDesktop::CloseAll()
{
    const TScopedFlag closing(Closing);
    if (!CurrentData || !StatusWin)
        return;
    // Cancel raises before anything has been closed. No, or a question the user has switched off,
    // goes on without saving.
    if (IsModified()) {
        switch (DontShowAgainDlg("Desktop has been modified; save to disk?", "DesktopNotSaved", mtConfirmation,
                                 mbYesNoCancel)) {
        case mrCancel:
            throw EAbort();
        case mrYes:
            if (DesktopName.empty())
                SaveDesktopAs();
            else
                SaveDesktop(DesktopName);
            break;
        default:
            break;
        }
    }
    // Recorded while the notepad can still be found, since the next call closes it. OpenDataFile
    // reads this setting to decide whether to bring the notepad back.
    if (AppSettings)
        AppSettings->WriteBool(ProgramSection, "ShowNotepad", DocumentWindow(awNotepad) != nullptr);
    CloseEverything();
}

void TDesktop::CloseEverything()
{
    const TScopedFlag closing(Closing);
    bool dummy = false;
    // Gives the scoped flag below something to refer to when there is no status controller.
    bool &closingAll = StatusCtrls ? StatusCtrls->ClosingAll : dummy;
    {
        const TScopedFlag allClosing(closingAll);
        // Raises before the data set is deleted, because a window that refused to close may still
        // be using it.
        if (!CloseAllWindows())
            throw EAbort();
    }
    delete CurrentData;
    CurrentData = nullptr;
    DataFileName.clear();
    MissingDataFile.clear();
    Reset();
    // The notes belong to the file just closed; the next one starts without them.
    NotepadText.clear();
}

bool TDesktop::CloseAllWindows()
{
    for (QMdiSubWindow *window : documentWindowsBottomUp()) {
        // Closing can destroy the window by itself. The guarded pointer then turns null, which
        // prevents a second delete.
        QPointer<QMdiSubWindow> guard(window);
        auto *form = qobject_cast<TPlxForm *>(window);
        // Program forms are asked through their own two steps, and CloseApproved runs only after
        // CloseQuery agreed; other windows use Qt's close.
        const bool closed = form ? form->CloseQuery() && form->CloseApproved() : window->close();
        if (closed && guard)
            delete guard.data();
        QCoreApplication::processEvents();
    }
    // Looks at the area afresh instead of counting successes, so a window opened while events were
    // processed also counts as left.
    return !anyDocumentWindow();
}

bool TDesktop::SaveDesktopAsDialog(std::string &fileName) const
{
    fileName.clear();
    return ChooseSaveName(fileName, TWriteKind::Desktop, [](std::string &chosen) {
        TSavePlxFileDialog dialog(MainForm());
        if (AppSettings)
            dialog.RegistryRoot = AppSettings->GetFileName();
        dialog.OnFileInfo = FilePreview;
        dialog.setDirectory(QString::fromStdString(LastDirOrDefault()));
        dialog.setWindowTitle(QStringLiteral("Save desktop as"));
        dialog.setDefaultSuffix(QStringLiteral("zdk"));
        dialog.SetFilter("Desktop files (*.zdk)|*.zdk");
        // A name passed in by ChooseSaveName is offered again in the dialog.
        if (!chosen.empty())
            dialog.SetFileName(chosen);
        if (!dialog.Execute())
            return false;
        chosen = dialog.FileName();
        return true;
    });
}

void TDesktop::SaveDesktopAs()
{
    std::string name;
    // The abort also stops CloseAll, so cancelling the file dialog keeps everything open.
    if (!SaveDesktopAsDialog(name))
        throw EAbort();
    SaveDesktop(name);
}

std::string LowerExtension(const std::string &fileName)
{
    std::string ext = fs::path(fileName).extension().string();
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // plain char can give for bytes above 127.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

std::string ProgramFolder()
{
    const QString folder = QCoreApplication::applicationDirPath();
    // Qt gives an empty path when no application object exists; the working folder then stands in.
    return folder.isEmpty() ? fs::current_path().string() : folder.toStdString();
}

std::string LastDirOrDefault()
{
    const std::string sampleData = (fs::path(ProgramFolder()) / "SampData").string() + "/";
    return AppSettings ? AppSettings->ReadString(ProgramSection, "LastDir", sampleData) : sampleData;
}

void FilePreview(const std::string &fileName, TPlxInfoStrings &info)
{
    if (!fs::exists(fileName))
        return;
    // Compares only the point and three letters, so "a.ZAV2" becomes ".zav2" and then ".zav". A
    // name without extension gives an empty string, which substr accepts.
    const std::string ext = LowerExtension(fileName).substr(0, 4);
    if (ext == ".zav") {
        TZavDataHeader header;
        if (!ReadDataHeader(fileName, header, true)) {
            info[1] = "File is not an Zavina file";
        } else if (header.Version == 1) {
            // The time flag wins when both flags are set.
            const std::string kind = header.TimeFlag    ? "Time of day"
                                     : header.AxialFlag ? "Angles (axial)"
                                                        : "Angles (vectorial)";
            // After the title pair come two labels and then their two values, so entry 2 belongs
            // to entry 4 and entry 3 to entry 5.
            info = {"Title:", header.Title, "Samples:", "Type:", std::to_string(header.Cases), kind};
        } else {
            info = {"Title:", header.Title, "Variables:", "Cases:", std::to_string(header.Variables),
                    std::to_string(header.Cases)};
        }
        return;
    }
    std::string dataFile;
    if (ext == ".zdk" && ReadDesktopDataFileName(fileName, dataFile)) {
        info[0] = "Data file:";
        // A desktop has only one label and value to show, so the next two entries are emptied.
        info[1] = dataFile;
        info[2].clear();
        info[3].clear();
        return;
    }
    info[1] = "File is not an Zavina file";
}

bool EverythingClosing()
{
    return (Desktop && Desktop->Closing) || (StatusCtrls && StatusCtrls->ClosingAll);
}

} // namespace zav
