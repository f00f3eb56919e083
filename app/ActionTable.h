#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QAction;

namespace zav {

// The main window's 61 commands. The enumerators carry the actions'
// object names.
enum TZavActionId : int {
    // File
    ActFileNew,
    ActFileOpen,
    ActFileReopen,
    ActFileClose,
    ActFileSave,
    ActFileSaveDataAs,
    ActFileRestoreDesktop,
    ActFileSaveDesktop,
    ActFileSaveDesktopAs,
    ActFileImport,
    ActFileExport,
    ActFilePrint,
    ActFilePrintSetup,
    ActFilePageSetup,
    ActFileExit,
    // Edit
    ActEditUndo,
    ActEditRedo,
    ActEditCut,
    ActEditCopy,
    ActEditPaste,
    ActEditDelete,
    ActEditSelectAll,
    ActEditDeletePage,
    ActEditInsRowCol,
    ActEditDelRowCol,
    // Data
    ActDataTitle,
    ActDataEdit,
    ActDataFreq,
    ActDataVarChange,
    ActDatLayout,
    ActDataConvertXY,
    ActDataGroup,
    ActDataFilter,
    ActDataDefineVect,
    ActDataSort,
    ActDataFill,
    ActDataFind,
    ActDataReplace,
    // Analyses
    ActAnalyStats,
    ActAnalyPair,
    ActAnalyCorr,
    // Graphs
    ActGraHisto,
    ActGraHisto2,
    ActGra2Vect,
    ActGraRaw,
    ActGraDistrib,
    ActGra2Samp,
    ActGraEdit,
    // Options
    ActOptFont,
    ActOptFormat,
    ActOptPref,
    // Window
    ActWinNotepad,
    ActWinArrange,
    ActWinCascade,
    ActWinCloseAll,
    ActWinMinimizeAll,
    ActWinTile,
    // Help
    ActHelpIndex,
    ActHelpUpdates,
    ActHelpWebsite,
    ActHelpAbout,
    ActionCount
};

// The base enabling rule of an action; the frame adds each action's own
// condition (window kind, data set contents) on top.
enum class TActionRule {
    Always,   // also while busy
    Idle,     // no operation runs
    Safe,     // CanRunCommand: idle, no desktop loading, a document window active
    Contents, // Safe and the active window has contents
    Editor,   // Safe and the data editor is the active window
};

// One row of the table: what the user sees of an action.
struct TActionDef {
    TZavActionId Id;
    const char *ObjectName;
    const char *Caption;
    const char *Shortcut; // portable text ("Ctrl+O"), empty for none
    const char *ShortHint; // tooltip
    const char *LongHint;  // status bar
    TActionRule Rule;
};

const std::array<TActionDef, ActionCount> &ActionDefs();
const TActionDef &ActionDef(TZavActionId id);

// What a command does and how its state follows the program. Execute runs
// as a command (TCommandScope), after its enabling has been checked again;
// Condition is an extra test on top of the table's rule and the frame's
// own condition; Update may relabel or check the action after enabling.
struct TActionHandler {
    std::function<void()> Execute;
    std::function<bool()> Condition;
    std::function<void(QAction &)> Update;
};

// The actions themselves: created from the table, owned by parent, each
// with its object name, caption, shortcut, tooltip (short hint) and status
// tip (long hint). An action without a handler stays disabled.
class TActionTable : public QObject {
    Q_OBJECT
public:
    explicit TActionTable(QObject *parent);

    QAction *Action(TZavActionId id) const { return m_actions[static_cast<std::size_t>(id)]; }

    // Gives an action its handler, replacing an earlier one.
    void Wire(TZavActionId id, TActionHandler handler);
    bool IsWired(TZavActionId id) const;
    const TActionHandler &Handler(TZavActionId id) const { return m_handlers[static_cast<std::size_t>(id)]; }

private:
    std::array<QAction *, ActionCount> m_actions{};
    std::array<TActionHandler, ActionCount> m_handlers{};
};

} // namespace zav
