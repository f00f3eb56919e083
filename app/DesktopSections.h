#pragma once

#include "foundation/ui/DocumentWindows.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zav {

class TPlxForm;

// The window sections of a desktop file, in the order the body holds them.
enum TDesktopSlot : int {
    dsStatusWin,
    dsDataEditor,
    dsNotepad,
    dsGraphicsWin,
    dsResultsWin,
    DesktopSlotCount
};

// How one kind of document window takes part in desktop files. The section
// itself is the window's WriteWindowState / ReadWindowState; sections carry
// no length, so a reader must know every kind whose flag a file sets.
struct TDesktopSectionKind {
    TDesktopSlot Slot = dsStatusWin;
    std::string ClassKey;
    TActiveWindowKind Kind = awNone;
    // Whether the open window has anything to keep (none: always).
    std::function<bool(TPlxForm &)> HasSection;
    // The count the header keeps beside the flag (results pages; graph
    // pages minus one); none: 0.
    std::function<uint16_t(TPlxForm &)> HeaderCount;
    // Makes the window, shown, before its section is read.
    std::function<TPlxForm *()> Create;
};

// Each window unit registers its kind once, before desktops are read or
// written; a later registration of the same slot replaces the earlier one.
void RegisterDesktopSection(TDesktopSectionKind kind);
// The registered kind of a slot, or null.
const TDesktopSectionKind *DesktopSectionKind(TDesktopSlot slot);
// The open window of a slot when it has a section to write, else null.
TPlxForm *WindowWithSection(TDesktopSlot slot);
// The kind of an open document window when it has a section to write.
const TDesktopSectionKind *SectionOfWindow(const TPlxForm &window);

// The kinds of the status window, the notepad, the graphics window and the
// results window.
void RegisterStandardDesktopSections();

} // namespace zav
