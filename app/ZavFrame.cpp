/*
 * Runs the main window: it builds the actions, menus, toolbars and status bar and passes commands
 * to the desktop, the data or the active document window. A command goes through ExecuteAction,
 * which asks ActionAllowed, runs the handler inside RunCommand, where exceptions end, and then
 * refreshes the actions. UpdateActions uses the same ActionAllowed to enable them, also whenever
 * the event loop is about to wait. State is shared through globals such as Desktop, CurrentData
 * and StatusCtrls, which the destructor clears in a fixed order. FormShow follows construction and
 * brings in the stored settings; closeEvent writes them back.
 */
#include "app/ZavFrame.h"

#include "app/AboutBox.h"
#include "app/ActionIcons.h"
#include "app/AppTheme.h"
#include "app/Desktop.h"
#include "app/DesktopCommands.h"
#include "app/GlobalPrefs.h"
#include "app/GraphCommands.h"
#include "app/HelpViewer.h"
#include "app/ResultsWin.h"
#include "app/SplashScreen.h"
#include "app/StatusWin.h"
#include "app/SystemLocale.h"
#include "app/UpdateCheck.h"
#include "app/ZavPreferences.h"
#include "base/Exceptions.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ui/DataClipboardQt.h"
#include "datamodel/ui/DataFileDialogs.h"
#include "editor/GridNameLists.h"
#include "editor/SpreadForm.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxDLib.h"
#include "foundation/PlxIniFile.h"
#include "foundation/ScopedFlag.h"
#include "foundation/SettingsFallback.h"
#include "foundation/StatusCtrls.h"
#include "foundation/WindowPlacement.h"
#include "foundation/ui/HelpContext.h"
#include "foundation/ui/MainForm.h"
#include "foundation/ui/PendingClose.h"
#include "foundation/ui/PlxFileDialogs.h"
#include "foundation/ui/PlxForm.h"
#include "foundation/ui/PrinterSetupDlg.h"
#include "foundation/ui/RecentFileList.h"
#include "foundation/ui/StatusBarAdapter.h"
#include "foundation/ui/ThemeColor.h"
#include "foundation/ui/WindowUtils.h"
#include "graphs/GraphicsWin.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace zav {

// Set at the start of the constructor and cleared at the end of the destructor, so other code can
// reach the frame only in between.
TZavFrame *ZavFrame = nullptr;

namespace {

constexpr const char *MainCaptionText = "Zavina 3";
constexpr const char *ProgramSection = "Zavina";
constexpr const char *WindowsSection = "WindowsInfo";
constexpr const char *WebsiteAddress = "https://zavina.example.org/";
constexpr int MainHelpTopic = 65004;
constexpr int FirstRunHelpTopic = 2;
// Each locale event starts the timer again, so a burst of them leads to one refresh, a second
// after the last.
constexpr int LocaleRefreshDelayMs = 1000;
// Until the user has placed the main window, it takes this much of the screen.
constexpr double FirstStartScreenShare = 0.8;

// Separators between groups of menu items and toolbar buttons.
constexpr TZavActionId Separator = ActionCount;

const char *const ToolbarNames[] = {"File", "Edit", "Data", "Analyses", "Graphs", "Options", "Window", "Help"};

// The command line, drops and the recent list look at the extension's
// first four characters only.
bool isDesktopFile(const std::string &fileName)
{
    // As only four characters count, ".zdkx" passes as well, while ".zd" does not.
    return LowerExtension(fileName).substr(0, 4) == ".zdk";
}

// Storing and loading must both build the key here, or a saved layout would not be found again.
std::string toolbarKey(const char *section)
{
    return AppSettings->GetFileName() + "\\" + section;
}

} // namespace

// ---------------------------------------------------------------- creation

TZavFrame::TZavFrame(QWidget *parent) : QMainWindow(parent)
{
    ZavFrame = this;
    SetMainForm(this);
    setObjectName(QStringLiteral("ZavFrame"));
    QApplication::setApplicationName(QStringLiteral("Zavina"));
    SetCaption(QString::fromLatin1(MainCaptionText));
    // Every window of the program, document windows included, shows it.
    QApplication::setWindowIcon(ProgramIcon());
    setWindowIcon(ProgramIcon());
    InstallHelpViewer();
    InstallGraphicsWinHost();
    SetErrorQueueTarget(this);

    m_mdiArea = new QMdiArea;
    m_mdiArea->setObjectName(QStringLiteral("MDIClient"));
    // With this policy the area's context menu consists of the actions added to it further down.
    m_mdiArea->setContextMenuPolicy(Qt::ActionsContextMenu);
    setCentralWidget(m_mdiArea);
    // The signal also comes with null when the last window is deactivated, which watchWindowState
    // allows for. The window's state is watched because maximizing it changes the frame's caption.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        watchWindowState(window);
        showCaption();
        UpdateActions();
    });

    Desktop = new TDesktop;
    m_actions = new TActionTable(this);
    // These four show a state besides running a command. Qt flips the check mark of such an action
    // on each click by itself, so updateSpecialActions afterwards sets it to what really holds.
    for (TZavActionId id : {ActDataEdit, ActDataGroup, ActDataFilter, ActWinNotepad})
        Action(id)->setCheckable(true);
    // The icons must be set before buildMenus, which copies one of them. The lambda keeps its own
    // copy of the id and so needs nothing of def after the loop.
    for (const TActionDef &def : ActionDefs()) {
        Action(def.Id)->setIcon(ActionIcon(def.Id));
        connect(Action(def.Id), &QAction::triggered, this, [this, id = def.Id] { ExecuteAction(id); });
    }
    m_mdiArea->addActions({Action(ActFileOpen), Action(ActFileSaveDesktop), Action(ActFileRestoreDesktop)});

    buildStatusBar();
    RecentFileList = new TRecentFileList2(this);
    // The recent files have no ids in the action table and bypass ExecuteAction. They therefore
    // need their own RunCommand for errors and their own busy test in OnUpdate.
    RecentFileList->OnExecute = [this](QAction *item) { RunCommand([this, item] { FileReopenItemExecute(item); }); };
    RecentFileList->OnUpdate = [this](QAction *item) { item->setEnabled(!IsBusy()); };
    // The menus must exist before Wire() is first called: it ends in UpdateActions, which uses
    // m_filterMenuItem, created here.
    buildMenus();
    buildToolbars();
    wireOwnActions();
    WireDesktopCommands(*this);

    IniChangeTimer = new QTimer(this);
    IniChangeTimer->setObjectName(QStringLiteral("IniChangeTimer"));
    IniChangeTimer->setSingleShot(true);
    IniChangeTimer->setInterval(LocaleRefreshDelayMs);
    connect(IniChangeTimer, &QTimer::timeout, this, [this] { IniChangeTimerTimer(); });

    setAcceptDrops(true);
    // The 546 leaves out the menu bar and the status bar. Their wanted heights are added, so that
    // larger ones do not take room from the rest.
    resize(792, 546 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    SetDataChangedHandler([this](const std::string &fileName, int kind) { DataChanged(fileName, kind); });
    InstallDataFileDialogs(this, FilePreview);
    RefreshLocale();
    // Must come after buildToolbars and before FormShow loads the user's own layout, so that what
    // is stored as the default is the built arrangement.
    SaveDefaultToolbars();
    // The signal comes whenever the event loop has run out of work. The actions thus catch up with
    // changes of state that nobody reported.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { UpdateActions(); });
    UpdateActions();
}

