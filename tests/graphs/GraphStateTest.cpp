// Every kind of graph keeps what the user chose: built with options away
// from their defaults, a page draws the same picture after Edit Graph and
// OK without a change, after a desktop round trip and after Delete Page
// and Undo; an option changed through Edit Graph is undone and redone to
// the very pictures it had.

#include "tests/graphs/GraphBuilderTestSupport.h"

#include "PlxChart/PlxUniformChart.h"
#include "PlxChart/ZavHistChart.h"
#include "base/FontDesc.h"
#include "datamodel/ui/RadioGroup.h"
#include "foundation/VersionFileStream.h"
#include "graphs/BaseNewGrDialog.h"
#include "graphs/ChartOptionsOf.h"
#include "graphs/DistGrDialog.h"
#include "graphs/HistDialog.h"
#include "graphs/Scatter2Dialog.h"
#include "graphs/TwoVarVectDialog.h"
#include "platform/ui/QtCanvas.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QPainter>
#include <QSpinBox>

#include <functional>
#include <type_traits>

using namespace zav;
using namespace zavtest;

namespace {

// Pictures are compared pixel by pixel, so they are drawn at one fixed size that does not depend
// on the window.
constexpr int PictureWidth = 640;
constexpr int PictureHeight = 480;

// The chart drawn afresh at a fixed size, as printing and export draw it.
QImage Picture(TPlxBaseChart &chart)
{
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    // A new QImage holds undefined memory. Without the fill, areas the chart leaves unpainted
    // could differ between two equal drawings.
    image.fill(Qt::white);
    QPainter painter(&image);
    TQtCanvas canvas(painter);
    // The height is passed before the width.
    chart.DrawToCanvas(canvas, 0, 0, PictureHeight, PictureWidth, 96);
    return image;
}

// Both images must have the same size: the loops follow the size of a and read b at the same
// places. Each differing pixel adds one, so 0 means equal pictures.
int DifferentPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// Options every graph shares, each away from its default.
void ChooseCommon(TGraphOptions &o)
{
    o.LegendPos = 3;
    o.LegendBox = 4;
    o.TitleBox = 2;
    o.TitleFont.size = 20;
    o.AxesFont.size = 12;
    o.LargeAxFont.style = fsBold;
    o.SmallAxFont.size = 9;
    o.LegendFont.size = 9;
    o.ChartBack = clCream;
    o.GridBack = clSilver;
    o.TitleBack = clAqua;
    o.LegendBack = clYellow;
    o.AxesColor = clNavy;
    o.GridColor = clGreen;
    o.StatsColor = clRed;
    o.InaccStatsColor = clPurple;
    o.AxesWidth = 2;
    // A grid style is chosen here without a greater width, and a statistics width without a style.
    // The dialogs keep broken lines at width 1, so a pair with both would not come back from Edit
    // Graph as it was set.
    o.GridStyle = 1;
    o.StatsWidth = 3;
    o.SymbSize = 4;
    o.RepreSubgroups = 2;
    o.OutlineShapes = false;
    o.OutlineSymbols = true;
    // Three entries cover the series of the graphs grouped by Site, which has the two groups A and
    // B.
    o.PlotSeries = {clTeal, clMaroon, clOlive};
    o.PatternSeries = {4, 5, 6};
    o.SymbolSeries = {3, 7, 9};
}

// Histogram options away from their defaults: the r vector with the
// Rayleigh circle at p 0.01, big fixed arrowheads, a turned and
// counter-clockwise axis with a medium angular grid, a basal circle and
// labelled grid lines.
THistOptions ChosenHist()
{
    THistOptions o;
    ChooseCommon(o);
    // The mean gives way to the r vector, which the critical circle needs. Entries in Kinds that
    // cannot show an r vector have to reverse all three settings: RVect off, Mean on, PlotCritical
    // off.
    o.Mean = false;
    o.RVect = true;
    o.PlotCritical = true;
    o.PValue = 0.01;
    o.ArrowSize = 9;
    o.VarArrowhead = false;
    o.NPlacement = 1;
    o.Rotation = 1;
    o.MinorDiv = 2;
    o.LabelMinDiv = true;
    o.CircleDiam = 5;
    o.NumGridLinesY = 4;
    o.LabelYGrid = 5;
    o.CircDeciPlaces = 2;
    // This must differ from the 24 that MoreBars sets, or the change made through the dialog would
    // not show.
    o.NumBars = 12;
    o.CenterBars = true;
    o.RotateSymb = true;
    return o;
}

// Selects the Build method that build() calls and, with it, the option function of TKind that is
// used.
enum class TBuilder { Hist, TwoVar, CircLin, Dist, QQ, Scatter };

// One row of the test table. Only the option function that fits Builder is filled; the other two
// stay empty, and calling an empty std::function throws.
struct TKind {
    const char *Name;
    TBuilder Builder;
    // Tells build() to group the cases by Site, or else to clear the grouping.
    bool Grouped;
    std::function<void(THistOptions &)> Hist;
    std::function<void(TScatterOptions &)> Scatter;
    std::function<void(TDistOptions &)> Dist;
    // One change made in the dialog of the page.
    std::function<void(TBaseNewGrDialog &)> Change;
};

void ToggleGrid(TBaseNewGrDialog &dialog)
{
    // The box is flipped rather than set, so the picture changes whatever state the graph was
    // built with.
    dialog.DrawGrid->setChecked(!dialog.DrawGrid->isChecked());
}

void BiggerSymbols(TBaseNewGrDialog &dialog)
{
    // ChooseCommon sets the size to 4, so 6 is certain to be a change.
    dialog.SymbSize->setValue(6);
}

void MoreBars(TBaseNewGrDialog &dialog)
{
    // The cast to a reference throws if the page opens a dialog of another type, so a wrong entry
    // in the table cannot pass unnoticed.
    dynamic_cast<THistDialog &>(dialog).NumBars->setValue(24);
}

// The order of the entries matters: the pages are built in this order and, after the desktop round
// trip, page i is compared with entry i.
std::vector<TKind> Kinds()
{
    // The function in each entry runs on the options of ChosenHist, so it states only what differs
    // for its kind.
    auto hist = [](const char *name, bool grouped, std::function<void(THistOptions &)> choose,
                   std::function<void(TBaseNewGrDialog &)> change = MoreBars) {
        return TKind{name, TBuilder::Hist, grouped, std::move(choose), {}, {}, std::move(change)};
    };
    // The value of from sets exactly one of the three raw plot flags: 0 inwards, 1 outwards, 2
    // from the centre. Stacked plots need subgroups, so stacked also serves as Grouped.
    auto raw = [](const char *name, bool stacked, int from) {
        return TKind{name, TBuilder::Hist, stacked,
                     [stacked, from](THistOptions &o) {
                         o.DialogClass = TGraphDialogClass::Raw;
                         o.Stacked = stacked;
                         o.RawMarginIn = from == 0;
                         o.RawMarginOut = from == 1;
                         o.RawCenterOut = from == 2;
                         o.CircleDiam = 7;
                     },
                     {}, {}, BiggerSymbols};
    };
    // StackRose2 is cleared first, so each entry turns on the single plot kind it wants. The
    // entry's own function runs last and has the final word.
    auto twoVar = [](const char *name, std::function<void(THistOptions &)> choose) {
        return TKind{name, TBuilder::TwoVar, false,
                     [choose](THistOptions &o) {
                         o.DialogClass = TGraphDialogClass::Hist2;
                         o.StackRose2 = false;
                         o.NumSegs = 3;
                         choose(o);
                     },
                     {}, {}, MoreBars};
    };
    // As with the two-variable histograms, the scatter choice is cleared before the entry picks
    // its kind.
    auto circLin = [](const char *name, std::function<void(THistOptions &)> choose,
                      std::function<void(TBaseNewGrDialog &)> change = ToggleGrid) {
        return TKind{name, TBuilder::CircLin, false,
                     [choose](THistOptions &o) {
                         o.DialogClass = TGraphDialogClass::TwoVarVect;
                         o.ScatterBtn = false;
                         choose(o);
                     },
                     {}, {}, std::move(change)};
    };
    return {
        hist("rose", false, [](THistOptions &o) { o.RoseType = 1; }),
        hist("circular", false, [](THistOptions &o) { o.Rose = false, o.Circ = true; }),
        hist("linear", false,
             [](THistOptions &o) { o.Rose = false, o.Linear = true, o.RVect = false, o.Mean = true, o.PlotCritical = false,
                                   o.XLabRot = 30, o.YLabRot = 20, o.LinType = 2, o.CenterBars = true; }),
        hist("arrow", false, [](THistOptions &o) { o.Rose = false, o.Arrow = true; }),
        hist("stacked circular", true, [](THistOptions &o) { o.Rose = false, o.StackCirc = true; }),
        hist("stacked rose", true,
             [](THistOptions &o) { o.Rose = false, o.StackRose = true, o.RVect = false, o.Mean = true,
                                   o.PlotCritical = false, o.SubgroupMeans = true, o.Conf99 = true, o.Conf95 = false; }),
        hist("stepped circular", true, [](THistOptions &o) { o.Rose = false, o.StepCirc = true; }),
        hist("stacked linear", true,
             [](THistOptions &o) { o.Rose = false, o.StackLinear = true, o.RVect = false, o.Mean = true,
                                   o.PlotCritical = false, o.LinType = 1; }),
        raw("raw inwards", false, 0),
        raw("raw outwards", false, 1),
        raw("raw from centre", false, 2),
        raw("stacked raw inwards", true, 0),
        raw("stacked raw outwards", true, 1),
        raw("stacked raw from centre", true, 2),
        twoVar("2-var rose", [](THistOptions &o) { o.StackRose2 = true, o.RoseType = 1; }),
        twoVar("2-var circular", [](THistOptions &o) { o.StackCirc2 = true; }),
        twoVar("2-var stepped", [](THistOptions &o) { o.StepCirc2 = true; }),
        twoVar("2-var linear", [](THistOptions &o) { o.StackLinear2 = true, o.RVect = false, o.Mean = true,
                                                      o.PlotCritical = false; }),
        circLin("circ-lin arrows", [](THistOptions &o) { o.ArrowBtn = true; }),
        circLin("circ-lin bars", [](THistOptions &o) { o.BarBtn = true; }),
        // Radius to area: the linear values are rooted, and the scale
        // follows them.
        circLin("circ-lin wedges", [](THistOptions &o) { o.WedgeBtn = true; },
                [](TBaseNewGrDialog &dialog) { dynamic_cast<THistDialog &>(dialog).RoseType->SetItemIndex(1); }),
        circLin("circ-lin scatter", [](THistOptions &o) { o.ScatterBtn = true; }),
        TKind{"uniform", TBuilder::Dist, false, {}, {},
              [](TDistOptions &o) { ChooseCommon(o), o.ExtAxesBox = 1, o.DeciPlacesX = 2, o.XLabRot = 45; },
              ToggleGrid},
        TKind{"von Mises", TBuilder::Dist, false, {}, {},
              [](TDistOptions &o) { ChooseCommon(o), o.DistType = 1, o.NumGridLines = 5, o.YLabRot = 30; },
              ToggleGrid},
        TKind{"Q-Q", TBuilder::QQ, false, {},
              [](TScatterOptions &o) { ChooseCommon(o), o.GraphType = 1, o.DeciPlacesX = 1, o.NumGridLinesX = o.NumGridLinesY = 6; },
              {}, ToggleGrid},
        // Days of the week stand in the middle of their divisions.
        TKind{"scatterplot", TBuilder::Scatter, false, {},
              [](TScatterOptions &o) { ChooseCommon(o), o.NumGridLinesX = 7, o.XLabRot = 30, o.Scale360 = true; },
              {}, ToggleGrid},
    };
}

// The options two descriptions disagree on, for a failure's message.
#define DIFF(field)                                                                                                    \
    if (!(a.field == b.field))                                                                                         \
        out += #field " ";
// Used only for the text of a failed check; whether two sets of options are equal is decided by
// their own comparison. A legend position and a title box that differ give "TitleBox LegendPos ",
// in the order of the list below. A new option has to be added here by hand to be named.
template <class T>
std::string Differences(const T &a, const T &b)
{
    std::string out;
    DIFF(MainTitle) DIFF(XAxisTitle) DIFF(YAxisTitle) DIFF(LegendTitle) DIFF(ShowMainTitle) DIFF(ShowXTitle)
    DIFF(ShowYTitle) DIFF(ShowLegendTitle) DIFF(AppendSubgroup) DIFF(TitleBox) DIFF(LegendBox) DIFF(LegendPos)
    DIFF(ChartBack) DIFF(GridBack) DIFF(TitleBack) DIFF(LegendBack) DIFF(AxesColor) DIFF(GridColor) DIFF(StatsColor)
    DIFF(InaccStatsColor) DIFF(MonoPlot) DIFF(AltHatchPrint) DIFF(DrawGrid) DIFF(OutlineShapes) DIFF(OutlineSymbols)
    DIFF(AxesStyle) DIFF(AxesWidth) DIFF(GridStyle) DIFF(GridWidth) DIFF(StatsStyle) DIFF(StatsWidth)
    DIFF(RepreSubgroups) DIFF(SymbSize) DIFF(TitleFont) DIFF(AxesFont) DIFF(LargeAxFont) DIFF(SmallAxFont)
    DIFF(LegendFont) DIFF(PlotSeries) DIFF(PatternSeries) DIFF(SymbolSeries)
    if constexpr (std::is_same_v<T, THistOptions>) {
        // These fields exist only in THistOptions. With if constexpr the block is dropped for
        // other types, which would not compile with an ordinary if.
        DIFF(Circ) DIFF(Rose) DIFF(Linear) DIFF(Arrow) DIFF(StackCirc) DIFF(StackRose) DIFF(StepCirc)
        DIFF(StackLinear) DIFF(RoseType) DIFF(LinType) DIFF(Mean) DIFF(NoStats) DIFF(RVect) DIFF(ConfInt)
        DIFF(Conf95) DIFF(Conf99) DIFF(SubgroupMeans) DIFF(PlotCritical) DIFF(PValue) DIFF(WeightedMean)
        DIFF(PrintFreqTab) DIFF(NPlacement) DIFF(Rotation) DIFF(MinorDiv) DIFF(AngDeciPlaces) DIFF(XLabRot)
        DIFF(CenterBars) DIFF(CompassAlways) DIFF(LabelMinDiv) DIFF(MaxY) DIFF(NumGridLinesY) DIFF(CircleDiam)
        DIFF(CircDeciPlaces) DIFF(NumBars) DIFF(YLabRot) DIFF(ManScale) DIFF(PercentScale) DIFF(LogScale)
        DIFF(LabelYGrid) DIFF(ArrowSize) DIFF(VarArrowhead) DIFF(RotateSymb) DIFF(Stacked) DIFF(RawMarginIn)
        DIFF(RawMarginOut) DIFF(RawCenterOut) DIFF(StackRose2) DIFF(StackCirc2) DIFF(StepCirc2) DIFF(StackLinear2)
        DIFF(ExcludeZeros) DIFF(ArrowBtn) DIFF(BarBtn) DIFF(WedgeBtn) DIFF(ScatterBtn)
    }
    if constexpr (std::is_same_v<T, TScatterOptions>) {
        DIFF(GraphType) DIFF(ReverseXY) DIFF(Scale360) DIFF(DeciPlacesX) DIFF(DeciPlacesY) DIFF(NumGridLinesX)
        DIFF(NumGridLinesY) DIFF(XLabRot) DIFF(YLabRot) DIFF(MinX) DIFF(MaxX) DIFF(MinY) DIFF(MaxY) DIFF(LogScaleX)
        DIFF(LogScaleY) DIFF(ManScaleX) DIFF(ManScaleY)
    }
    return out;
}
#undef DIFF

// The fixture builds any entry of Kinds, runs Edit Graph without a user and checks that the dialog
// shows the options of the chart it edits.
class GraphStateTest : public GraphBuilderTest {
protected:
    GraphStateTest()
    {
        // Sixteen cases in six columns, which the tests address by number: 1 Dir, 2 Site, 3 Len, 4
        // Day, 5 Dir2, 6 Rain. Len is positive throughout, so graphs made with it give no log
        // scale warning. Rain holds four zeros and a -2 to provoke one.
        Use(MakeData({{vtAngles, "Dir", {"10", "20", "25", "40", "90", "95", "100", "180", "200", "210", "270",
                                         "300", "350", "355", "15", "30"}},
                      {vtSubgroup, "Site", {"A", "A", "B", "B", "A", "B", "A", "B", "A", "B", "A", "B", "A", "B",
                                            "A", "A"}},
                      {vtLinear, "Len", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "2.5", "3.5", "1.5",
                                         "8", "6", "4"}},
                      {vtDayOfWeek, "Day", {"Monday", "Tuesday", "Sunday", "Friday", "Monday", "Wednesday",
                                            "Thursday", "Saturday", "Sunday", "Monday", "Tuesday", "Friday",
                                            "Monday", "Sunday", "Saturday", "Wednesday"}},
                      {vtAngles, "Dir2", {"5", "35", "45", "60", "80", "120", "150", "160", "190", "220", "240",
                                          "250", "280", "310", "330", "340"}},
                      {vtLinear, "Rain", {"0", "0", "1.5", "-2", "3", "0", "4", "5", "6", "0", "2", "1", "7", "8",
                                          "9", "10"}}}));
    }

