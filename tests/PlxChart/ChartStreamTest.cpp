// The chart stream: sizes and layouts of the current version, older
// layouts written here field by field from the table of each class, the
// repairs after loading, and damaged streams, which must raise EReadError
// and nothing else.

#include "PlxChart/ChartStream.h"
#include "PlxChart/PlxUniformChart.h"
#include "PlxChart/ZavHistChart.h"
#include "PlxChart/ZavScatterChart.h"
#include "foundation/StreamHelpers.h"
#include "foundation/VersionFileStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace zav;

namespace {

// The names CreateChartByClassName must know. The tests that loop over this list cover a class
// only if it stands here, and filledChart must be able to fill it.
const char *const ClassNames[] = {"TPlxHistChart",    "TPlxUniformChart", "TZavScatterChart",
                                  "TPlxScatterChart", "TPlxScatter2Plot", "TZavHistChart"};

std::string streamOf(const TPlxBaseChart &chart, bool withData = true)
{
    TMemoryStream s;
    chart.SaveToStream(s, withData);
    return s.Bytes();
}

// For streams that must load to their end. The check on Remaining catches a reader that takes too
// few bytes for the given version, which the field values alone might not show. A read error
// passes through to the test, so tests that expect failure or leftover bytes call the load
// themselves.
void loadFrom(TPlxBaseChart &chart, const std::string &bytes, uint16_t version = ChartStreamVersion)
{
    TMemoryStream s(bytes);
    chart.LoadFromStream(s, true, version);
    EXPECT_EQ(s.Remaining(), 0) << "the whole stream is read";
}

// Every field a stream carries set away from its default, reserved ones
// included.
void fillBase(TPlxBaseChart &c)
{
    const TPlxDynArrayDouble x{10, 20, 350};
    const TPlxDynArrayDouble y{1, 2, 3};
    const TPlxDynArrayDouble weights{5, 6, 7};
    const TStringList names{"north", "south"};
    const TPlxDynArrayInt groups{1, 2, 2};
    // SetData comes before the assignments below, so the values given there are the ones that
    // stand, whatever it sets on the way. The data are three points in groups 1, 2, 2, with two
    // group names.
    c.SetData(&x, &y, 2, 3, &names, &groups, &weights);
    c.XMax = 1.5, c.YMax = 2.5, c.ReservedMax = 3.5, c.XMin = -1, c.YMin = -2, c.ReservedMin = -3;
    c.SeriesCount = 2;
    c.XDivisions = 5, c.YDivisions = 6, c.ReservedDivisions = 7;
    // The accented letter lies outside ASCII, so the round trip also shows that text is converted
    // alike in both directions.
    c.XAxisTitle = "x", c.YAxisTitle = "y", c.ReservedTitle = "r", c.Title = "Caf\u00e9";
    c.LegendTitle = "legend", c.FileName = "/tmp/g.png";
    c.AxesColor = 1, c.GridColor = 2, c.LegendBackgroundColor = 3, c.BackgroundColor = 4;
    c.GridBackgroundColor = 5, c.TitleBackgroundColor = 6, c.StatsLinesColor = 7;
    c.LegendBoxStyle = plxboxDouble, c.TitleBoxStyle = plxboxRDropShadow;
    c.AxesStyle = TPenStyle::psDot, c.GridStyle = TPenStyle::psDashDotDot;
    c.AxesWidth = 3, c.GridWidth = 4;
    c.PatternedBars = c.OutlineShapes = c.OutlineSymbols = true;
    c.XLabels = {"a", "b"}, c.YLabels = {"c"}, c.ReservedList1 = {"r1"}, c.ReservedList2 = {"r2", "r3"};
    c.SeriesColors = {9, 8}, c.SeriesPatterns = {7}, c.SeriesSymbols = {11, 10, 9};
    c.AxisSmallFont.size = 5, c.LegendFont.name = "Courier", c.TitleFont.style = fsBold | fsItalic;
    c.AxesLabelFont.size = 13, c.AxisLargeFont.style = fsStrikeOut;
    c.XLabelsCentred = c.PrintOutline = c.UseAPIHatching = c.DrawGrid = true;
    c.LegendPosition = 6;
    c.ShowMainTitle = c.ShowXTitle = c.ShowYTitle = c.ReservedFlag1 = c.ShowLegendTitle = true;
    c.PageTitle = "page", c.SeriesCountValue = 2, c.AutoScaleX = c.AutoScaleY = false;
    c.YDecimals = 2, c.XDecimals = 3, c.SparseXLabels = true, c.XLabelRotation = 45, c.YLabelRotation = 90;
    c.LogX = c.LogY = c.ReservedFlag2 = c.PercentScale = true;
    c.SymbolSize = 7, c.AutoXDivisions = c.AutoYDivisions = true, c.Representation = 2;
    c.ArrowSize = 4, c.InaccStatsColor = 0x123456, c.StatsStyle = TPenStyle::psDash, c.StatsWidth = 2;
    c.AppendSubgroup = true;
    c.YLabelsCentred = true;
}

void fillHist(TZavHistChart &c)
{
    fillBase(c);
    c.AutoScaleY = true; // a manual area scale would square YMax on loading
    c.Axial = c.LowConcentration = true;
    c.MeanVector = 123, c.ConfInt95 = 9, c.ConfInt99 = 12, c.StatsKind = skWeightedRVector;
    c.ClassWidth = 30, c.VectorLength = 0.5, c.CenterBars = c.TwoVariable = true;
    // The table must fit the class width: 360 / 30 = 12 classes, so each row has 12 values.
    // Loading refuses a table with too few columns, as the "class width 20" case below shows. The
    // two rows are what the stacked type set further down adds up.
    c.FreqTable = {TPlxDynArrayDouble(12, 1.0), TPlxDynArrayDouble(12, 2.0)};
    c.ReservedDouble = 4.25, c.VarArrowhead = true;
    c.SubStats.Add(std::make_unique<TSubStats>("east", 90, 5, 7, 0.75, 0.5L, 0.25L, 45.125L, true));
    c.ShowSubgroupMeans = c.RotateSymbols = true, c.VarType = 6, c.DaysInYear = 366, c.WeeksInYear = 53;
    c.WeightedMeanVector = 77, c.WeightVarName = "w";
    c.ShowAngularGrid = true, c.ShowRadialGrid = true, c.LabelYGrid = 7, c.PlotCritical = true;
    c.CriticalP = 0.05, c.SampleSize = 3, c.WeightedRScaled = 0.3, c.WeightedR = 0.2;
    c.HistType = htStackRose, c.LegacySize = 9, c.CircHistOpt = choArea, c.LegacyFlag = true;
    c.CompassAgainstLinear = true, c.ZeroPercent = 1.5, c.ExcludeZeros = true, c.LinHistOpt = lhoDouble;
    // Three minor divisions agree with ShowAngularGrid set above: loading derives that flag from
    // this number, and a contradicting pair would not be written again as it was read.
    // LabelledDivisions is negative on purpose, since both signs are valid.
    c.ZeroAngle = 45, c.NPlacement = nptTopRight, c.Clockwise = false, c.MinorDivisions = 3;
    c.LabelMinorDivisions = c.CyclicLabels = true, c.LabelledDivisions = -4;
    c.FixedClassWidth = c.CompassLabels = true, c.CircleDiameter = 15, c.LabelType = 10;
    c.VarRange = 24;
}

// Fills the fields shared by the point plots, then those of the derived class found by the casts.
// A class that matches neither cast gets the shared fields alone.
void fillScatter(TPlxScatterChart &c)
{
    fillBase(c);
    c.ReservedByte1 = 1, c.ReservedByte2 = 2, c.ReservedInt = 3, c.PlotStyle = 5, c.ReservedByte3 = 4;
    c.PointCount = 3;
    c.ReversedXY = true;
    if (auto *u = dynamic_cast<TPlxUniformChart *>(&c)) {
        u->ExtendedAxes = true, u->SampleCount = 3, u->PlotCount = 4, u->Kappa = 2.5, u->MeanAngle = 30;
        u->DistKind = dkTwoSample, u->SampleData = {1, 2, 3};
    }
    if (auto *z = dynamic_cast<TZavScatterChart *>(&c))
        z->Scale360 = true, z->XType = 5, z->YType = 6, z->XPeriod = 24, z->YPeriod = 7;
}

// Makes a chart whose bytes survive loading and saving unchanged. Besides filling the fields it
// must bring the derived ones into the state loading leaves them in, or the byte comparisons would
// fail on a correct stream.
std::unique_ptr<TPlxBaseChart> filledChart(const std::string &className)
{
    auto chart = CreateChartByClassName(className);
    // TZavHistChart is asked for first because it gets the fuller filling; a TPlxHistChart gets
    // the base fields only. Whatever is left must be a point plot: the cast to a reference throws
    // std::bad_cast if it is not.
    if (auto *h = dynamic_cast<TZavHistChart *>(chart.get()))
        fillHist(*h);
    else if (auto *h2 = dynamic_cast<TPlxHistChart *>(chart.get()))
        fillBase(*h2);
    else
        fillScatter(dynamic_cast<TPlxScatterChart &>(*chart));
    // Loading recomputes the total frequency from the table and the angular
    // grid from the minor divisions.
    if (auto *h = dynamic_cast<TPlxHistChart *>(chart.get())) {
        // The same rule as loading applies: 4 minor divisions mean no angular grid, while the 3
        // from fillHist mean one.
        h->ShowAngularGrid = h->MinorDivisions != 4;
        // With a class width of 30 this passes 360 / 30 = 12 classes. The stacked and area
        // arguments follow the chart's own settings, so that the totals saved are those that
        // loading computes again.
        h->CalcFrequencyRange(static_cast<int32_t>(360 / h->ClassWidth), IsHistKind(h->HistType, hksStacked), false,
                              h->CircHistOpt == choArea);
    }
    return chart;
}

} // namespace

