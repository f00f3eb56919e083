/*
 * Runs a tabbed window of read-only result grids whose pages are added, renamed, deleted with
 * undo, exported and stored in streams. A tab's widget holds the grid and its page info, and
 * Page() turns an index into that widget or null for the other accessors. Exports read the grid
 * stores as text or typed cells, while WritePage and ReadPage carry a caption and the grid's own
 * bytes, both for the window state and for undo snapshots. A page has to exist before ReadPage can
 * fill it. ContentChanged and the undo stack together decide whether closing has to ask.
 */
#include "app/ResultsWin.h"

#include "app/Desktop.h"
#include "app/ResultsUndo.h"
#include "app/ZavFrame.h"
#include "base/Utf8.h"
#include "datamodel/Zav2Dat.h"
#include "editor/SpreadFormCellTypes.h"
#include "foundation/BusyCursor.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxDLib.h"
#include "foundation/PlxIniFile.h"
#include "foundation/ScopedFlag.h"
#include "foundation/SettingsFallback.h"
#include "foundation/StatusCtrls.h"
#include "foundation/Stream.h"
#include "foundation/StreamHelpers.h"
#include "foundation/WriteRoad.h"
#include "foundation/ui/HelpContext.h"
#include "foundation/ui/MainForm.h"
#include "foundation/ui/PendingClose.h"
#include "foundation/ui/PlxFileDialogs.h"
#include "foundation/ui/StatusBarAdapter.h"
#include "platform/AtomicFile.h"
#include "platform/grid/ui/PlxSpreadDLL.h"
#include "platform/spreadsheet/WorkbookWriter.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMdiArea>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zav {

namespace {

// The order of the four entries gives the filter index, counted from 1, that SaveAs stores and
// ExportResults switches on.
constexpr const char *ExportFilter =
    "Excel 97|*.xls|Excel 2007/10|*.xlsx|Tab-delimited text (*.txt)|*.txt|Comma-delimited text (*.csv)|*.csv";
constexpr const char *CloseQuestion = "Do you want to close this window?\r\n\r\n";
constexpr int KeyHelpContext = 65003;
constexpr int FirstGridSize = 20;
constexpr int CellTextLength = 255;

// A tab shows "&" as it is, not as the mark of a shortcut key.
QString TabText(const std::string &caption)
{
    return QString::fromStdString(caption).replace(QLatin1Char('&'), QLatin1String("&&"));
}

std::string CaptionOfTab(const QString &text)
{
    // Reverses TabText pair by pair: "R&D" is held by the tab as "R&&D" and comes back as "R&D",
    // so a caption survives being read, stored and set again.
    return QString(text).replace(QLatin1String("&&"), QLatin1String("&")).toStdString();
}

bool GridLinesPreferred()
{
    return ReadBoolOrDefault("ZavPreferences", "GridResWin_Checked", false);
}

// Status text and progress of one export, taken back on every exit.
class TExportStatus {
public:
    explicit TExportStatus(int64_t steps) : m_progress(steps) {}
    void Step()
    {
        if (StatusCtrls)
            StatusCtrls->StepProgress(1);
    }

private:
    TStatusTextScope m_text{"Writing results..."};
    TProgressRange m_progress;
};

// The tab bar of the pages. A tab bar measures every tab again at each
// tab added or renamed, whether shown or not; while the measuring is off
// (the bar hidden, pages coming in as a batch) its tabs count as empty,
// and turning it on again has them measured once, when the bar shows.
class TPageTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;
    void SetMeasuring(bool on)
    {
        // The flag changes before the layout is marked out of date, since a layout made with the
        // old flag would get empty sizes again.
        m_measuring = on;
        if (on)
            setElideMode(elideMode()); // marks the layout of the tabs out of date
    }

protected:
    QSize tabSizeHint(int index) const override { return m_measuring ? QTabBar::tabSizeHint(index) : QSize(0, 0); }
    QSize minimumTabSizeHint(int index) const override
    {
        return m_measuring ? QTabBar::minimumTabSizeHint(index) : QSize(0, 0);
    }

private:
    bool m_measuring = true;
};

// Exists because setTabBar is protected in QTabWidget. The bar is put in before there are tabs,
// and TPageBatch relies on its being a TPageTabBar when it casts the notebook's bar.
class TPageNotebook : public QTabWidget {
public:
    explicit TPageNotebook(QWidget *parent) : QTabWidget(parent) { setTabBar(new TPageTabBar(this)); }
};

} // namespace