    void build(const TKind &kind)
    {
        // The grouping belongs to the shared data set and outlasts a build, so it is set or
        // cleared every time; otherwise a stacked kind would leave its subgroups to the kind after
        // it.
        if (kind.Grouped)
            zav::CurrentData->SetGrouping(zav::CurrentData->GetVariable(2), dsNone);
        else
            zav::CurrentData->ClearGrouping();
        switch (kind.Builder) {
        case TBuilder::Hist:
        case TBuilder::TwoVar:
        case TBuilder::CircLin: {
            // The three histogram builders start from the same chosen options, which the entry
            // then adjusts. The builders below start from default options, and their entries call
            // ChooseCommon themselves.
            THistOptions o = ChosenHist();
            kind.Hist(o);
            if (kind.Builder == TBuilder::Hist)
                win->BuildHistogram(*Sample(1), o);
            else if (kind.Builder == TBuilder::TwoVar)
                win->BuildTwoVarHistogram(*Sample(1), Number(3), o);
            else
                win->BuildCircLinPlot(*Sample(1), Number(3), o);
            break;
        }
        case TBuilder::Dist: {
            TDistOptions o;
            kind.Dist(o);
            win->BuildDistributionPlot(*Sample(1), o);
            break;
        }
        case TBuilder::QQ: {
            TScatterOptions o;
            kind.Scatter(o);
            win->BuildQQPlot(*Sample(1, "", true), *Sample(5, "", true), o);
            break;
        }
        case TBuilder::Scatter: {
            TScatterOptions o;
            kind.Scatter(o);
            // Day supplies the vertical values: named classes and not plain numbers.
            win->BuildScatterplot(Number(1), Number(4), o, "");
            break;
        }
        }
    }