TZavFrame::~TZavFrame()
{
    // First everything is cut off that could still call into the half destroyed frame: the update
    // look, the idle signal, the data handler and the error queue.
    CancelUpdateCheck();
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread()))
        disconnect(dispatcher, nullptr, this, nullptr);
    SetDataChangedHandler({});
    SetErrorQueueTarget(nullptr);
    // Document windows go before the objects they rely on.
    for (QMdiSubWindow *window : m_mdiArea->subWindowList())
        delete window;
    // The pointers are set to null as their objects go, since functions such as IsBusy and
    // UpdateActions test them. StatusCtrls works on panels of the status bar, which the base class
    // deletes only after this body, so it is released while they still exist.
    delete CurrentData;
    CurrentData = nullptr;
    StatusCtrls.reset();
    delete Desktop;
    Desktop = nullptr;
    SetHelpHandler({});
    ZavFrame = nullptr;
}

void TZavFrame::buildStatusBar()
{
    m_statusAdapter = new TStatusBarAdapter(statusBar());
    statusBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(statusBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The new menu is a child of the frame; without the unique_ptr each right click would
        // leave one more behind until the program ends.
        std::unique_ptr<QMenu> menu(createPopupMenu());
        menu->exec(statusBar()->mapToGlobal(at));
    });
    // Rules other than Always depend on Busy(), so a report from the status controls has the
    // actions worked out anew. Closes held back by a running operation also get their turn then.
    StatusCtrls = std::make_unique<TStatusCtrls>(*m_statusAdapter, [this](TStatusCtrls &) {
        UpdateActions();
        ScheduleCarryOutOfPendingCloses();
    });
}

// ---------------------------------------------------------------- menus and toolbars

void TZavFrame::buildMenus()
{
    const auto addMenu = [this](const char *title, std::initializer_list<TZavActionId> ids) {
        QMenu *menu = menuBar()->addMenu(QString::fromLatin1(title));
        // The object name is the title without its ampersand plus "Menu": "&File" gives
        // "FileMenu".
        menu->setObjectName(QString::fromLatin1(title).remove(QLatin1Char('&')) + QStringLiteral("Menu"));
        // Worked out once more just before the menu opens, so that it does not show the state of
        // the last idle moment.
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
        for (TZavActionId id : ids) {
            if (id == Separator)
                menu->addSeparator();
            else
                menu->addAction(Action(id));
        }
        return menu;
    };
    QMenu *file = addMenu("&File", {ActFileNew, ActFileOpen, ActFileReopen});
    // The recent files are the Reopen action's submenu.
    ReopenMenu = new QMenu(this);
    ReopenMenu->setObjectName(QStringLiteral("ReopenMenu"));
    Action(ActFileReopen)->setMenu(ReopenMenu);
    // The cast gives both branches of the choice the type void, since addSeparator returns an
    // action.
    for (TZavActionId id : {ActFileClose, ActFileSave, ActFileSaveDataAs, Separator, ActFileRestoreDesktop,
                            ActFileSaveDesktop, ActFileSaveDesktopAs, Separator, ActFileImport, ActFileExport,
                            Separator, ActFilePrint, ActFilePrintSetup, ActFilePageSetup, Separator, ActFileExit})
        id == Separator ? (void)file->addSeparator() : file->addAction(Action(id));
    addMenu("&Edit", {ActEditUndo, ActEditRedo, Separator, ActEditCut, ActEditCopy, ActEditPaste, ActEditDelete,
                      Separator, ActEditSelectAll, ActEditDeletePage, ActEditInsRowCol, ActEditDelRowCol});
    QMenu *data = addMenu("&Data", {ActDataTitle, ActDataEdit, ActDataFreq, ActDataVarChange, ActDatLayout,
                                    ActDataConvertXY, ActDataGroup});
    // The menu shows the filter command with an ellipsis, the toolbar without.
    m_filterMenuItem = data->addAction(QStringLiteral("Fi&lter Data..."));
    m_filterMenuItem->setObjectName(QStringLiteral("ActDataFilterMenuItem"));
    m_filterMenuItem->setCheckable(true);
    // Tip and icon are copied once, here; the enabled and checked state follows with each update.
    m_filterMenuItem->setStatusTip(Action(ActDataFilter)->statusTip());
    m_filterMenuItem->setIcon(Action(ActDataFilter)->icon());
    connect(m_filterMenuItem, &QAction::triggered, this, [this] { ExecuteAction(ActDataFilter); });
    for (TZavActionId id : {ActDataDefineVect, ActDataSort, ActDataFill, Separator, ActDataFind, ActDataReplace})
        id == Separator ? (void)data->addSeparator() : data->addAction(Action(id));
    addMenu("&Analyses", {ActAnalyStats, ActAnalyPair, ActAnalyCorr});
    addMenu("&Graphs", {ActGraHisto, ActGraHisto2, ActGra2Vect, ActGraRaw, ActGraDistrib, ActGra2Samp, Separator,
                        ActGraEdit});
    addMenu("&Options", {ActOptFont, ActOptFormat, ActOptPref});
    WindowMenu = addMenu("&Window", {});
    // The menu is filled anew each time it opens, because its lower part lists the document
    // windows open at that moment.
    connect(WindowMenu, &QMenu::aboutToShow, this, [this] {
        // Deletes the window items, which the menu made for itself last time, but only takes out
        // the shared actions, which others own and still use.
        WindowMenu->clear();
        WindowMenu->addAction(Action(ActWinNotepad));
        WindowMenu->addSeparator();
        for (TZavActionId id : {ActWinArrange, ActWinCascade, ActWinCloseAll, ActWinMinimizeAll, ActWinTile})
            WindowMenu->addAction(Action(id));
        const QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList();
        if (!windows.isEmpty())
            WindowMenu->addSeparator();
        int number = 1;
        for (QMdiSubWindow *window : windows) {
            // The number after the ampersand serves as the shortcut key: the first window, titled
            // "Data", becomes "&1 Data".
            QAction *item = WindowMenu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(window->windowTitle()));
            item->setCheckable(true);
            item->setChecked(window == m_mdiArea->activeSubWindow());
            connect(item, &QAction::triggered, m_mdiArea, [this, window] {
                // A document window first gets back the form it had before it was minimized; a
                // window of another class is only activated.
                if (auto *form = qobject_cast<TPlxForm *>(window))
                    form->ShowAsBeforeMinimized();
                m_mdiArea->setActiveSubWindow(window);
            });
        }
    });
    addMenu("&Help", {ActHelpIndex, ActHelpUpdates, ActHelpWebsite, ActHelpAbout});
}

