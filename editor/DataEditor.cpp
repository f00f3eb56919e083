/*
 * Shows a data set in a virtual grid and turns the user's edits into undo items. Type and name
 * rows stand on top, so case k sits in grid row k + HeaderRows. The grid asks SheetQueryData for
 * the rows it needs, while LoadGrid sets its size, types the columns and makes it ask again.
 * Edits, pastes and clears run through Guarded, which reloads the grid when a step fails, so that
 * it shows what the data hold. A reload listener calls LoadGrid when the data change elsewhere and
 * hands removed data to the newest data undo item.
 */
#include "editor/DataEditor.h"

#include "base/DateUtils.h"
#include "base/Exceptions.h"
#include "datamodel/CalendarVariables.h"
#include "datamodel/CircText.h"
#include "datamodel/CompassObj.h"
#include "datamodel/DataClipboard.h"
#include "datamodel/DataPreparation.h"
#include "datamodel/EditorReload.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavGroup.h"
#include "datamodel/ZavMarkers.h"
#include "datamodel/ui/DataClipboardQt.h"
#include "editor/DataEditorCellUndo.h"
#include "editor/SpreadFormCellTypes.h"
#include "foundation/BusyCursor.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "foundation/ScopedFlag.h"
#include "foundation/SettingsFallback.h"
#include "foundation/StatusCtrls.h"
#include "foundation/WindowPlacement.h"
#include "foundation/ui/HelpContext.h"
#include "foundation/ui/PendingClose.h"
#include "foundation/ui/ThemeColor.h"
#include "platform/grid/ui/PlxSpreadDLL.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QStyle>
#include <QFontMetrics>
#include <QMenu>
#include <QPalette>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <optional>

