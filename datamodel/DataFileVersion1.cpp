// The older native data file: samples of one circular kind. Read as it
// comes; written only as an export.

#include "base/DateUtils.h"
#include "base/Locale.h"
#include "base/StrFormat.h"
#include "base/Utf8.h"
#include "datamodel/CircConvert.h"
#include "datamodel/DataFileProgress.h"
#include "datamodel/DataFileStream.h"
#include "datamodel/DataFileText.h"
#include "datamodel/DataSetLimits.h"
#include "datamodel/NumberText.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ZavFloat.h"
#include "datamodel/ZavGroup.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxDLib.h"
#include "foundation/QuotedList.h"
#include "foundation/TextStream.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace zav {

namespace {

std::string TimeExpected(const std::string &text, const std::string &sample)
{
    return Format("'%s' was read when a time datum was expected (sample '%s')", text, sample);
}

bool IsAmPmLetter(char c)
{
    return std::string_view("AMPamp").find(c) != std::string_view::npos;
}


// How the time values of a version-1 file are written, found from its
// first value.
struct TTimeForm {
    char Separator = ':';
    bool TwoTokens = false; // a time, a blank and an AM/PM designator
};

// The first value is looked for past the samples that hold none (a "-1"
// right after the name), as a subgroup without cases is written.
TTimeForm ProbeTimeForm(TDataFileStream &stream)
{
    const int64_t start = stream.Position();
    std::string first;
    do {
        stream.ReadToken(); // a sample's name
        first = stream.ReadToken();
    } while (first == "-1");
    const std::string next = stream.ReadToken();
    stream.SetPosition(start);
    TTimeForm form;
    if (first.empty())
        return form; // no sample holds a time
    form.TwoTokens = next.size() >= 2 && IsAmPmLetter(next[0]) && IsAmPmLetter(next[1]);
    const std::string probe = form.TwoTokens ? first + " " + next : first;
    const size_t pos = probe.find_last_of(",.:");
    if (pos == std::string::npos)
        throw EErrorReadingZavFile(TimeExpected(probe, ""));
    form.Separator = probe[pos];
    return form;
}

std::optional<int> DigitsValue(const std::string &text)
{
    if (text.empty() || text.size() > 4 || !std::all_of(text.begin(), text.end(), ::isdigit))
        return std::nullopt;
    return std::stoi(text);
}

// Hours, minutes and optional seconds joined by the separator, with an
// optional AM or PM part; the day fraction, or nothing.
std::optional<double> ParseClockTime(const std::string &text, char separator)
{
    std::string clock = TrimSpaces(text);
    size_t letters = clock.size();
    while (letters > 0 && std::isalpha(static_cast<unsigned char>(clock[letters - 1])))
        --letters;
    const std::string designator = UpperCaseAscii(clock.substr(letters));
    clock = TrimSpaces(clock.substr(0, letters));
    const TLocale &locale = CurrentLocale();
    const bool am = designator == "AM" || designator == "A" || designator == UpperCaseAscii(locale.TimeAMString);
    const bool pm = designator == "PM" || designator == "P" || designator == UpperCaseAscii(locale.TimePMString);
    if (!designator.empty() && !am && !pm)
        return std::nullopt;

    std::vector<std::string> fields;
    size_t begin = 0;
    for (size_t pos; (pos = clock.find(separator, begin)) != std::string::npos; begin = pos + 1)
        fields.push_back(clock.substr(begin, pos - begin));
    fields.push_back(clock.substr(begin));
    if (fields.size() < 2 || fields.size() > 3)
        return std::nullopt;
    const auto hour = DigitsValue(fields[0]);
    const auto minute = DigitsValue(fields[1]);
    const auto second = fields.size() == 3 ? DigitsValue(fields[2]) : std::optional<int>(0);
    if (!hour || !minute || !second || *minute > 59 || *second > 59)
        return std::nullopt;
    int h = *hour;
    if (am || pm) {
        if (h < 1 || h > 12)
            return std::nullopt;
        h = h % 12 + (pm ? 12 : 0);
    } else if (h > 23) {
        return std::nullopt;
    }
    return TimeOfDayFraction(h, *minute, *second);
}

// The next value of a sample as an angle; nothing at its "-1" or at the
// end of the file.
std::optional<double> ReadTimeValue(TDataFileStream &stream, const TTimeForm &form, const std::string &sample)
{
    std::string text = stream.ReadToken();
    if (text == "-1" || text.empty())
        return std::nullopt;
    if (form.TwoTokens)
        text += " " + stream.ReadToken();
    const auto time = ParseClockTime(text, form.Separator);
    if (!time)
        throw EErrorReadingZavFile(TimeExpected(text, sample));
    return *time * 360.0;
}

std::optional<double> ReadAngleValue(TDataFileStream &stream, const std::string &sample)
{
    const std::string text = stream.ReadToken();
    if (text == "-1" || text.empty())
        return std::nullopt;
    const auto value = TextToFloatWith(text, ".");
    if (!value)
        throw EErrorReadingZavFile(
            Format("'%s' was read when a numeral was expected (sample '%s')", text, sample));
    if (!(*value >= 0 && *value <= 360))
        throw EErrorReadingZavFile(
            Format("'%s' was read when an angle in the range of 0-360 was expected (sample '%s')", text, sample));
    return *value;
}

std::string Underscored(std::string text)
{
    text = FileSafeText(text);
    std::replace(text.begin(), text.end(), '"', '\'');
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

// The label positions of the sample names of a grouped read, found through
// a map of the names with letter case ignored, as the subgroup variable
// matches its labels.
class TSampleLabels {
public:
    int32_t Position(TZavGroup &group, const std::string &name)
    {
        std::string label = name;
        std::replace(label.begin(), label.end(), '"', '\'');
        if (label.empty())
            return MissingInt;
        const auto [it, added] = m_positions.try_emplace(Folded(label), group.GetLabelCount());
        if (added)
            group.Labels.push_back(label);
        return it->second;
    }

private:
    static std::u32string Folded(const std::string &text)
    {
        std::u32string folded;
        for (std::size_t i = 0; i < text.size();)
            folded.push_back(LowerCaseChar(NextCodePoint(text, i)));
        return folded;
    }

    std::unordered_map<std::u32string, int32_t> m_positions;
};

int Version1KindOf(int type)
{
    return type == vtTime ? TZav2Dat::v1Time : type == vtAxial ? TZav2Dat::v1Axial : TZav2Dat::v1Others;
}

// A case of the variable holds a value but no subgroup label.
bool HoldsUngroupedValue(const TZavVariable &variable, const TZavTempGroup &group)
{
    for (int32_t i = 1; i <= variable.Count; ++i) {
        const int32_t label = group.GetLabelIndex(i);
        if (!variable.IsMissing(i) && !variable.IsEmpty(i) && (label < 0 || label >= group.GetLabelCount()))
            return true;
    }
    return false;
}

// The warning of a version-1 export: the variables the file has no room
// for, and those whose cases outside every subgroup had no sample.
std::string Version1LeftOut(const std::vector<std::string> &unwritten, const std::vector<std::string> &ungrouped)
{
    std::string lines;
    if (!unwritten.empty())
        lines += Format("\r\nA Zavina ver. 1 file holds one kind of circular data, so it leaves out %s.",
                        QuotedList(unwritten));
    if (!ungrouped.empty())
        lines += Format("\r\nIt leaves out the cases of %s that belong to no subgroup.", QuotedList(ungrouped));
    return lines.empty() ? lines : "Some data did not fit the file:\r\n" + lines;
}

} // namespace

bool TZav2Dat::ReadVersion1(TDataFileStream &stream, const TZavDataHeader &header, bool grouped, bool windows1252,
                            TFileProgress &progress)
{
    ClearVariables();
    const int type = header.TimeFlag ? vtTime : header.AxialFlag ? vtAxial : vtAngles;
    // Each sample takes at least a name and its "-1"; read apart, each is
    // a variable.
    const int32_t samples = header.Cases;
    CheckCountFitsFile(samples, "samples", stream.Remaining(), stream.Size());
    if (!grouped)
        CheckVariableCountOfFile(samples);
    TZavGroup *subgroup = nullptr;
    if (grouped) {
        subgroup = static_cast<TZavGroup *>(AddVariable(vtSubgroup, "Subgroup"));
        AddVariable(type, Title);
    } else {
        for (int32_t i = 0; i < samples; ++i)
            AddVariable(type, Title);
    }
    TTimeForm form;
    if (type == vtTime)
        form = ProbeTimeForm(stream);
    progress.SetTotal(samples);

    TSampleLabels labels;
    // Short samples are filled up to the longest one, once all are read:
    // the padded table may hold as many cells as the values read justify.
    int64_t stored = 0;
    int32_t longest = 0;
    for (int32_t i = 1; i <= samples && !stream.EndOfStream(); ++i) {
        const std::string token = stream.ReadToken();
        const std::string name = FileTokenText(token, windows1252);
        TZavVariable &data = *GetVariable(grouped ? 2 : i);
        // Blanks after the last sample read as a name that is empty: the
        // sample keeps the name it was made with, as a saved file would.
        if (!grouped && !name.empty())
            data.SetName(name);
        const int32_t label = grouped ? labels.Position(*subgroup, name) : 0;
        int32_t values = 0;
        for (;;) {
            const auto value = type == vtTime ? ReadTimeValue(stream, form, name) : ReadAngleValue(stream, name);
            if (!value)
                break;
            if (grouped) {
                subgroup->SetLabelIndex(subgroup->Count + 1, label);
                data.SetAsFloat(subgroup->Count, *value);
            } else {
                data.AddFloat(*value);
            }
            ++values;
        }
        longest = std::max(longest, values);
        stored += values;
        progress.Done(i);
    }
    if (!grouped && static_cast<int64_t>(samples) * longest > MaxCellsOfValues(stored))
        throw EErrorReadingZavFile(Format("The data file is too sparse to read: %s samples padded to %s values "
                                          "each would hold only %s values.",
                                          std::to_string(samples), std::to_string(longest), std::to_string(stored)));
    if (!grouped)
        for (int32_t v = 1; v <= GetVariableCount(); ++v)
            for (int32_t j = GetVariable(v)->Count + 1; j <= longest; ++j)
                GetVariable(v)->SetMissingValue(j);
    TrimStorage();
    return windows1252 || stream.ReadAsUtf8();
}

std::string TZav2Dat::WriteVersion1(TTextStream &stream, TFileProgress &progress)
{
    const int32_t groupSource = Grouping ? Grouping->SourceIndex : 0;
    bool present[3] = {false, false, false};
    for (int32_t v = 1; v <= GetVariableCount(); ++v)
        if (v != groupSource && IsCircularType(GetVariable(v)->VarType))
            present[Version1KindOf(GetVariable(v)->VarType)] = true;
    const int kinds = present[0] + present[1] + present[2];
    if (kinds == 0)
        ErrorMsg("No circular data found to export", 0, true);
    int kind = present[v1Time] ? v1Time : present[v1Axial] ? v1Axial : v1Others;
    if (kinds > 1 && ChooseVersion1Kind) {
        kind = ChooseVersion1Kind(present[v1Time], present[v1Axial], present[v1Others]);
        if (kind < v1Time || kind > v1Others || !present[kind])
            ErrorMsg("Data export cancelled", 0, true);
    }

    std::vector<int32_t> chosen;
    std::vector<std::string> unwritten;
    for (int32_t v = 1; v <= GetVariableCount(); ++v) {
        if (v == groupSource)
            continue;
        if (IsCircularType(GetVariable(v)->VarType) && Version1KindOf(GetVariable(v)->VarType) == kind)
            chosen.push_back(v);
        else
            unwritten.push_back(GetVariable(v)->Name);
    }
    const int32_t labels = Grouping ? Grouping->GetLabelCount() : 1;
    const int32_t samples = static_cast<int32_t>(chosen.size()) * labels;
    static const char *const KindWords[] = {" TIME ", " AXIAL ", " VECTOR "};
    stream.WriteLine(std::to_string(samples) + KindWords[kind] + FileSafeText(Title));
    progress.SetTotal(samples);

    const int32_t cases = GetCaseCount();
    // Four decimals, or every decimal the data editor shows.
    const int decimals = std::max(4, EditorDecimals());
    int32_t written = 0;
    std::vector<std::string> ungrouped;
    for (const int32_t v : chosen) {
        const auto &variable = dynamic_cast<const TZavCircular &>(*GetVariable(v));
        const std::string base =
            Underscored(variable.Name.empty() ? "Sample" + std::to_string(v) : Utf8Prefix(variable.Name, 14));
        for (int32_t label = 0; label < labels; ++label) {
            const std::string name =
                Grouping ? Utf8Prefix(Utf8Prefix(base, 7) + "-" + Underscored(Grouping->GetLabel(label)), 14) : base;
            stream.WriteStr(name + " ");
            for (int32_t i = 1; i <= cases; ++i) {
                if (variable.IsMissing(i) || variable.IsEmpty(i))
                    continue;
                if (Grouping && Grouping->GetLabelIndex(i) != label)
                    continue;
                if (kind == v1Time)
                    stream.WriteStr(AngleToTimeStr(variable.GetDat(i), true) + " ");
                else
                    stream.WriteStr(FloatToPlainStr(decimals, variable.GetAngle(i)) + " ");
                if (i % 10 == 0)
                    stream.WriteNewLine();
            }
            stream.WriteLine("-1");
        }
        if (Grouping && HoldsUngroupedValue(variable, *Grouping))
            ungrouped.push_back(variable.Name);
        progress.Done(++written);
    }
    return Version1LeftOut(unwritten, ungrouped);
}

} // namespace zav