void TZavFrame::buildToolbars()
{
    const auto addBar = [this](TToolbarId id, Qt::ToolBarArea area, std::initializer_list<TZavActionId> ids) {
        auto *bar = new QToolBar(QString::fromLatin1(ToolbarNames[id]), this);
        // saveState and restoreState recognise a toolbar by its object name, so a renamed one no
        // longer finds its place in layouts stored earlier.
        bar->setObjectName(QString::fromLatin1(ToolbarNames[id]) + QStringLiteral("Toolbar"));
        bar->setIconSize(QSize(20, 20));
        for (TZavActionId action : ids) {
            if (action == Separator)
                bar->addSeparator();
            else
                bar->addAction(Action(action));
        }
        addToolBar(area, bar);
        // Every toolbar id must get its bar here: createPopupMenu and ResetToolbars walk through
        // m_toolbars without testing for null.
        m_toolbars[static_cast<std::size_t>(id)] = bar;
    };
    addBar(tbFile, Qt::TopToolBarArea,
           {ActFileOpen, ActFileExit, ActFileNew, Separator, ActFilePrint, ActFileSave, ActFileImport, ActFileExport,
            ActFileClose, ActFileRestoreDesktop, ActFileSaveDesktop, ActFilePrintSetup, ActFilePageSetup});
    addBar(tbEdit, Qt::TopToolBarArea,
           {ActEditCut, ActEditCopy, ActEditPaste, ActEditUndo, ActEditDelete, ActEditDeletePage, ActEditInsRowCol,
            ActEditDelRowCol, ActEditRedo});
    // The data commands start a second row, so that no button is hidden
    // behind the toolbar's extension arrow in a window of normal width.
    addToolBarBreak(Qt::TopToolBarArea);
    addBar(tbData, Qt::TopToolBarArea,
           {ActDataTitle, ActDataEdit, ActDataFreq, ActDataVarChange, ActDatLayout, ActDataGroup, ActDataSort,
            ActDataFill, ActDataFind, ActDataReplace, ActDataConvertXY, ActDataDefineVect, ActDataFilter});
    addBar(tbOptions, Qt::TopToolBarArea, {ActOptFont, ActOptFormat, ActOptPref});
    addBar(tbWindow, Qt::TopToolBarArea, {ActWinNotepad, ActWinCascade, ActWinTile});
    addBar(tbHelp, Qt::TopToolBarArea, {ActHelpIndex});
    addBar(tbAnalyses, Qt::LeftToolBarArea, {ActAnalyStats, ActAnalyPair, ActAnalyCorr});
    addBar(tbGraphs, Qt::LeftToolBarArea,
           {ActGraHisto, ActGra2Samp, ActGraHisto2, ActGra2Vect, ActGraDistrib, ActGraEdit, ActGraRaw});
    // The analyses toolbar is called after what it holds.
    Toolbar(tbAnalyses)->setObjectName(QStringLiteral("StatisticsToolbar"));
}

// Keeps Qt's saved state, with the place and visibility of each bar, as one binary value. The
// section tells the user's layout, "Toolbar", from the one to go back to, "DefaultToolbar".
// Without a settings store nothing is written and nothing reported.
void TZavFrame::storeToolbars(const char *section) const
{
    if (!AppSettings || !AppSettings->Store())
        return;
    const QByteArray state = saveState();
    AppSettings->Store()->WriteValue(toolbarKey(section), "State",
                                     TRegValue::FromBinary(std::vector<uint8_t>(state.begin(), state.end())));
}

// Returns false when there is no store, no value or one of another type, and when Qt does not
// accept the bytes. FormShow and ResetToolbars ignore the result and go on with the bars as they
// stand.
bool TZavFrame::loadToolbars(const char *section)
{
    if (!AppSettings || !AppSettings->Store())
        return false;
    const std::optional<TRegValue> value = AppSettings->Store()->ReadValue(toolbarKey(section), "State");
    if (!value || value->Type != TRegValueType::Binary)
        return false;
    const QByteArray state(reinterpret_cast<const char *>(value->Bytes.data()),
                           static_cast<qsizetype>(value->Bytes.size()));
    return restoreState(state);
}

void TZavFrame::SaveDefaultToolbars()
{
    // The mark is set at the first start, so the default is written once per settings file and
    // later changes by the user cannot get into it.
    if (!AppSettings || ReadIntegerOrDefault("Toolbar", "Saved", 0) == 1)
        return;
    AppSettings->WriteInteger("Toolbar", "Saved", 1);
    // Hidden before the state is stored, so that the default itself has these three bars hidden.
    for (TToolbarId id : {tbOptions, tbHelp, tbWindow})
        Toolbar(id)->hide();
    storeToolbars("DefaultToolbar");
}

void TZavFrame::ResetToolbars()
{
    // Showing every bar first gives a full set even when no default can be read; a stored default
    // then hides again those it holds as hidden.
    for (QToolBar *bar : m_toolbars)
        bar->show();
    loadToolbars("DefaultToolbar");
}

// Replaces the menu Qt opens for a right click on a toolbar, and serves the status bar as well.
// The caller becomes the owner of the menu.
QMenu *TZavFrame::createPopupMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ToolbarsPopupMenu"));
    for (QToolBar *bar : m_toolbars) {
        QAction *item = menu->addAction(bar->windowTitle());
        item->setCheckable(true);
        // Set before the signal is connected, so that filling in the check mark does not itself
        // switch the bar.
        item->setChecked(bar->isVisible());
        connect(item, &QAction::toggled, bar, &QToolBar::setVisible);
    }
    menu->addSeparator();
    QAction *reset = menu->addAction(QStringLiteral("&Reset toolbars"));
    reset->setObjectName(QStringLiteral("Resettoolbars1"));
    connect(reset, &QAction::triggered, this, [this] { ResetToolbars(); });
    return menu;
}

// ---------------------------------------------------------------- first showing

