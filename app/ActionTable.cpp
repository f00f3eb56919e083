/*
 * Describes the program's commands in one constant table and makes a QAction from each row. A row
 * gives the id, object name, caption, shortcut, short and long hint, and the rule for when the
 * command is available. The id doubles as the index into the table, the actions and the handlers,
 * so no search is needed, and a compile-time check keeps the rows in step with the enumeration.
 * The constructor creates the actions disabled; handlers are added afterwards with Wire, and
 * IsWired tells whether a command has one.
 */
#include "app/ActionTable.h"

#include <QAction>
#include <QKeySequence>

#include <stdexcept>

namespace zav {

namespace {

using R = TActionRule;

// clang-format off
constexpr std::array<TActionDef, ActionCount> Table{{
    {ActFileNew, "ActFileNew", "&New", "", "New", "Create a new data file", R::Idle},
    {ActFileOpen, "ActFileOpen", "&Open...", "Ctrl+O", "Open", "Open an existing data or desktop file", R::Idle},
    {ActFileReopen, "ActFileReopen", "&Reopen", "", "", "", R::Idle},
    {ActFileClose, "ActFileClose", "&Close", "", "Close", "Close data file and all windows", R::Safe},
    {ActFileSave, "ActFileSave", "&Save Data", "Ctrl+S", "Save", "Save current data file", R::Safe},
    {ActFileSaveDataAs, "ActFileSaveDataAs", "Save Data &As...", "", "Save As", "Save data with new name", R::Safe},
    {ActFileRestoreDesktop, "ActFileRestoreDesktop", "Open Des&ktop...", "", "Open Desktop", "Load a previously saved desktop", R::Idle},
    {ActFileSaveDesktop, "ActFileSaveDesktop", "Save &Desktop", "", "Save Desktop", "Save current state of desktop", R::Safe},
    {ActFileSaveDesktopAs, "ActFileSaveDesktopAs", "Save Des&ktop &As...", "", "Save Desktop As", "Save desktop with new name", R::Safe},
    {ActFileImport, "ActFileImport", "&Import...", "", "Import", "Import spreadsheet or database", R::Idle},
    {ActFileExport, "ActFileExport", "&Export...", "", "Export", "Export to spreadsheet or database", R::Safe},
    {ActFilePrint, "ActFilePrint", "&Print...", "Ctrl+P", "Print", "Print current window", R::Contents},
    {ActFilePrintSetup, "ActFilePrintSetup", "Printe&r Setup...", "", "Setup Printer", "Set printer options", R::Contents},
    {ActFilePageSetup, "ActFilePageSetup", "Pa&ge Setup...", "", "Page Setup", "Set page dimensions", R::Contents},
    {ActFileExit, "ActFileExit", "E&xit", "", "Exit", "Exit Zavina", R::Always},

    {ActEditUndo, "ActEditUndo", "&Undo", "Ctrl+Z", "Undo", "Undo last action", R::Safe},
    {ActEditRedo, "ActEditRedo", "&Redo", "Shift+Ctrl+Z", "Redo", "Redo last action", R::Safe},
    {ActEditCut, "ActEditCut", "Cu&t", "Ctrl+X", "Cut", "Cut to clipboard", R::Safe},
    {ActEditCopy, "ActEditCopy", "&Copy", "Ctrl+C", "Copy", "Copy to clipboard", R::Safe},
    {ActEditPaste, "ActEditPaste", "&Paste", "Ctrl+V", "Paste", "Paste from clipboard", R::Safe},
    {ActEditDelete, "ActEditDelete", "&Delete", "Del", "Delete", "Delete selection", R::Safe},
    {ActEditSelectAll, "ActEditSelectAll", "Select &All", "", "Select all", "Select all text", R::Safe},
    {ActEditDeletePage, "ActEditDeletePage", "Delete Pa&ge", "", "Delete Page", "Delete current page", R::Safe},
    {ActEditInsRowCol, "ActEditInsRowCol", "&Insert Row/Column", "", "Insert Row/Col", "Insert row or column", R::Editor},
    {ActEditDelRowCol, "ActEditDelRowCol", "D&elete Row/Column", "", "Delete Row/Col", "Delete row or column", R::Editor},

    {ActDataTitle, "ActDataTitle", "Edit T&itle...", "", "Edit Title", "Change the title of a file", R::Safe},
    {ActDataEdit, "ActDataEdit", "&Edit Data", "", "Edit Data", "Open data editor for current file", R::Safe},
    {ActDataFreq, "ActDataFreq", "Edit Fre&quencies...", "", "Edit Frequecies", "Edit current data column in a frequency table", R::Editor},
    {ActDataVarChange, "ActDataVarChange", "Change &Variable Type...", "", "Change variable type", "Change type of variable", R::Editor},
    {ActDatLayout, "ActDatLayout", "Change &Data Structure...", "", "Change data layout", "Change between subgrouped data and independent columns", R::Editor},
    {ActDataConvertXY, "ActDataConvertXY", "Convert &X/Y to Vector...", "", "Convert X/Y", "Convert X/Y data to vector", R::Editor},
    {ActDataGroup, "ActDataGroup", "Set Sub&grouping Variable...", "", "Set Subgroup", "Select variable for subgrouping results", R::Safe},
    {ActDataFilter, "ActDataFilter", "Fi&lter Data", "", "Filter Data", "Filter data to analyze a subset", R::Safe},
    {ActDataDefineVect, "ActDataDefineVect", "Define &Vector Pair...", "", "Define Vector Pair", "Define Pair of Variables as Vector (Angle & Linear)", R::Safe},
    {ActDataSort, "ActDataSort", "&Sort Data...", "", "Sort Data", "Sort current data column", R::Editor},
    {ActDataFill, "ActDataFill", "&Fill...", "", "Fill Data", "Fill the current column with  the specified data", R::Editor},
    {ActDataFind, "ActDataFind", "Fi&nd...", "Ctrl+F", "Find", "Find data", R::Editor},
    {ActDataReplace, "ActDataReplace", "R&eplace...", "Ctrl+H", "Replace", "Replace data", R::Editor},

    {ActAnalyStats, "ActAnalyStats", "&Stats...", "", "Stats", "Calculate basics stats", R::Safe},
    {ActAnalyPair, "ActAnalyPair", "&Multisample Tests...", "", "Multisample tests", "Calculate multisample tests", R::Safe},
    {ActAnalyCorr, "ActAnalyCorr", "&Correlations...", "", "Correlations", "Pairwise correlations", R::Safe},

    {ActGraHisto, "ActGraHisto", "&Histograms...", "", "Histograms", "Create histograms", R::Safe},
    {ActGraHisto2, "ActGraHisto2", "Two-var Histograms...", "", "2 Var Histograms", "Create 2-variable histograms", R::Safe},
    {ActGra2Vect, "ActGra2Vect", "Circular-linear...", "", "Circular-Linear", "Create circular-linear plots", R::Safe},
    {ActGraRaw, "ActGraRaw", "Raw Data...", "", "Raw Data", "Create a raw data plot", R::Safe},
    {ActGraDistrib, "ActGraDistrib", "&Distribution...", "", "Distribution", "Create distribution graph", R::Safe},
    {ActGra2Samp, "ActGra2Samp", "Two Sample...", "", "Scatterplot", "Create scatterplot", R::Safe},
    {ActGraEdit, "ActGraEdit", "&Edit Graph...", "", "Edit Graph", "Modify current graph", R::Safe},

    {ActOptFont, "ActOptFont", "&Font...", "", "Font", "Set font for current window", R::Contents},
    {ActOptFormat, "ActOptFormat", "F&ormat...", "", "Change Format", "Change format of data in current window", R::Contents},
    {ActOptPref, "ActOptPref", "&Preferences...", "", "Preferences", "Change program settings", R::Idle},

    {ActWinNotepad, "ActWinNotepad", "Show &Notepad", "", "Notepad", "Show/hide notepad window", R::Safe},
    {ActWinArrange, "ActWinArrange", "&Arrange Icons", "", "Arrange", "Arrange window icons at bottom of main window", R::Safe},
    {ActWinCascade, "ActWinCascade", "&Cascade", "", "Cascade", "Arrange windows to overlap", R::Safe},
    {ActWinCloseAll, "ActWinCloseAll", "C&lose All", "", "Close All", "Close all windows", R::Safe},
    {ActWinMinimizeAll, "ActWinMinimizeAll", "&Minimize All", "", "Minimize All", "Minimize all windows", R::Safe},
    {ActWinTile, "ActWinTile", "&Tile", "", "Tile", "Arrange windows to be tiled", R::Safe},

    {ActHelpIndex, "ActHelpIndex", "&Index", "", "Help", "Display help index", R::Always},
    {ActHelpUpdates, "ActHelpUpdates", "Check for &updates...", "", "Updates", "Check for updates", R::Always},
    {ActHelpWebsite, "ActHelpWebsite", "&Visit Zavina website", "", "Visit Zavina website", "Visit Zavina website", R::Always},
    {ActHelpAbout, "ActHelpAbout", "&About...", "", "About", "About Zavina", R::Always},
}};
// clang-format on

constexpr bool tableInOrder()
{
    // Compares each row's id with its position: ActFileNew must have the value 0, ActFileOpen 1,
    // ActFileReopen 2, and so on. A row left out in the middle shifts all the later ones down by
    // one and so fails at the gap, and two swapped rows fail at the first of them.
    for (std::size_t i = 0; i < Table.size(); ++i)
        if (Table[i].Id != static_cast<TZavActionId>(i))
            return false;
    return true;
}
// Without this check, a misplaced row would give a command the caption, shortcut and rule of
// another one, since ActionDef indexes by id without looking at the row's own Id. A new command
// therefore needs its row at the same place as its enumerator, and ActionCount has to grow with
// it.
static_assert(tableInOrder(), "action rows must follow TZavActionId");

} // namespace

const std::array<TActionDef, ActionCount> &ActionDefs()
{
    // The table is a constant with static lifetime, so references to it or to its rows stay valid
    // for the whole run.
    return Table;
}

const TActionDef &ActionDef(TZavActionId id)
{
    // The checked access turns an id outside the table into std::out_of_range. A negative value is
    // covered too, because the cast to size_t makes it very large.
    return Table.at(static_cast<std::size_t>(id));
}

TActionTable::TActionTable(QObject *parent) : QObject(parent)
{
    for (const TActionDef &def : Table) {
        // The actions are children of the table's parent, not of the table, so it is the parent
        // that deletes them. An ampersand in the caption marks the mnemonic: "&Open..." answers to
        // O in an open menu.
        auto *action = new QAction(QString::fromUtf8(def.Caption), parent);
        action->setObjectName(QString::fromLatin1(def.ObjectName));
        // An empty string means no shortcut, and the action's is then left unset. The others are
        // read as portable text, so "Shift+Ctrl+Z" is understood the same way whatever language
        // the desktop uses for key names.
        if (*def.Shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(def.Shortcut), QKeySequence::PortableText));
        // ActFileReopen has an empty short hint; Qt then derives the tooltip from the action's
        // text.
        action->setToolTip(QString::fromUtf8(def.ShortHint));
        action->setStatusTip(QString::fromUtf8(def.LongHint));
        // This applies to R::Always rows as well: the rule is not looked at here, so an action
        // stays grey until some code enables it.
        action->setEnabled(false);
        // Stored under the id, which the check above guarantees to be the row's position too.
        m_actions[static_cast<std::size_t>(def.Id)] = action;
    }
}

void TActionTable::Wire(TZavActionId id, TActionHandler handler)
{
    // The whole handler is replaced, so wiring a command twice keeps only the second one. The
    // QAction itself is not touched: wiring neither enables it nor connects its signal. An id out
    // of range throws, as in ActionDef.
    m_handlers.at(static_cast<std::size_t>(id)) = std::move(handler);
}

bool TActionTable::IsWired(TZavActionId id) const
{
    // Only Execute decides: a command never wired, or wired with an empty Execute, counts as not
    // wired, whatever else its handler holds.
    return static_cast<bool>(m_handlers.at(static_cast<std::size_t>(id)).Execute);
}

} // namespace zav
