/*
 * Decides whether a file may be written and under which name; the writing is done elsewhere.
 * heldRefusal, which compares a target with the open documents of the other kinds, is the test
 * shared by exports, the save dialog loop and the check before a save. An export gets the refusal
 * first and the replace question second, while the two loops go on until a name passes or the user
 * gives up. The dialogs change the caller's name in place. Until a lookup is installed with
 * SetHeldFileName, no document counts as open.
 */
#include "foundation/WriteRoad.h"

#include "base/StrFormat.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxDLib.h"

#include <filesystem>

namespace zav {

namespace {

namespace fs = std::filesystem;

constexpr const char *CannotWriteText =
    "Cannot write to file; it may be read-only, on a read-only network drive, or already in use.";

THeldFileName &heldFileName()
{
    static THeldFileName names;
    return names;
}

bool sameFile(const std::string &a, const std::string &b)
{
    // An empty name means that no document of that kind is open, so it must match nothing.
    if (a.empty() || b.empty())
        return false;
    // equivalent compares the files themselves and so sees through links, but it fails for a file
    // that does not exist yet. The full paths then decide: "x/../a.dat" and "a.dat" come out the
    // same.
    std::error_code error;
    if (fs::equivalent(a, b, error))
        return true;
    const auto full = [](const std::string &name) {
        std::error_code ignored;
        return fs::weakly_canonical(fs::absolute(name, ignored), ignored);
    };
    return full(a) == full(b);
}

const char *documentName(TWriteKind kind)
{
    return kind == TWriteKind::DataFile ? "data file" : "desktop file";
}

const char *writerName(TWriteKind kind)
{
    switch (kind) {
    case TWriteKind::DataFile:
        return "the data";
    case TWriteKind::Desktop:
        return "a desktop";
    default:
        return "an export";
    }
}

// "%s is the open data file; it cannot be replaced by an export." or empty.
std::string heldRefusal(const std::string &target, TWriteKind kind)
{
    if (!heldFileName())
        return {};
    // Saving over the document's own file is an ordinary save, so its own kind is passed over. An
    // export has no kind of its own here and is held off both documents.
    for (TWriteKind held : {TWriteKind::DataFile, TWriteKind::Desktop})
        if (held != kind && sameFile(target, heldFileName()(held)))
            return Format("%s is the open %s; it cannot be replaced by %s.", target, documentName(held),
                          writerName(kind));
    return {};
}

std::string chooseAnotherName(const std::string &refusal)
{
    return refusal + "\r\n\r\nThe file was left as it was. Please choose another name.";
}

} // namespace

void SetHeldFileName(THeldFileName names)
{
    heldFileName() = std::move(names);
}

std::string WriteRefusal(const std::string &target, TWriteKind kind)
{
    if (std::string held = heldRefusal(target, kind); !held.empty())
        return chooseAnotherName(held);
    // An unwritable data file or desktop is not refused here, because SettleSaveTarget offers
    // another name for it.
    if (kind != TWriteKind::Export || CanWriteFile(target))
        return {};
    std::error_code error;
    // Without a regular file at target there is nothing that could have been left as it was, so
    // that sentence is dropped.
    if (!fs::is_regular_file(target, error))
        return CannotWriteText;
    return Format("%s\r\n\r\nThe file %s was left as it was.", CannotWriteText, target);
}

bool ConfirmReplace(const std::string &target)
{
    std::error_code error;
    return !fs::exists(target, error) ||
           TaskMessageDlg(Format("%s already exists. \r\nDo you want to replace it?", target), mtWarning, mbYesNo) ==
               mrYes;
}

bool MayExportTo(const std::string &target)
{
    if (const std::string refusal = WriteRefusal(target, TWriteKind::Export); !refusal.empty()) {
        ShowInfoMsg(refusal);
        return false;
    }
    return ConfirmReplace(target);
}

bool ChooseSaveName(std::string &name, TWriteKind kind, const std::function<bool(std::string &)> &dialog)
{
    for (;;) {
        if (!dialog(name))
            return false;
        if (const std::string refusal = heldRefusal(name, kind); !refusal.empty())
            ShowInfoMsg(chooseAnotherName(refusal));
        else if (ConfirmReplace(name))
            return true;
    }
}

bool SettleSaveTarget(std::string &target, TWriteKind kind, const std::function<bool(std::string &)> &chooseAnother)
{
    // A newly chosen name goes through all the tests from the start, since it may fail one that
    // the earlier name passed.
    for (;;) {
        if (const std::string refusal = heldRefusal(target, kind); !refusal.empty()) {
            if (TaskMessageDlg(refusal + " Save to another filename?", mtWarning, mbYesNo) != mrYes ||
                !chooseAnother(target))
                return false;
        } else if (!CanWriteFile(target)) {
            if (TaskMessageDlg(Format("The file %s is read-only. Save to another filename?", target), mtWarning,
                               mbYesNo) != mrYes ||
                !chooseAnother(target))
                return false;
        } else if (!CanWriteToFolder(target)) {
            if (TaskMessageDlg("The current directory is not writeable; please choose a new one.", mtWarning,
                               mbOKCancel) != mrOk ||
                !chooseAnother(target))
                return false;
        } else {
            return true;
        }
    }
}

} // namespace zav