    // Edit Graph on the active page, with the change made in its dialog
    // before OK (none: OK at once).
    void editGraph(const std::function<void(TBaseNewGrDialog &)> &change)
    {
        // Replaces the modal run of the dialog. The hook holds change by reference, so it is good
        // only for the EditGraph call below and must be installed anew for each edit. That also
        // covers the new window made in the middle of a test.
        win->ExecuteEditDialog = [&](TBaseNewGrDialog &dialog) {
            dialog.show();
            // Showing the dialog may leave work in the event queue; it is handled before the
            // controls are read.
            QApplication::processEvents();
            // The check comes before the change, while the dialog should still match the chart
            // exactly.
            expectChartOptions(dialog, *win->ActiveChart());
            if (change)
                change(dialog);
            dialog.accept();
            // Answers as a modal run ended by OK would, so that EditGraph applies the options.
            return int(QDialog::Accepted);
        };
        win->EditGraph(false);
    }

    // Draws the active chart anew on each call, so two results can be compared across an edit or
    // an undo.
    QImage active() { return Picture(*win->ActiveChart()); }

    // A title box that is disabled stands for a title the chart does not
    // draw: the dialog unchecks it.
    static void expectedTitleChecks(const TBaseNewGrDialog &dialog, TGraphOptions &expected)
    {
        // Each box is paired with a pointer to its flag, so that clearing *shown changes the
        // caller's expected options.
        for (auto [box, shown] : {std::pair{dialog.ShowXTitle, &expected.ShowXTitle},
                                  std::pair{dialog.ShowYTitle, &expected.ShowYTitle},
                                  std::pair{dialog.ShowLegendTitle, &expected.ShowLegendTitle}})
            if (!box->isEnabled())
                *shown = false;
    }