TEST(ChartStreamTest, FreshHistogramIs799Bytes)
{
    TZavHistChart chart;
    EXPECT_EQ(streamOf(chart).size(), 799u);
    TPlxScatterChart scatter;
    // A point plot adds 12 bytes to the base: two single bytes, a 4-byte integer, the plot style,
    // another byte and the 4-byte point count. The last 1 is the flag for reversed axes.
    EXPECT_EQ(streamOf(scatter).size(), 628u + 12 + 1);
    EXPECT_EQ(streamOf(scatter, false).size(), 628u - 120 + 12 + 1) << "without data: no arrays, ranges or count";
}

TEST(ChartStreamTest, EveryClassRoundTripsEveryField)
{
    for (const char *name : ClassNames) {
        SCOPED_TRACE(name);
        const auto original = filledChart(name);
        const std::string bytes = streamOf(*original);
        // Guards the test against proving nothing: if filling had changed no stored field, a
        // loader that ignored the stream could pass the comparison below.
        EXPECT_NE(bytes, streamOf(*CreateChartByClassName(name)));
        TMemoryStream s;
        WriteChartToStream(s, *original);
        s.SetPosition(0);
        const auto loaded = ReadChartFromStream(s, ChartStreamVersion);
        // Stops here on a wrong class, since the comparisons that follow would then only report
        // the consequences.
        ASSERT_STREQ(loaded->ClassName(), name);
        // Equal bytes cover what the writer puts out, but cannot reveal a field it leaves out. The
        // checks that follow therefore look at members of the loaded chart itself, the reserved
        // ones included.
        EXPECT_EQ(streamOf(*loaded), bytes) << "written again as it was read";
        EXPECT_FALSE(loaded->Valid);
        EXPECT_EQ(loaded->Title, "Caf\u00e9");
        EXPECT_EQ(loaded->ReservedTitle, "r");
        EXPECT_EQ(loaded->ReservedList2, (TStringList{"r2", "r3"}));
        EXPECT_EQ(loaded->ReservedMax, 3.5);
        EXPECT_EQ(loaded->ReservedMin, -3);
        EXPECT_EQ(loaded->ReservedDivisions, 7);
        EXPECT_TRUE(loaded->ReservedFlag1 && loaded->ReservedFlag2);
        EXPECT_EQ(loaded->GroupIndex, (TPlxDynArrayInt{1, 2, 2}));
        EXPECT_EQ(loaded->TitleFont.style, fsBold | fsItalic);
        EXPECT_EQ(loaded->LegendFont.name, "Courier");
        EXPECT_EQ(loaded->StatsStyle, TPenStyle::psDash);
    }
}