std::string ResultPageCaption(TResultKind kind, const std::string &suffix)
{
    const std::string caption = ResultTypeName(kind);
    return suffix.empty() ? caption : caption + " - " + suffix;
}

// The grid is a child of the page, so deleting the page deletes the grid with it. The caller makes
// the tab and sets up the grid.
TResultsPage::TResultsPage(TResultKind kind, const std::string &suffix)
{
    Info.Kind = kind;
    Info.Suffix = suffix;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Grid = new TPlxSpreadDLL(this);
    layout->addWidget(Grid);
}

// ---- construction ----

TResultsWin::TResultsWin(QWidget *owner, int tag, TResultKind kind, const std::string &suffix)
    : TZavSpreadForm("TResultsWin", owner), m_initialKind(kind), m_initialSuffix(suffix)
{
    setProperty("Tag", tag);
    setWindowTitle(QStringLiteral("Zavina Results"));
    setStatusTip(QStringLiteral("Analysis results"));
    setFont(QFont(QStringLiteral("Arial")));
    // On screen a value column is as wide as its decimals ask; on paper it
    // takes the room its values need.
    PrintFitsColumnsToText = true;

    Panel2 = new QWidget;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *layout = new QVBoxLayout(Panel2);
    layout->setContentsMargins(0, 0, 0, 0);
    Notebook = new TPageNotebook(Panel2);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    Notebook->setTabPosition(QTabWidget::South);
    Notebook->setUsesScrollButtons(true);
    Notebook->setElideMode(Qt::ElideNone);
    // Lets eventFilter hold back the user's input on the tabs while an operation runs.
    Notebook->tabBar()->installEventFilter(this);
    layout->addWidget(Notebook);
    setWidget(Panel2);

    DelayTimer = new QTimer(this);
    DelayTimer->setObjectName(QStringLiteral("DelayTimer"));
    // SheetKeyDown starts this timer after it has grown the grid and grows nothing more until it
    // has run out, so a held arrow key adds at most about ten rows or columns a second.
    DelayTimer->setInterval(100);
    DelayTimer->setSingleShot(true);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    // Print and copy are the frame's own actions, shared with this menu; without a frame the menu
    // has just the delete command.
    if (ZavFrame)
        PopupMenu->addActions({ZavFrame->Action(ActFilePrint), ZavFrame->Action(ActEditCopy)});
    QAction *deletePage = PopupMenu->addAction(QStringLiteral("&Delete Page"));
    deletePage->setObjectName(QStringLiteral("DeletePage1"));
    connect(deletePage, &QAction::triggered, this, [this] { DeletePage(); });
    Notebook->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Notebook, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu->popup(Notebook->mapToGlobal(pos)); });
    connect(Notebook, &QTabWidget::tabBarDoubleClicked, this, [this](int) { RenameActivePage(); });

    // The first page, of the kind the window was made for.
    auto *first = new TResultsPage(kind, suffix);
    first->setObjectName(QStringLiteral("AdvTabSheet1"));
    FirstSheet = first->Grid;
    FirstSheet->setObjectName(QStringLiteral("FirstSheet"));
    Notebook->addTab(first, TabText(ResultPageCaption(kind, suffix)));
    SetupSheet(FirstSheet);
    BindSheet(FirstSheet);
    // The undo stack starts out unmodified, yet a new window counts as unsaved through
    // ContentChanged until SetModified(false) clears it.
    UndoStack->SetModifiedState(false);
    ContentChanged = true;

    // Wide enough for a page of several samples, tall enough for its tests.
    resize(FirstWindowSize(0.75, QSize(640, 480)));
    if (QMdiArea *area = MainMdiArea())
        area->addSubWindow(this);
    OccupySlot(awResultsWin, ResultsWin);
}

TResultsWin::~TResultsWin()
{
    // From here on Page() returns null, so a lookup made while the window is being torn down finds
    // no page instead of one that is half gone.
    m_destroying = true;
    // Undo items refer to the pages; they go before the pages do.
    UndoStack->Clear();
}