    // The dialog shows every option the chart has; what no chart keeps
    // (how a new graph is built) stays as the dialog had it.
    static void expectChartOptions(TBaseNewGrDialog &dialog, const TPlxBaseChart &chart)
    {
        if (auto *hist = dynamic_cast<THistDialog *>(&dialog)) {
            const THistOptions shown = hist->HistOptions();
            // The expected options are derived from the chart itself, for the same dialog class
            // that the open dialog reports.
            THistOptions expected = HistOptionsOf(dynamic_cast<const TPlxHistChart &>(chart), shown.DialogClass);
            // From here on, choices that only guide the building of a graph are copied from the
            // dialog, so they cannot make the comparison fail. An option of this sort added later
            // has to be copied here too.
            expected.SubgrSinglePlot = shown.SubgrSinglePlot;
            expected.NumSegs = shown.NumSegs;
            expected.AutoSeg = shown.AutoSeg;
            expected.ManualSeg = shown.ManualSeg;
            expected.UniqueSegments = shown.UniqueSegments;
            expected.LogSegments = shown.LogSegments;
            expected.Bounds = shown.Bounds;
            // With an automatic scale the maximum in the dialog is not a choice of the user, so it
            // is compared only for a manual one.
            if (!expected.ManScale)
                expected.MaxY = shown.MaxY;
            expectedTitleChecks(dialog, expected);
            EXPECT_TRUE(shown == expected) << "the histogram dialog shows the chart's options: " << Differences(shown, expected);
        } else if (auto *scatter = dynamic_cast<TScatter2Dialog *>(&dialog)) {
            const TScatterOptions shown = scatter->ScatterOptions();
            TScatterOptions expected = ScatterOptionsOf(chart);
            expected.SubgrSinglePlot = shown.SubgrSinglePlot;
            // Each axis has its own manual scale, so its limits are left out of the comparison
            // separately.
            if (!expected.ManScaleX)
                expected.MinX = shown.MinX, expected.MaxX = shown.MaxX;
            if (!expected.ManScaleY)
                expected.MinY = shown.MinY, expected.MaxY = shown.MaxY;
            EXPECT_TRUE(shown == expected) << "the two-sample dialog shows the chart's options: " << Differences(shown, expected);
        } else {
            // Whatever is neither a histogram nor a two-sample dialog must be the distribution
            // dialog; the cast throws if it is not.
            const TDistOptions shown = dynamic_cast<TDistGrDialog &>(dialog).DistOptions();
            TDistOptions expected = DistOptionsOf(dynamic_cast<const TPlxUniformChart &>(chart));
            expected.SubgrSinglePlot = shown.SubgrSinglePlot;
            EXPECT_TRUE(shown == expected) << "the distribution dialog shows the chart's options";
        }
    }
};