void TZavFrame::FormShow(const QStringList &arguments)
{
    const int theme = GlobalPrefs->GetThemeIndex();
    ApplyTheme(theme);
    // The theme's own page colour: the windows' palettes may not have
    // taken up the new application palette yet.
    GlobalPrefs->SetThemeColor(QColorToTColor(ThemePageColor(theme)));
    // Takes its colour from GlobalPrefs, so it has to follow SetThemeColor.
    ApplyColors();

    if (AppSettings)
        RecentFileList->SetIniFileName(AppSettings->GetFileName());
    RecentFileList->SetReopenMenu(ReopenMenu);
    RecentFileList->SetMaxRecFiles(GlobalPrefs->GetRecentFiles());

    // Without settings an empty placement stands in, which takes the same path as a first start.
    const TWindowPlacement placement =
        AppSettings ? LoadPlacementFromIni(*AppSettings, WindowsSection, "TZavFrame") : TWindowPlacement{};
    // A stored position is used only while it is still usable, for instance not after its screen
    // has been removed.
    if (placement.IsStored() && IsUsablePlacement(placement))
        setGeometry(PlacementRectOnScreens(placement));
    else
        FitMainFormToScreen(this, FirstStartScreenShare);
    if (AppSettings) {
        loadToolbars("Toolbar");
        // Maximized is added to the state after the normal geometry was set, so that leaving it
        // later leads back to that rectangle.
        if (placement.IsStored() && placement.ShowCmd == swShowMaximized)
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    show();
    // Lets the window appear and paint itself before a file is loaded, which can take a while.
    QCoreApplication::processEvents();

    openStartupFile(arguments);
    // The splash goes before the help, the update question and the warning, which could otherwise
    // open behind it.
    ReleaseSplashScreen();
    QCoreApplication::processEvents();
    showFirstRunHelp();
    // The check may put a question and may fail; RunCommand turns an error into a message and the
    // start goes on.
    RunCommand([] { AutoCheckForUpdates("Zavina", "Zavina", InstalledVersionText, UpdateListAddress); });
    warnAboutSeparators();
    UpdateActions();
}

void TZavFrame::openStartupFile(const QStringList &arguments)
{
    // A file that cannot be opened ends in a message from RunCommand, and FormShow carries on with
    // an empty frame.
    RunCommand([&] {
        if (arguments.isEmpty()) {
            // Without arguments the last desktop is opened, but only if the user wants it restored
            // and there are settings to read its name from.
            if (!GlobalPrefs->GetAutoRestore() || !AppSettings)
                return;
            const std::string lastDesk = AppSettings->ReadString(ProgramSection, "LastDesk", "");
            if (lastDesk.empty())
                return;
            // A desktop deleted since is forgotten: keeping its name would
            // show it in the caption and write it anew at exit.
            if (!fs::exists(lastDesk)) {
                AppSettings->WriteString(ProgramSection, "LastDesk", "");
                return;
            }
            Desktop->DesktopName = lastDesk;
            Desktop->LoadDesktop(lastDesk, false);
            return;
        }
        // An option ("-x") is no file, but it still keeps the last desktop closed.
        const QString first = arguments.first();
        // Only the first argument is looked at: "data.zav" is opened, while "-x" and an empty one
        // open nothing.
        if (!first.isEmpty() && !first.startsWith(QLatin1Char('-')))
            OpenFileByName(first.toStdString());
    });
}

void TZavFrame::showFirstRunHelp() const
{
    // A missing mark counts as a first run.
    if (!AppSettings || !ReadBoolOrDefault(ProgramSection, "FirstRun", true))
        return;
    if (HelpTopicExists(FirstRunHelpTopic))
        ShowHelpContext(FirstRunHelpTopic);
    // Cleared even when the topic does not exist, so the next start does not try again.
    AppSettings->WriteBool(ProgramSection, "FirstRun", false);
}

void TZavFrame::warnAboutSeparators() const
{
    const TLocale &locale = CurrentLocale();
    // If both were a comma, "1,234" could be read as over a thousand or as a little more than one.
    if (locale.DecimalSeparator != locale.ThousandSeparator)
        return;
    TaskMessageDlg("Warning - the Windows settings for decimal point and the digit group separator are the same. "
                   "This can cause problems in displaying numbers.",
                   mtWarning, mbOK);
}

// ---------------------------------------------------------------- actions

void TZavFrame::Wire(TZavActionId id, TActionHandler handler)
{
    // Unlike the table's own Wire, which wireOwnActions uses, this refreshes the actions at once,
    // so a command wired later is enabled without waiting for the next idle moment.
    m_actions->Wire(id, std::move(handler));
    UpdateActions();
}

// Runs a command so that no exception leaves it: EAbort ends it silently, an Exception is shown
// with its text, and anything else goes to AppExceptionHandler. The caller is not told about a
// failure. One that needs to know sets a flag as the last step of its command, as CloseAllWindows
// and closeEvent do.
void TZavFrame::RunCommand(const std::function<void()> &command)
{
    // Stands outside the try block, so the scope still holds while an error message is shown.
    TCommandScope scope;
    try {
        command();
    } catch (const EAbort &) {
    } catch (const Exception &error) {
        ErrorMsg(error.what());
    } catch (...) {
        AppExceptionHandler(std::current_exception());
    }
}

void TZavFrame::ExecuteAction(TZavActionId id)
{
    // Asked again at the moment of running, since the state may have changed after the action was
    // last enabled.
    if (!ActionAllowed(id)) {
        UpdateActions();
        return;
    }
    // A copy, so that a command that changes the table while it runs does not take away the
    // function being executed.
    const std::function<void()> execute = m_actions->Handler(id).Execute;
    RunCommand(execute);
    UpdateActions();
}

bool TZavFrame::ActionAllowed(TZavActionId id) const
{
    // The order matters: an action nobody has wired is refused before its handler is looked at.
    // The general rule and the condition for the id come next, and the handler's own condition has
    // the last word.
    if (!m_actions->IsWired(id) || !RuleHolds(ActionDef(id).Rule) || !ActionCondition(id))
        return false;
    const TActionHandler &handler = m_actions->Handler(id);
    return !handler.Condition || handler.Condition();
}

bool TZavFrame::RuleHolds(TActionRule rule) const
{
    // Idle also holds with no document window open, while Safe, Contents and Editor go through
    // CanRunCommand and so need an active one.
    switch (rule) {
    case TActionRule::Always:
        return true;
    case TActionRule::Idle:
        return !IsBusy();
    case TActionRule::Safe:
        return CanRunCommand();
    case TActionRule::Contents:
        return CanRunCommand() && ActiveWindowHasContents();
    case TActionRule::Editor:
        return CanRunCommand() && ActiveWindowKind() == awDataEditor;
    }
    return false;
}

bool TZavFrame::ActionCondition(TZavActionId id) const
{
    // These values are gathered so that a missing window or missing data gives false or zero, and
    // the cases below need few tests of their own.
    const TActiveWindowKind kind = ActiveWindowKind();
    const TPlxForm *active = ActiveForm();
    const bool hasPage = active && !active->IsEmpty();
    const bool selection = active && active->HasSelection();
    const TZav2Dat *data = CurrentData;
    const int32_t variables = data ? data->GetVariableCount() : 0;
    switch (id) {
    case ActFileReopen:
        return RecentFileList && RecentFileList->Count() > 0;
    case ActFileSave:
        if (!m_mdiArea->subWindowList().isEmpty() && data && data->ReadOnly)
            return false;
        return data && data->IsModified();
    case ActFileSaveDesktop:
        return Desktop && !Desktop->ReadOnly;
    case ActEditUndo:
        return active && active->UndoStack->GetUndoState().Enabled;
    case ActEditRedo:
        return active && active->UndoStack->GetRedoState().Enabled;
    // The data editor can cut and copy whether or not a selection is reported; the notepad needs
    // one for both.
    case ActEditCut:
        return kind == awDataEditor || (kind == awNotepad && selection);
    case ActEditCopy:
        return kind == awDataEditor || ((kind == awResultsWin || kind == awGraphicsWin) && hasPage) ||
               (kind == awNotepad && selection);
    case ActEditPaste:
        return (kind == awDataEditor || kind == awNotepad) && DesktopClipboardHasText();
    case ActEditDelete:
        return kind == awDataEditor || kind == awNotepad;
    case ActEditSelectAll:
        return kind == awDataEditor || kind == awResultsWin || kind == awNotepad;
    case ActEditDeletePage:
        return (kind == awResultsWin || kind == awGraphicsWin) && hasPage;
    case ActDataTitle:
        return data && !data->ReadOnly;
    // At least two variables are needed; one is too few, and no data at all counts as none.
    case ActDatLayout:
    case ActDataGroup:
    case ActGra2Samp:
        return variables > 1;
    case ActAnalyStats:
    case ActGraHisto:
    case ActGraRaw:
    case ActGraDistrib:
        return data && data->HasCircularData();
    case ActAnalyPair:
        return data && data->HasTwoCircularSamples();
    case ActAnalyCorr:
        return data && (data->HasTwoCircularSamples() || data->HasCircularAndLinearData());
    case ActGraHisto2:
    case ActGra2Vect:
        return data && data->HasCircularAndTwoNumeric();
    // The graphs window need not be the active one, only exist and hold something, because the
    // command brings it to the front itself.
    case ActGraEdit: {
        const TPlxForm *graphs = DocumentWindow(awGraphicsWin);
        return graphs && !graphs->IsEmpty();
    }
    case ActOptFormat:
        return kind == awDataEditor || kind == awResultsWin;
    // For the remaining actions the rule and the handler's own condition decide alone.
    default:
        return true;
    }
}

void TZavFrame::UpdateActions()
{
    // The work below can lead back here, for instance when a change of the modified text makes the
    // status controls report, so a nested call returns at once. The table is missing only while
    // the frame is being built.
    if (m_updating || !m_actions)
        return;
    // Cleared again on leaving, also by an exception; a flag left standing would stop all later
    // updates.
    const TScopedFlag updating(m_updating);
    for (const TActionDef &def : ActionDefs()) {
        QAction *action = Action(def.Id);
        const bool allowed = ActionAllowed(def.Id);
        // Written only on a difference, as this runs at every idle moment.
        if (action->isEnabled() != allowed)
            action->setEnabled(allowed);
    }
    // Must follow the loop above, because the filter's menu item copies the enabled state just
    // set.
    updateSpecialActions();
    showModifiedState();
    // The handlers' own updates come last, so they can replace a text or a state set before.
    for (const TActionDef &def : ActionDefs())
        if (const auto &update = m_actions->Handler(def.Id).Update)
            update(*Action(def.Id));
}

void TZavFrame::updateSpecialActions()
{
    const TPlxForm *active = ActiveForm();
    const auto setUndoState = [&](TZavActionId id, bool undo) {
        QAction *action = Action(id);
        // Caption and hint come from the active window's undo stack, so they change with the
        // window in front. When no command can run, the plain names stand in and the hint says
        // why.
        if (CanRunCommand() && active) {
            const TUndoActionState state = undo ? active->UndoStack->GetUndoState() : active->UndoStack->GetRedoState();
            action->setText(QString::fromStdString(state.Caption));
            action->setStatusTip(QString::fromStdString(state.Hint));
        } else {
            action->setText(undo ? QStringLiteral("&Undo") : QStringLiteral("&Redo"));
            action->setStatusTip(undo ? QStringLiteral("Command not available; nothing to undo.")
                                      : QStringLiteral("Command not available; nothing to redo."));
        }
    };
    setUndoState(ActEditUndo, true);
    setUndoState(ActEditRedo, false);

    const TActiveWindowKind kind = ActiveWindowKind();
    // Each kind not named here, as well as no window at all, exports the data.
    const QString exportHint = kind == awResultsWin    ? QStringLiteral("Export results")
                               : kind == awGraphicsWin ? QStringLiteral("Export graphs")
                               : kind == awNotepad     ? QStringLiteral("Export notes")
                                                       : QStringLiteral("Export data");
    Action(ActFileExport)->setToolTip(exportHint);
    Action(ActFileExport)->setStatusTip(exportHint);

    // A check mark for the editor and the notepad means that the window exists, not that it is the
    // active one.
    Action(ActDataEdit)->setChecked(DocumentWindow(awDataEditor) != nullptr);
    Action(ActDataGroup)->setChecked(CurrentData && CurrentData->Grouping);
    Action(ActDataFilter)->setChecked(CurrentData && CurrentData->FilterActive);
    Action(ActWinNotepad)->setChecked(DocumentWindow(awNotepad) != nullptr);
    // The menu's filter item is not in the action table, so no loop reaches it and its state is
    // copied from the toolbar's action.
    m_filterMenuItem->setEnabled(Action(ActDataFilter)->isEnabled());
    m_filterMenuItem->setChecked(Action(ActDataFilter)->isChecked());
}

void TZavFrame::showModifiedState() const
{
    // The active window shows its own state; with none left, the text is emptied so that the last
    // window's state does not linger.
    if (TPlxForm *active = ActiveForm())
        active->ShowModifiedState();
    else if (StatusCtrls)
        StatusCtrls->SetModifiedText("");
}

void TZavFrame::arrangeIcons()
{
    // The minimized windows in a row along the bottom of the document area,
    // wrapping upwards when the row is full.
    const QSize area = m_mdiArea->viewport()->size();
    // x is the next free left edge and y the bottom edge of the current row. In an area of 500 by
    // 300, icons of 200 by 30 go to 0, 270 and 200, 270; the third would end at 600, so it starts
    // a new row at 0, 240.
    int x = 0;
    int y = area.height();
    for (QMdiSubWindow *window : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        // A window wider than the area is still placed at the left edge; without the test for x it
        // would leave an empty row below.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        window->move(x, y - size.height());
        x += size.width();
    }
}

void TZavFrame::CascadeWindows()
{
    // Minimized and hidden windows are left out, so they neither move nor count for the offset.
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *window : m_mdiArea->subWindowList(QMdiArea::StackingOrder))
        if (window->isVisible() && !window->isMinimized())
            windows.push_back(window);
    if (windows.isEmpty())
        return;
    const QSize area = m_mdiArea->viewport()->size();
    // One title bar's height keeps the title of each covered window in sight. At least 1 is taken,
    // so that windows never lie exactly on each other when a style reports none.
    const int step = std::max(1, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.first()));
    // How far the last window is shifted. In an area of 1000 by 800 with a step of 30, 12 windows
    // give 330, and the size becomes 670 by 470 instead of 750 by 600. With 20 windows the offset
    // is 570; only 430 by 230 would remain, so half the area, 500 by 400, is taken.
    const int offset = step * static_cast<int>(windows.size() - 1);
    // The share results and graphs first open at, less where the last window
    // would leave the area; never below half of it.
    const QSize size = QSize(area.width() * 3 / 4, area.height() * 3 / 4)
                           .boundedTo(area - QSize(offset, offset))
                           .expandedTo(area / 2);
    QPoint at(0, 0);
    // The window in front is placed last, so it stays in front.
    for (QMdiSubWindow *window : windows) {
        // A maximized window goes back to normal first, or it would not show the geometry set
        // below.
        if (window->isMaximized())
            window->showNormal();
        // A window may need more room than the common size, so each is checked against the area on
        // its own.
        const QSize own = size.expandedTo(window->minimumSizeHint());
        // The cascade starts over in the corner when a window would leave the area: one of 500 by
        // 400 at 420, 420 would end at 820 in a height of 800.
        if (at.x() + own.width() > area.width() || at.y() + own.height() > area.height())
            at = QPoint(0, 0);
        window->setGeometry(QRect(at, own));
        at += QPoint(step, step);
    }
}

