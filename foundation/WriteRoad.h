#pragma once

#include <functional>
#include <string>

namespace zav {

// The questions before the program writes a file of the user's. The
// writing itself goes through TAtomicFile (platform/AtomicFile.h); what
// is decided here is whether and where: always on the final name, the
// extension included, so that every message names the file really written.

// What is written: the two kinds of document the program holds open, and
// every export (data, results, graphs, notes).
enum class TWriteKind { DataFile, Desktop, Export };

// The name of the document of a kind the program holds open, empty when
// none; installed by the desktop manager, which opens them.
using THeldFileName = std::function<std::string(TWriteKind kind)>;
void SetHeldFileName(THeldFileName heldFileName);

// Why a write of this kind may not go to target, in the user's words, or
// empty: the open document of another kind is never replaced; an export
// also never replaces a file that cannot be written (CanWriteFile).
std::string WriteRefusal(const std::string &target, TWriteKind kind);

// Asks "%s already exists. \r\nDo you want to replace it?" when target
// exists; true when it does not or the answer is Yes.
bool ConfirmReplace(const std::string &target);

// Before an export to target: a refusal is shown (and gives false), an
// existing file is replaced only after the question.
bool MayExportTo(const std::string &target);

// Runs a save dialog until the user gives a name that may be written and
// agrees to replace the file it names; false when the dialog is cancelled.
bool ChooseSaveName(std::string &name, TWriteKind kind, const std::function<bool(std::string &)> &dialog);

// Before a data file or desktop is saved to target: while target is the
// open document of the other kind, cannot be written, or lies in a folder
// that takes no new file, the user is told or asked and may choose another
// name through chooseAnother. False when the user gives up.
bool SettleSaveTarget(std::string &target, TWriteKind kind, const std::function<bool(std::string &)> &chooseAnother);

} // namespace zav
