// The graph options dialogs: style combos, the shared pages of the graph
// dialog base with their stored choices, the histogram dialog's rules and
// loading from a chart.

#include "tests/app/AnalysisFixture.h"

#include "PlxChart/ZavHistChart.h"
#include "datamodel/ui/RadioGroup.h"
#include "foundation/PlxIniFile.h"
#include "graphs/ChartOptionsOf.h"
#include "graphs/ColorBox.h"
#include "graphs/DistGrDialog.h"
#include "graphs/ApplyHistOptions.h"
#include "graphs/HistDialog.h"
#include "graphs/RawDialog.h"
#include "graphs/StyleCombos.h"
#include "tests/support/WidgetSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QAbstractItemView>
#include <QApplication>
#include <QTabWidget>

#include <filesystem>

using namespace zav;
using namespace zavtest;

namespace {

// A style beyond the end of the list leaves the earlier choice standing. Pen width differs: a
// width of 0 clears the selection, and GetPenWidth then answers 0.
TEST(StyleCombos, OutOfRangeChoicesKeepTheSelection)
{
    Tpenstylecombo styles;
    styles.SetPenStyle(2);
    styles.SetPenStyle(6);
    EXPECT_EQ(styles.GetPenStyle(), 2);
    Tbrushstylecombo brushes;
    brushes.SetBrushStyle(5);
    brushes.SetBrushStyle(8);
    EXPECT_EQ(brushes.GetBrushStyle(), 5);
    Tpenwidthcombo widths;
    widths.SetPenWidth(4);
    EXPECT_EQ(widths.GetPenWidth(), 4);
    widths.SetPenWidth(0);
    EXPECT_EQ(widths.currentIndex(), -1);
    EXPECT_EQ(widths.GetPenWidth(), 0);
}

TEST(StyleCombos, ItemsAreDrawnWithTheirSamples)
{
    Tbrushstylecombo brushes;
    Tpenwidthcombo widths;
    Tpenstylecombo styles;
    TSymbolCombo symbols;
    const std::array<TSampleCombo *, 4> combos = {&brushes, &widths, &styles, &symbols};
    // One column of 170 pixels for each of the four combos and twelve rows of 18 pixels, so that
    // every item is painted in its own cell.
    QImage image(4 * 170, 12 * 18, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (size_t c = 0; c < combos.size(); ++c)
        for (int i = 0; i < combos[c]->count(); ++i)
            combos[c]->PaintItem(painter, QRect(static_cast<int>(c) * 170, i * 18, 165, 18), i, i == 1);
    // Painting is ended before the image is saved and its pixels are read.
    painter.end();
    // QImage::save does not create directories, so the folder has to exist first.
    std::filesystem::create_directories("test-artifacts");
    EXPECT_TRUE(image.save(QStringLiteral("test-artifacts/graph-style-combos.png")));
    // The solid brush sample is filled black.
    EXPECT_EQ(image.pixelColor(20, 9), QColor(Qt::black));
}

// The dialogs are opened on a data set with two angle variables. Tests that need other data call
// Use again before they create their dialog.
class GraphDialogs : public AnalysisTest {
protected:
    GraphDialogs()
    {
        Use(MakeData({{vtAngles, "Wind", {"10", "20", "30"}}, {vtAngles, "Gust", {"40", "50", "60"}}}));
    }

    // Shows the dialog and closes it with result.
    static void Close(THistDialog &dialog, int result)
    {
        // Only an accepted dialog gets its first variable ticked, so that OK has something to
        // plot; done then closes it with the wanted result without any click.
        if (result == QDialog::Accepted)
            dialog.VarSelect->item(0)->setCheckState(Qt::Checked);
        dialog.done(result);
    }

    // The whole file is compared as bytes, so a change to any stored setting is noticed, not just
    // to those a test touches.
    std::string SettingsBytes() { return readFileBytes(dir.file("settings.ini")); }
};

TEST_F(GraphDialogs, FreshSettingsGiveTheDefaultLists)
{
    THistDialog dialog;
    dialog.show();
    // With nothing stored, the lists have their full default lengths: 20 colours, 8 patterns and
    // 12 symbols.
    EXPECT_EQ(dialog.PlotSeries->count(), 20);
    EXPECT_EQ(Texts(*dialog.PatternSeries).first(), QStringLiteral("Series 1 - Solid"));
    EXPECT_EQ(Texts(*dialog.PatternSeries).last(), QStringLiteral("Series 8 - DiagCross"));
    EXPECT_EQ(dialog.SymbolSeries->count(), 12);
    EXPECT_EQ(Texts(*dialog.SymbolSeries).last(), QStringLiteral("Series 12 - Arrowhead"));
    EXPECT_EQ(dialog.LegendBox->currentText(), QStringLiteral("Single"));
    EXPECT_EQ(dialog.LegendPos->currentText(), QStringLiteral("Top Right"));
    EXPECT_EQ(dialog.TitleBox->currentText(), QStringLiteral("None"));
    EXPECT_EQ(dialog.GridStyle->GetPenStyle(), 2);
    EXPECT_EQ(dialog.StatsWidth->GetPenWidth(), 2);
    EXPECT_EQ(dialog.StatsColor->Selected(), clBlack) << "statistics lines stand apart from series 1's blue";
    // The sample labels show their fonts at relative sizes, so the order is tested and not exact
    // pixel values.
    EXPECT_GT(dialog.TitleEx->font().pixelSize(), dialog.AxesEx->font().pixelSize());
    EXPECT_GT(dialog.AxesEx->font().pixelSize(), dialog.LargeAxEx->font().pixelSize()) << "axis titles over ticks";
    Close(dialog, QDialog::Rejected);
}

// The open list of a colour box as the user sees it, and the rectangle of
// its current item there.
QImage OpenList(TColorBox &box, QRect &current)
{
    box.showPopup();
    // The popup needs its events handled before it is laid out and painted; the rectangle and the
    // grab below depend on that.
    QApplication::processEvents();
    QAbstractItemView *view = box.view();
    // The rectangle is in viewport coordinates, the same as the grabbed image, and is cut to the
    // visible part so that it never reaches outside that image.
    current = view->visualRect(view->model()->index(box.currentIndex(), 0)) & view->viewport()->rect();
    const QImage image = view->viewport()->grab().toImage();
    box.hidePopup();
    return image;
}

TEST_F(GraphDialogs, EveryColourNameShowsWholeInItsList)
{
    THistDialog dialog;
    dialog.show();
    // The colour page has to be the current one, so that its boxes are laid out and can open their
    // lists.
    dialog.AdvOfficePager1->setCurrentWidget(dialog.ColorsPage);
    for (TColorBox *box : {dialog.ChartBack, dialog.GridBack, dialog.LegendBack, dialog.TitleBack, dialog.AxesColor,
                           dialog.GridColor, dialog.StatsColor, dialog.InaccStatsColor}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // Widening a box in an earlier round can have enlarged the dialog. Going back to the
        // minimum size gives each box its narrowest layout.
        dialog.resize(dialog.minimumSize());
        QApplication::processEvents();
        box->SetSelected(clMoneyGreen);
        QRect item, roomyItem;
        const QImage list = OpenList(*box, item);
        // The same list with room to spare: a name cut short ("Mone…reen") shows otherwise.
        box->setMinimumWidth(box->width() + 200);
        const QImage roomy = OpenList(*box, roomyItem);
        // The forced width is dropped again, so that the next box is measured without it.
        box->setMinimumWidth(0);
        // The compared area starts at the item's left edge and ends 16 pixels before the right
        // edge of the narrow item, so both pictures are compared over the same width.
        const QRect text(item.topLeft(), QSize(item.width() - 16, item.height()));
        // The area is shifted by the distance between the two items' corners, in case the current
        // item stands at another place in the wider list.
        EXPECT_EQ(list.copy(text), roomy.copy(text.translated(roomyItem.topLeft() - item.topLeft())));
    }
    Close(dialog, QDialog::Rejected);
}

TEST_F(GraphDialogs, StoredListsAndDamagedValues)
{
    // The values are written before the dialog exists, because it takes its choices from the
    // settings. Colours hold red in the low byte: 255 reads as Red and 65280 as Lime, and the two
    // entries make a list of two series.
    AppSettings->WriteString("HistDialog", "PlotColors", "255,65280");
    // One unreadable entry discards the whole list: the valid 3 is not kept and the eight default
    // patterns return.
    AppSettings->WriteString("HistDialog", "PlotPatterns", "3,x");
    // There are twelve symbols, counted from 0, so 12 is just past the end and the default list is
    // used.
    AppSettings->WriteString("HistDialog", "PlotSymbols", "0,12");
    // No legend position has the index 40; the box falls back to index 1.
    AppSettings->WriteInteger("HistDialog", "LegendPos_ItemIndex", 40);
    THistDialog dialog;
    dialog.show();
    EXPECT_EQ(Texts(*dialog.PlotSeries), QStringList({"Series 1 - Red", "Series 2 - Lime"}));
    EXPECT_EQ(dialog.PatternSeries->count(), 8);
    EXPECT_EQ(dialog.SymbolSeries->count(), 12);
    EXPECT_EQ(dialog.LegendPos->currentIndex(), 1);
    Close(dialog, QDialog::Rejected);
}

TEST_F(GraphDialogs, CancelKeepsTheSettingsAndOkRestoresEveryControl)
{
    {
        // A first OK writes the settings once. Without it the comparison below would have no
        // complete file as its starting point.
        THistDialog dialog;
        dialog.show();
        Close(dialog, QDialog::Accepted);
    }
    const std::string before = SettingsBytes();
    {
        // The same kinds of change as further down, but cancelled: none of them may reach the
        // file.
        THistDialog dialog;
        dialog.show();
        dialog.LegendPos->setCurrentIndex(4);
        dialog.Linear->setChecked(true);
        dialog.PlotSeries->setCurrentRow(1);
        dialog.SeriesColor->SetSelected(clNavy);
        Close(dialog, QDialog::Rejected);
    }
    EXPECT_EQ(SettingsBytes(), before);

    THistDialog first;
    // FD replaces the font dialog, so the click on TitleBtn below receives this font at once and
    // no modal window waits for a user.
    first.FD = [](const QFont &) { return std::optional<QFont>(QFont(QStringLiteral("DejaVu Serif"), 14)); };
    first.show();
    first.LegendPos->setCurrentIndex(4);
    first.Linear->setChecked(true);
    // SeriesColor edits the series that is current in the list, so the row must be chosen first.
    // Row 1 is the second series, read back below as PlotSeries[1].
    first.PlotSeries->setCurrentRow(1);
    first.SeriesColor->SetSelected(clNavy);
    first.GridWidth->SetPenWidth(3);
    first.ChartBack->SetSelected(clCream);
    first.TitleBtn->click();
    first.NumBars->setValue(24);
    first.MaxY->setValue(55.5);
    first.ShowXTitle->setChecked(false);
    // The options are taken before closing, to compare the complete colour list with what the next
    // dialog restores.
    const THistOptions chosen = first.HistOptions();
    Close(first, QDialog::Accepted);

    THistDialog again;
    again.show();
    const THistOptions restored = again.HistOptions();
    EXPECT_EQ(restored.LegendPos, 4);
    EXPECT_TRUE(restored.Linear);
    EXPECT_EQ(restored.PlotSeries, chosen.PlotSeries);
    EXPECT_EQ(restored.PlotSeries[1], clNavy);
    EXPECT_EQ(restored.GridWidth, 3);
    // The grid style was not set here: choosing a width of 3 turned the default style 2 into the
    // solid style 0, and that is what was stored.
    EXPECT_EQ(restored.GridStyle, 0);
    EXPECT_EQ(restored.ChartBack, clCream);
    EXPECT_EQ(restored.TitleFont.name, "DejaVu Serif");
    EXPECT_EQ(restored.TitleFont.size, 14);
    EXPECT_EQ(restored.NumBars, 24);
    EXPECT_DOUBLE_EQ(restored.MaxY, 55.5);
    EXPECT_FALSE(restored.ShowXTitle);
    Close(again, QDialog::Rejected);
}

TEST_F(GraphDialogs, PenPairsStayDrawable)
{
    THistDialog dialog;
    dialog.show();
    // Broken lines exist only at width 1, and the latest choice wins. The solid style allows width
    // 3; changing to style 1 then brings the width back to 1. For the statistics lines it goes the
    // other way: width 4 makes the style solid.
    dialog.GridStyle->SetPenStyle(0);
    dialog.GridWidth->SetPenWidth(3);
    dialog.GridStyle->SetPenStyle(1);
    EXPECT_EQ(dialog.GridWidth->GetPenWidth(), 1);
    dialog.StatsWidth->SetPenWidth(4);
    EXPECT_EQ(dialog.StatsStyle->GetPenStyle(), 0);
    // A monochrome plot has no use for colours, so their boxes are disabled.
    dialog.MonoPlot->setChecked(true);
    EXPECT_FALSE(dialog.ChartBack->isEnabled());
    EXPECT_FALSE(dialog.SeriesColor->isEnabled());
    Close(dialog, QDialog::Rejected);
}

TEST_F(GraphDialogs, HistogramRules)
{
    THistDialog dialog;
    dialog.show();
    EXPECT_FALSE(dialog.WeightedMean->isEnabled());
    EXPECT_FALSE(dialog.WeightedMean->isChecked());
    EXPECT_TRUE(dialog.NumBars->isEnabled());
    // The critical circle belongs to the r vector and is offered once that is chosen.
    dialog.RVect->setChecked(true);
    EXPECT_TRUE(dialog.PlotCritical->isEnabled());
    // A linear plot has no r vector, so the choice made above moves to the mean. Label rotation
    // and the linear type become available, while the rose type and the placement of N do not
    // apply.
    dialog.Linear->setChecked(true);
    EXPECT_FALSE(dialog.RVect->isEnabled());
    EXPECT_TRUE(dialog.Mean->isChecked());
    EXPECT_TRUE(dialog.XLabRot->isEnabled());
    EXPECT_FALSE(dialog.NPlacement->isEnabled());
    EXPECT_FALSE(dialog.RoseType->isEnabled());
    EXPECT_TRUE(dialog.LinType->isEnabled());
    EXPECT_FALSE(dialog.StackRose->isEnabled());
    // A log scale shuts out both the manual and the percent scale.
    dialog.LogScale->setChecked(true);
    EXPECT_FALSE(dialog.ManScale->isEnabled());
    EXPECT_FALSE(dialog.PercentScale->isEnabled());
    // The full circle in 8 bars gives 360 / 8 = 45 degrees for each.
    dialog.NumBars->setValue(8);
    EXPECT_EQ(dialog.WidthLabel->text(), QStringLiteral("(Width: 45.00°)"));
    for (QWidget *page : {dialog.MainPage, dialog.OptPage, dialog.AxesPage, dialog.ColorsPage, dialog.LinesPage,
                          dialog.SymbolsPage, dialog.TitlesPage, dialog.FontsPage, dialog.SelectPage}) {
        // Each page is made current before its picture is taken; otherwise the shots would all
        // show the same page.
        dialog.AdvOfficePager1->setCurrentWidget(page);
        SaveWidgetShot(dialog, QStringLiteral("hist-dialog-") + page->objectName());
    }
    Close(dialog, QDialog::Rejected);
}

TEST_F(GraphDialogs, MonthDataFixesTheClassWidth)
{
    Use(MakeData({{vtMonthOfYear, "Month", {"January", "March", "July"}}}));
    THistDialog dialog;
    dialog.show();
    // Months bring their own classes, so the number of bars cannot be chosen.
    EXPECT_FALSE(dialog.NumBars->isEnabled());
    Close(dialog, QDialog::Rejected);
}

// The count is 360 divided by the width, rounded: 360 / 7 = 51.4 gives 51. Results above 360 bars
// are refused, as with 0.5, which would need 720. So are zero and negative widths, and 1e300,
// which leaves less than one bar.
TEST(BarsForWidth, CheckedRoundedAndWithinLimits)
{
    EXPECT_EQ(BarsForWidth(20), 18);
    EXPECT_EQ(BarsForWidth(7), 51);
    EXPECT_EQ(BarsForWidth(1), 360);
    EXPECT_EQ(BarsForWidth(0.5), std::nullopt);
    EXPECT_EQ(BarsForWidth(0.1), std::nullopt);
    EXPECT_EQ(BarsForWidth(0), std::nullopt);
    EXPECT_EQ(BarsForWidth(-10), std::nullopt);
    EXPECT_EQ(BarsForWidth(1e300), std::nullopt);
}

TEST_F(GraphDialogs, EditingAChartKeepsItsOptions)
{
    TZavHistChart chart;
    chart.SetHistType(htStackCirc);
    // This one chart setting is spread over three options: Mean, ConfInt and Conf99.
    chart.SetStatsKind(skMean99);
    chart.SetTitle("Winds");
    chart.SetLegendPosition(3);
    chart.SetLegendBoxStyle(plxboxDouble);
    chart.SetBackgroundColor(clYellow);
    chart.SetGridStyle(TPenStyle::psDot);
    chart.SetGridWidth(1);
    chart.SetAxesWidth(3);
    chart.SetSeriesColor(2, clTeal);
    // The dialog counts bars where the chart keeps a width: 360 / 15 = 24.
    chart.SetClassWidth(15);
    chart.SetMinorDivisions(2);
    // The dialog works with its own value for the diameter: the chart's 7 comes back as CircleDiam
    // 5.
    chart.SetCircleDiameter(7);
    // The manual scale of the dialog is the opposite of the chart's automatic one; only with it
    // off does the maximum of 40 count.
    chart.SetAutoScaleY(false);
    chart.SetYMax(40);
    chart.SetClockwise(false);
    // The chart and the dialog turn labels in opposite directions: 330 degrees here is 360 - 330 =
    // 30 there.
    chart.SetXLabelRotation(330);

    THistDialog dialog;
    // The chart is handed over before show, so the dialog opens with its options and not with the
    // stored settings.
    dialog.SetEditChart(&chart);
    dialog.show();
    // Appending the subgroup and printing the frequency table matter only when a graph is built,
    // so both are disabled while an existing chart is edited.
    EXPECT_FALSE(dialog.AppendSubgroup->isEnabled());
    EXPECT_FALSE(dialog.PrintFreqTab->isEnabled());
    const THistOptions o = dialog.HistOptions();
    EXPECT_TRUE(o.StackCirc);
    EXPECT_TRUE(o.Mean);
    EXPECT_TRUE(o.ConfInt);
    EXPECT_TRUE(o.Conf99);
    EXPECT_EQ(o.MainTitle, "Winds");
    EXPECT_EQ(o.LegendPos, 3);
    EXPECT_EQ(o.LegendBox, plxboxDouble);
    EXPECT_EQ(o.ChartBack, clYellow);
    EXPECT_EQ(o.GridStyle, 2);
    EXPECT_EQ(o.AxesWidth, 3);
    EXPECT_EQ(o.PlotSeries[2], clTeal);
    EXPECT_EQ(o.NumBars, 24);
    EXPECT_EQ(o.MinorDiv, 2);
    EXPECT_EQ(o.CircleDiam, 5);
    EXPECT_TRUE(o.ManScale);
    EXPECT_DOUBLE_EQ(o.MaxY, 40);
    EXPECT_EQ(o.Rotation, 1);
    EXPECT_EQ(o.XLabRot, 30);
    Close(dialog, QDialog::Rejected);
}

} // namespace

namespace {

TEST_F(GraphDialogs, RawDataPlotRules)
{
    TRawDialog dialog;
    dialog.show();
    EXPECT_FALSE(dialog.TypeGroup->isVisible());
    EXPECT_FALSE(dialog.MaxY->isVisible());
    // isHidden looks at the widget's own flag, so this holds even when the page it stands on is
    // not the current one.
    EXPECT_FALSE(dialog.CircleDiam->isHidden());
    EXPECT_TRUE(dialog.RotateSymb->isChecked());
    EXPECT_EQ(dialog.CircleDiam->currentText(), QStringLiteral("1/9"));
    EXPECT_FALSE(dialog.CircleDiam->isEnabled());
    EXPECT_FALSE(dialog.Stacked->isEnabled());
    EXPECT_TRUE(dialog.VarArrowhead->isEnabled());
    // The diameter can be chosen only for symbols outside the margin, which also moves it to 7/14.
    // Going back to plotting from the centre sets it to 1/9 again.
    dialog.RawMarginOut->setChecked(true);
    EXPECT_TRUE(dialog.CircleDiam->isEnabled());
    EXPECT_EQ(dialog.CircleDiam->currentText(), QStringLiteral("7/14"));
    dialog.RawCenterOut->setChecked(true);
    EXPECT_EQ(dialog.CircleDiam->currentText(), QStringLiteral("1/9"));
    EXPECT_EQ(HistKindOf(dialog.RawOptions()), htRawCenter);
    dialog.AdvOfficePager1->setCurrentWidget(dialog.MainPage);
    SaveWidgetShot(dialog, QStringLiteral("raw-dialog-MainPage"));
    Close(dialog, QDialog::Rejected);
}

TEST_F(GraphDialogs, RawDialogLoadsTheChartKind)
{
    TZavHistChart chart;
    // One chart kind covers two controls, the outer margin and stacking. HistKindOf has to put
    // them together into the same kind again.
    chart.SetHistType(htStackRawOuter);
    TRawDialog dialog;
    dialog.SetEditChart(&chart);
    dialog.show();
    EXPECT_TRUE(dialog.RawMarginOut->isChecked());
    EXPECT_TRUE(dialog.Stacked->isChecked());
    EXPECT_EQ(HistKindOf(dialog.RawOptions()), htStackRawOuter);
    Close(dialog, QDialog::Rejected);
}

} // namespace

namespace {

TEST_F(GraphDialogs, DistributionPlotRules)
{
    TDistGrDialog dialog;
    dialog.show();
    EXPECT_FALSE(dialog.SubgrSinglePlot->isEnabled());
    EXPECT_TRUE(dialog.ExtAxesBox->isEnabled());
    // The second distribution type has no use for the extended axes box, which is therefore
    // disabled.
    dialog.DistType->SetItemIndex(1);
    EXPECT_FALSE(dialog.ExtAxesBox->isEnabled());
    for (QWidget *page : {dialog.MainPage, dialog.AxesPage}) {
        dialog.AdvOfficePager1->setCurrentWidget(page);
        SaveWidgetShot(dialog, QStringLiteral("dist-dialog-") + page->objectName());
    }
    // Closed directly, since Close takes a THistDialog.
    dialog.done(QDialog::Rejected);
}

} // namespace