TEST(ChartStreamTest, HistogramFieldsAndRepairsOfVersion6)
{
    TZavHistChart original;
    fillHist(original);
    original.AutoScaleY = true; // keeps YMax as stored
    TZavHistChart loaded;
    loadFrom(loaded, streamOf(original));
    EXPECT_EQ(loaded.HistType, htStackRose);
    EXPECT_EQ(loaded.LabelType, 10);
    EXPECT_EQ(loaded.CircleDiameter, 15);
    ASSERT_EQ(loaded.SubStats.Count(), 1);
    // Sub-statistics are counted from 1, so Get(1) is the first and here the only entry.
    const TSubStats &s = loaded.SubStats.Get(1);
    EXPECT_EQ(s.Name, "east");
    // 45.125 is 45 + 1/8 and exact in binary, so it can be compared for equality whatever
    // floating-point width it passed through.
    EXPECT_EQ(s.WeightedMeanAngle, 45.125L);
    EXPECT_TRUE(s.LowConcentration);
    EXPECT_TRUE(loaded.ShowAngularGrid) << "minor divisions 3 draw the angular grid";
    // With automatic scaling the stored maximum of 2.5 is taken over as it is; the next test shows
    // the squaring on a manual area scale.
    EXPECT_EQ(loaded.UserMaxY, loaded.YMax);
    // The frequency range is recomputed: 12 classes of 30 degrees, stacked,
    // area scale: sums of squares 1 + 4, halved for axial data.
    EXPECT_DOUBLE_EQ(loaded.YDataMax, 12 * 5 / 2.0);
}

TEST(ChartStreamTest, ManualAreaScaleKeepsTheSquareRootOfTheMaximum)
{
    TZavHistChart chart;
    chart.CircHistOpt = choArea;
    chart.AutoScaleY = false;
    chart.YMax = 10;
    TZavHistChart loaded;
    loadFrom(loaded, streamOf(chart));
    // The stored 10 counts as a radius and the scale as an area, so loading makes 10 x 10 = 100 of
    // it, in the user's maximum and in the current one alike.
    EXPECT_EQ(loaded.UserMaxY, 100);
    EXPECT_EQ(loaded.YMax, 100);
}

