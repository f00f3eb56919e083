/*
 * Maps angles to the 16 compass points and back, and keeps the user's abbreviations for them,
 * which are stored in the settings as one comma-separated text. Abbrevs and FullNames are indexed
 * by point number, with a blank entry at 0, and SortedAbbrevs is derived from Abbrevs, so it is
 * rebuilt after each change. Text entries are resolved through EntryToPoint, which tries
 * abbreviations before full names. MakeCompassTabList reads the sorted list through CompassObj,
 * which must be set by then.
 */
#include "datamodel/CompassObj.h"

#include "base/Exceptions.h"
#include "base/StrFormat.h"
#include "base/Utf8.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/PlxDLib.h"
#include "foundation/PlxIniFile.h"

#include <algorithm>
#include <array>

namespace zav {

TZavCompassObj *CompassObj = nullptr;
std::string CompassTabList;

namespace {

constexpr const char *SettingsSection = "ZavPreferences";
constexpr const char *SettingsValue = "CompassAbbrev";
// The blank entry at index 0 plus the 16 points.
constexpr int ListSize = 17;

// The position is the point number, clockwise from north in steps of 22.5 degrees; CompassToAngle
// relies on this order.
constexpr std::array<const char *, ListSize> DefaultAbbrevs{
    "", "N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE", "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};

constexpr std::array<const char *, ListSize> DefaultFullNames{
    "",          "North",           "North-northeast", "Northeast",       "East-northeast", "East",
    "East-southeast", "Southeast",  "South-southeast", "South",           "South-southwest", "Southwest",
    "West-southwest", "West",       "West-northwest",  "Northwest",       "North-northwest"};

const std::string NoText;

// The unsigned cast keeps UTF-8 bytes above 127 from comparing as negative and so counting as
// control characters.
bool NeedsQuotes(const std::string &field)
{
    return std::any_of(field.begin(), field.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= ' ' || c == ',' || c == '"';
    });
}

} // namespace

int AngleToCompass(double angle)
{
    // The small addition sends an angle on a boundary to the clockwise point, for negative angles
    // too: 11.25 gives 0.50001 and so point 2, -11.25 gives -0.49999 and so point 1.
    const int r = RoundHalfAway(angle / 22.5 + 0.00001);
    // The double remainder brings any whole number into 0..15: 350 degrees rounds to 16 and
    // becomes point 1, and -22.5 rounds to -1 and becomes point 16.
    return (r % 16 + 16) % 16 + 1;
}

double CompassToAngle(int point)
{
    if (point < 1 || point > 16)
        throw EConvertError(Format("An attempt was made to convert an invalid compass direction number (%d) to "
                                   "an angle. The number should be between 1 and 16",
                                   point));
    return (point - 1) * 22.5;
}

// For example, 100 degrees is nearest to point 5, east, and gives 90.
double RoundToCompassAngle(double angle)
{
    return CompassToAngle(AngleToCompass(angle));
}

std::vector<std::string> SplitCommaText(const std::string &text)
{
    std::vector<std::string> list;
    // Empty text means no fields at all, not one empty field.
    if (text.empty())
        return list;
    std::size_t i = 0;
    while (true) {
        std::string field;
        // Inside quotes a comma is ordinary text and a doubled quote stands for one. Thus a,"b,c",
        // splits into a, then b,c, then an empty field. A missing closing quote lets the field run
        // to the end of the text.
        if (i < text.size() && text[i] == '"') {
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
        }
        // Takes an unquoted field whole, spaces included; after a quoted one it appends whatever
        // stands before the next comma.
        while (i < text.size() && text[i] != ',')
            field += text[i++];
        list.push_back(field);
        if (i >= text.size())
            break;
        ++i; // the comma; a final comma leaves one more empty field
    }
    return list;
}

// Writes what SplitCommaText reads back. The one exception is a list holding a single empty field,
// which becomes empty text and returns as no fields; the 17-entry list always has its commas.
std::string JoinCommaText(const std::vector<std::string> &list)
{
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            text += ',';
        const std::string &field = list[i];
        if (!NeedsQuotes(field)) {
            text += field;
            continue;
        }
        text += '"';
        for (char c : field) {
            if (c == '"')
                text += '"';
            text += c;
        }
        text += '"';
    }
    return text;
}

TZavCompassObj::TZavCompassObj()
{
    // The defaults come first because LoadFromSettings, given a complete stored set, replaces only
    // the abbreviations and leaves FullNames as it finds it.
    SetDefaults();
    LoadFromSettings();
}

void TZavCompassObj::SetDefaults()
{
    Abbrevs.assign(DefaultAbbrevs.begin(), DefaultAbbrevs.end());
    FullNames.assign(DefaultFullNames.begin(), DefaultFullNames.end());
    RebuildSorted();
}

void TZavCompassObj::LoadFromSettings()
{
    std::string stored;
    // With no settings object the text stays empty, splits into no fields and so leads to the
    // defaults.
    if (AppSettings)
        stored = AppSettings->ReadString(SettingsSection, SettingsValue, "");
    Abbrevs = SplitCommaText(stored);
    // A damaged or incomplete set is ignored in favour of the defaults.
    if (Abbrevs.size() != ListSize)
        SetDefaults();
    // Entry 0 exists only because the size was settled above.
    Abbrevs[0].clear();
    RebuildSorted();
}

void TZavCompassObj::SaveToSettings() const
{
    AppSettings->WriteString(SettingsSection, SettingsValue, JoinCommaText(Abbrevs));
}