void TResultsWin::FormShow()
{
    TZavSpreadForm::FormShow();
    if (!IsEmpty())
        SetActiveSheetIndex(0);
    PrintJobName = "Zavina Results";
    // Without current data the title and subtitle stay blank.
    PrintTitle = CurrentData ? CurrentData->Title : std::string();
    PrintSubtitle = CurrentData ? CurrentData->FileName : std::string();
}

void TResultsWin::SetupSheet(TPlxSpreadDLL *grid)
{
    TGridUpdate update(grid);
    InitSheet(grid);
    // This is just the starting size: SheetKeyDown adds a column or row when the user moves past
    // the edge.
    grid->SetMaxCols(FirstGridSize);
    grid->SetMaxRows(FirstGridSize);
    grid->SetGridShowVert(GridLinesPreferred());
    grid->SetGridShowHoriz(GridLinesPreferred());
    SetRangeTypeEdit(grid, 1, -1, 1, -1, 0, CellTextLength);
    grid->SetAllowCellOverflow(true);
    grid->FillViewWithColumns = true;
    grid->SetProcessTab(true);
    // The lock covers the cells and the protection puts it into force; SheetEditError answers the
    // user's attempts to type.
    grid->Store().SetLock({-1, -1, -1, -1}, true);
    grid->SetProtect(true);
}

// A new grid has to pass through here, or it has no edit message, no minimum sizes and no growth
// at its edges. The size and key handlers work on the grid that raised the event, and the key goes
// on by reference so that SheetKeyDown can use it up by setting it to 0.
void TResultsWin::BindSheet(TPlxSpreadDLL *grid)
{
    grid->OnEditError = [this](TPlxSpreadDLL &, int &, int &, int &error) { SheetEditError(error); };
    grid->OnColWidthChange = [this](TPlxSpreadDLL &g, int &first, int &last) {
        SheetColWidthChange(g, first, last);
    };
    grid->OnRowHeightChange = [this](TPlxSpreadDLL &g, int &first, int &last) {
        SheetRowHeightChange(g, first, last);
    };
    grid->OnKeyDown = [this](TPlxSpreadDLL &g, int &key, Qt::KeyboardModifiers) { SheetKeyDown(g, key); };
}

// ---- pages ----

// Measuring every tab at each page added, laying out the shown pages and
// making each page current (which refreshes every page before it) would
// each make a batch cost the square of its pages. The keyboard focus,
// which leaves the hidden pages, goes back to the current sheet.
class TResultsWin::TPageBatch {
public:
    // Visibility and focus are noted in the initialisers, before hide() changes them. The scoped
    // flag keeps m_addingInBackground set for the life of the batch, which stops AddPage from
    // making its new page current.
    explicit TPageBatch(TResultsWin &win)
        : m_win(win), m_background(win.m_addingInBackground), m_shown(!win.Notebook->isHidden()),
          m_focused(win.Notebook->focusWidget() != nullptr)
    {
        // The notebook is hidden before measuring goes off, so the tabs are not seen shrinking to
        // nothing.
        win.Notebook->hide();
        tabs().SetMeasuring(false);
    }
    ~TPageBatch()
    {
        // Measuring comes back before the notebook shows, so that the one layout made then has
        // real tab sizes. The focus goes to the sheet that is current by now, which need not be
        // the one that had it before.
        tabs().SetMeasuring(true);
        m_win.Notebook->setVisible(m_shown);
        if (TPlxSpreadDLL *sheet = m_win.GetActiveSheet(); sheet && m_focused)
            sheet->setFocus();
    }
    TPageBatch(const TPageBatch &) = delete;
    TPageBatch &operator=(const TPageBatch &) = delete;

private:
    TPageTabBar &tabs() const { return static_cast<TPageTabBar &>(*m_win.Notebook->tabBar()); }

    TResultsWin &m_win;
    TScopedFlag m_background;
    bool m_shown;
    bool m_focused;
};

// An index out of range gives null, and callers use that as their test for "no such page". The
// cast holds because the constructor and AddPage put nothing but TResultsPage widgets into the
// notebook.
TResultsPage *TResultsWin::Page(int index) const
{
    if (m_destroying || !Notebook || index < 0 || index >= Notebook->count())
        return nullptr;
    return static_cast<TResultsPage *>(Notebook->widget(index));
}

int TResultsWin::PageCount() const
{
    return Notebook ? Notebook->count() : 0;
}

