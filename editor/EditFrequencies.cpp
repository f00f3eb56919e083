// Data > Edit Frequencies: the active column of the data editor edited as
// a frequency table in a dialog placed at the column.
#include "datamodel/Zav2Dat.h"
#include "editor/DataEditor.h"
#include "editor/FreqDataEditUndo.h"
#include "editor/FreqModeEdit.h"
#include "foundation/BusyCursor.h"
#include "foundation/MessageSink.h"
#include "foundation/StatusCtrls.h"
#include "platform/grid/ui/PlxSpreadDLL.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace zav {

namespace {

// Grid row whose cell in the active column anchors the dialog.
constexpr int NameRow = 2;

constexpr const char *PairedDataWarning =
    "Frequency mode editing and paired data\r\n\r\nWarning - Editing data in frequency mode can change the order "
    "of your data values. \r\n\r\nIf your data are paired (i.e. each row is a single case and each column "
    "contains different data about that case) then editing in frequency mode will change the order of one "
    "variable so that they are no longer paired.\r\n\r\nDo you want to continue?";

// Compares every variable with the given type; a single different one is enough to bring up the
// warning about paired data.
bool MixedTypes(const TZav2Dat &data, int type)
{
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i)
        if (data.GetVariable(i)->VarType != type)
            return true;
    return false;
}

// The dialog's left edge at the cell's left, or its right edge there when
// it would pass the screen's right edge; its top at the cell's top.
void PlaceAtCell(TFreqModeEdit &dialog, const TPlxSpreadDLL &sheet, int col)
{
    const QRect cell = sheet.GetCellRect(col, NameRow);
    // An empty cell rectangle gives no usable position, so the sheet's own top left corner serves
    // instead.
    const QPoint at = sheet.mapToGlobal(cell.isEmpty() ? QPoint(0, 0) : cell.topLeft());
    QScreen *screen = QGuiApplication::screenAt(at);
    // The point may lie outside every screen; the primary screen then sets the limits.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    int left = at.x();
    // With a right edge at 1919, a cell at 1700 and a dialog 400 wide, the left edge moves to
    // 1300.
    if (screen && left + dialog.width() > area.right())
        left = at.x() - dialog.width();
    int top = at.y();
    if (screen) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow. A dialog wider than the screen therefore starts at its left edge.
        left = std::clamp(left, area.left(), std::max(area.left(), area.right() - dialog.width()));
        top = std::clamp(top, area.top(), std::max(area.top(), area.bottom() - dialog.height()));
    }
    dialog.move(left, top);
}

} // namespace

void EditFrequencies(TDataEditor &editor)
{
    TZav2Dat *data = editor.GetDataSet();
    const int col = editor.Sheet->GetActiveCol();
    // The data pointer is tested before its variable count is read.
    if (editor.RefuseWhileBusy() || !data || col < 1 || col > data->GetVariableCount())
        return;
    const TZavVariable &variable = *data->GetVariable(col);
    if (MixedTypes(*data, variable.VarType) &&
        DontShowAgainDlg(PairedDataWarning, "FreqEditWarning", mtWarning, mbYesNo) == mrNo)
        return;
    // Cell editing ends before the dialog is given the variable's data.
    editor.EndCellEdit();
    TFreqModeEdit dialog(&editor);
    {
        // The inner scope ends the hourglass before exec() waits for the user.
        THourGlass hourGlass;
        PlaceAtCell(dialog, *editor.Sheet, col);
        dialog.SetVarType(variable.VarType);
        dialog.SetData(variable);
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog is a local object, so the undo item must not use its pointer after this function
    // returns.
    editor.DoUndoAction(std::make_unique<TSSFreqDataEditUndoItem>(editor.GetUndoSheetIndex(), &dialog, col,
                                                                  editor.Sheet->GetActiveRow(), &editor));
}

} // namespace zav