void TZavFrame::SetCaption(const QString &caption)
{
    // The bare caption is kept apart, so that a document's title is always added to it and never
    // to an earlier result.
    m_caption = caption;
    showCaption();
}

void TZavFrame::showCaption()
{
    QString shown = m_caption;
    // The area is still null when the constructor sets the first caption. The current window is
    // asked for, not the active one, because it remains known while another program is in front.
    // With "Data" maximized, "Zavina 3" becomes "Zavina 3 - [Data]".
    const QMdiSubWindow *active = m_mdiArea ? m_mdiArea->currentSubWindow() : nullptr;
    if (active && active->isMaximized() && !active->windowTitle().isEmpty())
        shown += QStringLiteral(" - [") + active->windowTitle() + QLatin1Char(']');
    // Without a difference nothing is written, so no further title event arises.
    if (windowTitle() == shown)
        return;
    // Tells changeEvent that this title change is the frame's own; otherwise it would call this
    // function again.
    const TScopedFlag showing(m_showingCaption);
    setWindowTitle(shown);
}

void TZavFrame::watchWindowState(QMdiSubWindow *window)
{
    // A window is activated many times, and the unique connection keeps it to a single one. Qt
    // supports that for a member function but not for a lambda.
    if (window)
        connect(window, &QMdiSubWindow::windowStateChanged, this, &TZavFrame::showCaption, Qt::UniqueConnection);
}