int TResultsWin::AddPage(TResultKind kind, int position, const std::string &suffix)
{
    auto *page = new TResultsPage(kind, suffix);
    const QString caption = TabText(ResultPageCaption(kind, suffix));
    // With three pages, position 1 puts the new page between the first and the second, while -1, 3
    // or more appends it. The index returned is the one the notebook really gave.
    const int index = position < 0 || position >= PageCount() ? Notebook->addTab(page, caption)
                                                              : Notebook->insertTab(position, page, caption);
    // The notebook puts a new page behind the others; in front (only the
    // current page shows either way), the later layout of its grid's scroll
    // bars, which looks at every sibling in front of the grid's parents,
    // finds no other page there.
    page->raise();
    // In a batch the current page stays as it is; ReadWindowState chooses the page once they are
    // all read.
    if (!m_addingInBackground)
        SetActiveSheetIndex(index);
    if (StatusCtrls)
        StatusCtrls->ProcessMessages();
    {
        TGridUpdate update(page->Grid);
        SetupSheet(page->Grid);
        ApplySheetFont(page->Grid, DataFont);
        BindSheet(page->Grid);
    }
    raise();
    // A new page counts as unsaved. Code that puts back pages which are not new has to reset the
    // flag afterwards, as undoing a deletion and ReadWindowState do.
    ContentChanged = true;
    return index;
}

// Removes the page for good and without a question; an index with no page is ignored. It leaves
// ContentChanged alone, since DeletePage goes through the undo stack, which counts the step.
void TResultsWin::FreePage(int index)
{
    TResultsPage *page = Page(index);
    if (!page)
        return;
    // removeTab takes the page out of the notebook but does not delete it, so the delete that
    // follows is what frees the page and its grid.
    Notebook->removeTab(index);
    delete page;
}

void TResultsWin::DeletePage()
{
    if (IsEmpty())
        return;
    // Constructing the undo item already writes the page to a temporary file, so it has to happen
    // while the page is still there; the item's Execute then frees the page.
    DoUndoAction(std::make_unique<TSSDelPageUndoItem>(GetActiveSheetIndex(), this));
}

std::string TResultsWin::GetPageCaption(int index) const
{
    return Page(index) ? CaptionOfTab(Notebook->tabText(index)) : std::string();
}

void TResultsWin::SetPageCaption(int index, const std::string &caption)
{
    if (Page(index))
        Notebook->setTabText(index, TabText(caption));
}

// Changes the tab text only: the kind and suffix in the page's info stay as they were. Cancelling
// leaves the caption alone, while OK on an empty field gives an empty caption.
void TResultsWin::RenameActivePage()
{
    const int index = GetActiveSheetIndex();
    if (index < 0)
        return;
    bool ok = false;
    const QString caption =
        QInputDialog::getText(this, QApplication::applicationName(), QStringLiteral("Enter new tab label"),
                              QLineEdit::Normal, QString::fromStdString(GetPageCaption(index)), &ok);
    if (!ok)
        return;
    SetPageCaption(index, caption.toStdString());
    // A rename makes no undo item, so this flag is what marks the window as changed.
    ContentChanged = true;
}

TSheetInfo *TResultsWin::SheetInfo(int index) const
{
    TResultsPage *page = Page(index);
    return page ? &page->Info : nullptr;
}

// Null when the window has no pages, so callers have to check before they use it.
TSheetInfo *TResultsWin::ActiveSheetInfo() const
{
    return SheetInfo(GetActiveSheetIndex());
}

// ---- spreadsheet window ----

TPlxSpreadDLL *TResultsWin::GetActiveSheet() const
{
    TResultsPage *page = Page(GetActiveSheetIndex());
    return page ? page->Grid : nullptr;
}

int TResultsWin::GetActiveSheetIndex() const
{
    return Notebook ? Notebook->currentIndex() : -1;
}

void TResultsWin::SetActiveSheetIndex(int index)
{
    // The tab bar refuses only the user's clicks while busy; a change made
    // here goes through and leaves the busy state (and a pending abort) alone.
    if (Page(index))
        Notebook->setCurrentIndex(index);
}

TPlxSpreadDLL *TResultsWin::GetSheet(int index) const
{
    TResultsPage *page = Page(index);
    return page ? page->Grid : nullptr;
}

void TResultsWin::SetFirstColWidth(double width)
{
    if (TPlxSpreadDLL *sheet = GetActiveSheet())
        sheet->SetColWidth(1, width);
    // The width is remembered even when there is no page to apply it to.
    m_firstColWidth = width;
}