namespace {

// Older layouts, written from the tables field by field: the base fields
// up to a version, with data.
void writeOldBase(TStream &s, uint16_t version, const TStringList &xLabels)
{
    // The order of the writes below is the layout itself: moving, adding or dropping one shifts
    // the fields after it. The arrays are empty, so no data points precede the twelve doubles.
    for (int i = 0; i < 3; ++i)
        WriteDoubleArray(s, {});
    WriteIntArray(s, {});
    for (int i = 0; i < 12; ++i)
        s.WriteDouble(0);
    s.WriteInt32(0);  // selected group
    s.WriteInt32(-1); // series count
    // The X divisions follow the number of labels. The histogram test passes five labels and so
    // stores 5 here, which loading has to bring down to 4.
    s.WriteInt32(static_cast<int32_t>(xLabels.size()));
    s.WriteInt32(0);
    s.WriteInt32(0);
    // The fourth of the six strings is the chart title. Its byte E9 is a single-byte accented
    // letter, so the test can see that loading converts old text instead of copying its bytes.
    for (int i = 0; i < 6; ++i)
        WriteStrToStream(s, i == 3 ? "Old \xE9t\xE9" : ""); // Windows-1252 title
    for (int i = 0; i < 7; ++i)
        s.WriteInt32(0);
    for (int i = 0; i < 4; ++i)
        s.WriteByte(0);
    s.WriteInt32(1);
    s.WriteInt32(1);
    for (int i = 0; i < 3; ++i)
        s.WriteByte(0);
    WriteStringsToStream(s, xLabels);
    for (int i = 0; i < 4; ++i)
        WriteStringsToStream(s, TStringList{});
    WriteIntArray(s, {clRed});
    WriteIntArray(s, {0});
    // The fonts need a real size: loading accepts 1 to 1000 and refuses 0, so they cannot be
    // zeroed like most fields around them.
    for (int i = 0; i < 5; ++i)
        WriteFontToStream(s, TFontDesc{"Arial", 10, 0});
    for (int i = 0; i < 5; ++i)
        s.WriteByte(0);
    // The two version checks keep the helper to versions 1 to 3. A failing ASSERT returns from
    // this helper only, not from the calling test, which would go on with a stream cut short here.
    ASSERT_GE(version, 1);
    for (int i = 0; i < 5; ++i)
        s.WriteByte(1);
    WriteStrToStream(s, "old page");
    // Versions 2 and 3 share these three fields, 6 bytes in all; a version 1 stream goes straight
    // from the page title to the fields of the chart class.
    if (version > 1) {
        s.WriteInt32(1);
        s.WriteByte(1);
        s.WriteByte(1);
    }
    ASSERT_LE(version, 3);
}

} // namespace

TEST(ChartStreamTest, Version3HistogramTakesTheLegacySizeAndNoVersion4Block)
{
    TMemoryStream s;
    writeOldBase(s, 3, {"N", "E", "S", "W", "extra"});
    s.WriteByte(0), s.WriteByte(0);                       // axial, low concentration
    s.WriteDouble(-999), s.WriteDouble(0), s.WriteDouble(0); // mean, intervals
    s.WriteByte(skMean);
    s.WriteDouble(10), s.WriteDouble(0.5);
    s.WriteByte(0), s.WriteByte(0);
    // One row of 36 classes, matching the class width of 10 written above: 360 / 10 = 36.
    Write2dDoubleArray(s, {TPlxDynArrayDouble(36, 1.0)});
    s.WriteDouble(8.5); // reserved double
    s.WriteByte(1);     // variable arrowhead
    s.WriteInt32(1);    // one sub-statistics entry, without extendeds
    // The fourth value is the entry's R, checked as 0.9 below. The weighted R has no place in this
    // layout and must come out as 0.
    for (double v : {45.0, 5.0, 6.0, 0.9})
        s.WriteDouble(v);
    WriteStrToStream(s, "sub");
    s.WriteByte(1); // show subgroup means
    s.WriteByte(htRose);
    // Version 3 has one size for both symbols and arrows; the checks below expect the 6 in
    // SymbolSize and in ArrowSize.
    s.WriteInt32(6); // legacy size
    s.WriteByte(choRadius);
    s.WriteByte(1), s.WriteByte(0); // legacy flag, compass against linear
    s.WriteDouble(0);
    s.WriteByte(0), s.WriteByte(lhoNorm);
    // The stream ends here. It says nothing about the zero angle or the direction, which must come
    // out as 0 and clockwise.
    s.WriteByte(7); // label type

    TZavHistChart chart;
    loadFrom(chart, s.Bytes(), 3);
    EXPECT_EQ(chart.SymbolSize, 6);
    EXPECT_EQ(chart.ArrowSize, 6);
    // The four compass points stay and "extra" goes. The division count is reduced along with the
    // labels, so that the two still agree.
    EXPECT_EQ(chart.XDivisions, 4);
    EXPECT_EQ(chart.XLabels, (TStringList{"N", "E", "S", "W"}));
    EXPECT_EQ(chart.ZeroAngle, 0);
    EXPECT_TRUE(chart.Clockwise);
    EXPECT_EQ(chart.Title, "Old \u00e9t\u00e9");
    EXPECT_EQ(chart.ReservedDouble, 8.5);
    EXPECT_EQ(chart.LabelType, 7);
    ASSERT_EQ(chart.SubStats.Count(), 1);
    EXPECT_EQ(chart.SubStats.Get(1).R, 0.9);
    EXPECT_EQ(chart.SubStats.Get(1).WeightedR, 0);
    // 36 classes of frequency 1 in a single row add up to 36; on a radius scale nothing is
    // squared, and the data are not axial, so nothing is halved.
    EXPECT_DOUBLE_EQ(chart.YDataMax, 36);

    // Saved in the current layout and loaded again, it shows the same grid.
    TZavHistChart again;
    loadFrom(again, streamOf(chart));
    EXPECT_EQ(again.ShowAngularGrid, chart.ShowAngularGrid);
    // The repairs must settle after one load: had the second load changed a stored field again,
    // the bytes would differ.
    EXPECT_EQ(streamOf(again), streamOf(chart));
}