// Compares the number of differing pixels with 0, so a failure tells how far apart the pictures
// are and at which step.
#define EXPECT_SAME_PICTURE(actual, expected, step)                                                                    \
    EXPECT_EQ(DifferentPixels(actual, expected), 0) << (step)

TEST_F(GraphStateTest, EveryKindKeepsItsPictureThroughEditDesktopDeleteAndUndo)
{
    const std::vector<TKind> kinds = Kinds();
    // Holds the last picture of every kind, taken after its change was redone, for the comparison
    // with the pages read back from the desktop.
    std::vector<QImage> built;
    for (const TKind &kind : kinds) {
        SCOPED_TRACE(kind.Name);
        const int pages = win->PageCount();
        build(kind);
        // Stops here if no page was added, because active() would then draw the page of the kind
        // before.
        ASSERT_EQ(win->PageCount(), pages + 1) << "the page is built";
        const QImage original = active();
        ASSERT_TRUE(Messages().empty()) << Messages().front();

        // An empty function means OK without a change.
        editGraph(nullptr);
        EXPECT_SAME_PICTURE(active(), original, "Edit Graph and OK");

        win->DeletePage(-1);
        // The next check draws the active page, so Undo has to bring the page back and make it the
        // active one as well.
        win->Undo();
        EXPECT_SAME_PICTURE(active(), original, "Delete Page and Undo");

        editGraph(kind.Change);
        const QImage changed = active();
        // Without a visible change, the undo and redo checks that follow would pass even if
        // nothing had been edited.
        EXPECT_GT(DifferentPixels(changed, original), 0) << "the change shows";
        win->Undo();
        EXPECT_SAME_PICTURE(active(), original, "an option change undone");
        // The page is left in its changed state, so the desktop is written with edited graphs and
        // not with freshly built ones.
        win->Redo();
        EXPECT_SAME_PICTURE(active(), changed, "an option change redone");
        built.push_back(active());
    }

    // A desktop keeps every page as it is drawn now.
    TMemoryStream section;
    win->WriteWindowState(&section);
    // The bytes go through a file because TVersionFileStream reads from one.
    const auto file = dir.file("section.bin");
    writeFileBytes(file, section.Bytes());
    // A new window takes the place of the old one, so the pages it shows can come only from the
    // stream.
    win = std::make_unique<TGraphicsWin>();
    win->resize(900, 600);
    win->show();
    TVersionFileStream stream(file.string(), fmOpenRead);
    // The version is set before ReadWindowState, so that the stream carries it when reading
    // starts.
    stream.Version = ChartStreamVersion;
    win->ReadWindowState(&stream);
    // The loop uses i for both the table and the pages, so the counts must agree before it begins.
    ASSERT_EQ(win->PageCount(), static_cast<int>(kinds.size()));
    for (size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].Name);
        EXPECT_SAME_PICTURE(Picture(*win->ChartOfPage(static_cast<int>(i))), built[i], "a desktop round trip");
        // A stored page edits as the built one did.
        win->SetActivePageIndex(static_cast<int>(i));
        // Runs the option check of expectChartOptions on the stored chart too, so options lost in
        // the desktop are noticed even where the picture does not show them.
        editGraph(nullptr);
        EXPECT_SAME_PICTURE(active(), built[i], "Edit Graph and OK on a stored page");
    }
}