void TResultsWin::SetDataColWidth(double width)
{
    TPlxSpreadDLL *sheet = GetActiveSheet();
    if (sheet) {
        THourGlass hourGlass;
        TGridUpdate update(sheet);
        // Data columns start at 2, as column 1 has a width of its own. The widths go straight into
        // the store, and the grid hears of the change once at the end instead of once a column.
        for (int col = 2; col <= sheet->GetMaxCols(); ++col)
            sheet->Store().SetColWidth(col, width);
        sheet->LayoutChanged();
    }
    m_dataColWidth = width;
}

// Finds a width that fits the widest text on the active page with a quarter to spare. It looks at
// no more than 100 columns and 300 rows, so a large page does not hold up the window; longer text
// beyond them is not seen. Without a page the remembered width is returned.
double TResultsWin::CalcDataColWidth(bool skipLeftAligned)
{
    TPlxSpreadDLL *sheet = GetActiveSheet();
    if (!sheet)
        return m_dataColWidth;
    // The spare quarter is taken off first because it is added again at the end. From a width of
    // 10 the search starts at 8: texts up to 8 wide give 10 again, and one 12 wide gives 15. The
    // result thus falls below the present width only through the cap.
    double width = sheet->GetColWidth(2) / 1.25;
    const int lastCol = std::min(sheet->GetMaxCols(), 100);
    const int lastRow = std::min(sheet->GetMaxRows(), 300);
    const TGridStore &store = sheet->Store();
    for (int col = 2; col <= lastCol; ++col)
        for (int row = 1; row <= lastRow; ++row) {
            if (!store.HasData(col, row))
                continue;
            // Row 1 is measured in any case. Below it, edit cells that are not right-aligned are
            // passed over on request, so that long wording does not widen the columns of figures.
            if (skipLeftAligned && row > 1 && store.CellType(col, row).Kind == TGridCellKind::Edit &&
                store.Align(col, row) != TGridAlign::Right)
                continue;
            width = std::max(width, sheet->GetMaxTextCellWidth(col, row));
        }
    // The cap is half the width of the grid on screen, so one very long text cannot push the other
    // columns out of view.
    return std::min(width * 1.25, sheet->LogUnitsToColWidth(sheet->width() / 2));
}

// Gives number and time cells on the active page their cell type again. Cells of other kinds, and
// those outside the data extent, are left alone.
void TResultsWin::RefreshData()
{
    TPlxSpreadDLL *sheet = GetActiveSheet();
    if (!sheet)
        return;
    TGridUpdate update(sheet);
    const TGridCellPos extent = sheet->Store().DataExtent();
    for (int row = 1; row <= extent.Row; ++row)
        for (int col = 1; col <= extent.Col; ++col) {
            const TGridCellKind kind = sheet->GetCellType(col, row).Kind;
            if (kind == TGridCellKind::Number)
                TSpreadForm::SetCellTypeNumber(sheet, col, row);
            else if (kind == TGridCellKind::Time)
                SetCellTypeTime(sheet, col, row);
        }
}

// ---- base window ----

bool TResultsWin::GetModified() const
{
    // ContentChanged covers what the undo stack does not know of, such as new pages and renames. A
    // window without pages is never modified, so closing it after its last page is deleted asks
    // nothing.
    return !IsEmpty() && (ContentChanged || UndoStack->IsModified());
}

void TResultsWin::SetModified(bool value)
{
    // True is passed to the undo stack alone, but false has to clear both marks, since either one
    // by itself keeps GetModified true.
    UndoStack->SetModifiedState(value);
    if (!value)
        ContentChanged = false;
}

void TResultsWin::Save()
{
    if (GetModified())
        SaveAs();
}