TEST(ChartStreamTest, Version2ScatterKeepsItsDefaults)
{
    TMemoryStream s;
    writeOldBase(s, 2, {});
    for (int i = 0; i < 2; ++i)
        s.WriteByte(0);
    s.WriteInt32(0);
    s.WriteByte(5); // plot style
    s.WriteByte(0);
    // The count stands apart from the data: 12 is read back although the arrays written by
    // writeOldBase are empty. The stream ends with it, so the fields that TZavScatterChart adds
    // keep their defaults.
    s.WriteInt32(12); // point count
    TZavScatterChart chart;
    loadFrom(chart, s.Bytes(), 2);
    EXPECT_EQ(chart.PlotStyle, 5);
    EXPECT_EQ(chart.PointCount, 12);
    EXPECT_FALSE(chart.Scale360);
    EXPECT_EQ(chart.XPeriod, 0);
    EXPECT_EQ(chart.PageTitle, "old page");
}

// Point plots keep whether their axes were reversed from version 7 on;
// streams of the versions before read without the flag.
TEST(ChartStreamTest, PointPlotsKeepReversedAxesFromVersion7)
{
    for (const char *name : {"TPlxScatterChart", "TPlxUniformChart", "TZavScatterChart"}) {
        SCOPED_TRACE(name);
        const auto original = filledChart(name);
        const auto loaded = CreateChartByClassName(name);
        loadFrom(*loaded, streamOf(*original));
        EXPECT_TRUE(loaded->ReversedXY);
    }
    TPlxScatterChart reversed;
    fillScatter(reversed);
    std::string bytes = streamOf(reversed);
    ASSERT_EQ(bytes.back(), 1) << "the flag ends the point plot's fields";
    bytes.pop_back();
    // The base's label-centring flag of version 8 goes too: it stands
    // before the point plot's 12 bytes.
    ASSERT_EQ(bytes[bytes.size() - 13], 1);
    bytes.erase(bytes.size() - 13, 1);
    TPlxScatterChart older;
    // Both later flags are now cut out, leaving a version 6 layout. Had a wrong byte gone, the
    // fields behind it would be shifted; the point count of 3, the last field read, shows that
    // they are not.
    loadFrom(older, bytes, 6);
    EXPECT_FALSE(older.ReversedXY);
    EXPECT_EQ(older.PointCount, 3);
}

// From version 8 on every chart keeps whether its Y labels stand in their
// divisions, and a histogram the range of its variable; older streams read
// without them and keep the defaults.
TEST(ChartStreamTest, LabelCentringAndVariableRangeFromVersion8)
{
    // A fresh chart apart from two fields of fixed size, so its stream has the known length of 799
    // bytes. Filled arrays or strings would move the offsets used below.
    TZavHistChart original;
    original.YLabelsCentred = true;
    original.VarRange = 24;
    TZavHistChart loaded;
    loadFrom(loaded, streamOf(original));
    EXPECT_TRUE(loaded.YLabelsCentred);
    EXPECT_EQ(loaded.VarRange, 24);

    // Version 7 without the two: the flag ends the 628 bytes of an empty
    // chart's base, the range stands before the 42 bytes of the histogram
    // classes.
    std::string bytes = streamOf(original);
    ASSERT_EQ(bytes[627], 1);
    // The range is a double of 8 bytes: in 799 bytes it starts at 799 - 42 - 8 = 749, and the last
    // 42 start at 757.
    bytes.erase(bytes.size() - 42 - 8, 8);
    bytes.erase(627, 1);
    TZavHistChart older;
    loadFrom(older, bytes, 7);
    EXPECT_FALSE(older.YLabelsCentred);
    EXPECT_EQ(older.VarRange, 360);
    EXPECT_EQ(older.HistType, original.HistType);
}

