#pragma once

#include "app/ActionTable.h"
#include "foundation/ui/DocumentWindows.h"
#include "foundation/ui/ExceptionHook.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;

namespace zav {

class TPlxForm;
class TRecentFileList2;
class TStatusBarAdapter;

// The program's main window: the document area, the menus and toolbars
// made from the one action table, the status bar, the recent-file list,
// and the start-up and close sequences.
//
// Commands of windows built elsewhere plug in through Wire():
//   ZavFrame->Wire(ActAnalyStats, {.Execute = [] { ... }});
// The action is enabled by its table rule and the frame's own condition
// for it (window kind, data set contents; ActionCondition), plus the
// handler's Condition when given. Unwired actions stay disabled.
class TZavFrame : public QMainWindow, public TErrorQueueTarget {
    Q_OBJECT
public:
    // The toolbars, in the order of their context-menu items.
    enum TToolbarId { tbFile, tbEdit, tbData, tbAnalyses, tbGraphs, tbOptions, tbWindow, tbHelp, ToolbarCount };

    // Creation (titles, the desktop manager, the status controller over
    // the status bar, the default toolbar layout).
    explicit TZavFrame(QWidget *parent = nullptr);
    ~TZavFrame() override;

    // The first showing: theme, recent files, placement, the file named on
    // the command line or the last desktop, first-run help and the warning
    // about equal separators. arguments excludes the program's name.
    void FormShow(const QStringList &arguments);

    // ---- the action table ----
    TActionTable &Actions() const { return *m_actions; }
    QAction *Action(TZavActionId id) const { return m_actions->Action(id); }
    void Wire(TZavActionId id, TActionHandler handler);
    // Whether the action may run now (rule, frame condition, handler's
    // condition); its handler checks this again before running.
    bool ActionAllowed(TZavActionId id) const;
    // Runs the action's handler as a command when it is allowed.
    void ExecuteAction(TZavActionId id);
    // Recomputes every action's state. Runs before the event loop waits,
    // when the busy state or the active window changes and before a menu
    // opens.
    void UpdateActions();

    // Runs a command: inside a TCommandScope, with the silent abort dropped
    // and any other error shown by the error display.
    static void RunCommand(const std::function<void()> &command);

    // ---- queries of the active window ----
    QMdiArea *MdiArea() const { return m_mdiArea; }
    TPlxForm *ActiveForm() const;
    TActiveWindowKind ActiveWindowKind() const;
    bool IsDataWindowActive() const;
    bool IsBusy() const;
    bool CanRunCommand() const;
    bool ActiveWindowHasContents() const;

    // ---- files ----
    // Opens a data file, or a desktop when the extension (lower case,
    // first four characters) is ".zdk": the command line and dropped files.
    void OpenFileByName(const std::string &fileName);
    void FileOpenExecute();
    void FileReopenItemExecute(QAction *item);
    // The Open dialog; replaceable so that tests need no file dialog.
    // Returns false when cancelled.
    std::function<bool(std::string &fileName, bool &readOnly)> OpenDialog;

    // Closes everything with the save questions (before the update
    // installer runs); true when everything closed.
    bool CloseAllWindows();

    // ---- messages ----
    // The exception hook's announcement: 999 is its ping, answered 999.
    int ErrorQueued(int kind) override;
    // The data set changed: refresh the status window; after a save
    // (kind 1) outside desktop saving the file joins the recent list.
    void DataChanged(const std::string &fileName, int kind);

    // ---- toolbars and colours ----
    QToolBar *Toolbar(TToolbarId id) const { return m_toolbars[static_cast<std::size_t>(id)]; }
    QMenu *ToolbarsMenu() const { return m_toolbarsMenu; }
    // The toolbar context menu: one check item per toolbar and "&Reset toolbars".
    QMenu *createPopupMenu() override;
    void SaveDefaultToolbars();
    void ResetToolbars();
    void ApplyColors();

    void OptionsPreferencesExecute();

    // ---- caption and window arrangement ----
    // The program's own caption (with the desktop's name when one is
    // open). The caption shown adds " - [" + caption + "]" of the active
    // document window only while that window is maximised.
    void SetCaption(const QString &caption);
    QString Caption() const { return m_caption; }
    // Window > Cascade: the document windows overlap, each a title bar's
    // height below and right of the one behind it, all at the size they
    // first open at, so that every one shows its contents.
    void CascadeWindows();

    TRecentFileList2 *RecentFileList = nullptr;
    QTimer *IniChangeTimer = nullptr;
    QMenu *ReopenMenu = nullptr;
    QMenu *WindowMenu = nullptr;

signals:
    // The locale-dependent lists were rebuilt after a change of the
    // system's regional settings; the data editor reloads its grid.
    void localeRefreshed();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildMenus();
    void buildToolbars();
    void buildStatusBar();
    void wireOwnActions();
    bool ActionCondition(TZavActionId id) const;
    bool RuleHolds(TActionRule rule) const;
    void updateSpecialActions();
    // The status bar's "Modified" panel follows the active window.
    void showModifiedState() const;
    void runCloseSequence();
    void storeToolbars(const char *section) const;
    bool loadToolbars(const char *section);
    void openStartupFile(const QStringList &arguments);
    void IniChangeTimerTimer();
    void RefreshLocale();
    void warnAboutSeparators() const;
    void showFirstRunHelp() const;
    void forwardToActive(void (TPlxForm::*operation)());
    void arrangeIcons();
    void showCaption();
    void watchWindowState(QMdiSubWindow *window);

    QMdiArea *m_mdiArea = nullptr;
    TActionTable *m_actions = nullptr;
    TStatusBarAdapter *m_statusAdapter = nullptr;
    std::array<QToolBar *, ToolbarCount> m_toolbars{};
    QMenu *m_toolbarsMenu = nullptr;
    QAction *m_filterMenuItem = nullptr;
    bool m_updating = false;
    QString m_caption;
    bool m_showingCaption = false;
};

// The main window; null before it is created and after it is gone.
extern TZavFrame *ZavFrame;

} // namespace zav