void TResultsWin::SaveAs()
{
    TSavePlxFileDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Export results"));
    dialog.TextFileMode = true;
    dialog.ShowExportAll = true;
    dialog.SetFilter(ExportFilter);
    const int storedIndex = ReadIntegerOrDefault("ImportExport", "ExResType", 1);
    // A stored index outside the four filters, such as 0 or 7, falls back to the first.
    dialog.SetFilterIndex(storedIndex >= 1 && storedIndex <= 4 ? storedIndex : 1);
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    const bool allPages = ReadBoolOrDefault("ImportExport", "ExResAllPages", true);
    if (dialog.ExportAll)
        dialog.ExportAll->setChecked(allPages);
    if (!dialog.Execute())
        return;
    // When the dialog has no such check box, the stored choice is used and written back unchanged.
    const bool chosenAll = dialog.ExportAll ? dialog.ExportAll->isChecked() : allPages;
    if (AppSettings) {
        AppSettings->WriteInteger("ImportExport", "ExResType", dialog.FilterIndex());
        AppSettings->WriteBool("ImportExport", "ExResAllPages", chosenAll);
    }
    // Exporting does not clear the modified state, so closing the window afterwards still warns
    // about its results.
    ExportResults(dialog.FileName(), dialog.FilterIndex(), chosenAll);
}

// ---- export ----

void TResultsWin::ExportResults(const std::string &fileName, int filterIndex, bool allPages)
{
    if (!MayExportTo(fileName))
        return;
    TBusyScope busy;
    switch (filterIndex) {
    case 1:
    case 2:
        ExportToExcel(fileName, allPages, filterIndex);
        break;
    case 3:
        SaveToFile(fileName, 0, allPages);
        break;
    case 4:
        SaveToFile(fileName, 1, allPages);
        break;
    default:
        break;
    }
}

void TResultsWin::SaveToFile(const std::string &fileName, int textKind, bool allPages)
{
    // With no current page the index is -1, and an export of the active page then ends before a
    // file is written.
    const int first = allPages ? 0 : GetActiveSheetIndex();
    const int last = allPages ? PageCount() - 1 : first;
    if (first < 0)
        return;
    TExportStatus status(last - first + 1);
    // The pages are joined in memory, so that the file is written whole
    // or not at all.
    std::string bytes;
    for (int index = first; index <= last; ++index) {
        // The form feed stands between pages and not after the last: three pages have two of them.
        if (index > first) {
            bytes += '\f';
            status.Step();
        }
        const TGridStore &store = GetSheet(index)->Store();
        bytes += textKind == 0 ? store.TabText() : store.QuotedText();
    }
    WriteFileAtomically(fileName, bytes, false);
}

TWorkbook TResultsWin::ResultsWorkbook(bool allPages) const
{
    TWorkbook workbook;
    const int first = allPages ? 0 : GetActiveSheetIndex();
    const int last = allPages ? PageCount() - 1 : first;
    // When there is no current page, first and last are both -1; starting from 0 then skips the
    // loop and the workbook stays without sheets.
    for (int index = std::max(first, 0); index <= last; ++index) {
        const TGridStore &store = GetSheet(index)->Store();
        TSheet &sheet = workbook.AddSheet(GetPageCaption(index));
        const TGridCellPos extent = store.DataExtent();
        for (int row = 1; row <= extent.Row; ++row)
            for (int col = 1; col <= extent.Col; ++col) {
                if (!store.HasData(col, row))
                    continue;
                // The cell is judged by its text as shown, cut to the given length, and not by the
                // cell type it has in the grid.
                const TResultCell cell = ResultCellFromText(Utf8Prefix(store.GetData(col, row), 256));
                // Grid cells count from 1 and workbook cells from 0, so column 3 of row 1 goes to
                // row 0, column 2. A cell that comes back empty, such as one holding just a degree
                // sign, is not written.
                if (cell.Kind == TResultCell::TKind::Number)
                    sheet.SetNumber(row - 1, col - 1, cell.Number);
                else if (cell.Kind == TResultCell::TKind::Text)
                    sheet.SetText(row - 1, col - 1, cell.Text);
            }
        // Fitting waits until the cells are in, as it has to see the texts it fits to.
        sheet.FitColumns();
    }
    return workbook;
}

void TResultsWin::ExportToExcel(const std::string &fileName, bool allPages, int format)
{
    const int pages = allPages ? PageCount() : 1;
    TExportStatus status(pages);
    const TWorkbook workbook = ResultsWorkbook(allPages);
    // The workbook is built in one call, so the steps for its pages are all taken here, before the
    // file is written.
    for (int i = 0; i < pages; ++i)
        status.Step();
    WriteWorkbook(workbook, fileName, format == 1 ? TWorkbookFormat::Xls : TWorkbookFormat::Xlsx);
}

// ---- desktop ----