void TZavFrame::forwardToActive(void (TPlxForm::*operation)())
{
    // Without an active document window the command quietly does nothing.
    if (TPlxForm *active = ActiveForm())
        (active->*operation)();
}

void TZavFrame::wireOwnActions()
{
    // The two empty members in each entry mean no extra condition and no update of its own. The
    // entries go straight into the table; the constructor refreshes the actions once at its end.
    auto &table = *m_actions;
    const auto forward = [this](void (TPlxForm::*operation)()) {
        return TActionHandler{[this, operation] { forwardToActive(operation); }, {}, {}};
    };
    table.Wire(ActFileOpen, {[this] { FileOpenExecute(); }, {}, {}});
    // The submenu does the work, but an action without a handler counts as not wired and would be
    // disabled together with its submenu.
    table.Wire(ActFileReopen, {[] {}, {}, {}});
    table.Wire(ActFileClose, {[] { Desktop->CloseAll(); }, {}, {}});
    // CurrentData needs no test, since ActionCondition lets this command through only with
    // modified data. The folder is remembered last, so a save that throws leaves the old one.
    table.Wire(ActFileSave, {[this] {
                                 CurrentData->Save(0);
                                 if (StatusWin)
                                     StatusWin->ShowModifiedState();
                                 Desktop->StoreLastDir(CurrentData->FileName);
                             },
                             {}, {}});
    table.Wire(ActFileSaveDataAs, {[] {
                                       CurrentData->Save(2);
                                       if (StatusWin)
                                           StatusWin->RefreshInfo();
                                   },
                                   {}, {}});
    table.Wire(ActFilePrint, forward(&TPlxForm::PrintContents));
    table.Wire(ActFilePrintSetup, {[this] {
                                       // The active window hears of the printer only when the
                                       // dialog was confirmed; a cancelled one changes nothing
                                       // there.
                                       TPrinterSetupDlg dialog(this);
                                       if (dialog.Execute())
                                           forwardToActive(&TPlxForm::PrinterChanged);
                                   },
                                   {}, {}});
    table.Wire(ActFilePageSetup, forward(&TPlxForm::PageSetup));
    table.Wire(ActFileExit, {[this] { close(); }, {}, {}});
    // A step back or forward can change the data, so the status window, if open, is refreshed
    // after it.
    const auto undoRedo = [this](void (TPlxForm::*operation)()) {
        return TActionHandler{[this, operation] {
                                  forwardToActive(operation);
                                  if (StatusWin)
                                      StatusWin->RefreshInfo();
                              },
                              {}, {}};
    };
    table.Wire(ActEditUndo, undoRedo(&TPlxForm::Undo));
    table.Wire(ActEditRedo, undoRedo(&TPlxForm::Redo));
    table.Wire(ActEditCut, forward(&TPlxForm::CutToClipboard));
    table.Wire(ActEditCopy, forward(&TPlxForm::CopyToClipboard));
    table.Wire(ActEditPaste, forward(&TPlxForm::PasteFromClipboard));
    table.Wire(ActEditDelete, forward(&TPlxForm::DeleteSelection));
    table.Wire(ActEditSelectAll, forward(&TPlxForm::SelectAll));
    // The results and the graphs windows each delete their own page, and the kind of the active
    // window decides which one is asked.
    table.Wire(ActEditDeletePage, {[this] {
                                       if (ActiveWindowKind() == awResultsWin)
                                           ResultsWin->DeletePage();
                                       else if (ActiveWindowKind() == awGraphicsWin)
                                           GraphicsWin->DeletePage(-1);
                                   },
                                   {}, {}});
    table.Wire(ActGraEdit, {[this] {
                                // ActionCondition only makes sure that the graphs window is not
                                // empty; an active chart is needed as well.
                                if (!GraphicsWin || !GraphicsWin->ActiveChart())
                                    return;
                                // The graph being edited is the one in sight.
                                m_mdiArea->setActiveSubWindow(GraphicsWin);
                                GraphicsWin->EditGraph(false);
                            },
                            {}, {}});
    table.Wire(ActOptFont, forward(&TPlxForm::ChooseFont));
    table.Wire(ActOptFormat, forward(&TPlxForm::ChooseFormat));
    table.Wire(ActOptPref, {[this] { OptionsPreferencesExecute(); }, {}, {}});
    table.Wire(ActWinArrange, {[this] { arrangeIcons(); }, {}, {}});
    table.Wire(ActWinCascade, {[this] { CascadeWindows(); }, {}, {}});
    table.Wire(ActWinCloseAll, {[] { Desktop->CloseAll(); }, {}, {}});
    table.Wire(ActWinMinimizeAll, {[this] {
                                       // The windows are listed before the first is minimized and
                                       // taken from the newest to the oldest.
                                       QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList();
                                       std::reverse(windows.begin(), windows.end());
                                       for (QMdiSubWindow *window : windows)
                                           window->showMinimized();
                                   },
                                   {}, {}});
    table.Wire(ActWinTile, {[this] { m_mdiArea->tileSubWindows(); }, {}, {}});
    table.Wire(ActHelpIndex, {[] { ShowHelpContents(); }, {}, {}});
    table.Wire(ActHelpWebsite,
               {[] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(WebsiteAddress))); }, {}, {}});
    table.Wire(ActHelpAbout, {[this] {
                                  TAboutBox about(this);
                                  about.exec();
                              },
                              {}, {}});
}

