// Edit Graph: the active chart's options dialog again, its choices applied
// as one undoable step.
#include "graphs/GraphicsWin.h"

#include "PlxChart/PlxUniformChart.h"
#include "PlxChart/ZavHistChart.h"
#include "PlxChart/ZavScatterChart.h"
#include "graphs/ApplyDistOptions.h"
#include "graphs/ApplyHistOptions.h"
#include "graphs/ApplyScatterOptions.h"
#include "graphs/ChartOptionsOf.h"
#include "graphs/DistGrDialog.h"
#include "graphs/Hist2Dialog.h"
#include "graphs/Scatter2Dialog.h"
#include "graphs/TwoVarVectDialog.h"
#include "graphs/GraphBuilderSupport.h"
#include "graphs/GraphUndo.h"
#include "graphs/HistDialog.h"
#include "graphs/RawDialog.h"

#include <QTabWidget>

namespace zav {

namespace {

// The dialog that edits a chart of the window, with what applying its
// choices takes; null for a chart no dialog edits.
struct TGraphEditor {
    // Apply keeps a plain pointer to this dialog and reads its choices only when called, so the
    // editor must stay alive until Apply has run.
    std::unique_ptr<TBaseNewGrDialog> Dialog;
    std::function<void(TPlxBaseChart &)> Apply;
};

// A chart that is not a histogram makes the reference cast throw std::bad_cast, which EditGraph's
// catch block turns into a rollback. The frequencies are counted again after the options and
// before the scale, so the scale is set on a chart whose counts match the new options.
void ApplyHistogramChoices(TPlxBaseChart &chart, const THistOptions &options)
{
    auto &histogram = dynamic_cast<TPlxHistChart &>(chart);
    ApplyHistOptions(histogram, options);
    histogram.CalcFrequencies();
    ApplyHistScale(histogram, options);
}

// The quantiles are recalculated last because they have to follow the distribution options just
// applied.
void ApplyDistributionChoices(TPlxBaseChart &chart, const TDistOptions &options)
{
    auto &uniform = dynamic_cast<TPlxUniformChart &>(chart);
    ApplyDistOptions(uniform, options);
    uniform.CalcQuantiles();
}

// Exchanges the X and Y sides of a two-sample chart, for a dialog that
// reversed the axes.
void SwapChartXY(TPlxBaseChart &chart)
{
    // Each X member trades places with its Y twin. A new per-axis member of the chart needs a line
    // here too, or it stays on the wrong axis after a reversal.
    std::swap(chart.XData, chart.YData);
    std::swap(chart.XAxisTitle, chart.YAxisTitle);
    std::swap(chart.XLabels, chart.YLabels);
    std::swap(chart.XDivisions, chart.YDivisions);
    std::swap(chart.XMax, chart.YMax);
    std::swap(chart.XMin, chart.YMin);
    std::swap(chart.XLabelsCentred, chart.YLabelsCentred);
    std::swap(chart.AutoScaleX, chart.AutoScaleY);
    std::swap(chart.AutoXDivisions, chart.AutoYDivisions);
    // Types and periods are swapped for scatter charts only; a two-sample TPlxUniformChart passes
    // over this step.
    if (auto *scatter = dynamic_cast<TZavScatterChart *>(&chart)) {
        std::swap(scatter->XType, scatter->YType);
        std::swap(scatter->XPeriod, scatter->YPeriod);
    }
    // The data's ranges follow the data.
    chart.UpdateRanges();
    // Flipping the flag records the present orientation, so applying the same choice again finds
    // no difference and leaves the axes alone.
    chart.ReversedXY = !chart.ReversedXY;
}

// The options are applied while the chart still has its old orientation, and the swap then carries
// them along with their axes. The log warning comes last, so it names the axes as they finally
// stand.
void ApplyTwoSampleChoices(TPlxBaseChart &chart, const TScatterOptions &options)
{
    ApplyScatterOptions(dynamic_cast<TPlxScatterChart &>(chart), options);
    // The swap depends on a change, not on the option itself: a chart already reversed with
    // ReverseXY still true stays as it is, while true on the chart and false in the options swaps
    // it back.
    if (options.ReverseXY != chart.ReversedXY)
        SwapChartXY(chart);
    // The axis titles name the variables, as the builder made them.
    WarnNonPositiveLogData(chart, chart.XAxisTitle, chart.YAxisTitle);
}

// Serves the histogram dialogs, which differ in class but all supply HistOptions(). The pointer is
// taken before the dialog is moved into the editor; moving a unique_ptr leaves the object where it
// is, so the pointer stays good.
template <class TDialog>
TGraphEditor HistogramEditor(QWidget *parent)
{
    auto dialog = std::make_unique<TDialog>(parent);
    TDialog *hist = dialog.get();
    return {std::move(dialog), [hist](TPlxBaseChart &target) { ApplyHistogramChoices(target, hist->HistOptions()); }};
}

bool IsTwoSamplePlot(const TPlxBaseChart &chart)
{
    const auto *uniform = dynamic_cast<const TPlxUniformChart *>(&chart);
    return dynamic_cast<const TZavScatterChart *>(&chart) || (uniform && uniform->DistKind == dkTwoSample);
}

// Two-sample plots are tested first because some of them are TPlxUniformChart objects, which would
// otherwise look like distribution plots. A chart that fits no case gets an editor with a null
// Dialog, which EditGraph takes as nothing to edit.
TGraphEditor EditorOf(TPlxBaseChart &chart, QWidget *parent)
{
    TGraphEditor editor;
    if (IsTwoSamplePlot(chart)) {
        auto dialog = std::make_unique<TScatter2Dialog>(parent);
        TScatter2Dialog *scatter = dialog.get();
        editor.Apply = [scatter](TPlxBaseChart &target) { ApplyTwoSampleChoices(target, scatter->ScatterOptions()); };
        editor.Dialog = std::move(dialog);
        return editor;
    }
    if (auto *uniform = dynamic_cast<TPlxUniformChart *>(&chart); uniform && uniform->DistKind != dkTwoSample) {
        auto dialog = std::make_unique<TDistGrDialog>(parent);
        TDistGrDialog *dist = dialog.get();
        editor.Apply = [dist](TPlxBaseChart &target) { ApplyDistributionChoices(target, dist->DistOptions()); };
        editor.Dialog = std::move(dialog);
        return editor;
    }
    // Any histogram chart is editable, also the plain ones of older desktops.
    auto *histogram = dynamic_cast<TPlxHistChart *>(&chart);
    if (!histogram)
        return editor;
    // The dialog class is worked out from the chart itself; any class without a case of its own
    // gets the general THistDialog.
    switch (HistDialogClassOf(*histogram)) {
    case TGraphDialogClass::Raw:
        return HistogramEditor<TRawDialog>(parent);
    case TGraphDialogClass::TwoVarVect:
        return HistogramEditor<TTwoVarVectDialog>(parent);
    case TGraphDialogClass::Hist2:
        return HistogramEditor<THist2Dialog>(parent);
    default:
        return HistogramEditor<THistDialog>(parent);
    }
}

} // namespace

// Picks the dialog for the active chart, runs it, and on OK applies the choices between taking an
// undo item and handing it over. Without a chart or a fitting dialog it returns before anything is
// shown.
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
    // The tab is hidden rather than removed, so the other pages of the pager keep their indexes.
    dialog.AdvOfficePager1->setTabVisible(dialog.AdvOfficePager1->indexOf(dialog.SelectPage), false);
    const int result = ExecuteEditDialog ? ExecuteEditDialog(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return;

    const int page = ActivePageIndex();
    // The undo item has to be made before Apply runs, since it holds the state that both a later
    // undo and the catch block below go back to.
    auto item = std::make_unique<TGREditGraphUndoItem>(page, -1, -1);
    chart->SetValid(false);
    try {
        editor.Apply(*chart);
    } catch (...) {
        // The chart goes back to the state it had before the dialog.
        item->Undo();
        throw;
    }
    // The chart is marked valid again only once every choice is in place, and the undo item is
    // handed on after that, so a failed edit leaves no undo step.
    chart->SetValid(true);
    DoUndoItem(std::move(item));
}

// The base window's font handling runs first and also when no chart is active; EditGraph then
// opens the dialog on its font command.
void TGraphicsWin::ChooseFont()
{
    TPlxForm::ChooseFont();
    EditGraph(true);
}

} // namespace zav