void TResultsWin::WritePage(TStream &stream, int index)
{
    // The form is the caption, a 32-bit byte count and the grid's bytes, and ReadPage has to take
    // them in the same order. The page's kind, suffix and next output row are not part of it,
    // which is why the undo item keeps the kind itself.
    WriteStrToStream(stream, GetPageCaption(index));
    const std::string bytes = GetSheet(index)->Store().SaveToBytes();
    stream.WriteInt32(static_cast<int32_t>(bytes.size()));
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

// Fills a page that already exists: its grid and caption are replaced, but its info is not
// touched.
void TResultsWin::ReadPage(TStream &stream, int index)
{
    const std::string caption = ReadStrFromStream(stream);
    // The count is checked at one byte an item before a buffer of that size is made.
    const int32_t size = stream.ReadCheckedCount(1);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    stream.ReadBuffer(bytes.data(), size);
    TPlxSpreadDLL *grid = GetSheet(index);
    grid->Store().LoadFromBytes(bytes);
    // The frozen columns and rows have just come in with the store, and are handed to the grid so
    // that its view follows them.
    grid->SetFreeze(grid->Store().FrozenCols(), grid->Store().FrozenRows());
    grid->LayoutChanged();
    // The shadow colours are set after loading and come from the present palette, so the page
    // suits the colours the application has now.
    const QPalette palette = QApplication::palette();
    grid->SetShadowColors(grid->GridColor, palette.color(QPalette::ButtonText), palette.color(QPalette::Dark), {});
    SetPageCaption(index, caption);
}

void TResultsWin::WriteWindowState(TStream *stream)
{
    TZavSpreadForm::WriteWindowState(stream);
    if (!stream)
        return;
    // After the base window's part come the page count, the pages and the index of the active
    // page; a change in this order has to be made in ReadWindowState as well.
    stream->WriteInt32(PageCount());
    for (int index = 0; index < PageCount(); ++index) {
        WritePage(*stream, index);
        if (StatusCtrls)
            StatusCtrls->StepProgress(1);
    }
    stream->WriteInt32(GetActiveSheetIndex());
    // The results are now in the stream, so closing the window need not warn about them.
    SetModified(false);
}

// Reads what WriteWindowState wrote and makes the number of pages match it. Pages added here are
// of unknown kind, because the stream does not hold the kind.
void TResultsWin::ReadWindowState(TStream *stream)
{
    TZavSpreadForm::ReadWindowState(stream);
    if (!stream)
        return;
    // Each page takes at least its caption length and its byte count.
    const int32_t count = stream->ReadCheckedCount(8);
    {
        const TPageBatch batch(*this);
        // Every page is there before any is read: giving a new page the
        // window's font fits the data columns of the current page, which
        // is then still empty; the stored widths come in afterwards.
        while (PageCount() < count)
            AddPage(TResultKind::Unknown, -1, "");
        // The constructor has already made one page: a stored count of 3 adds two more, and a
        // count of 0 removes that one.
        while (PageCount() > count)
            FreePage(PageCount() - 1);
        for (int index = 0; index < count; ++index) {
            ReadPage(*stream, index);
            if (StatusCtrls)
                StatusCtrls->StepProgress(1);
        }
        // The page is chosen inside the batch, so that the notebook shows it at once when it
        // reappears. An index with no page, such as the -1 of an empty window, changes nothing.
        SetActiveSheetIndex(stream->ReadInt32());
    }
    // AddPage has set ContentChanged for the pages it made, though they hold stored results; this
    // clears it again.
    SetModified(false);
}

// ---- closing ----

bool TResultsWin::CloseQuery()
{
    // No question when the user has already agreed during a calculation, when everything is
    // closing, or when there is nothing to lose.
    if (m_closeConfirmed || EverythingClosing() || !GetModified())
        return true;
    const bool desktopOpen = Desktop && !Desktop->DesktopName.empty();
    const std::string text =
        std::string(CloseQuestion) +
        (desktopOpen ? "Warning - You will lose all results calculated since you last saved this desktop. "
                     : "Warning - You will lose all results calculated so far. \r\n\r\nContinue?");
    const int answer = DontShowAgainDlg(text, "CloseWinWarn", mtConfirmation, mbYesNo);
    // A question the user has switched off counts as a yes, since otherwise the window could no
    // longer be closed.
    return answer == mrYes || answer == mrSwitchedOff;
}

bool TResultsWin::ClosePending() const
{
    // The namespace is needed: a plain ClosePending here would name this member, which takes no
    // argument.
    return zav::ClosePending(this);
}

// The conditions are tried in order, so the user is asked only when results would be lost. On yes
// the running operation gets an abort request and is left to end by itself.
bool TResultsWin::ConfirmCloseWhileBusy()
{
    const bool yes = EverythingClosing() || !GetModified() ||
                     ConfirmCloseDuringCalculations();
    if (yes && StatusCtrls)
        StatusCtrls->AbortRequested = true;
    // Remembered so that CloseQuery does not ask a second time once the operation has returned; a
    // no sets it back to false.
    m_closeConfirmed = yes;
    return yes;
}

// ---- events ----

bool TResultsWin::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps these events from the tab bar. Painting and the rest still go through,
    // and so do page changes made by SetActiveSheetIndex, which send no input events.
    if (Notebook && watched == Notebook->tabBar() && StatusCtrls && StatusCtrls->Busy()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            return true;   // no page change while an operation runs
        default:
            break;
        }
    }
    return TZavSpreadForm::eventFilter(watched, event);
}

