// The chart stream: every chart class writes its parent's fields, then its
// own, in a fixed order with no header and no length. Older layouts are
// told apart by the version the caller passes in. Readers check every
// count, enumeration and size before they use it, so a damaged stream
// raises EReadError instead of drawing nonsense or allocating at random.

#include "PlxChart/ChartStream.h"

#include "PlxChart/PlxHistChart.h"
#include "PlxChart/PlxUniformChart.h"
#include "PlxChart/ZavHistChart.h"
#include "PlxChart/ZavScatterChart.h"
#include "base/Rounding.h"
#include "datamodel/DataFileText.h"
#include "foundation/Extended80.h"
#include "foundation/StreamHelpers.h"
#include "foundation/VersionFileStream.h"

#include <cmath>
#include <cstring>

namespace zav {

namespace {

// Each count is one more than the highest byte readEnum lets through. A new value in one of these
// enumerations needs its count raised here, or charts that use it can be saved but not loaded.
constexpr int PenStyleCount = 7;
constexpr int BoxStyleCount = 7;
constexpr int LegendPositionCount = 7;
constexpr int RepresentationCount = 3;
constexpr int StatsKindCount = 7;
constexpr int LabelYGridCount = 8;
constexpr int MinorDivisionCount = 5;
constexpr int CircHistOptCount = 2;
constexpr int LinHistOptCount = 3;
constexpr int DistKindCount = 3;
// Tick counts beyond this are damage: drawing them would take minutes.
constexpr int32_t MaxDivisions = 1000;
// A double has no more digits after the point than this.
constexpr int32_t MaxDecimals = 17;
// Pen widths and symbol and arrow sizes (the dialogs offer up to 10)
// beyond this are damage: drawing them would overflow the coordinates.
constexpr int32_t MaxDrawingSize = 100;
// The limits readFont enforces, both inclusive, so a size of zero or below is refused.
constexpr int32_t MinFontSize = 1;
constexpr int32_t MaxFontSize = 1000;
// More classes than this cannot be meant; fewer keeps the range loops short.
constexpr double MaxClassCount = 360000;
// Bytes one sub-statistics entry takes at the least: four doubles and the
// length of its name.
constexpr int64_t SubStatsMinBytes = 4 * 8 + 4;

void writeBool(TStream &stream, bool value)
{
    stream.WriteByte(value ? 1 : 0);
}

// Every nonzero byte reads as true. Unlike an enumeration byte, a flag is therefore never refused
// for its value.
bool readBool(TStream &stream)
{
    return stream.ReadByte() != 0;
}

void writeColor(TStream &stream, TColor color)
{
    stream.WriteInt32(static_cast<int32_t>(color));
}

TColor readColor(TStream &stream)
{
    return static_cast<TColor>(stream.ReadInt32());
}

// An enumeration byte with count values; any other value is damage.
uint8_t readEnum(TStream &stream, int count)
{
    // The byte is unsigned, so one comparison covers the whole range: with a count of 7, values 0
    // to 6 pass and 7 to 255 raise.
    const uint8_t value = stream.ReadByte();
    if (value >= count)
        throw EReadError();
    return value;
}

TPenStyle readPenStyle(TStream &stream)
{
    return static_cast<TPenStyle>(readEnum(stream, PenStyleCount));
}

TPlxBoxStyle readBoxStyle(TStream &stream)
{
    return static_cast<TPlxBoxStyle>(readEnum(stream, BoxStyleCount));
}

// Zero is allowed: MakeAxisLabels takes it as a request to choose the count on an automatic scale
// and raises it to 2 on a manual one.
int32_t readDivisions(TStream &stream)
{
    const int32_t divisions = stream.ReadInt32();
    if (divisions < 0 || divisions > MaxDivisions)
        throw EReadError();
    return divisions;
}

int32_t readDecimals(TStream &stream)
{
    const int32_t decimals = stream.ReadInt32();
    if (decimals < 0 || decimals > MaxDecimals)
        throw EReadError();
    return decimals;
}

// Zero and MaxDrawingSize both pass; a negative or larger size raises before the caller's field is
// assigned.
int32_t readDrawingSize(TStream &stream)
{
    const int32_t size = stream.ReadInt32();
    if (size < 0 || size > MaxDrawingSize)
        throw EReadError();
    return size;
}

// Desktops of older versions kept their texts in Windows-1252.
std::string readText(TStream &stream)
{
    return TextAsUtf8(ReadStrFromStream(stream));
}

void readTexts(TStream &stream, TStringList &list)
{
    ReadStringsFromStream(stream, list);
    for (std::string &line : list)
        line = TextAsUtf8(line);
}

// Only the name, the size as a whole number and the style are stored. Other font properties, such
// as the orientation, are not part of the stream.
void writeFont(TStream &stream, const TFont &font)
{
    WriteFontToStream(stream, TFontDesc{font.name, static_cast<int32_t>(font.size), font.style});
}

// Reads into a separate description first, so a size out of range raises with the chart's font
// still unchanged. Properties that are not stored keep the values they had.
void readFont(TStream &stream, TFont &font)
{
    TFontDesc desc;
    ReadFontFromStream(stream, desc);
    if (desc.Size < MinFontSize || desc.Size > MaxFontSize)
        throw EReadError();
    font.name = TextAsUtf8(desc.Name);
    font.size = desc.Size;
    font.style = desc.Style;
}

// The values go out in the order of the braces. The matching readDoubles call must list the same
// fields in the same order, as nothing in the stream would show a mix-up of two doubles.
void writeDoubles(TStream &stream, std::initializer_list<double> values)
{
    for (double v : values)
        stream.WriteDouble(v);
}

void readDoubles(TStream &stream, std::initializer_list<double *> fields)
{
    for (double *field : fields)
        *field = stream.ReadDouble();
}

void writeBools(TStream &stream, std::initializer_list<bool> values)
{
    for (bool v : values)
        writeBool(stream, v);
}

// Takes pointers where writeBools takes values, so that one line here can mirror one line of the
// writer, in the same order.
void readBools(TStream &stream, std::initializer_list<bool *> fields)
{
    for (bool *field : fields)
        *field = readBool(stream);
}

} // namespace

// ---- TPlxBaseChart ----

void TPlxBaseChart::SaveToStream(TStream &stream, bool withData) const
{
    // Control goes to the WriteFields of the chart's own class, which calls its parent's before it
    // writes its own fields, so the stream runs from the base class outwards.
    WriteFields(stream, withData);
}

void TPlxBaseChart::LoadFromStream(TStream &stream, bool withData, uint16_t version)
{
    ReadFields(stream, withData, version);
}

// A TVersionFileStream carries its layout version with it. Any other stream is read as the current
// layout, so older data in such a stream has to go through the overload with an explicit version.
void TPlxBaseChart::LoadFromStream(TStream &stream, bool withData)
{
    const auto *versioned = dynamic_cast<const TVersionFileStream *>(&stream);
    LoadFromStream(stream, withData, versioned ? versioned->Version : ChartStreamVersion);
}

// Writes the current layout in full; only the readers know older ones. Neither the version nor
// withData is recorded here, so the reader must be given the same withData, or it takes data for
// settings. A new field belongs at the end of its class's part, with a raised ChartStreamVersion
// and a version test in ReadFields.
void TPlxBaseChart::WriteFields(TStream &stream, bool withData) const
{
    // The data block comes first and is left out as a whole, so settings can be stored without the
    // values they were made for.
    if (withData) {
        WriteDoubleArray(stream, Weights);
        WriteDoubleArray(stream, YData);
        WriteDoubleArray(stream, XData);
        WriteIntArray(stream, GroupIndex);
        writeDoubles(stream, {XMax, YMax, ReservedMax, XMin, YMin, ReservedMin, XDataMax, YDataMax, WeightMax,
                              XDataMin, YDataMin, WeightMin});
        stream.WriteInt32(SelectedGroup);
        stream.WriteInt32(SeriesCount);
    }
    stream.WriteInt32(XDivisions);
    stream.WriteInt32(YDivisions);
    stream.WriteInt32(ReservedDivisions);
    for (const std::string *text : {&XAxisTitle, &YAxisTitle, &ReservedTitle, &Title, &LegendTitle, &FileName})
        WriteStrToStream(stream, *text);
    for (TColor color : {AxesColor, GridColor, LegendBackgroundColor, BackgroundColor, GridBackgroundColor,
                         TitleBackgroundColor, StatsLinesColor})
        writeColor(stream, color);
    stream.WriteByte(LegendBoxStyle);
    stream.WriteByte(TitleBoxStyle);
    stream.WriteByte(static_cast<uint8_t>(AxesStyle));
    stream.WriteByte(static_cast<uint8_t>(GridStyle));
    stream.WriteInt32(AxesWidth);
    stream.WriteInt32(GridWidth);
    writeBools(stream, {PatternedBars, OutlineShapes, OutlineSymbols});
    for (const TStringList *list : {&XLabels, &YLabels, &ReservedList1, &GroupNames, &ReservedList2})
        WriteStringsToStream(stream, *list);
    WriteIntArray(stream, SeriesColors);
    WriteIntArray(stream, SeriesPatterns);
    for (const TFont *font : {&AxisSmallFont, &LegendFont, &TitleFont, &AxesLabelFont, &AxisLargeFont})
        writeFont(stream, *font);
    writeBools(stream, {XLabelsCentred, PrintOutline, UseAPIHatching});
    stream.WriteByte(LegendPosition);
    // DrawGrid is the only flag of this group that the oldest layout has, which is why ReadFields
    // reads it apart from the others.
    writeBools(stream, {DrawGrid, ShowMainTitle, ShowXTitle, ShowYTitle, ReservedFlag1, ShowLegendTitle});
    WriteStrToStream(stream, PageTitle);
    stream.WriteInt32(SeriesCountValue);
    writeBools(stream, {AutoScaleX, AutoScaleY});
    stream.WriteInt32(YDecimals);
    stream.WriteInt32(XDecimals);
    writeBool(stream, SparseXLabels);
    stream.WriteInt32(XLabelRotation);
    stream.WriteInt32(YLabelRotation);
    writeBools(stream, {LogX, LogY, ReservedFlag2, PercentScale});
    WriteIntArray(stream, SeriesSymbols);
    stream.WriteInt32(SymbolSize);
    writeBools(stream, {AutoXDivisions, AutoYDivisions});
    stream.WriteByte(Representation);
    writeDoubles(stream, {XDataMinPositive, YDataMinPositive, WeightMinPositive});
    stream.WriteInt32(ArrowSize);
    writeColor(stream, InaccStatsColor);
    stream.WriteByte(static_cast<uint8_t>(StatsStyle));
    stream.WriteInt32(StatsWidth);
    writeBool(stream, AppendSubgroup);
    writeBool(stream, YLabelsCentred);
}

// Reads what WriteFields writes, with the later additions behind version tests. A field the given
// version lacks is not touched and keeps the value the chart had before. As there are no lengths
// to skip by, a wrong version shifts everything that follows, including the fields of the derived
// classes.
void TPlxBaseChart::ReadFields(TStream &stream, bool withData, uint16_t version)
{
    // Without data the arrays and ranges already in the chart stay as they are.
    if (withData) {
        ReadDoubleArray(stream, Weights);
        ReadDoubleArray(stream, YData);
        ReadDoubleArray(stream, XData);
        ReadIntArray(stream, GroupIndex);
        readDoubles(stream, {&XMax, &YMax, &ReservedMax, &XMin, &YMin, &ReservedMin, &XDataMax, &YDataMax,
                             &WeightMax, &XDataMin, &YDataMin, &WeightMin});
        SelectedGroup = stream.ReadInt32();
        SeriesCount = stream.ReadInt32();
    }
    XDivisions = readDivisions(stream);
    YDivisions = readDivisions(stream);
    ReservedDivisions = stream.ReadInt32();
    for (std::string *text : {&XAxisTitle, &YAxisTitle, &ReservedTitle, &Title, &LegendTitle, &FileName})
        *text = readText(stream);
    for (TColor *color : {&AxesColor, &GridColor, &LegendBackgroundColor, &BackgroundColor, &GridBackgroundColor,
                          &TitleBackgroundColor, &StatsLinesColor})
        *color = readColor(stream);
    LegendBoxStyle = readBoxStyle(stream);
    TitleBoxStyle = readBoxStyle(stream);
    AxesStyle = readPenStyle(stream);
    GridStyle = readPenStyle(stream);
    AxesWidth = readDrawingSize(stream);
    GridWidth = readDrawingSize(stream);
    readBools(stream, {&PatternedBars, &OutlineShapes, &OutlineSymbols});
    for (TStringList *list : {&XLabels, &YLabels, &ReservedList1, &GroupNames, &ReservedList2})
        readTexts(stream, *list);
    ReadIntArray(stream, SeriesColors);
    ReadIntArray(stream, SeriesPatterns);
    for (TFont *font : {&AxisSmallFont, &LegendFont, &TitleFont, &AxesLabelFont, &AxisLargeFont})
        readFont(stream, *font);
    readBools(stream, {&XLabelsCentred, &PrintOutline, &UseAPIHatching});
    LegendPosition = readEnum(stream, LegendPositionCount);
    DrawGrid = readBool(stream);
    // Each test stands for one extension of the layout. A version 2 stream, for example, passes
    // this one and the next and has nothing more for this class, so the derived class's fields
    // follow straight after AutoScaleY.
    if (version > 0) {
        readBools(stream, {&ShowMainTitle, &ShowXTitle, &ShowYTitle, &ReservedFlag1, &ShowLegendTitle});
        PageTitle = readText(stream);
    }
    if (version > 1) {
        SeriesCountValue = stream.ReadInt32();
        readBools(stream, {&AutoScaleX, &AutoScaleY});
    }
    // Version 3 adds nothing to this class, so the tests go from above 1 to above 3; what it adds
    // belongs to derived classes.
    if (version > 3) {
        YDecimals = readDecimals(stream);
        XDecimals = readDecimals(stream);
        SparseXLabels = readBool(stream);
        XLabelRotation = stream.ReadInt32();
        YLabelRotation = stream.ReadInt32();
        readBools(stream, {&LogX, &LogY, &ReservedFlag2, &PercentScale});
        ReadIntArray(stream, SeriesSymbols);
        SymbolSize = readDrawingSize(stream);
        readBools(stream, {&AutoXDivisions, &AutoYDivisions});
        Representation = readEnum(stream, RepresentationCount);
        readDoubles(stream, {&XDataMinPositive, &YDataMinPositive, &WeightMinPositive});
        ArrowSize = readDrawingSize(stream);
    }
    if (version > 4) {
        InaccStatsColor = readColor(stream);
        StatsStyle = readPenStyle(stream);
        StatsWidth = readDrawingSize(stream);
        AppendSubgroup = readBool(stream);
    }
    if (version > 7)
        YLabelsCentred = readBool(stream);
}

// ---- TPlxBaseHistChart ----

void TPlxBaseHistChart::WriteFields(TStream &stream, bool withData) const
{
    TPlxBaseChart::WriteFields(stream, withData);
    writeBools(stream, {Axial, LowConcentration});
    writeDoubles(stream, {MeanVector, ConfInt95, ConfInt99});
    stream.WriteByte(StatsKind);
    writeDoubles(stream, {ClassWidth, VectorLength});
    writeBools(stream, {CenterBars, TwoVariable});
    if (withData)
        Write2dDoubleArray(stream, FreqTable);
    stream.WriteDouble(ReservedDouble);
    writeBool(stream, VarArrowhead);
    // The count goes ahead of the entries, as the reader has no other way to tell where they end.
    // SubStats is numbered from 1, so the loop runs up to and including Count().
    stream.WriteInt32(SubStats.Count());
    for (int32_t i = 1; i <= SubStats.Count(); ++i) {
        const TSubStats &s = SubStats.Get(i);
        writeDoubles(stream, {s.MeanAngle, s.ConfInt95, s.ConfInt99, s.R});
        WriteStrToStream(stream, s.Name);
        // The reader collects these three in an array and passes them on by position, so their
        // order here decides which value ends up where.
        WriteExtended(stream, s.WeightedRScaled);
        WriteExtended(stream, s.WeightedR);
        WriteExtended(stream, s.WeightedMeanAngle);
        writeBool(stream, s.LowConcentration);
    }
    writeBools(stream, {ShowSubgroupMeans, RotateSymbols});
    stream.WriteByte(VarType);
    stream.WriteInt32(DaysInYear);
    stream.WriteInt32(WeeksInYear);
    stream.WriteDouble(WeightedMeanVector);
    WriteStrToStream(stream, WeightVarName);
    writeBools(stream, {ShowAngularGrid, ShowRadialGrid});
    stream.WriteByte(LabelYGrid);
    writeBool(stream, PlotCritical);
    stream.WriteDouble(CriticalP);
    stream.WriteInt32(SampleSize);
    writeDoubles(stream, {WeightedRScaled, WeightedR});
    stream.WriteDouble(VarRange);
}

// Follows the same scheme as the base class. Fields that the writer puts out in one call may be
// split between version tests here, such as ShowSubgroupMeans and RotateSymbols, because they
// joined the layout at different versions.
void TPlxBaseHistChart::ReadFields(TStream &stream, bool withData, uint16_t version)
{
    TPlxBaseChart::ReadFields(stream, withData, version);
    readBools(stream, {&Axial, &LowConcentration});
    readDoubles(stream, {&MeanVector, &ConfInt95, &ConfInt99});
    StatsKind = readEnum(stream, StatsKindCount);
    readDoubles(stream, {&ClassWidth, &VectorLength});
    // The width is a divisor later on, so zero, negative and non-finite values are refused. The
    // last part limits the number of classes: 0.01 degrees gives 36000 and passes, 0.0001 gives
    // 3600000 and raises.
    if (!(std::isfinite(ClassWidth) && ClassWidth > 0 && 360 / ClassWidth <= MaxClassCount))
        throw EReadError();
    readBools(stream, {&CenterBars, &TwoVariable});
    if (withData)
        Read2dDoubleArray(stream, FreqTable);
    if (version > 1) {
        ReservedDouble = stream.ReadDouble();
        VarArrowhead = readBool(stream);
    }
    if (version > 2) {
        // Loading replaces the entries; without this, a chart that is loaded twice would collect
        // both sets.
        SubStats.Clear();
        // The minimum of 36 bytes is an entry with an empty name in versions 3 to 5. Later
        // versions only add to an entry, so it remains a lower limit for them.
        const int32_t count = stream.ReadCheckedCount(SubStatsMinBytes);
        for (int32_t i = 0; i < count; ++i) {
            double values[4];
            for (double &v : values)
                v = stream.ReadDouble();
            std::string name = readText(stream);
            // Entries from before version 6 have no weighted values and no flag; they are added
            // with zeros and false.
            long double extended[3] = {0, 0, 0};
            bool low = false;
            if (version > 5) {
                for (long double &v : extended)
                    v = ReadExtended(stream);
                low = readBool(stream);
            }
            SubStats.Add(std::make_unique<TSubStats>(std::move(name), values[0], values[1], values[2], values[3],
                                                     extended[0], extended[1], extended[2], low));
        }
        ShowSubgroupMeans = readBool(stream);
    }
    if (version > 3) {
        RotateSymbols = readBool(stream);
        VarType = stream.ReadByte();
        DaysInYear = stream.ReadInt32();
        WeeksInYear = stream.ReadInt32();
        WeightedMeanVector = stream.ReadDouble();
        WeightVarName = readText(stream);
    }
    if (version > 4) {
        readBools(stream, {&ShowAngularGrid, &ShowRadialGrid});
        LabelYGrid = readEnum(stream, LabelYGridCount);
        PlotCritical = readBool(stream);
        CriticalP = stream.ReadDouble();
        SampleSize = stream.ReadInt32();
    }
    if (version > 5)
        readDoubles(stream, {&WeightedRScaled, &WeightedR});
    if (version > 7) {
        VarRange = stream.ReadDouble();
        // The negated form refuses a NaN along with infinity, zero and negative values.
        if (!(std::isfinite(VarRange) && VarRange > 0))
            throw EReadError();
    }
}

// ---- TPlxHistChart ----

void TPlxHistChart::WriteFields(TStream &stream, bool withData) const
{
    TPlxBaseHistChart::WriteFields(stream, withData);
    stream.WriteByte(HistType);
    stream.WriteInt32(LegacySize);
    stream.WriteByte(CircHistOpt);
    writeBools(stream, {LegacyFlag, CompassAgainstLinear});
    stream.WriteDouble(ZeroPercent);
    writeBool(stream, ExcludeZeros);
    stream.WriteByte(LinHistOpt);
    stream.WriteDouble(ZeroAngle);
    stream.WriteByte(NPlacement);
    writeBool(stream, Clockwise);
    stream.WriteByte(MinorDivisions);
    writeBools(stream, {LabelMinorDivisions, CyclicLabels});
    stream.WriteInt32(LabelledDivisions);
    writeBools(stream, {FixedClassWidth, CompassLabels});
    stream.WriteInt32(CircleDiameter);
}

// Reads all fields of this class before it calls repairAfterLoad, which needs the kind, the class
// width, the scale and the frequency table together.
void TPlxHistChart::ReadFields(TStream &stream, bool withData, uint16_t version)
{
    TPlxBaseHistChart::ReadFields(stream, withData, version);
    HistType = static_cast<THistType>(readEnum(stream, HistTypeCount));
    LegacySize = readDrawingSize(stream);
    CircHistOpt = static_cast<TCircHistOpt>(readEnum(stream, CircHistOptCount));
    readBools(stream, {&LegacyFlag, &CompassAgainstLinear});
    ZeroPercent = stream.ReadDouble();
    ExcludeZeros = readBool(stream);
    LinHistOpt = static_cast<TLinHistOpt>(readEnum(stream, LinHistOptCount));
    if (version >= 4) {
        ZeroAngle = stream.ReadDouble();
        // The limit is the size of NPlacementAngles, so a value that passes is a valid index into
        // that array.
        NPlacement = static_cast<TNPlaceType>(readEnum(stream, static_cast<int>(NPlacementAngles.size())));
        Clockwise = readBool(stream);
        MinorDivisions = readEnum(stream, MinorDivisionCount);
        readBools(stream, {&LabelMinorDivisions, &CyclicLabels});
        LabelledDivisions = stream.ReadInt32();
        // Negative counts are legal here, unlike in readDivisions, so the limit applies to both
        // signs.
        if (LabelledDivisions < -MaxDivisions || LabelledDivisions > MaxDivisions)
            throw EReadError();
        readBools(stream, {&FixedClassWidth, &CompassLabels});
        CircleDiameter = stream.ReadInt32();
        // Zero is accepted besides the range 3 to 15, so 1, 2 and 16 all raise.
        if (CircleDiameter != 0 && (CircleDiameter < 3 || CircleDiameter > 15))
            throw EReadError();
    }
    repairAfterLoad(version);
}

// Brings the loaded fields into agreement: first what older layouts lack, then the grid flag and
// the Y maximum, and last the frequency range, which is computed from them. CalcFrequencyRange has
// to stay at the end for that reason.
void TPlxHistChart::repairAfterLoad(uint16_t version)
{
    if (version < 4) {
        // Old circular charts with this flag and more than four labels are cut down to the first
        // four, and the divisions are set to match.
        if (LegacyFlag && IsCircularKind(HistType) && XLabels.size() > 4) {
            XDivisions = 4;
            XLabels.resize(4);
        }
        // Layouts before version 4 store one size only, so it serves for both the symbols and the
        // arrows.
        SymbolSize = LegacySize;
        ArrowSize = LegacySize;
    }
    // The angular grid follows the minor divisions in every layout, so a
    // chart of an older layout shows the grid it will show once saved in
    // the current one and loaded again.
    ShowAngularGrid = MinorDivisions != 4;
    // A manual area scale keeps the square root of the user's maximum.
    if (AutoScaleY || CircHistOpt != choArea) {
        UserMaxY = YMax;
    } else {
        // A stored YMax of 5 gives back the user's 25. Both fields then hold 25, and the last
        // argument of CalcFrequencyRange below says that the scale goes by area.
        UserMaxY = YMax * YMax;
        YMax = UserMaxY;
    }
    const bool circLin = IsHistKind(HistType, hksCircLin);
    if (circLin && !FreqTable.empty()) {
        // Angles in row 0, linear values in row 1, one column per case.
        if (FreqTable.size() != 2)
            throw EReadError();
        // The first argument is the number of cases here, not a number of classes as in the call
        // at the end.
        CalcFrequencyRange(static_cast<int32_t>(FreqTable[0].size()), false, true, false);
        return;
    }
    // A class width of 10 gives 36 classes. A circular-linear chart without a table also comes
    // this way.
    const int32_t classes = Round(360 / GetClassWidth());
    // The first row must cover every class, and extra columns do no harm. An empty table, as in a
    // chart loaded without data, passes.
    if (!FreqTable.empty() && FreqTable[0].size() < static_cast<size_t>(classes))
        throw EReadError();
    CalcFrequencyRange(classes, IsHistKind(HistType, hksStacked), false, CircHistOpt == choArea);
}

// ---- TZavHistChart ----

void TZavHistChart::WriteFields(TStream &stream, bool withData) const
{
    TPlxHistChart::WriteFields(stream, withData);
    stream.WriteByte(LabelType);
}

// The parent has finished its repairs by the time LabelType is read, so repairAfterLoad cannot
// depend on it.
void TZavHistChart::ReadFields(TStream &stream, bool withData, uint16_t version)
{
    TPlxHistChart::ReadFields(stream, withData, version);
    if (version > 2)
        LabelType = stream.ReadByte();
}

// ---- TPlxScatterChart ----

void TPlxScatterChart::WriteFields(TStream &stream, bool withData) const
{
    TPlxBaseChart::WriteFields(stream, withData);
    stream.WriteByte(ReservedByte1);
    stream.WriteByte(ReservedByte2);
    stream.WriteInt32(ReservedInt);
    stream.WriteByte(PlotStyle);
    stream.WriteByte(ReservedByte3);
    stream.WriteInt32(PointCount);
    writeBool(stream, ReversedXY);
}

// These fields are taken over as they stand. ReversedXY comes last because it was added at version
// 7, yet the fields of derived classes follow it, so its test decides where those begin.
void TPlxScatterChart::ReadFields(TStream &stream, bool withData, uint16_t version)
{
    TPlxBaseChart::ReadFields(stream, withData, version);
    ReservedByte1 = stream.ReadByte();
    ReservedByte2 = stream.ReadByte();
    ReservedInt = stream.ReadInt32();
    PlotStyle = stream.ReadByte();
    ReservedByte3 = stream.ReadByte();
    PointCount = stream.ReadInt32();
    if (version > 6)
        ReversedXY = readBool(stream);
}

// ---- TPlxUniformChart ----

void TPlxUniformChart::WriteFields(TStream &stream, bool withData) const
{
    TPlxScatterChart::WriteFields(stream, withData);
    writeBool(stream, ExtendedAxes);
    stream.WriteInt32(SampleCount);
    stream.WriteInt32(PlotCount);
    writeDoubles(stream, {Kappa, MeanAngle});
    stream.WriteByte(DistKind);
    // The sample goes into the stream whatever withData says, unlike the arrays of the base class,
    // and ReadFields reads it on the same terms.
    WriteDoubleArray(stream, SampleData);
}

void TPlxUniformChart::ReadFields(TStream &stream, bool withData, uint16_t version)
{
    TPlxScatterChart::ReadFields(stream, withData, version);
    ExtendedAxes = readBool(stream);
    SampleCount = stream.ReadInt32();
    PlotCount = stream.ReadInt32();
    readDoubles(stream, {&Kappa, &MeanAngle});
    DistKind = readEnum(stream, DistKindCount);
    ReadDoubleArray(stream, SampleData);
}

// ---- TZavScatterChart ----

void TZavScatterChart::WriteFields(TStream &stream, bool withData) const
{
    TPlxScatterChart::WriteFields(stream, withData);
    writeBool(stream, Scale360);
    stream.WriteByte(XType);
    stream.WriteByte(YType);
    stream.WriteInt32(XPeriod);
    stream.WriteInt32(YPeriod);
}

void TZavScatterChart::ReadFields(TStream &stream, bool withData, uint16_t version)
{
    TPlxScatterChart::ReadFields(stream, withData, version);
    // Before version 3 this class has no fields of its own. Leaving early is possible because
    // nothing of the chart follows them.
    if (version < 3)
        return;
    Scale360 = readBool(stream);
    XType = stream.ReadByte();
    YType = stream.ReadByte();
    XPeriod = stream.ReadInt32();
    YPeriod = stream.ReadInt32();
}

// ---- By class name ----

std::unique_ptr<TPlxBaseChart> CreateChartByClassName(const std::string &className)
{
    // The names are compared exactly, case included, and must equal what ClassName() returns for
    // the class, as WriteChartToStream stores that text. A new chart class has to be added here
    // before its charts can be loaded. An unknown name gives a null pointer, not an error.
    if (className == "TPlxHistChart")
        return std::make_unique<TPlxHistChart>();
    if (className == "TPlxUniformChart")
        return std::make_unique<TPlxUniformChart>();
    if (className == "TZavScatterChart")
        return std::make_unique<TZavScatterChart>();
    if (className == "TPlxScatterChart")
        return std::make_unique<TPlxScatterChart>();
    if (className == "TPlxScatter2Plot")
        return std::make_unique<TPlxScatter2Plot>();
    if (className == "TZavHistChart")
        return std::make_unique<TZavHistChart>();
    return nullptr;
}

// Puts the class name in front of the fields so the reader can create the right object. The data
// is always included, and ReadChartFromStream counts on that.
void WriteChartToStream(TStream &stream, const TPlxBaseChart &chart)
{
    WriteStrToStream(stream, chart.ClassName());
    chart.SaveToStream(stream, true);
}

std::unique_ptr<TPlxBaseChart> ReadChartFromStream(TStream &stream, uint16_t version)
{
    std::unique_ptr<TPlxBaseChart> chart = CreateChartByClassName(ReadStrFromStream(stream));
    // Without a known class the length of what follows is unknown too, so the stream cannot be
    // read any further.
    if (!chart)
        throw EReadError();
    // If this raises, the half-loaded chart is destroyed with its pointer and the caller gets only
    // the exception.
    chart->LoadFromStream(stream, true, version);
    return chart;
}

// Picks the version the same way as LoadFromStream without one: from the stream if it carries one,
// otherwise the current layout.
std::unique_ptr<TPlxBaseChart> ReadChartFromStream(TStream &stream)
{
    const auto *versioned = dynamic_cast<const TVersionFileStream *>(&stream);
    return ReadChartFromStream(stream, versioned ? versioned->Version : ChartStreamVersion);
}

} // namespace zav
