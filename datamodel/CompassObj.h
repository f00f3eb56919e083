#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zav {

// The 16 compass points, numbered 1..16 clockwise from north; point n lies
// at (n - 1) * 22.5 degrees.

// The point whose 22.5-degree sector holds the angle. A boundary belongs
// to the next point clockwise; angles outside 0..360 wrap round.
int AngleToCompass(double angle);
// (n - 1) * 22.5; EConvertError for n outside 1..16.
double CompassToAngle(int point);
// The angle of the nearest point.
double RoundToCompassAngle(double angle);

// Names and abbreviations of the compass points. The user may replace the
// abbreviations; they are kept in the settings store under
// "ZavPreferences"/"CompassAbbrev". Position 0 of every list is empty, so
// that list position and point number coincide.
class TZavCompassObj {
public:
    // Fills the defaults, then takes the user's set from the settings.
    TZavCompassObj();

    void SetDefaults();
    void LoadFromSettings();
    void SaveToSettings() const;
    // The preferences dialog's edited column: 17 texts whose first is the
    // column heading.
    void AssignAbbrevs(const std::vector<std::string> &list);

    int GetCount() const { return static_cast<int>(Abbrevs.size()) - 1; }
    static bool IsCardinal(int point) { return point == 1 || point == 5 || point == 9 || point == 13; }
    const std::string &GetAbbrev(int point) const;
    const std::string &GetPointAbbrev(uint8_t point) const { return GetAbbrev(point); }
    const std::string &AngleToAbbrev(double angle) const { return GetAbbrev(AngleToCompass(angle)); }
    const std::string &GetFullName(int point) const;
    const std::string &GetSortedAbbrev(int index) const;
    int SortedCount() const { return static_cast<int>(SortedAbbrevs.size()); }

    double SortedIndexToAngle(int index) const;
    int AngleToSortedIndex(double angle) const;
    // The angle of the point the text names (EntryToPoint), MissingValue
    // when it names none: paste, Replace, Fill, filters and imports read a
    // compass text as typing does.
    double CompassStrToAngle(const std::string &text) const;
    // The point 1..16 the text names (EntryToPoint); raises Exception
    // when it names none.
    int CompassStrToCompass(const std::string &text) const;
    // The text is an abbreviation (all a type guess takes for a compass
    // column); it names a point by its abbreviation or full name.
    bool IsAbbrev(const std::string &text) const;
    bool NamesPoint(const std::string &text) const;
    // The point a typed entry names, by its abbreviation or its full name
    // in any case; 0 when it names none.
    int EntryToPoint(const std::string &text) const;

    std::vector<std::string> Abbrevs;
    // The abbreviations sorted ignoring case, a repeated text kept once.
    std::vector<std::string> SortedAbbrevs;
    std::vector<std::string> FullNames;

private:
    void RebuildSorted();
    int MatchAbbrev(const std::string &text) const;
};

// Created at start-up, after the settings store.
extern TZavCompassObj *CompassObj;

// The sorted abbreviations joined with tabs, the empty entry first: the
// item list of the data editor's compass cells.
extern std::string CompassTabList;
void MakeCompassTabList();

// Splitting and joining of comma text: fields that hold a blank, a control
// character, a comma or a double quote are quoted, inner quotes doubled.
std::vector<std::string> SplitCommaText(const std::string &text);
std::string JoinCommaText(const std::vector<std::string> &list);

} // namespace zav