void TZavCompassObj::AssignAbbrevs(const std::vector<std::string> &list)
{
    // Checked before anything changes, so a list of the wrong length leaves the current set
    // intact. CompassTabList is not refreshed here; that takes a call to MakeCompassTabList.
    if (list.size() != ListSize)
        throw ERangeError(Format("A compass abbreviation list must have %d entries", ListSize));
    Abbrevs = list;
    Abbrevs[0].clear(); // it held the dialog's column heading
    RebuildSorted();
}

void TZavCompassObj::RebuildSorted()
{
    SortedAbbrevs.clear();
    for (const std::string &abbrev : Abbrevs) {
        // Inserts each entry at its place, ignoring case. Of several that differ only in case the
        // first one is kept, and points left unnamed merge with the blank entry 0, so the list can
        // be shorter than Abbrevs.
        auto pos = std::lower_bound(SortedAbbrevs.begin(), SortedAbbrevs.end(), abbrev,
                                    [](const std::string &a, const std::string &b) {
                                        return CompareTextIgnoreCase(a, b) < 0;
                                    });
        if (pos == SortedAbbrevs.end() || CompareTextIgnoreCase(*pos, abbrev) != 0)
            SortedAbbrevs.insert(pos, abbrev);
    }
}

// Point 0 is accepted and gives the blank entry.
const std::string &TZavCompassObj::GetAbbrev(int point) const
{
    if (point < 0 || point >= static_cast<int>(Abbrevs.size()))
        throw ERangeError(Format("List index out of bounds (%d)", point));
    return Abbrevs[static_cast<std::size_t>(point)];
}

const std::string &TZavCompassObj::GetFullName(int point) const
{
    if (point < 0 || point >= static_cast<int>(FullNames.size()))
        throw ERangeError(Format("List index out of bounds (%d)", point));
    return FullNames[static_cast<std::size_t>(point)];
}

const std::string &TZavCompassObj::GetSortedAbbrev(int index) const
{
    if (index < 0 || index >= SortedCount())
        throw ERangeError(Format("List index out of bounds (%d)", index));
    return SortedAbbrevs[static_cast<std::size_t>(index)];
}

double TZavCompassObj::SortedIndexToAngle(int index) const
{
    const std::string &text = GetSortedAbbrev(index);
    double angle = 0;
    // There is no early exit, so an abbreviation given to two points yields the later one, as in
    // MatchAbbrev.
    for (int k = 0; k < static_cast<int>(Abbrevs.size()); ++k)
        if (Abbrevs[static_cast<std::size_t>(k)] == text)
            angle = CompassToAngle(k);
    return angle;
}

int TZavCompassObj::AngleToSortedIndex(double angle) const
{
    const std::string &text = AngleToAbbrev(angle);
    int index = 0;
    // Sorted entries are distinct, so one at most can match; the index stays 0 when none does. The
    // comparison here is case-sensitive.
    for (int i = 0; i < SortedCount(); ++i)
        if (SortedAbbrevs[static_cast<std::size_t>(i)] == text)
            index = i;
    return index;
}

int TZavCompassObj::MatchAbbrev(const std::string &text) const
{
    // An empty text names no point, even where the user left one unnamed.
    if (text.empty())
        return 0;
    const std::string upper = UpperCaseText(text);
    int match = 0;
    // Starts at 1 to pass over the blank entry, which leaves 0 free to mean no match.
    for (int n = 1; n <= GetCount(); ++n)
        if (UpperCaseText(Abbrevs[static_cast<std::size_t>(n)]) == upper)
            match = n; // the last match wins
    return match;
}

// Abbreviations take precedence: if the user abbreviates one point with another's full name, the
// text means the abbreviated point. Both searches ignore case, and 0 means that neither found
// anything.
int TZavCompassObj::EntryToPoint(const std::string &text) const
{
    if (const int point = MatchAbbrev(text))
        return point;
    for (int n = 1; n < static_cast<int>(FullNames.size()); ++n)
        if (!text.empty() && SameTextIgnoreCase(FullNames[static_cast<std::size_t>(n)], text))
            return n;
    return 0;
}

// Unknown text gives a missing case here, whereas CompassStrToCompass raises an exception for it.
double TZavCompassObj::CompassStrToAngle(const std::string &text) const
{
    const int point = EntryToPoint(text);
    return point == 0 ? MissingValue : CompassToAngle(point);
}

int TZavCompassObj::CompassStrToCompass(const std::string &text) const
{
    const int point = EntryToPoint(text);
    if (point == 0)
        throw Exception(Format("Invalid compass direction string (%s) passed to CompassStrToCompass", text));
    return point;
}

bool TZavCompassObj::IsAbbrev(const std::string &text) const
{
    return MatchAbbrev(text) != 0;
}

// Accepts full names as well, unlike IsAbbrev: with the default set "northeast" passes here but
// not there.
bool TZavCompassObj::NamesPoint(const std::string &text) const
{
    return EntryToPoint(text) != 0;
}

void MakeCompassTabList()
{
    // Built from the entries the sorted list holds: a user set with a
    // repeated abbreviation has fewer than 17 of them.
    CompassTabList.clear();
    for (int i = 0; i < CompassObj->SortedCount(); ++i) {
        if (i > 0)
            CompassTabList += '\t';
        CompassTabList += CompassObj->GetSortedAbbrev(i);
    }
}

} // namespace zav