// ---------------------------------------------------------------- active window

TPlxForm *TZavFrame::ActiveForm() const
{
    // Null without an active window, and also when the active one is not a TPlxForm, so callers
    // must test the result.
    return qobject_cast<TPlxForm *>(m_mdiArea->activeSubWindow());
}

TActiveWindowKind TZavFrame::ActiveWindowKind() const
{
    return DocumentWindowKind(m_mdiArea->activeSubWindow());
}

bool TZavFrame::IsDataWindowActive() const
{
    const TActiveWindowKind kind = ActiveWindowKind();
    return kind == awStatusWin || kind == awDataEditor;
}

bool TZavFrame::IsBusy() const
{
    // Without status controls, as late in the destructor, nothing counts as busy.
    return StatusCtrls && StatusCtrls->Busy();
}

bool TZavFrame::CanRunCommand() const
{
    // An active window is part of the condition, so a command that must work in an empty frame
    // needs the rule Idle or Always instead.
    return !IsBusy() && !DesktopLoading && m_mdiArea->activeSubWindow() != nullptr;
}

bool TZavFrame::ActiveWindowHasContents() const
{
    // The editor and the notepad count as having contents even when they are empty; results and
    // graphs need something in them.
    switch (ActiveWindowKind()) {
    case awDataEditor:
    case awNotepad:
        return true;
    case awResultsWin:
    case awGraphicsWin:
        return !ActiveForm()->IsEmpty();
    default:
        return false;
    }
}

// ---------------------------------------------------------------- files

void TZavFrame::OpenFileByName(const std::string &fileName)
{
    // A name that does not exist is still passed on as a full path, so that the loader deals with
    // it: "sub/../a.zav" becomes a.zav in the current folder. Errors are not caught here, so
    // callers wrap this in RunCommand, as openStartupFile and dropEvent do.
    const std::string name = fs::exists(fileName) ? ExpandLongPath(fileName)
                                                   : fs::absolute(fs::path(fileName)).lexically_normal().string();
    if (isDesktopFile(name))
        Desktop->LoadDesktop(name, false);
    else
        Desktop->OpenDataFile(CurrentData, name, true, false, true);
}

void TZavFrame::FileOpenExecute()
{
    std::string name;
    bool readOnly = false;
    // When set, this function takes the place of the file dialog; returning false cancels the
    // command.
    if (OpenDialog) {
        if (!OpenDialog(name, readOnly))
            return;
    } else {
        TOpenPlxFileDialog dialog(this);
        if (AppSettings)
            dialog.RegistryRoot = AppSettings->GetFileName();
        dialog.OnFileInfo = FilePreview;
        dialog.setDirectory(QString::fromStdString(LastDirOrDefault()));
        dialog.setWindowTitle(QStringLiteral("Open data file"));
        dialog.SetFilter("All Zavina files (*.zav, *.zdk)|*.zav;*.zdk|Data files (*.zav)|*.zav|Desktop files "
                         "(*.zdk)|*.zdk|All files (*.*)|*");
        dialog.SetFilterIndex(1);
        if (!dialog.Execute())
            return;
        name = dialog.FileName();
        readOnly = dialog.ReadOnlyChecked();
    }
    // Remembered before the file is opened, so the folder is kept even if opening fails.
    Desktop->StoreLastDir(name);
    // The whole extension counts here, so "a.zdkx" is opened as data, and the user's read-only
    // choice is passed on in both branches.
    if (LowerExtension(name) == ".zdk")
        Desktop->LoadDesktop(name, readOnly);
    else
        Desktop->OpenDataFile(CurrentData, name, true, readOnly, true);
}

void TZavFrame::FileReopenItemExecute(QAction *item)
{
    // An item without a file name behind it is ignored. The others are opened for writing, as this
    // path offers no read-only choice.
    const std::string name = RecentFileList->GetActionFileName(item);
    if (name.empty())
        return;
    if (isDesktopFile(name))
        Desktop->LoadDesktop(name, false);
    else
        Desktop->OpenDataFile(CurrentData, name, true, false, true);
}

bool TZavFrame::CloseAllWindows()
{
    // Stays false when CloseAll is aborted or fails, for RunCommand catches the exception before
    // the next statement is reached.
    bool closed = false;
    RunCommand([&] {
        Desktop->CloseAll();
        closed = true;
    });
    return closed;
}