namespace zav {

namespace {

constexpr int TypeRow = 1;
constexpr int NameRow = 2;
// A smaller data set is filled up with empty rows to this number, so there is room to type new
// cases.
constexpr int MinCaseRows = 20;
// The last row a column's cell type covers: every row the grid can have.
constexpr int LastGridRow = std::numeric_limits<int>::max();

bool GridLinesShown()
{
    return ReadBoolOrDefault("ZavPreferences", "GridDataEditor_Checked", true);
}

// The raw value of a date or time cell for a date value or a day fraction.
std::string GridRawOfDateTime(double value, TGridCellKind kind)
{
    if (kind == TGridCellKind::Date) {
        uint16_t year = 0, month = 0, day = 0;
        DecodeDateParts(value, year, month, day);
        return GridRawDate({year, month, day});
    }
    // Rounded to whole seconds, then wrapped, so that a fraction just under 1 becomes 0:00:00 and
    // not 24:00:00. For 0.75 this gives 64800 seconds, which is 18:00:00.
    const int seconds = static_cast<int>(value * 86400 + 0.5) % 86400;
    return GridRawTime({seconds / 3600, seconds / 60 % 60, seconds % 60});
}

std::function<void()> &StatusRefresh()
{
    // Built on first use, so a refresh can be set from static initialization elsewhere without
    // depending on its order.
    static std::function<void()> refresh;
    return refresh;
}

double CircleOf(int type)
{
    // The size of a full turn in the type's own unit: 1 for proportions, 100 for percentages and
    // 360 for the remaining circular types.
    return type == vtCircProport ? 1 : type == vtCircPercent ? 100 : 360;
}

} // namespace

std::function<void(TDataEditor &)> TDataEditor::FrequencyMode;

void SetStatusWindowRefresh(std::function<void()> refresh)
{
    StatusRefresh() = std::move(refresh);
}

void RefreshStatusWindow()
{
    if (StatusRefresh())
        StatusRefresh()();
}

TDataEditor::TDataEditor(TZav2Dat *dataSet, QWidget *parent)
    : TZavSpreadForm("TDataEditor", parent), Sheet(new TPlxSpreadDLL(this)), DelayTimer(new QTimer(this)),
      PopupMenu(new QMenu(this)), m_dataSet(dataSet)
{
    OccupySlot(awDataEditor, DataEditor);
    setWindowTitle(tr("Data Editor"));
    setToolTip(tr("Data editor"));
    setWidget(Sheet);
    Sheet->setObjectName(QStringLiteral("Sheet"));
    Sheet->SetGrayAreaBackColor(QColor(0xC0, 0xC0, 0xC0));
    DelayTimer->setObjectName(QStringLiteral("DelayTimer"));
    DelayTimer->setSingleShot(true);
    DelayTimer->setInterval(100);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    BuildPopupMenu();

    Sheet->SetVirtualMode(true);
    // Row and column counts are placeholders here; LoadGrid sets the real ones from the data set.
    Sheet->SetVirtualMaxRows(MinCaseRows);
    Sheet->SetMaxCols(10);
    Sheet->SetColWidth(1, 9);

    // Applying an edit can throw, and Qt does not support exceptions that leave an event handler,
    // so the edit events go through Guarded.
    Sheet->OnChange = [this](TPlxSpreadDLL &, int &col, int &row) { Guarded([&] { SheetChange(col, row); }); };
    Sheet->OnEditError = [this](TPlxSpreadDLL &, int &col, int &row, int &error) {
        Guarded([&] { SheetEditError(col, row, error); });
    };
    Sheet->OnQueryData = [this](TPlxSpreadDLL &, int &row, int &rowsNeeded, int &rowsLoaded, int, int, int) {
        SheetQueryData(row, rowsNeeded, rowsLoaded);
    };
    Sheet->OnColWidthChange = [this](TPlxSpreadDLL &, int &col1, int &col2) { SheetColWidthChange(col1, col2); };
    Sheet->OnRowHeightChange = [this](TPlxSpreadDLL &, int &row1, int &row2) { SheetRowHeightChange(row1, row2); };
    Sheet->OnKeyDown = [this](TPlxSpreadDLL &, int &key, Qt::KeyboardModifiers modifiers) {
        SheetKeyDown(key, modifiers);
    };
    // Removals are kept even while the form closes, since undo items need them to restore the
    // data, but a closing grid is no longer reloaded. Removals that belong to another data set are
    // ignored.
    m_reloadListener = std::make_unique<TEditorReloadListener>([this] {
        if (const TPreparedRemovals *removals = ReloadRemovals(); removals && removals->Data == m_dataSet)
            KeepRemovals(*removals);
        if (!m_closing)
            LoadGrid();
    });
}

TDataEditor::~TDataEditor() = default;

void TDataEditor::SetDataSet(TZav2Dat *dataSet)
{
    // Only the pointer changes; the grid keeps its old contents until the next LoadGrid or
    // FormShow.
    m_dataSet = dataSet;
}

int TDataEditor::RowCount() const
{
    // Counts grid rows, with the header rows and the empty rows below the last case; CaseCount
    // gives the cases alone.
    return Sheet->GetMaxRows();
}

int32_t TDataEditor::CaseCount() const
{
    return m_dataSet && m_dataSet->GetVariableCount() > 0 ? m_dataSet->GetCaseCount() : 0;
}

// ---------------------------------------------------------------- showing

void TDataEditor::FormShow()
{
    Sheet->SetMaxCols(m_dataSet ? m_dataSet->GetVariableCount() : 0);
    TZavSpreadForm::FormShow();
    THourGlass hourGlass;
    {
        TGridUpdate update(Sheet);
        InitEditorSheet();
    }
    InitHeaderRows();
    Sheet->VRefreshBuffer();
    Sheet->SetRowsFrozen(0);
    bool named = false;
    for (int32_t i = 1; m_dataSet && i <= m_dataSet->GetVariableCount(); ++i)
        named = named || !m_dataSet->GetVarName(i).empty();
    // The width is measured from the cell texts. While no variable has a name the columns get
    // twice that, and column 1 then takes the width the others ended up with, which is why its
    // call comes last.
    const double width = CalcDataColWidth(false);
    SetDataColWidth(named ? width : 2 * width);
    SetFirstColWidth(GetDataColWidth());
    SetRowHeaderWidth();
    Sheet->SetRowsFrozen(HeaderRows);
    // The header rows join the buffer anew now that they are frozen.
    Sheet->VRefreshBuffer();
    // A desktop being loaded or a stored placement decides the window size; working one out here
    // would override it.
    if (!DesktopLoading && !(AppSettings && LoadPlacementFromIni(*AppSettings, "WindowsInfo", ClassKey).IsStored()))
        SizeForFirstOpen();
    PrintJobName = "Zavina Data";
    // On screen every data column is as wide as the widest of them; on
    // paper each takes the room its own texts need.
    PrintFitsColumnsToText = true;
    PrintTitle = m_dataSet ? m_dataSet->Title : std::string();
    PrintSubtitle = m_dataSet ? m_dataSet->FileName : std::string();
    GetShownCellColors(*Sheet, 1, HeaderRows + 1, DataCellBack, DataCellFore);
    Sheet->SetActiveCell(1, HeaderRows + 1);
}

void TDataEditor::SizeForFirstOpen()
{
    // Room for the row header, 8 columns and the header rows over 20 cases,
    // as far as the main window's document area allows.
    int width = Sheet->ColWidthToLogUnits(Sheet->GetColWidth(0));
    // Columns the data set lacks are counted at the common data width, so a data set with 3
    // variables still gets a window with room for 8.
    for (int col = 1; col <= 8; ++col)
        width += Sheet->ColWidthToLogUnits(col <= Sheet->GetMaxCols() ? Sheet->GetColWidth(col) : DataColWidth);
    int height = Sheet->RowHeightToPixels(Sheet->GetRowHeight(0));
    for (int row = 1; row <= HeaderRows + MinCaseRows; ++row)
        height += Sheet->RowHeightToPixels(Sheet->GetRowHeight(row));
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * Sheet->frameWidth();
    // The difference between window and sheet size is what the title bar and frame take up around
    // the grid, since resize sets the size of the whole window.
    QSize wanted = QSize(width + scrollBar, height + scrollBar) + (size() - Sheet->size());
    if (QMdiArea *area = mdiArea()) {
        const QSize room = area->viewport()->size();
        wanted = wanted.boundedTo(room);
        // Moved in where it would reach beyond the area's edges.
        move(std::max(0, std::min(x(), room.width() - wanted.width())),
             std::max(0, std::min(y(), room.height() - wanted.height())));
    }
    resize(wanted);
}

void TDataEditor::InitEditorSheet()
{
    InitSheet(Sheet);
    Sheet->SetRowsFrozen(HeaderRows);
    Sheet->SetRowHeaderDisplay(0);
    Sheet->SetColsFrozen(0);
    Sheet->SetVirtualOverlap(100);
    LoadGrid();
    const QPalette palette = QApplication::palette();
    // Holds only until InitHeaderRows gives the type row its own cell type and colours.
    SetCellTypeEdit(Sheet, -1, TypeRow, 0, 60);
    Sheet->SetCellColor(-1, TypeRow, palette.color(QPalette::Button), palette.color(QPalette::ButtonText));
    const bool lines = GridLinesShown();
    Sheet->SetGridShowHoriz(lines);
    Sheet->SetGridShowVert(lines);
    Sheet->SetEditEnterAction(2);
    Sheet->SetEditModeReplace(true);
    Sheet->SetProcessTab(true);
}

void TDataEditor::InitHeaderRows()
{
    // Runs on each buffer load and also to wipe out a refused header entry, so it rewrites both
    // header rows in full from the data set and can be repeated at any time.
    const QColor back = Sheet->GetShadowColor();
    const QColor fore = QApplication::palette().color(QPalette::ButtonText);
    SetCellTypeEdit(Sheet, -1, NameRow, 0, 60);
    Sheet->SetCellColor(-1, NameRow, back, fore);
    SetCellTypeVarType(Sheet, -1, TypeRow);
    Sheet->SetCellColor(-1, TypeRow, back, fore);
    Sheet->SetData(0, TypeRow, "Type");
    Sheet->SetData(0, NameRow, "Name");
    for (int32_t i = 1; m_dataSet && i <= m_dataSet->GetVariableCount(); ++i) {
        Sheet->SetData(i, NameRow, m_dataSet->GetVarName(i));
        Sheet->SetData(i, TypeRow, m_dataSet->GetVariable(i)->GetTypeName());
    }
}

void TDataEditor::LoadGrid()
{
    const int32_t cases = CaseCount();
    const int columns = m_dataSet ? m_dataSet->GetVariableCount() : 0;
    Sheet->SetMaxCols(columns);
    // Has to come before TypeColumn, which indexes this vector. A new entry is empty and so
    // differs from every typing string, which gets a new column typed; a column that moved differs
    // from the string kept at its new place unless both are typed alike.
    m_columnTypes.resize(static_cast<size_t>(columns));
    for (int col = 1; col <= columns; ++col)
        TypeColumn(col);
    // With 5 cases there are still 20 case rows, with 300 cases there are 300.
    Sheet->SetVirtualMaxRows(HeaderRows + std::max(cases, MinCaseRows));
    // A paste or a typed case can pass a power of ten too.
    SetRowHeaderWidth();
    // Comes after the typing, so that the rows loaded anew are shown by the current cell types.
    Sheet->VRefreshBuffer();
    RefreshStatusWindow();
}

void TDataEditor::SheetQueryData(int row, int rowsNeeded, int &rowsLoaded)
{
    InitHeaderRows();
    const int last = row + rowsNeeded - 1;
    const int columns = m_dataSet ? m_dataSet->GetVariableCount() : 0;
    // The header rows were filled above and are skipped here. A request for 50 rows from row 1
    // ends at row 50, since the first row counts too.
    for (int i = std::max(row, HeaderRows + 1); i <= last; ++i) {
        Sheet->SetData(0, i, std::to_string(i - HeaderRows));
        for (int j = 1; j <= columns; ++j)
            LoadCell(i, j);
    }
    // The whole request is reported as loaded, even past the last case, because LoadCell has
    // cleared those cells.
    rowsLoaded = rowsNeeded;
}

void TDataEditor::LoadCell(int row, int col)
{
    const int32_t k = row - HeaderRows;
    const TZavVariable *variable = m_dataSet ? m_dataSet->GetVariable(col) : nullptr;
    // The range of k is tested before IsMissing, which therefore gets only existing cases.
    // Clearing matters as much as filling: the cell may still show a text from before the data
    // changed.
    if (!variable || k < 1 || k > variable->Count || variable->IsMissing(k)) {
        Sheet->ClearData(col, row);
        return;
    }
    // Plain numbers go in as finished text, the other types as raw values that the cell type turns
    // into what is shown.
    if (IsXYNumericType(variable->VarType))
        Sheet->SetData(col, row, variable->GetCellData(k));
    else
        Sheet->SetValue(col, row, variable->GetCellData(k));
}

void TDataEditor::TypeColumn(int col)
{
    // Each column is typed by one rule over all its case rows; it is typed
    // again only when what decides its cells changed, so that a reload
    // after an edit costs nothing here however many columns there are.
    const TZavVariable &variable = *m_dataSet->GetVariable(col);
    std::string typing = std::to_string(variable.VarType) + ' ' + std::to_string(Decimals) + ' ' +
                         (ShowSeconds ? '1' : '0');
    // A subgroup cell lists its labels, so a renamed label must lead to new typing. The tab keeps
    // the labels apart: AB, C and A, BC give different strings.
    if (const auto *group = dynamic_cast<const TZavGroup *>(&variable))
        for (const std::string &label : group->Labels)
            typing += '\t' + label;
    std::string &typed = m_columnTypes[static_cast<size_t>(col - 1)];
    if (typed == typing)
        return;
    typed = std::move(typing);
    // Typing reaches past the present last row, so the grid can grow by SetVirtualMaxRows without
    // typing the column again.
    SetCellTypes(HeaderRows + 1, col, col, LastGridRow);
    if (variable.VarType == vtDate)
        FitDateColumns();
}

void TDataEditor::SetCellTypes(int row1, int col1, int col2, int row2)
{
    row1 = std::max(row1, HeaderRows + 1);
    // A row2 of -1 asks for the single cell at col1, row1, whatever col2 says.
    if (row2 == -1) {
        col2 = col1;
        row2 = row1;
    }
    for (int col = col1; col <= col2; ++col) {
        const TZavVariable *variable = m_dataSet ? m_dataSet->GetVariable(col) : nullptr;
        if (!variable)
            continue;
        switch (variable->VarType) {
        case vtTime: SetRangeTypeTime(Sheet, col, row1, col, row2); break;
        case vtSubgroup:
            // The cast is unchecked and relies on variables with this type code being TZavGroup
            // objects.
            SetRangeTypeCombo(Sheet, col, row1, col, row2, static_cast<const TZavGroup *>(variable)->Labels, true);
            break;
        case vtDate: SetRangeTypeDate(Sheet, col, row1, col, row2); break;
        case vtDayOfWeek: SetRangeTypeDayOfWeek(Sheet, col, row1, col, row2); break;
        case vtMonthOfYear: SetRangeTypeMonth(Sheet, col, row1, col, row2); break;
        case vtWeekOfYear: SetRangeTypeWeek(Sheet, col, row1, col, row2); break;
        case vtDayOfYear: SetRangeTypeDayOfYear(Sheet, col, row1, col, row2); break;
        case vtCompass: SetRangeTypeCompass(Sheet, col, row1, col, row2); break;
        case vtAngles:
        case vtAxial:
        case vtCircProport:
        case vtCircPercent:
            SetRangeTypeCircular(Sheet, col, row1, col, row2, CircleOf(variable->VarType));
            break;
        case vtLabel: SetRangeTypeEdit(Sheet, col, row1, col, row2, 0, 255); break;
        default: SetRangeTypeNumber(Sheet, col, row1, col, row2); break;
        }
    }
}

void TDataEditor::SetRowHeaderWidth()
{
    const int64_t cases = CaseCount();
    int width = 5;
    // Starts at 5 and adds one for each further digit: 999 cases give 5, 1000 give 6 and 10000
    // give 7, up to 12 at most. The limit is 64 bits wide because it can pass the 32-bit range
    // before the loop ends.
    for (int64_t limit = 999; cases > limit && width < 12; limit = limit * 10 + 9)
        ++width;
    Sheet->SetColWidth(0, width);
}

void TDataEditor::RefreshGrid()
{
    // The locale must be in place before the cells are filled again. It is not part of the typing
    // strings, so these are emptied to have every column typed anew.
    Sheet->Store().Locale() = GridLocaleFromCurrent();
    // The drop-down cells take the new names.
    m_columnTypes.clear();
    LoadGrid();
}

void TDataEditor::GotoCell(int col, int row)
{
    // The inner max keeps the upper bound at 1 when there are no columns; std::clamp is undefined
    // when the upper bound lies below the lower one.
    Sheet->SetActiveCell(std::clamp(col, 1, std::max(Sheet->GetMaxCols(), 1)), std::clamp(row, 1, RowCount()));
    Sheet->ShowActiveCell(4);
}

void TDataEditor::EndCellEdit()
{
    Sheet->SetEditMode(false);
    if (StatusCtrls)
        StatusCtrls->ProcessMessages();
}

void TDataEditor::RestoreScrollPosition(int leftCol, int topRow)
{
    Sheet->ShowCell(leftCol, topRow, 0);
}

void TDataEditor::GetSelectedBlock(int &col, int &row, int &col2, int &row2) const
{
    // Without a selected block the active cell counts as a block of one, so callers need no case
    // of their own for it.
    if (!Sheet->IsBlockSelected()) {
        col = col2 = Sheet->GetActiveCol();
        row = row2 = Sheet->GetActiveRow();
        return;
    }
    const int cols = std::max(Sheet->GetMaxCols(), 1);
    const int rows = RowCount();
    // The grid gives -1 for a side that has no limit. With whole column 3 selected, the rows come
    // as -1 and become 1 to RowCount.
    const auto clampOr = [](int value, int whenAll, int last) {
        return value == -1 ? whenAll : std::clamp(value, 1, last);
    };
    col = clampOr(Sheet->GetSelBlockCol(), 1, cols);
    col2 = clampOr(Sheet->GetSelBlockCol2(), cols, cols);
    row = clampOr(Sheet->GetSelBlockRow(), 1, rows);
    row2 = clampOr(Sheet->GetSelBlockRow2(), rows, rows);
}

// ------------------------------------------------------------ grid events

void TDataEditor::Guarded(const std::function<void()> &step)
{
    // A failed step can leave an entry in the grid that never reached the data, so both branches
    // reload. EAbort is a silent cancel and is caught first; other exceptions are reported, after
    // the reload, so the message appears over a correct grid.
    try {
        step();
    } catch (const EAbort &) {
        LoadGrid();
    } catch (const std::exception &error) {
        LoadGrid();
        ErrorMsg(error.what());
    }
}

bool TDataEditor::RefuseWhileBusy() const
{
    // A true result has already given the user a beep, so the caller just leaves.
    if (!OperationRunning())
        return false;
    QApplication::beep();
    return true;
}

void TDataEditor::StatusMessage(const std::string &text)
{
    if (StatusCtrls)
        StatusCtrls->ShowMessage(text);
}

void TDataEditor::SheetChange(int col, int row)
{
    // The grid already shows the new text when this runs, so refusing the change means loading the
    // old contents again.
    if (RefuseWhileBusy() || !m_dataSet) {
        LoadGrid();
        return;
    }
    // An emptied type cell names no type; the header is written again and no undo item is made.
    if (row == TypeRow && Sheet->GetData(col, row).empty()) {
        InitHeaderRows();
        return;
    }
    // The item makes the change itself when it is executed. While PasteFromClipboard holds the
    // Pasting flag, it runs without going onto the undo stack, because the paste has an item of
    // its own there.
    auto item = std::make_unique<TSSChangeCellUndoItem>(GetUndoSheetIndex(), col, row, this);
    if (Pasting)
        item->Execute();
    else
        DoUndoAction(std::move(item));
    // Keeps an empty row below the one in use: with 22 rows, an entry in row 21 or 22 extends the
    // grid to 23.
    if (row >= RowCount() - 1)
        Sheet->SetVirtualMaxRows(RowCount() + 1);
}

TSSDataUndoItem *TDataEditor::CurrentDataItem() const
{
    // Null when the current item changes no data, such as a format, or when there is none.
    return dynamic_cast<TSSDataUndoItem *>(UndoStack->CurrentUndoItem());
}

void TDataEditor::KeepRemovals(const TPreparedRemovals &removals)
{
    if (removals.Empty())
        return;
    // The redo items were recorded before these removals and no longer fit the data.
    UndoStack->DiscardRedo();
    // Items that change no data (a format, a font) may lie above the
    // newest data item; their undo does not mind the removals.
    for (int32_t i = UndoStack->CurrentIndex(); i >= 0; --i)
        if (auto *item = dynamic_cast<TSSDataUndoItem *>(UndoStack->Item(i))) {
            item->AddRemovals(removals);
            return;
        }
}

void TDataEditor::Undo()
{
    // The removals happened after the edit, so they are reversed before it; the item then finds
    // the data as it left them.
    if (TSSDataUndoItem *item = CurrentDataItem())
        item->PutBackRemovals();
    TZavSpreadForm::Undo();
}

void TDataEditor::Redo()
{
    TZavSpreadForm::Redo();
    // The reverse of Undo: the edit is redone first and is then the current item, and its removals
    // follow. The grid is reloaded only if something was removed again.
    if (TSSDataUndoItem *item = CurrentDataItem(); item && item->RemoveAgain())
        LoadGrid();
}

namespace {

// The drop-down item of a day, month or compass cell that a typed text
// names, by the reader of the variable's type; none for other cells.
std::optional<int> ListItemOfEntry(const TZavVariable &variable, const std::string &text)
{
    if (variable.VarType == vtCompass && CompassObj) {
        // A result of 0 means the text names no compass point. The list is sorted in its own
        // order, so the point goes through its angle to the item position.
        if (const int point = CompassObj->EntryToPoint(text))
            return CompassObj->AngleToSortedIndex(CompassToAngle(point));
        return std::nullopt;
    }
    if (const auto *cycle = dynamic_cast<const TZavNamedCycle *>(&variable))
        return cycle->UnitOfText(text);
    return std::nullopt;
}

} // namespace

void TDataEditor::SheetEditError(int col, int row, int editError)
{
    // Code 1 is an attempt to edit a read-only cell and code 5 an entry the cell type refused;
    // other codes need no action here.
    if (editError == 1) {
        QApplication::beep();
        StatusMessage("Data are read-only");
        return;
    }
    if (editError != 5)
        return;
    // The refused text can still be read from the cell, which allows a second try with more
    // tolerant readers before it is dropped.
    const std::string text = Sheet->GetData(col, row);
    const TGridCellKind kind = Sheet->GetCellType(col, row).Kind;
    if (kind == TGridCellKind::Date || kind == TGridCellKind::Time) {
        const double value = kind == TGridCellKind::Date ? DateStrToValue(text) : StrToTimeValue(text);
        // MissingValue means that this reader failed too, and the entry goes on to be refused
        // below.
        if (value != MissingValue) {
            // The lenient reading goes into the data set like any entry.
            Sheet->SetValue(col, row, GridRawOfDateTime(value, kind));
            SheetChange(col, row);
            return;
        }
    }
    const TZavVariable *variable = m_dataSet ? m_dataSet->GetVariable(col) : nullptr;
    // Header cells are left out, since their texts are not values of the variable.
    if (variable && row > HeaderRows) {
        // A list cell takes only whole item texts; any other entry is
        // read by the variable's own reader, as paste and Replace read it.
        if (const std::optional<int> item = ListItemOfEntry(*variable, text)) {
            Sheet->SetValue(col, row, std::to_string(*item));
            SheetChange(col, row);
            return;
        }
    }
    // The refused text goes; the cell shows again what the data hold.
    if (row > HeaderRows)
        LoadCell(row, col);
    else
        InitHeaderRows();
    QApplication::beep();
    StatusMessage("Invalid data entered");
}

void TDataEditor::SheetRowHeightChange(int row1, int row2)
{
    // A row dragged shut keeps a height of 1 and can still be grabbed with the mouse.
    for (int row = row1; row <= row2; ++row)
        if (Sheet->GetRowHeight(row) < 1)
            Sheet->SetRowHeight(row, 1);
    // With Shift held, the new height becomes the default for all rows; it is read after the
    // correction above, so it is at least 1.
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier)
        SetDefRowHeight(Sheet->GetRowHeight(row1));
}

