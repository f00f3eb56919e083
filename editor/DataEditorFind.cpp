#include "editor/DataEditorFind.h"

#include "base/Locale.h"
#include "base/StrFormat.h"
#include "datamodel/CircText.h"
#include "datamodel/CompassObj.h"
#include "datamodel/EntryValidation.h"
#include "datamodel/NumberText.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavVariable.h"
#include "editor/DataEditor.h"
#include "editor/DataEditorSnapshotUndo.h"
#include "editor/FindReplaceDialog.h"
#include "foundation/BusyCursor.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "foundation/StatusCtrls.h"
#include "platform/grid/ui/PlxSpreadDLL.h"

#include <QApplication>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QString>

#include <cmath>
#include <optional>

namespace zav {

namespace {

constexpr int HeaderRows = 2;
constexpr const char *PositionSection = "WindowsInfo";

const char *PositionKey(const TFindReplaceDialog &dialog)
{
    return dialog.Replacing() ? "ReplaceDialogPos" : "FindDialogPos";
}

QSize ScreenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(800, 600);
}

// The name of the list that equals the text ignoring case, as the list
// writes it; empty when none does.
template <class Names>
std::string MatchingName(const std::string &text, const Names &names)
{
    const QString wanted = QString::fromStdString(text);
    for (const std::string &name : names)
        if (!name.empty() && wanted.compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
            return name;
    return {};
}

std::vector<std::string> CompassAbbrevs()
{
    std::vector<std::string> names;
    for (int point = 1; CompassObj && point <= CompassObj->GetCount(); ++point)
        names.push_back(CompassObj->GetAbbrev(point));
    return names;
}

// The replaced text as the variable takes it (day, month and compass names
// as their lists write them); nothing when it does not suit the variable.
std::optional<std::string> SuitedText(const std::string &text, int type)
{
    const auto when = [&](bool valid) { return valid ? std::optional<std::string>(text) : std::nullopt; };
    const auto named = [](std::string name) {
        return name.empty() ? std::nullopt : std::optional<std::string>(std::move(name));
    };
    switch (type) {
    case vtAngles:
    case vtAxial: return when(IsAngleStr(text));
    case vtCircProport: return when(IsProportionStr(text));
    case vtCircPercent: return when(IsPercentageStr(text));
    case vtTime: return when(IsTimeStr(text));
    case vtDayOfWeek: return named(MatchingName(text, MondayFirstLongDayNames()));
    case vtMonthOfYear: return named(MatchingName(text, CurrentLocale().LongMonthNames));
    case vtWeekOfYear: return when(IsWeekStr(text));
    case vtDayOfYear: return when(IsDayOfYearStr(text));
    case vtCompass: return named(MatchingName(text, CompassAbbrevs()));
    case vtDate: return when(IsDateStr(text));
    case vtLinear: return when(IsFloatStr(text));
    default: return text;
    }
}

// A number in the shortest text that reads back as the same double.
std::string ExactNumberText(double value)
{
    std::string text;
    for (int precision = 15; precision <= 17; ++precision) {
        text = FloatToGeneralText(value, precision);
        if (TextToFloat(text) == value)
            break;
    }
    return text;
}

// The text of case k that a replacement works on: the whole stored value,
// not the rounded text the cell shows, so that the parts not replaced keep
// every decimal and second.
std::string StoredText(const TZavVariable &variable, int32_t k)
{
    if (variable.IsMissing(k) || variable.IsEmpty(k))
        return {};
    if (IsXYNumericType(variable.VarType))
        return ExactNumberText(variable.GetAsFloat(k));
    if (variable.VarType == vtTime)
        return variable.GetAsString(k);
    return variable.GetEditorText(k);
}

// Whether the find text matches the end of text, taking in its last
// character.
bool MatchEndsText(const std::string &text, const TSearchOptions &options)
{
    const size_t length = options.Text.size();
    if (length == 0 || length > text.size())
        return false;
    TSearchOptions whole = options;
    whole.WholeWord = true;
    return CellTextMatches(text.substr(text.size() - length), whole);
}

// Case k with the find text replaced; nothing when the text lies only in
// the rounding of what the cell shows. A find text that covers all the
// cell shows stands for the whole value, digits and seconds the cell hides
// included, which becomes the replacement as typed. The digits a number's
// cell hides continue its last shown digit, so a find text that takes that
// digit in replaces them with it: the number becomes what the cell shows,
// replaced. Any other find text replaces part of the whole stored value,
// which keeps its hidden digits and seconds.
std::optional<std::string> ReplacedText(const TZavVariable &variable, int32_t k, const std::string &replacement,
                                        const TSearchOptions &options)
{
    const std::string shown = variable.GetEditorText(k);
    TSearchOptions wholeCell = options;
    wholeCell.WholeWord = true;
    if (options.WholeWord || CellTextMatches(shown, wholeCell))
        return replacement;
    if (IsXYNumericType(variable.VarType) && MatchEndsText(shown, options))
        return ReplaceMatches(shown, replacement, options);
    const std::string text = StoredText(variable, k);
    if (!CellTextMatches(text, options))
        return std::nullopt;
    return ReplaceMatches(text, replacement, options);
}

} // namespace

QPoint FindDialogPosition(const std::string &stored, const QSize &screen)
{
    const int x0 = screen.width() / 4 * 2;
    const int y0 = static_cast<int>(std::lround(screen.height() / 4 * 2.5));
    const QStringList parts = QString::fromStdString(stored).split(QLatin1Char(','));
    bool xOk = false, yOk = false;
    int x = parts.size() == 2 ? parts[0].trimmed().toInt(&xOk) : 0;
    int y = parts.size() == 2 ? parts[1].trimmed().toInt(&yOk) : 0;
    if (!xOk || !yOk)
        return {x0, y0};
    if (x > screen.width() || x < 0)
        x = x0;
    if (y > screen.height() || y < 0)
        y = y0;
    return {x, y};
}

TDataEditorFind::TDataEditorFind(TDataEditor &editor) : QObject(&editor), m_editor(editor)
{
    setObjectName(QStringLiteral("DataEditorFind"));
}

TDataEditorFind &TDataEditorFind::Of(TDataEditor &editor)
{
    if (auto *find = editor.findChild<TDataEditorFind *>(QString(), Qt::FindDirectChildrenOnly))
        return *find;
    return *new TDataEditorFind(editor);
}

TFindReplaceDialog &TDataEditorFind::Dialog(bool replacing)
{
    TFindReplaceDialog *&dialog = replacing ? ReplaceDialog1 : FindDialog1;
    if (!dialog) {
        dialog = new TFindReplaceDialog(replacing, &m_editor);
        dialog->setWindowFlag(Qt::Dialog);
        TFindReplaceDialog *shown = dialog;
        connect(dialog, &TFindReplaceDialog::Shown, this, [this, shown] { FindDialog1Show(*shown); });
        connect(dialog, &TFindReplaceDialog::Closed, this, [this, shown] { FindDialog1Close(*shown); });
        connect(dialog, &TFindReplaceDialog::FindRequested, this, [this, shown] {
            try {
                FindDialog1Find(*shown);
            } catch (const std::exception &error) {
                ErrorMsg(error.what());
            }
        });
        connect(dialog, &TFindReplaceDialog::ReplaceRequested, this, [this, shown](bool all) {
            try {
                ReplaceDialog1Replace(*shown, all);
            } catch (const EAbort &) {
            } catch (const std::exception &error) {
                m_editor.LoadGrid();
                ErrorMsg(error.what());
            }
        });
    }
    return *dialog;
}

void TDataEditorFind::Open(bool replacing)
{
    TFindReplaceDialog &dialog = Dialog(replacing);
    // Every opening searches down first.
    dialog.DownBtn->setChecked(true);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

void TDataEditorFind::ShowFindDialog()
{
    Open(false);
}

void TDataEditorFind::ShowReplaceDialog()
{
    Open(true);
}

void TDataEditorFind::FindDialog1Show(TFindReplaceDialog &dialog)
{
    StartCol = m_editor.Sheet->GetActiveCol();
    StartRow = std::max(m_editor.Sheet->GetActiveRow(), HeaderRows + 1);
    SearchedAll = false;
    HitCol = HitRow = -1;
    const std::string stored = AppSettings ? AppSettings->ReadString(PositionSection, PositionKey(dialog), "") : "";
    dialog.move(FindDialogPosition(stored, ScreenSize()));
}

void TDataEditorFind::FindDialog1Close(TFindReplaceDialog &dialog)
{
    DropHitUnless(HitInPlace());
    if (HitCol >= 0) {
        ShowHit(false);
        m_editor.Sheet->SetActiveCell(HitCol, HitRow);
    }
    HitCol = HitRow = StartCol = StartRow = -1;
    SearchedAll = false;
    if (AppSettings)
        AppSettings->WriteString(PositionSection, PositionKey(dialog),
                                 Format("%d,%d", dialog.pos().x(), dialog.pos().y()));
}

TSearchArea TDataEditorFind::SearchArea() const
{
    const TPlxSpreadDLL &sheet = *m_editor.Sheet;
    const int rows = sheet.GetVirtualMode() ? sheet.GetVirtualMaxRows() : sheet.GetMaxRows();
    if (!sheet.IsBlockSelected())
        return {1, HeaderRows + 1, sheet.GetMaxCols(), rows};
    TSearchArea area{sheet.GetSelBlockCol(), sheet.GetSelBlockRow(), sheet.GetSelBlockCol2(),
                     sheet.GetSelBlockRow2()};
    if (area.Col1 == -1) {
        area.Col1 = 1;
        area.Col2 = sheet.GetMaxCols();
    }
    if (area.Row1 == -1) {
        area.Row1 = HeaderRows + 1;
        area.Row2 = rows;
    }
    area.Row1 = std::max(area.Row1, HeaderRows + 1);
    return area;
}

void TDataEditorFind::ShowHit(bool swapped)
{
    if (HitCol < 0)
        return;
    if (swapped)
        m_editor.Sheet->SetCellColor(HitCol, HitRow, m_editor.DataCellFore, m_editor.DataCellBack);
    else
        m_editor.Sheet->SetCellColor(HitCol, HitRow, m_editor.DataCellBack, m_editor.DataCellFore);
}

TSearchOptions TDataEditorFind::Options(const TFindReplaceDialog &dialog)
{
    return {dialog.FindText(), dialog.MatchCase(), dialog.WholeWord(), dialog.Up()};
}

bool TDataEditorFind::HitInPlace() const
{
    const TZav2Dat *data = m_editor.GetDataSet();
    if (HitCol < 1 || !data || data->GetVariableCount() != m_hitShape.Variables ||
        m_editor.CaseCount() != m_hitShape.Cases)
        return false;
    const TZavVariable *variable = data->GetVariable(HitCol);
    const int32_t k = HitRow - HeaderRows;
    return variable && k >= 1 && k <= variable->Count;
}

bool TDataEditorFind::HitIsCurrent(const TFindReplaceDialog &dialog) const
{
    return HitInPlace() &&
           TDataSearch(*m_editor.GetDataSet(), SearchArea(), Options(dialog)).Matches({HitCol, HitRow});
}

void TDataEditorFind::DropHitUnless(bool keep)
{
    if (HitCol < 0 || keep)
        return;
    ShowHit(false);
    HitCol = HitRow = -1;
}

TSearchCell TDataEditorFind::FindNext(TFindReplaceDialog &dialog, bool interactive)
{
    TZav2Dat *data = m_editor.GetDataSet();
    if (!data)
        return NotFoundCell;
    std::optional<THourGlass> hourGlass;
    if (interactive)
        hourGlass.emplace();
    // A hit found before the data changed shape is not trusted: the search
    // starts again from the active cell.
    DropHitUnless(HitInPlace());
    const TDataSearch search(*data, SearchArea(), Options(dialog));
    TSearchCell result;
    bool searchedAll = false;
    if (HitCol < 0) {
        const TSearchCell active{m_editor.Sheet->GetActiveCol(),
                                 std::max(m_editor.Sheet->GetActiveRow(), HeaderRows + 1)};
        result = search.Search(active, true, {StartCol, StartRow}, HitRow >= 0, searchedAll);
    } else {
        ShowHit(false);
        result = search.Search({HitCol, HitRow}, false, {StartCol, StartRow}, true, searchedAll);
    }
    SearchedAll = searchedAll;
    HitCol = result.Col;
    HitRow = result.Row;
    m_hitShape = {data->GetVariableCount(), m_editor.CaseCount()};
    if (interactive && HitCol >= 0) {
        // The hit is where the user's eye and the next edit go.
        m_editor.Sheet->SetActiveCell(HitCol, HitRow);
        ShowHit(true);
        if (!m_editor.Sheet->IsCellVisible(HitCol, HitRow, 1))
            m_editor.Sheet->ShowCell(HitCol, HitRow, 1);
    }
    return result;
}

std::string TDataEditorFind::SearchedMessage() const
{
    return m_editor.Sheet->IsBlockSelected() ? "Entire selected area has been searched"
                                             : "Entire file has been searched";
}

void TDataEditorFind::FindDialog1Find(TFindReplaceDialog &dialog)
{
    const TSearchCell result = FindNext(dialog, true);
    if (result == NotFoundCell)
        ShowInfoMsg(Format("\"%s\" not found", dialog.FindText()));
    else if (result == SearchedAllCell)
        ShowInfoMsg(SearchedMessage());
}

void TDataEditorFind::ResetFindState()
{
    SearchedAll = false;
    HitCol = HitRow = -1;
}

bool TDataEditorFind::ReplaceInCell(TFindReplaceDialog &dialog, bool all)
{
    // Never write outside the data or into a cell that no longer holds
    // what was found.
    if (!HitIsCurrent(dialog))
        return false;
    TZavVariable *variable = m_editor.GetDataSet()->GetVariable(HitCol);
    const int32_t k = HitRow - HeaderRows;
    const std::optional<std::string> replaced = ReplacedText(*variable, k, dialog.ReplaceText(), Options(dialog));
    if (!replaced)
        return false;
    TPlxSpreadDLL &sheet = *m_editor.Sheet;
    if (replaced->empty()) {
        if (all)
            variable->SetMissing(k);
        else
            sheet.ClearData(HitCol, HitRow);
    } else {
        const std::optional<std::string> text = SuitedText(*replaced, variable->VarType);
        if (!text) {
            if (StatusCtrls)
                StatusCtrls->ShowMessage("Replace text invalid for this variable");
            if (!all)
                QApplication::beep();
            return false;
        }
        if (all)
            variable->SetAsString(k, *text);
        else
            sheet.SetData(HitCol, HitRow, *text);
    }
    if (!all && sheet.OnChange) {
        int col = HitCol, row = HitRow;
        sheet.OnChange(sheet, col, row);
    }
    return true;
}

void TDataEditorFind::ReplaceDialog1Replace(TFindReplaceDialog &dialog, bool all)
{
    if (m_editor.RefuseWhileBusy() || !m_editor.GetDataSet())
        return;
    m_editor.EndCellEdit();
    // Only what the user saw found is replaced: a hit whose cell moved or
    // changed since is searched for again.
    DropHitUnless(HitIsCurrent(dialog));
    if (!all) {
        if (HitCol < 0)
            FindNext(dialog, true);
        if (HitCol >= 0) {
            ReplaceInCell(dialog, false);
            FindNext(dialog, true);
        }
        if (SearchedAll) {
            ShowInfoMsg(SearchedMessage());
            ResetFindState();
        }
        return;
    }
    if (HitCol < 0)
        FindNext(dialog, false);
    if (HitCol < 0) {
        ShowInfoMsg(Format("\"%s\" not found", dialog.FindText()));
        return;
    }
    StartCol = HitCol;
    StartRow = HitRow;
    // The snapshot is taken before the first replacement.
    auto item = std::make_unique<TSSReplaceAllUndoItem>(m_editor.GetUndoSheetIndex(), HitCol, HitRow, &m_editor);
    m_editor.setFocus();
    if (StatusCtrls)
        StatusCtrls->ProcessMessages();
    int replacements = 0;
    {
        THourGlass hourGlass;
        try {
            while (HitCol >= 0 && !SearchedAll) {
                if (ReplaceInCell(dialog, true))
                    ++replacements;
                FindNext(dialog, false);
            }
        } catch (...) {
            item->RestoreBefore();
            m_editor.LoadGrid();
            throw;
        }
    }
    if (SearchedAll) {
        ShowInfoMsg(SearchedMessage() + Format("; %d replacements made.", replacements));
        ResetFindState();
    }
    // Nothing replaced: nothing to undo and the data set stays unmodified.
    if (replacements == 0)
        return;
    m_editor.DoUndoAction(std::move(item));
}

void ShowFindDialog(TDataEditor &editor)
{
    TDataEditorFind::Of(editor).ShowFindDialog();
}

void ShowReplaceDialog(TDataEditor &editor)
{
    TDataEditorFind::Of(editor).ShowReplaceDialog();
}

} // namespace zav