void TResultsWin::changeEvent(QEvent *event)
{
    TZavSpreadForm::changeEvent(event);
    // The base class handles the change first; the grids are then given the new window colour, as
    // they keep their own shadow and grey area colours.
    if (event->type() == QEvent::PaletteChange)
        ApplyFormColour();
}

void TResultsWin::ApplyFormColour()
{
    const QColor colour = palette().color(QPalette::Window);
    for (int index = 0; index < PageCount(); ++index) {
        TPlxSpreadDLL *grid = GetSheet(index);
        grid->SetShadowColor(colour);
        grid->SetGrayAreaBackColor(colour);
    }
}

void TResultsWin::SheetEditError(int error)
{
    // Other error codes are passed over without a sound.
    if (error != 1)
        return;
    QApplication::beep();
    // The status bar is looked up in the main window; when there is none, the beep is the only
    // answer.
    if (QWidget *frame = MainForm())
        if (auto *statusBar = frame->findChild<TStatusBarAdapter *>())
            statusBar->SetStatusText("Results are read-only");
}

void TResultsWin::SheetColWidthChange(TPlxSpreadDLL &grid, int first, int last)
{
    // A width under 1 is raised to 1, so a column dragged shut can still be seen and pulled open
    // again.
    for (int col = first; col <= last; ++col)
        if (grid.GetColWidth(col) < 1)
            grid.SetColWidth(col, 1);
    // With Shift held, the first changed column sets the width of all data columns. This comes
    // after the minimum is applied, so a width under 1 is not spread.
    if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
        SetDataColWidth(grid.GetColWidth(first));
}

void TResultsWin::SheetRowHeightChange(TPlxSpreadDLL &grid, int first, int last)
{
    for (int row = first; row <= last; ++row)
        if (grid.GetRowHeight(row) < 1)
            grid.SetRowHeight(row, 1);
    // Shift works as it does for columns, but sets the default row height.
    if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
        SetDefRowHeight(grid.GetRowHeight(first));
}

void TResultsWin::SheetKeyDown(TPlxSpreadDLL &grid, int &key)
{
    if (key == Qt::Key_F1) {
        ShowHelpContext(KeyHelpContext);
        key = 0;
        return;
    }
    // During the delay the key is left as it is, so the grid handles it in its usual way and gains
    // no row or column.
    if (DelayTimer->isActive())
        return;
    const int col = grid.GetActiveCol();
    const int row = grid.GetActiveRow();
    // On a grid of 20 columns, Right in column 20 adds column 21 and moves there. The column has
    // to exist before it can become active.
    if (key == Qt::Key_Right && col == grid.GetMaxCols()) {
        TGridUpdate update(&grid);
        grid.SetMaxCols(col + 1);
        grid.SetActiveCell(col + 1, row);
    } else if (key == Qt::Key_Down && row == grid.GetMaxRows()) {
        TGridUpdate update(&grid);
        grid.SetMaxRows(row + 1);
        grid.SetActiveCell(col, row + 1);
    } else {
        return;
    }
    // The move is already made, so the key is used up to keep the grid from acting on it too.
    key = 0;
    DelayTimer->start();
}

} // namespace zav
