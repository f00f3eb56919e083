#include "app/DesktopSections.h"

#include "app/Notepad.h"
#include "app/StatusWin.h"
#include "foundation/ui/MainForm.h"
#include "foundation/ui/PlxForm.h"

#include <QMdiArea>

#include <array>
#include <optional>

namespace zav {

namespace {

std::array<std::optional<TDesktopSectionKind>, DesktopSlotCount> &sectionKinds()
{
    static std::array<std::optional<TDesktopSectionKind>, DesktopSlotCount> kinds;
    return kinds;
}

TPlxForm *createNotepad()
{
    return ShowNotepad(MainMdiArea());
}

} // namespace

void RegisterDesktopSection(TDesktopSectionKind kind)
{
    const TDesktopSlot slot = kind.Slot;
    sectionKinds()[static_cast<std::size_t>(slot)] = std::move(kind);
}

const TDesktopSectionKind *DesktopSectionKind(TDesktopSlot slot)
{
    const auto &kind = sectionKinds()[static_cast<std::size_t>(slot)];
    return kind ? &*kind : nullptr;
}

TPlxForm *WindowWithSection(TDesktopSlot slot)
{
    const TDesktopSectionKind *kind = DesktopSectionKind(slot);
    if (!kind)
        return nullptr;
    TPlxForm *window = DocumentWindow(kind->Kind);
    if (!window || (kind->HasSection && !kind->HasSection(*window)))
        return nullptr;
    return window;
}

const TDesktopSectionKind *SectionOfWindow(const TPlxForm &window)
{
    for (int slot = 0; slot < DesktopSlotCount; ++slot)
        if (WindowWithSection(static_cast<TDesktopSlot>(slot)) == &window)
            return DesktopSectionKind(static_cast<TDesktopSlot>(slot));
    return nullptr;
}

void RegisterStandardDesktopSections()
{
    RegisterDesktopSection({dsStatusWin, "TStatusWin", awStatusWin, {}, {}, [] { return TStatusWin::Create(); }});
    RegisterDesktopSection({dsNotepad, "TNotepad", awNotepad, {}, {}, createNotepad});
}

} // namespace zav
