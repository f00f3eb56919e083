/*
 * Undo items for the font and the number format of the spreadsheet windows. Each item notes the
 * active and top-left cells when built; Execute applies the new setting, while Undo and Redo first
 * bring that view back and then apply the old or the new setting. Redo goes through the virtual
 * Execute, so doing and redoing share one path.
 */
#include "editor/SpreadFormUndo.h"

#include "editor/SpreadForm.h"
#include "platform/grid/ui/PlxSpreadDLL.h"

namespace zav {

TSSBaseUndoItem::TSSBaseUndoItem(int32_t sheetIndex, int32_t col, int32_t row, TSpreadForm *form)
    : Col(col), Row(row), SheetIndex(sheetIndex), Form(form)
{
    // Without a sheet the view fields keep their defaults of 1.
    if (TPlxSpreadDLL *sheet = Sheet()) {
        ActiveCol = sheet->GetActiveCol();
        ActiveRow = sheet->GetActiveRow();
        LeftCol = sheet->LeftCol();
        TopRow = sheet->TopRow();
    }
}

TPlxSpreadDLL *TSSBaseUndoItem::Sheet() const
{
    if (!Form)
        return nullptr;
    // Index -1 is resolved at each call, so such an item works on whichever sheet is active at
    // that moment, not on the one active when it was built.
    return SheetIndex == -1 ? Form->GetActiveSheet() : Form->GetSheet(SheetIndex);
}

void TSSBaseUndoItem::RestoreView()
{
    if (!Form)
        return;
    // The sheet must be switched before Sheet() and the cell calls; -1 leaves the active sheet as
    // it is.
    if (SheetIndex >= 0)
        Form->SetActiveSheetIndex(SheetIndex);
    TPlxSpreadDLL *sheet = Sheet();
    if (!sheet)
        return;
    sheet->SetActiveCell(ActiveCol, ActiveRow);
    sheet->ShowCell(LeftCol, TopRow, 0);
    // The recorded corner need not bring the active cell into view, so that is checked last and
    // the cell scrolled to if needed.
    if (!sheet->IsCellVisible(ActiveCol, ActiveRow, 0))
        sheet->ShowCell(ActiveCol, ActiveRow, 4);
}

void TSSBaseUndoItem::Undo()
{
    RestoreView();
}

void TSSBaseUndoItem::Redo()
{
    RestoreView();
}

// ---- font ----

TSSFontChangeUndoItem::TSSFontChangeUndoItem(int32_t sheetIndex, const QFont &newFont, int32_t col,
                                             int32_t row, TSpreadForm *form)
    : TSSBaseUndoItem(sheetIndex, col, row, form), NewFont(newFont)
{
}

void TSSFontChangeUndoItem::Apply(const QFont &font)
{
    TPlxSpreadDLL *sheet = Sheet();
    Form->AssignDataFont(font);
    Form->ApplySheetFont(sheet, font);
    Form->SaveFontSetting(font);
}

void TSSFontChangeUndoItem::Execute()
{
    // Must be read before Apply replaces the font. Redo passes here too and records the old font
    // afresh.
    if (TPlxSpreadDLL *sheet = Sheet())
        OldFont = sheet->font();
    Apply(NewFont);
}

void TSSFontChangeUndoItem::Undo()
{
    TSSBaseUndoItem::Undo();
    Apply(OldFont);
}

void TSSFontChangeUndoItem::Redo()
{
    TSSBaseUndoItem::Redo();
    Execute();
}

// ---- decimals ----

TSSFormatChangeUndoItem::TSSFormatChangeUndoItem(int32_t sheetIndex, uint16_t newDecimals,
                                                 int32_t col, int32_t row, TSpreadForm *form)
    : TSSBaseUndoItem(sheetIndex, col, row, form), OldDecimals(form->Decimals),
      NewDecimals(newDecimals)
{
}

void TSSFormatChangeUndoItem::Execute()
{
    // The old value was taken from the form by the constructor, so an item has to be built before
    // the decimals change.
    Form->SetDecimals(NewDecimals);
    Form->RefreshData();
}

void TSSFormatChangeUndoItem::Undo()
{
    TSSBaseUndoItem::Undo();
    Form->SetDecimals(OldDecimals);
    Form->RefreshData();
}

void TSSFormatChangeUndoItem::Redo()
{
    TSSBaseUndoItem::Redo();
    Execute();
}

TSSZavFormatChangeUndoItem::TSSZavFormatChangeUndoItem(int32_t sheetIndex, bool newShowSeconds,
                                                       uint16_t newDecimals, int32_t col,
                                                       int32_t row, TZavSpreadForm *form)
    : TSSFormatChangeUndoItem(sheetIndex, newDecimals, col, row, form),
      OldShowSeconds(form->ShowSeconds), NewShowSeconds(newShowSeconds)
{
}

TZavSpreadForm *TSSZavFormatChangeUndoItem::ZavForm() const
{
    // The cast holds because this class's constructor accepts only a TZavSpreadForm.
    return static_cast<TZavSpreadForm *>(Form);
}

void TSSZavFormatChangeUndoItem::Execute()
{
    // Set before the inherited Execute, whose closing RefreshData then covers both settings. The
    // inherited Redo also arrives here through the virtual call.
    ZavForm()->SetShowSeconds(NewShowSeconds);
    TSSFormatChangeUndoItem::Execute();
}

void TSSZavFormatChangeUndoItem::Undo()
{
    ZavForm()->SetShowSeconds(OldShowSeconds);
    TSSFormatChangeUndoItem::Undo();
}

} // namespace zav