TEST(ChartStreamTest, VersionComesFromTheVersionFileStream)
{
    TZavScatterChart chart;
    fillScatter(chart);
    const std::string path = ::testing::TempDir() + "chart_stream_version.bin";
    {
        // The inner block closes the file before it is opened again for reading.
        TVersionFileStream out(path, fmCreate);
        WriteChartToStream(out, chart);
    }
    TVersionFileStream in(path, fmOpenRead);
    // ReadChartFromStream gets no version argument here and takes the version from the stream, so
    // it has to be set before the call.
    in.Version = ChartStreamVersion;
    const auto loaded = ReadChartFromStream(in);
    EXPECT_EQ(dynamic_cast<TZavScatterChart &>(*loaded).YPeriod, 7);
    in.SetPosition(0);
    // The same bytes are now read by the shorter version 2 layout. The fields after the base no
    // longer line up with what was written, so only the period, which that layout lacks, and the
    // unread rest are checked.
    in.Version = 2;
    const auto older = ReadChartFromStream(in);
    EXPECT_EQ(dynamic_cast<TZavScatterChart &>(*older).YPeriod, 0) << "the trailing fields are not read";
    EXPECT_GT(in.Remaining(), 0);
}

TEST(ChartStreamTest, UnknownClassNameIsAReadError)
{
    TMemoryStream s;
    WriteStrToStream(s, "TPlxPieChart");
    s.SetPosition(0);
    EXPECT_THROW(ReadChartFromStream(s), EReadError);
    // The factory answers an unknown or abstract name with a null pointer and does not throw;
    // turning that into a read error is up to ReadChartFromStream.
    EXPECT_EQ(CreateChartByClassName("TPlxBaseChart"), nullptr);
}

TEST(ChartStreamTest, EveryCutPointIsAReadError)
{
    for (const char *name : ClassNames) {
        SCOPED_TRACE(name);
        const std::string bytes = streamOf(*filledChart(name));
        // Cuts run from the empty stream to one byte short of the whole. Each gets a new chart, so
        // nothing left by a load that broke off can affect the next.
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            const auto chart = CreateChartByClassName(name);
            TMemoryStream s(bytes.substr(0, cut));
            EXPECT_THROW(chart->LoadFromStream(s, true, ChartStreamVersion), EReadError) << "cut at " << cut;
        }
    }
}

TEST(ChartStreamTest, AnyByte255GivesAChartOrAReadError)
{
    for (const char *name : ClassNames) {
        SCOPED_TRACE(name);
        const std::string bytes = streamOf(*filledChart(name));
        for (size_t at = 0; at < bytes.size(); ++at) {
            std::string damaged = bytes;
            // Numbers are stored low byte first, so the place of the damaged byte matters: a count
            // of 1 becomes 255 if its first byte is hit, and -16777215 if its last one is.
            damaged[at] = '\xFF';
            const auto chart = CreateChartByClassName(name);
            TMemoryStream s(damaged);
            // Both outcomes are allowed, a loaded chart or EReadError. Another exception, such as
            // a failed allocation for a huge count, leaves the block and fails the test.
            try {
                chart->LoadFromStream(s, true, ChartStreamVersion);
            } catch (const EReadError &) {
            }
        }
    }
}

namespace {

// Where a field lies in the stream: the first byte that differs between
// two charts that differ only in that field (values chosen to differ in
// their first byte).
size_t offsetOf(const std::function<void(TZavHistChart &)> &setA, const std::function<void(TZavHistChart &)> &setB)
{
    TZavHistChart a;
    TZavHistChart b;
    fillHist(a);
    fillHist(b);
    setA(a);
    setB(b);
    const std::string x = streamOf(a);
    const std::string y = streamOf(b);
    size_t first = 0;
    // Equal streams give the length of the first one, which the caller rejects with ASSERT_LT: a
    // pair of setters that changes nothing stored is thus noticed.
    while (first < x.size() && x[first] == y[first])
        ++first;
    return first;
}

} // namespace