// ---------------------------------------------------------------- messages

int TZavFrame::ErrorQueued(int kind)
{
    // Answering a ping with its own value tells the sender that a target is there, without showing
    // anything.
    if (kind == bkPing)
        return bkPing;
    // The error would hide behind the splash window.
    ReleaseSplashScreen();
    // The summary goes along with the message only when there is data; otherwise null is passed.
    const std::vector<std::string> *lines = CurrentData ? &CurrentData->GetSummary() : nullptr;
    ShowQueuedError(kind, lines);
    return 0;
}

void TZavFrame::DataChanged(const std::string &fileName, int kind)
{
    if (StatusWin)
        StatusWin->RefreshInfo();
    // Files written while a desktop is being saved, and data without a file name, stay out of the
    // recent list.
    if (kind == 1 && !DesktopSaving && !fileName.empty())
        RecentFileList->AddFile(fileName);
}

// ---------------------------------------------------------------- events

bool TZavFrame::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::StatusTip:
        // Hints go to the status text only, never over the other panels.
        if (!IsBusy())
            m_statusAdapter->StatusPanel()->setText(static_cast<QStatusTipEvent *>(event)->tip());
        // Reported as handled even while busy, when the hint is dropped: QMainWindow would
        // otherwise show it as a temporary message across the status bar.
        return true;
    case QEvent::LocaleChange:
        IniChangeTimer->start();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void TZavFrame::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The document area writes a maximised window's caption into ours, and
    // takes it out again from a copy that may be out of date: the caption
    // shown is always worked out anew.
    if (event->type() == QEvent::WindowTitleChange && !m_showingCaption)
        showCaption();
}

void TZavFrame::IniChangeTimerTimer()
{
    // Also cancels a waiting run when this is called by other means than the timer.
    IniChangeTimer->stop();
    RefreshLocale();
    // Sent after the refresh, so that receivers already read the new locale.
    emit localeRefreshed();
}

void TZavFrame::RefreshLocale()
{
    // The locale is set first, so that the name lists are built under the new one.
    SetCurrentLocale(SystemLocale());
    // The grid's day, month and compass lists, the compass list included.
    BuildGridNameLists();
}

void TZavFrame::keyPressEvent(QKeyEvent *event)
{
    // The key arrives here only if the widget with the focus did not use it. With Shift, Ctrl or
    // Alt it goes on to the base class.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelpContext(MainHelpTopic);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TZavFrame::dragEnterEvent(QDragEnterEvent *event)
{
    // Only the first entry is judged, as in dropEvent, so the cursor does not promise a drop that
    // is then refused. The file type is not looked at.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile())
        event->acceptProposedAction();
}

void TZavFrame::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    // Only the first file counts; the others are ignored.
    const std::string name = urls.first().toLocalFile().toStdString();
    // RunCommand keeps an error in the file from passing through Qt's event handling.
    RunCommand([this, name] { OpenFileByName(name); });
}

// ---------------------------------------------------------------- closing

void TZavFrame::closeEvent(QCloseEvent *event)
{
    // While an operation runs the window may have to stay. Any decision but Proceed refuses this
    // event, before a document is touched.
    if (ApplyPendingCloseRule(this, ConfirmAbortOfOperation) != TCloseDecision::Proceed) {
        event->ignore();
        return;
    }
    // Set only when the whole sequence has run. An abort or an error on the way leaves it false,
    // and the window stays open.
    bool closed = false;
    RunCommand([&] {
        runCloseSequence();
        closed = true;
    });
    if (!closed) {
        event->ignore();
        return;
    }
    // The settings are written only once the documents are closed, so a close that was called off
    // leaves the stored ones alone.
    if (AppSettings) {
        // A minimized window leaves the earlier placement in the file, but its toolbars are stored
        // all the same.
        if (!isMinimized()) {
            TWindowPlacement placement;
            placement.Length = TWindowPlacement::StoredLength;
            placement.ShowCmd = isMaximized() ? swShowMaximized : swShowNormal;
            // Gives the rectangle outside the maximized state, which the next start sets before it
            // maximizes.
            const QRect normal = normalGeometry();
            placement.Left = normal.left();
            placement.Top = normal.top();
            // Added up rather than taken from QRect::right(), which gives one less: at left 10
            // with a width of 100 the edge is 110, not 109.
            placement.Right = normal.left() + normal.width();
            placement.Bottom = normal.top() + normal.height();
            SavePlacementToIni(placement, AppSettings.get(), WindowsSection, "TZavFrame");
        }
        storeToolbars("Toolbar");
    }
    // A look at the update list still waiting for its server ends with the program.
    CancelUpdateCheck();
    event->accept();
}

void TZavFrame::runCloseSequence()
{
    // The desktop is saved before CloseAll, while its windows and data are still there to be
    // recorded. An exception from any step leaves the program open.
    if (GlobalPrefs->GetAutoRestore() && CurrentData) {
        // A desktop that has a name and may be written is saved under it; without a name, or when
        // read-only, it goes through SaveDesktopAs.
        if (!Desktop->DesktopName.empty() && !Desktop->ReadOnly) {
            Desktop->StoreLastDir(Desktop->DesktopName);
            Desktop->SaveDesktop(Desktop->DesktopName);
        } else {
            Desktop->SaveDesktopAs();
        }
    }
    Desktop->CloseAll();
}

// ---------------------------------------------------------------- colours and preferences

void TZavFrame::ApplyColors()
{
    QColor color = TColorToQColor(GlobalPrefs->GetThemeColor());
    if (color.isValid()) {
        // Only the window role is changed in a copy of the palette; the other colours stay as they
        // are.
        QPalette framePalette = palette();
        framePalette.setColor(QPalette::Window, color);
        setPalette(framePalette);
    } else {
        // A system colour: the theme's own.
        color = QApplication::palette().color(QPalette::Window);
    }
    // A little darker than the frame, so that the document windows stand out: a grey of 230
    // becomes 200.
    m_mdiArea->setBackground(color.darker(115));
    for (QMdiSubWindow *window : m_mdiArea->subWindowList())
        ApplyThemeColor(window);
    if (GraphicsWin)
        GraphicsWin->StyleGroups();
}

void TZavFrame::OptionsPreferencesExecute()
{
    TZavPreferences dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only windows open now are changed here. For one that is not open the cast gives null and the
    // step is skipped.
    if (auto *editor = dynamic_cast<TSpreadForm *>(DocumentWindow(awDataEditor)))
        editor->SetGridLines(dialog.GridDataEditor->isChecked());
    if (auto *results = dynamic_cast<TSpreadForm *>(DocumentWindow(awResultsWin)))
        results->SetGridLines(dialog.GridResWin->isChecked());
}

} // namespace zav