void TDataEditor::SheetColWidthChange(int col1, int col2)
{
    for (int col = col1; col <= col2; ++col)
        if (Sheet->GetColWidth(col) < 1)
            Sheet->SetColWidth(col, 1);
    // With Shift held, the width of the first changed column goes to all data columns except
    // column 1, which SetDataColWidth leaves as it is.
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier)
        SetDataColWidth(Sheet->GetColWidth(col1));
}

void TDataEditor::MoveTo(int col, int row, int position)
{
    TGridUpdate update(Sheet);
    // With the selection gone, GetSelectedBlock answers with the cell moved to.
    Sheet->ClearSelection();
    Sheet->SetActiveCell(col, row);
    Sheet->ShowCell(col, row, position);
}

void TDataEditor::SheetKeyDown(int &key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const int activeCol = Sheet->GetActiveCol();
    const int activeRow = Sheet->GetActiveRow();
    // A key set to 0 counts as handled here. The arrow and Enter cases leave it unchanged, so that
    // the grid still moves the active cell itself.
    switch (key) {
    case Qt::Key_F1:
        ShowHelpContext(65001);
        key = 0;
        return;
    case Qt::Key_End:
        // Ctrl goes to the last cell of the grid and Shift to the end of the row. Alone, the key
        // goes to the last case, not to the empty rows below it, or to the first case row when
        // there are no cases.
        if (ctrl)
            MoveTo(Sheet->GetMaxCols(), RowCount(), 8);
        else if (shift)
            MoveTo(Sheet->GetMaxCols(), activeRow, 9);
        else
            MoveTo(activeCol, std::max(CaseCount() + HeaderRows, HeaderRows + 1), 9);
        key = 0;
        return;
    case Qt::Key_Home:
        if (ctrl) {
            MoveTo(1, 1, 0);
        } else if (shift) {
            MoveTo(1, activeRow, 9);
        } else {
            Sheet->ShowCell(activeCol, NameRow, 9);
            MoveTo(activeCol, TypeRow, 9);
        }
        key = 0;
        return;
    case Qt::Key_Right:
        // Moving right from the last column appends one. The timer runs for 100 ms and blocks
        // another insertion meanwhile, so a held key does not add a column on every repeat.
        if (!DelayTimer->isActive() && !Sheet->IsEditing() && activeCol == Sheet->GetMaxCols() && !ctrl) {
            InsertCols(Sheet->GetMaxCols() + 1, Sheet->GetMaxCols() + 1);
            DelayTimer->start();
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves down from the last row too: an empty row appears
        // below it, as after typing into it, without adding a case.
        if (!Sheet->IsEditing() && activeRow == RowCount())
            Sheet->SetVirtualMaxRows(RowCount() + 1);
        return;
    case Qt::Key_Down:
        // Works like the right arrow and shares its timer, but goes through InsertRows, unlike
        // Enter, which only extends the grid.
        if (!DelayTimer->isActive() && !Sheet->IsEditing() && activeRow == RowCount() && !ctrl) {
            InsertRows(RowCount() + 1, RowCount() + 1);
            DelayTimer->start();
        }
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------- column widths

void TDataEditor::SetDataColWidth(double width)
{
    THourGlass hourGlass;
    TGridUpdate update(Sheet);
    // Column -1 addresses all columns, so the width of column 1 is saved and put back. Date
    // columns are fitted last, because the common width may be too narrow for them.
    const double first = Sheet->GetColWidth(1);
    Sheet->SetColWidth(-1, width);
    Sheet->SetColWidth(1, first);
    DataColWidth = width;
    FitDateColumns();
}

void TDataEditor::FitDateColumns()
{
    double dateWidth = 0;
    for (int32_t col = 1; m_dataSet && col <= m_dataSet->GetVariableCount(); ++col) {
        if (m_dataSet->GetVariable(col)->VarType != vtDate)
            continue;
        // Measured once, at the first date column; without one the font is never consulted.
        if (dateWidth == 0) {
            // The widest of a long day and year in every month.
            const QFontMetrics metrics(Sheet->font());
            int pixels = 0;
            for (int month = 1; month <= 12; ++month)
                pixels = std::max(pixels, metrics.horizontalAdvance(QString::fromStdString(
                                              GridFormatDate({2000, month, 28}, Sheet->Store().Locale()))));
            // The 8 extra pixels leave a margin around the text.
            dateWidth = Sheet->PixelsToColWidth(pixels + 8);
        }
        // Columns are only widened, so a wider setting of the user stays.
        if (Sheet->GetColWidth(col) < dateWidth)
            Sheet->SetColWidth(col, dateWidth);
    }
}

void TDataEditor::SetFirstColWidth(double width)
{
    Sheet->SetColWidth(1, width);
    FirstColWidth = width;
}

double TDataEditor::CalcDataColWidth(bool)
{
    // Dividing by the 1.25 applied further down makes the present width of column 1 the lower
    // limit: 9 becomes 7.2 and then 9 again.
    double widest = Sheet->GetColWidth(1) / 1.25;
    // Measuring text is slow, so at most 100 columns and 300 rows are looked at. Column 1 is left
    // out of the loop because it already gave the starting value.
    const int columns = std::min(m_dataSet ? m_dataSet->GetVariableCount() : 0, 100);
    const int rows = std::min(CaseCount(), 300);
    for (int col = 2; col <= columns; ++col)
        for (int row = 1; row <= rows; ++row)
            widest = std::max(widest, Sheet->GetMaxTextCellWidth(col, row));
    const double width = widest * 1.25;
    // No column may take more than half of the visible sheet. A half of 0 means the sheet has no
    // usable size yet, and the limit is skipped.
    const int half = Sheet->GetSheetClientRect().width() / 2;
    if (half > 0 && Sheet->ColWidthToLogUnits(width) > half)
        return Sheet->LogUnitsToColWidth(half);
    return width;
}

// ------------------------------------------------------------------ menus

void TDataEditor::BuildPopupMenu()
{
    const auto add = [this](const char *name, const QString &caption, std::function<void()> run) {
        QAction *action = PopupMenu->addAction(caption);
        // The object name is how contextMenuEvent and FormActivate find an action again, so a
        // change here must be made there as well.
        action->setObjectName(QLatin1String(name));
        // The command runs through Guarded, so a failure is reported and does not leave the slot
        // as an exception.
        connect(action, &QAction::triggered, this, [this, run] { Guarded(run); });
        return action;
    };
    add("SaveData1", tr("&Save Data"), [this] { Save(); });
    add("Print1", tr("&Print..."), [this] { PrintContents(); });
    PopupMenu->addSeparator();
    add("Cut1", tr("Cu&t"), [this] { CutToClipboard(); });
    add("Copy1", tr("&Copy"), [this] { CopyToClipboard(); });
    add("Paste1", tr("&Paste"), [this] { PasteFromClipboard(); });
    add("Delete1", tr("&Delete"), [this] { DeleteSelection(); });
    PopupMenu->addSeparator();
    add("InsertRowCol1", tr("&Insert Row/Column..."), [this] { InsertRowsCols(); });
    add("DeleteRowCol1", tr("D&elete Row/Column..."), [this] { DeleteRowsCols(); });
    add("ChangeVarType1", tr("Change &Variable Type..."), [this] { ChangeVarType(); });
    add("FrequencyMode1", tr("&Frequency mode"), [this] {
        if (FrequencyMode)
            FrequencyMode(*this);
    });
}

void TDataEditor::contextMenuEvent(QContextMenuEvent *event)
{
    // Both states can change between two openings of the menu, so they are worked out each time it
    // is shown.
    for (QAction *action : PopupMenu->actions()) {
        if (action->objectName() == QLatin1String("FrequencyMode1"))
            action->setEnabled(static_cast<bool>(FrequencyMode));
        else if (action->objectName() == QLatin1String("Paste1"))
            action->setEnabled(DesktopClipboardHasText());
    }
    PopupMenu->popup(event->globalPos());
    event->accept();
}

void TDataEditor::FormActivate()
{
    TZavSpreadForm::FormActivate();
    // Saving is offered only for a data set that may be written; the state is renewed each time
    // the window becomes active.
    for (QAction *action : PopupMenu->actions())
        if (action->objectName() == QLatin1String("SaveData1"))
            action->setEnabled(m_dataSet && !m_dataSet->ReadOnly);
}

// ---------------------------------------------------------------- closing

bool TDataEditor::ConfirmCloseWhileBusy()
{
    // Does not wait for the running operation: it sets the abort flag for the operation to notice
    // and agrees to the closing at once.
    Sheet->SetEditMode(false);
    if (StatusCtrls)
        StatusCtrls->AbortRequested = true;
    return true;
}

void TDataEditor::FormClose()
{
    Sheet->SetEditMode(false);
    TZavSpreadForm::FormClose();
    // Set before PrepareForAnalysis, so that a reload announced during it does not refill the
    // closing grid; its removals are still kept for undo.
    m_closing = true;
    // Preparing is skipped without a data set and when everything is being closed.
    if (!m_dataSet || (StatusCtrls && StatusCtrls->ClosingAll))
        return;
    THourGlass hourGlass;
    // Nothing thrown here may stop the closing: EAbort passes silently, other errors are shown,
    // and the status window is refreshed in either case.
    try {
        PrepareForAnalysis(*m_dataSet);
    } catch (const EAbort &) {
    } catch (const std::exception &error) {
        ErrorMsg(error.what());
    }
    RefreshStatusWindow();
}

// ----------------------------------------------------- main-window operations

void TDataEditor::Save()
{
    if (m_dataSet)
        m_dataSet->Save(0);
    ShowModifiedState();
}

void TDataEditor::SaveAs()
{
    if (m_dataSet)
        m_dataSet->Save(2);
    ShowModifiedState();
}

bool TDataEditor::GetModified() const
{
    return m_dataSet && m_dataSet->IsModified();
}

void TDataEditor::SetModified(bool value)
{
    if (m_dataSet)
        m_dataSet->SetModified(value);
}

void TDataEditor::SelectAll()
{
    SelectAllCells();
}

void TDataEditor::CutToClipboard()
{
    // Copying comes first; if it throws, the cells are not cleared.
    CopyToClipboard();
    DeleteSelection();
}

void TDataEditor::CopyToClipboard()
{
    if (!m_dataSet)
        return;
    int col = 0, row = 0, col2 = 0, row2 = 0;
    GetSelectedBlock(col, row, col2, row2);
    // The type row is never copied: a block within it copies the names.
    row = std::max(row, NameRow);
    // Row 1 alone becomes row 2 to row 2, so the block cannot end above its start.
    row2 = std::max(row2, row);
    const TBusyStatusScope busy("Copying to Windows clipboard...");
    // Rows are passed counted from the cases, so case 1 is 1 and the name row lies below 1. The
    // zav:: prefix is needed because the member of the same name hides the free function.
    zav::CopyToClipboard(*m_dataSet, col, col2, row - HeaderRows, row2 - HeaderRows);
}

void TDataEditor::PasteFromClipboard()
{
    if (RefuseWhileBusy() || !m_dataSet)
        return;
    THourGlass hourGlass;
    TGridUpdate update(Sheet);
    // The flag goes down when the scope ends, even after an exception, so later edits get their
    // own undo items again.
    const TScopedFlag pasting(Pasting);
    Guarded([this] {
        int col = Sheet->GetActiveCol(), row = Sheet->GetActiveRow();
        if (Sheet->IsBlockSelected()) {
            int col2 = 0, row2 = 0;
            GetSelectedBlock(col, row, col2, row2);
            // Replaces open limits of -1 by real columns and rows, so that the selection matches
            // the block the paste works on.
            Sheet->SetSelectBlock(col, row, col2, row2);
        }
        // Copying leaves out the type row, so a paste aimed at it starts at the names instead.
        if (row == TypeRow) {
            row = NameRow;
            Sheet->SetActiveCell(col, row);
        }
        DoUndoAction(std::make_unique<TSSPasteCellsUndoItem>(GetUndoSheetIndex(), col, row, this));
    });
}

void TDataEditor::DeleteSelection()
{
    if (RefuseWhileBusy() || !m_dataSet)
        return;
    int col = 0, row = 0, col2 = 0, row2 = 0;
    GetSelectedBlock(col, row, col2, row2);
    Guarded([&] {
        // This item takes the lower right corner before the upper left one.
        DoUndoAction(std::make_unique<TSSClearCellsUndoItem>(GetUndoSheetIndex(), col2, row2, col, row, this));
    });
}

void TDataEditor::PrintContents()
{
    // Size, active cell and scroll position are noted before the grid leaves virtual mode, so that
    // restore can bring them back.
    const int rows = RowCount();
    const int activeCol = Sheet->GetActiveCol(), activeRow = Sheet->GetActiveRow();
    const int leftCol = Sheet->LeftCol(), topRow = Sheet->TopRow();
    THourGlass hourGlass;
    const TStatusTextScope status("Preparing data for printing...");
    const auto restore = [&] {
        // Only the buffer stays loaded once the grid is virtual again.
        Sheet->Store().DropRows(1, rows);
        Sheet->SetVirtualMode(true);
        Sheet->SetVirtualMaxRows(rows);
        Sheet->VRefreshBuffer();
        Sheet->ShowCell(leftCol, topRow, 0);
        Sheet->SetActiveCell(activeCol, activeRow);
    };
    try {
        // Printing needs every row in the grid, not just the buffer. Virtual mode is therefore
        // turned off and all rows are filled by one direct call to SheetQueryData.
        Sheet->SetVirtualMode(false);
        Sheet->SetMaxRows(rows);
        int loaded = 0;
        SheetQueryData(1, rows, loaded);
        TZavSpreadForm::PrintContents();
    } catch (...) {
        // The grid must return to virtual mode after a failure too; the exception then goes on to
        // the caller, which is Guarded when printing was started from the menu.
        restore();
        throw;
    }
    restore();
}

} // namespace zav