TEST(ChartStreamTest, ValuesOutOfRangeAreReadErrors)
{
    struct Case {
        const char *field;
        std::function<void(TZavHistChart &)> setA;
        std::function<void(TZavHistChart &)> setB;
        std::string bad;  // bytes put at the field's first differing byte
        std::string good = {}; // a valid value there, which loads: the offset is right
    };
    const std::string ff(1, '\xFF');
    // 60 as a double, low byte first. It gives 6 classes, which fit the table's 12 columns,
    // whereas a width of 20 needs 18. The length is passed because the text contains zero bytes,
    // at which a plain C string would end.
    const std::string SixtyDegrees("\0\0\0\0\0\0\x4E\x40", 8);
    // The numeric cases pair a value just outside a limit with one inside, as 1001 with 1000. The
    // class width is paired with nextafter because 30 and 31 differ only in a high byte, which
    // offsetOf would take for the field's start; the neighbouring double differs in the lowest
    // byte. For the sub-statistics count the first chart has no entries and the second has two.
    const Case cases[] = {
        {"XDivisions 1001", [](auto &c) { c.XDivisions = 5; }, [](auto &c) { c.XDivisions = 6; },
         std::string("\xE9\x03\0\0", 4), std::string("\xE8\x03\0\0", 4)},
        {"YDivisions -1", [](auto &c) { c.YDivisions = 5; }, [](auto &c) { c.YDivisions = 6; },
         std::string(4, '\xFF'), std::string(4, '\0')},
        {"HistType", [](auto &c) { c.HistType = htRose; }, [](auto &c) { c.HistType = htCirc; }, ff},
        {"LegendPosition", [](auto &c) { c.LegendPosition = 1; }, [](auto &c) { c.LegendPosition = 2; },
         std::string(1, '\x07'), std::string(1, '\x06')},
        {"LegendBoxStyle", [](auto &c) { c.LegendBoxStyle = plxboxNone; },
         [](auto &c) { c.LegendBoxStyle = plxboxSingle; }, ff},
        {"TitleBoxStyle", [](auto &c) { c.TitleBoxStyle = plxboxNone; },
         [](auto &c) { c.TitleBoxStyle = plxboxSingle; }, ff},
        {"AxesStyle", [](auto &c) { c.AxesStyle = TPenStyle::psSolid; },
         [](auto &c) { c.AxesStyle = TPenStyle::psDot; }, ff},
        {"GridStyle", [](auto &c) { c.GridStyle = TPenStyle::psSolid; },
         [](auto &c) { c.GridStyle = TPenStyle::psDot; }, ff},
        {"StatsStyle", [](auto &c) { c.StatsStyle = TPenStyle::psSolid; },
         [](auto &c) { c.StatsStyle = TPenStyle::psDot; }, ff},
        {"StatsKind", [](auto &c) { c.StatsKind = skNone; }, [](auto &c) { c.StatsKind = skMean; }, ff},
        {"NPlacement", [](auto &c) { c.NPlacement = nptTop; }, [](auto &c) { c.NPlacement = nptLeft; }, ff},
        {"MinorDivisions", [](auto &c) { c.MinorDivisions = 0; }, [](auto &c) { c.MinorDivisions = 1; }, ff},
        {"LabelYGrid", [](auto &c) { c.LabelYGrid = 0; }, [](auto &c) { c.LabelYGrid = 1; }, ff},
        {"Representation", [](auto &c) { c.Representation = 0; }, [](auto &c) { c.Representation = 1; }, ff},
        {"CircHistOpt", [](auto &c) { c.CircHistOpt = choRadius; }, [](auto &c) { c.CircHistOpt = choArea; }, ff},
        {"LinHistOpt", [](auto &c) { c.LinHistOpt = lhoNorm; }, [](auto &c) { c.LinHistOpt = lhoHalf; }, ff},
        {"CircleDiameter 2", [](auto &c) { c.CircleDiameter = 3; }, [](auto &c) { c.CircleDiameter = 4; },
         std::string("\x02\0\0\0", 4), std::string("\x05\0\0\0", 4)},
        {"CircleDiameter 16", [](auto &c) { c.CircleDiameter = 3; }, [](auto &c) { c.CircleDiameter = 4; },
         std::string("\x10\0\0\0", 4), std::string("\x0F\0\0\0", 4)},
        {"YDecimals 18", [](auto &c) { c.YDecimals = 2; }, [](auto &c) { c.YDecimals = 3; },
         std::string("\x12\0\0\0", 4), std::string("\x11\0\0\0", 4)},
        {"XDecimals -1", [](auto &c) { c.XDecimals = 2; }, [](auto &c) { c.XDecimals = 3; },
         std::string(4, '\xFF'), std::string(4, '\0')},
        {"SymbolSize 101", [](auto &c) { c.SymbolSize = 3; }, [](auto &c) { c.SymbolSize = 4; },
         std::string("\x65\0\0\0", 4), std::string("\x64\0\0\0", 4)},
        {"ArrowSize -1", [](auto &c) { c.ArrowSize = 3; }, [](auto &c) { c.ArrowSize = 4; },
         std::string(4, '\xFF'), std::string(4, '\0')},
        {"LegacySize 2^30", [](auto &c) { c.LegacySize = 3; }, [](auto &c) { c.LegacySize = 4; },
         std::string("\0\0\0\x40", 4), std::string("\x0A\0\0\0", 4)},
        {"AxesWidth 101", [](auto &c) { c.AxesWidth = 1; }, [](auto &c) { c.AxesWidth = 2; },
         std::string("\x65\0\0\0", 4), std::string("\x64\0\0\0", 4)},
        {"GridWidth -1", [](auto &c) { c.GridWidth = 1; }, [](auto &c) { c.GridWidth = 2; },
         std::string(4, '\xFF'), std::string(4, '\0')},
        {"StatsWidth 2^31-1", [](auto &c) { c.StatsWidth = 1; }, [](auto &c) { c.StatsWidth = 2; },
         std::string("\xFF\xFF\xFF\x7F", 4), std::string("\x05\0\0\0", 4)},
        {"LabelledDivisions 1001", [](auto &c) { c.LabelledDivisions = 5; }, [](auto &c) { c.LabelledDivisions = 6; },
         std::string("\xE9\x03\0\0", 4), std::string("\xE8\x03\0\0", 4)},
        {"LabelledDivisions -1001", [](auto &c) { c.LabelledDivisions = 5; },
         [](auto &c) { c.LabelledDivisions = 6; }, std::string("\x17\xFC\xFF\xFF", 4),
         std::string("\x18\xFC\xFF\xFF", 4)},
        {"font size 0", [](auto &c) { c.TitleFont.size = 24; }, [](auto &c) { c.TitleFont.size = 25; },
         std::string("\0\0\0\0", 4), std::string("\x0A\0\0\0", 4)},
        {"font size 1001", [](auto &c) { c.TitleFont.size = 24; }, [](auto &c) { c.TitleFont.size = 25; },
         std::string("\xE9\x03\0\0", 4), std::string("\xE8\x03\0\0", 4)},
        {"class width NaN", [](auto &c) { c.ClassWidth = 30; }, [](auto &c) { c.ClassWidth = std::nextafter(30.0, 31.0); },
         std::string("\0\0\0\0\0\0\xF8\x7F", 8), SixtyDegrees},
        {"class width 0", [](auto &c) { c.ClassWidth = 30; },
         [](auto &c) { c.ClassWidth = std::nextafter(30.0, 31.0); },
         std::string(8, '\0'), SixtyDegrees},
        {"class width 20: table too narrow", [](auto &c) { c.ClassWidth = 30; },
         [](auto &c) { c.ClassWidth = std::nextafter(30.0, 31.0); }, std::string("\0\0\0\0\0\0\x34\x40", 8), SixtyDegrees},
        {"sub-statistics count", [](auto &c) { c.SubStats.Clear(); },
         [](auto &c) { c.SubStats.Add(std::make_unique<TSubStats>("x", 1, 1, 1, 1, 0, 0, 0, false)); },
         std::string("\xFF\xFF\xFF\x0F", 4), std::string("\0\0\0\0", 4)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        const size_t at = offsetOf(c.setA, c.setB);
        TZavHistChart a;
        fillHist(a);
        c.setA(a);
        std::string bytes = streamOf(a);
        ASSERT_LT(at, bytes.size());
        // Enumerations take 1 as the valid value.
        const std::string good = c.good.empty() ? std::string(1, '\x01') : c.good;
        // The valid stream is copied before the bad bytes go in, so the two differ only in the
        // field under test.
        std::string valid = bytes;
        valid.replace(at, good.size(), good);
        TZavHistChart loaded;
        TMemoryStream validStream(valid);
        // This must succeed first. Otherwise the error expected below could come from a wrong
        // offset or from another field, and would prove nothing about the limit.
        EXPECT_NO_THROW(loaded.LoadFromStream(validStream, true, ChartStreamVersion));
        bytes.replace(at, c.bad.size(), c.bad);
        TMemoryStream s(bytes);
        EXPECT_THROW(loaded.LoadFromStream(s, true, ChartStreamVersion), EReadError);
    }
}

TEST(ChartStreamTest, CircularLinearTableNeedsTwoRows)
{
    TZavHistChart chart;
    chart.HistType = htCircLinScatter;
    // A single row, which the circular-linear type refuses on loading.
    chart.FreqTable = {{10, 20, 30}};
    TZavHistChart loaded;
    TMemoryStream s(streamOf(chart));
    EXPECT_THROW(loaded.LoadFromStream(s, true, ChartStreamVersion), EReadError);

    chart.FreqTable = {{10, 20, 30}, {1, 2, 4}};
    // The chart whose load has just failed is used again and must load normally. Both results come
    // from the second row alone: its largest value is 4 and its sum is 1 + 2 + 4 = 7, while 10, 20
    // and 30 do not count.
    loadFrom(loaded, streamOf(chart));
    EXPECT_EQ(loaded.FreqTabMax, 4);
    EXPECT_EQ(loaded.YDataMax, 7);
}
