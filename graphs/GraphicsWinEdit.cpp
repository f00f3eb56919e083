// Edit Graph: the active chart's options dialog again, its choices applied
// as one undoable step.
#include "graphs/GraphicsWin.h"

#include "PlxChart/PlxUniformChart.h"
#include "PlxChart/ZavHistChart.h"
#include "graphs/ApplyDistOptions.h"
#include "graphs/ApplyHistOptions.h"
#include "graphs/DistGrDialog.h"
#include "graphs/GraphUndo.h"
#include "graphs/HistDialog.h"
#include "graphs/RawDialog.h"

#include <QTabWidget>

namespace zav {

namespace {

// The dialog that edits a chart of the window, with what applying its
// choices takes; null for a chart no dialog edits.
struct TGraphEditor {
    std::unique_ptr<TBaseNewGrDialog> Dialog;
    std::function<void(TPlxBaseChart &)> Apply;
};

void ApplyHistogramChoices(TPlxBaseChart &chart, const THistOptions &options)
{
    auto &histogram = dynamic_cast<TZavHistChart &>(chart);
    ApplyHistOptions(histogram, options);
    histogram.CalcFrequencies();
    ApplyHistScale(histogram, options);
}

void ApplyDistributionChoices(TPlxBaseChart &chart, const TDistOptions &options)
{
    auto &uniform = dynamic_cast<TPlxUniformChart &>(chart);
    ApplyDistOptions(uniform, options);
    uniform.CalcQuantiles();
}

TGraphEditor EditorOf(TPlxBaseChart &chart, QWidget *parent)
{
    TGraphEditor editor;
    if (auto *uniform = dynamic_cast<TPlxUniformChart *>(&chart); uniform && uniform->DistKind != dkTwoSample) {
        auto dialog = std::make_unique<TDistGrDialog>(parent);
        TDistGrDialog *dist = dialog.get();
        editor.Apply = [dist](TPlxBaseChart &target) { ApplyDistributionChoices(target, dist->DistOptions()); };
        editor.Dialog = std::move(dialog);
        return editor;
    }
    auto *histogram = dynamic_cast<TZavHistChart *>(&chart);
    if (!histogram)
        return editor;
    if (IsHistKind(histogram->HistType, hksRaw)) {
        auto dialog = std::make_unique<TRawDialog>(parent);
        TRawDialog *raw = dialog.get();
        editor.Apply = [raw](TPlxBaseChart &target) { ApplyHistogramChoices(target, raw->RawOptions()); };
        editor.Dialog = std::move(dialog);
    } else if (!IsHistKind(histogram->HistType, hksCircLin) && !histogram->TwoVariable) {
        auto dialog = std::make_unique<THistDialog>(parent);
        THistDialog *hist = dialog.get();
        editor.Apply = [hist](TPlxBaseChart &target) { ApplyHistogramChoices(target, hist->HistOptions()); };
        editor.Dialog = std::move(dialog);
    }
    return editor;
}

} // namespace

void TGraphicsWin::EditGraph(bool fontsPage)
{
    TPlxBaseChart *chart = ActiveChart();
    if (!chart)
        return;
    TGraphEditor editor = EditorOf(*chart, this);
    if (!editor.Dialog)
        return;
    TBaseNewGrDialog &dialog = *editor.Dialog;
    dialog.SetEditChart(chart);
    dialog.SetFontCommand(fontsPage);
    dialog.MinSelected = 0;
    dialog.AdvOfficePager1->setTabVisible(dialog.AdvOfficePager1->indexOf(dialog.SelectPage), false);
    const int result = ExecuteEditDialog ? ExecuteEditDialog(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return;

    const int page = ActivePageIndex();
    auto item = std::make_unique<TGREditGraphUndoItem>(page, -1, -1);
    chart->SetValid(false);
    try {
        editor.Apply(*chart);
    } catch (...) {
        // The chart goes back to the state it had before the dialog.
        item->Undo();
        throw;
    }
    chart->SetValid(true);
    DoUndoItem(std::move(item));
}

void TGraphicsWin::ChooseFont()
{
    TPlxForm::ChooseFont();
    EditGraph(true);
}

} // namespace zav