// A log scale leaves out values at or below zero: the user is told so,
// with the variable's name, whether the scale was chosen for a new graph
// or through Edit Graph.
TEST_F(GraphStateTest, LogScalesNameTheVariableWhoseValuesTheyLeaveOut)
{
    const std::string message = "A negative or zero data value was found in variable \"Rain\".\r\n\r\nThese cannot "
                                "be plotted on log scale graphs,so they will be ignored.";
    THistOptions circLin;
    circLin.DialogClass = TGraphDialogClass::TwoVarVect;
    // The log scale is chosen before the graph exists. Rain has five values at or below zero, yet
    // one message is expected, not one for each value.
    circLin.LogScale = true;
    win->BuildCircLinPlot(*Sample(1), Number(6), circLin);
    EXPECT_EQ(Messages(), std::vector<std::string>{message});

    // Drops the message of the first part, so that the second part counts only its own.
    sink.Clear();
    win->BuildScatterplot(Number(1), Number(6), TScatterOptions(), "");
    // On a linear scale the same values are drawn without a word; the warning has to come from the
    // edit that follows.
    ASSERT_TRUE(Messages().empty());
    editGraph([](TBaseNewGrDialog &dialog) { dynamic_cast<TScatter2Dialog &>(dialog).LogScaleY->setChecked(true); });
    EXPECT_TRUE(win->ActiveChart()->LogY);
    EXPECT_EQ(Messages(), std::vector<std::string>{message});
}

