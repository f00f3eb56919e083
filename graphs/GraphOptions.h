#pragma once

// What a graph options dialog hands to the routines that build and update
// charts: the choices of its controls, named after the controls.

#include "platform/Canvas.h"

#include <string>
#include <vector>

namespace zav {

// The lengths of the dialogs' series lists: colours, patterns and symbols.
inline constexpr int SeriesColorCount = 20;
inline constexpr int PatternCount = 8;
inline constexpr int SymbolCount = 12;

// The dialog the options came from; some choices mean different things
// in different dialogs.
enum class TGraphDialogClass { Hist, Raw, Hist2, TwoVarVect, Scatter2, DistGr };

// The options every graph dialog shares.
struct TGraphOptions {
    TGraphDialogClass DialogClass = TGraphDialogClass::Hist;

    std::string MainTitle;
    std::string XAxisTitle;
    std::string YAxisTitle;
    std::string LegendTitle;
    bool ShowMainTitle = true;
    bool ShowXTitle = true;
    bool ShowYTitle = true;
    bool ShowLegendTitle = true;
    bool AppendSubgroup = true;

    int TitleBox = 0;  // box style index
    int LegendBox = 1;
    int LegendPos = 1; // position index

    TFont TitleFont;
    TFont AxesFont;
    TFont LargeAxFont;
    TFont SmallAxFont;
    TFont LegendFont;

    TColor ChartBack = clWhite;
    TColor GridBack = clWhite;
    TColor TitleBack = clWhite;
    TColor LegendBack = clWhite;
    TColor AxesColor = clBlack;
    TColor GridColor = clBlack;
    TColor StatsColor = clBlack;
    TColor InaccStatsColor = clBlack;

    bool MonoPlot = false;
    bool AltHatchPrint = false;
    bool DrawGrid = true;
    bool OutlineShapes = true;
    bool OutlineSymbols = false;

    int AxesStyle = 0; // pen style number
    int AxesWidth = 1;
    int GridStyle = 2;
    int GridWidth = 1;
    int StatsStyle = 0;
    int StatsWidth = 2;

    int RepreSubgroups = 0;
    int SymbSize = 2;

    // In series order.
    std::vector<TColor> PlotSeries;
    std::vector<int> PatternSeries;
    std::vector<int> SymbolSeries;

    friend bool operator==(const TGraphOptions &, const TGraphOptions &) = default;
};

} // namespace zav

namespace zav {

// The options of the histogram dialogs and their descendants.
struct THistOptions : TGraphOptions {
    // Type buttons; Rose when none of the others is chosen.
    bool Circ = false;
    bool Rose = true;
    bool Linear = false;
    bool Arrow = false;
    bool StackCirc = false;
    bool StackRose = false;
    bool StepCirc = false;
    bool StackLinear = false;
    int RoseType = 0; // TCircHistOpt
    int LinType = 0;  // TLinHistOpt

    bool Mean = true;
    bool NoStats = false;
    bool RVect = false;
    bool ConfInt = true;
    bool Conf95 = true;
    bool Conf99 = false;
    bool SubgroupMeans = false;
    bool PlotCritical = false;
    double PValue = 0.05;
    bool WeightedMean = false;
    bool PrintFreqTab = false;

    int NPlacement = 0;
    int Rotation = 0; // 0 clockwise
    int MinorDiv = 0;
    int AngDeciPlaces = 0; // 0 automatic
    int XLabRot = 0;
    bool CenterBars = false;
    bool CompassAlways = false;
    bool LabelMinDiv = false;

    double MaxY = 100;
    int NumGridLinesY = 0; // 0 "Auto", 1 "0", 2 "1", ...
    int CircleDiam = 3;    // 0 "None", else diameter index
    int CircDeciPlaces = 0;
    int NumBars = 18;
    int YLabRot = 0;
    bool ManScale = false;
    bool PercentScale = false;
    bool LogScale = false;
    int LabelYGrid = 0;

    int ArrowSize = 4;
    bool VarArrowhead = true;
    bool RotateSymb = false;

    // Raw data plots.
    bool Stacked = false;
    bool RawMarginIn = true;
    bool RawMarginOut = false;
    bool RawCenterOut = false;

    // Two-variable histograms.
    bool StackRose2 = true;
    bool StackCirc2 = false;
    bool StepCirc2 = false;
    bool StackLinear2 = false;
    bool ExcludeZeros = false;
    // Segments of the second variable.
    int NumSegs = 5;
    bool AutoSeg = true;
    bool ManualSeg = false;
    bool UniqueSegments = false;
    bool LogSegments = false;
    std::vector<double> Bounds; // manual lower bounds, ascending

    // Circular-linear plots.
    bool ArrowBtn = false;
    bool BarBtn = false;
    bool WedgeBtn = false;
    bool ScatterBtn = true;
    bool SubgrSinglePlot = false;

    friend bool operator==(const THistOptions &, const THistOptions &) = default;
};

// The options of the two-sample plots (scatterplot and Q-Q plot).
struct TScatterOptions : TGraphOptions {
    int GraphType = 0; // 0 scatterplot, 1 Q-Q plot
    bool SubgrSinglePlot = false;
    bool ReverseXY = false;
    bool Scale360 = true;
    int DeciPlacesX = 0; // 0 "Auto"
    int DeciPlacesY = 0;
    int NumGridLinesX = 0; // 0 "Auto", 1 "0", 2 "1", ...
    int NumGridLinesY = 0;
    int XLabRot = 0;
    int YLabRot = 0;
    double MinX = 0;
    double MaxX = 100;
    double MinY = 0;
    double MaxY = 100;
    bool LogScaleX = false;
    bool LogScaleY = false;
    bool ManScaleX = false;
    bool ManScaleY = false;

    friend bool operator==(const TScatterOptions &, const TScatterOptions &) = default;
};

// The options of the distribution plots.
struct TDistOptions : TGraphOptions {
    bool SubgrSinglePlot = false;
    int DistType = 0; // 0 uniform, 1 von Mises
    int NumGridLines = 0;
    int ExtAxesBox = 0; // 1 extended uniform axes
    int DeciPlacesX = 0;
    int DeciPlacesY = 0;
    int XLabRot = 0;
    int YLabRot = 0;

    friend bool operator==(const TDistOptions &, const TDistOptions &) = default;
};

} // namespace zav
