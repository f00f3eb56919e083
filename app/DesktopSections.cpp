/*
 * Keeps a table with one optional entry per desktop slot and answers from it which open windows
 * have something to write. Registration fills the table; the lookups go from slot to entry, from
 * entry to open window, and from window back to entry. A slot nobody registered counts as having
 * no section, so registration has to come first.
 */
#include "app/DesktopSections.h"

#include "app/Notepad.h"
#include "app/ResultsWin.h"
#include "app/StatusWin.h"
#include "graphs/GraphicsWin.h"
#include "foundation/ui/MainForm.h"
#include "foundation/ui/PlxForm.h"

#include <QMdiArea>

#include <array>
#include <optional>

namespace zav {

namespace {

std::array<std::optional<TDesktopSectionKind>, DesktopSlotCount> &sectionKinds()
{
    // Built on the first call, so a registration that runs during static initialisation finds it
    // ready.
    static std::array<std::optional<TDesktopSectionKind>, DesktopSlotCount> kinds;
    return kinds;
}

TPlxForm *createNotepad()
{
    return ShowNotepad(MainMdiArea());
}

TPlxForm *createGraphicsWin()
{
    auto *window = new TGraphicsWin;
    window->show();
    return window;
}

TPlxForm *createResultsWin()
{
    auto *window = new TResultsWin(nullptr, 0, TResultKind::Unknown, "");
    window->show();
    return window;
}

bool graphsHaveAChart(TPlxForm &window)
{
    // The cast relies on the entry pairing this test with awGraphicsWin. One page with a chart is
    // enough.
    auto &graphs = static_cast<TGraphicsWin &>(window);
    for (int page = 0; page < graphs.PageCount(); ++page)
        if (graphs.ChartOfPage(page))
            return true;
    return false;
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
    // Points into the table itself, so registering the slot again changes what an earlier caller's
    // pointer shows.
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
    // Compares addresses; an open graphics window without a chart matches no slot and gives null.
    for (int slot = 0; slot < DesktopSlotCount; ++slot)
        if (WindowWithSection(static_cast<TDesktopSlot>(slot)) == &window)
            return DesktopSectionKind(static_cast<TDesktopSlot>(slot));
    return nullptr;
}

void RegisterStandardDesktopSections()
{
    RegisterDesktopSection({dsStatusWin, "TStatusWin", awStatusWin, {}, {}, [] { return TStatusWin::Create(); }});
    RegisterDesktopSection({dsNotepad, "TNotepad", awNotepad, {}, {}, createNotepad});
    RegisterDesktopSection({dsGraphicsWin, "TGraphicsWin", awGraphicsWin, graphsHaveAChart,
                            [](TPlxForm &window) {
                                // Three pages are stored as 2. Ask only after HasSection has
                                // passed: with no pages the result would wrap to 65535.
                                return static_cast<uint16_t>(static_cast<TGraphicsWin &>(window).PageCount() - 1);
                            },
                            createGraphicsWin});
    RegisterDesktopSection({dsResultsWin, "TResultsWin", awResultsWin,
                            [](TPlxForm &window) { return static_cast<TResultsWin &>(window).PageCount() > 0; },
                            [](TPlxForm &window) {
                                return static_cast<uint16_t>(static_cast<TResultsWin &>(window).PageCount());
                            },
                            createResultsWin});
}

} // namespace zav