// Bars of angles and times, on every kind, are centred on their class
// values when asked; named classes stand in their divisions already and
// do not offer it.
TEST_F(GraphStateTest, CentredBarsOnEveryKindThatOffersThem)
{
    for (const THistType kind : {htRose, htCirc, htArrow, htLin}) {
        SCOPED_TRACE(static_cast<int>(kind));
        THistOptions o;
        // Exactly one of the four flags becomes true in each round.
        o.Rose = kind == htRose, o.Circ = kind == htCirc, o.Arrow = kind == htArrow, o.Linear = kind == htLin;
        o.CenterBars = true;
        win->BuildHistogram(*Sample(1), o);
        EXPECT_TRUE(Active<TZavHistChart>().CenterBars);
    }
    // Starts as true so that the test fails if the dialog never opens and the hook never runs.
    bool offered = true;
    win->BuildHistogram(*Sample(4), THistOptions());
    // This test needs its own hook: it only reads the state of a control and then cancels, whereas
    // editGraph always ends with OK.
    win->ExecuteEditDialog = [&](TBaseNewGrDialog &dialog) {
        dialog.show();
        QApplication::processEvents();
        offered = dynamic_cast<THistDialog &>(dialog).CenterBars->isEnabled();
        return int(QDialog::Rejected);
    };
    win->EditGraph(false);
    EXPECT_FALSE(offered) << "days of the week";
}

} // namespace
