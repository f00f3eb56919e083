#pragma once

#include "platform/grid/GridTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zav {

// Kind codes; the first byte of a read cell-type record is the kind
// (callers test 1 for date and 7 for time cells).
enum class TGridCellKind : std::uint8_t {
    Date = 1,
    Edit = 2,
    Number = 3,
    Integer = 4,
    ComboBox = 6,
    Time = 7,
};

// Style bits the grid itself reads. Text and number cells take their
// alignment from the low two bits (1 centred, 2 right; 0 the kind's own).
enum : std::uint32_t {
    kGridAlignCentre = 0x1,
    kGridAlignRight = 0x2,
    kGridComboEditable = 0x2,   // drop-down that also accepts typed text
    // A typed entry must name a drop-down item whole: the start of one
    // item is not taken for it.
    kGridComboWholeEntries = 0x40000000,
};

// The contents of one cell: its raw value, or a text shown as it is because
// it does not fit the cell's type (a programmatic write of free text, or an
// entry the grid refused).
struct TGridCell {
    std::string Value;
    bool Literal = false;
    bool operator==(const TGridCell &) const = default;
};

// How a cell shows, parses and checks its contents. Raw values: numbers in
// C form ("-12.5"), integers, dates "MMDDYYYY", times "hhmmss", drop-down
// item indices from 0; text cells hold their text.
struct TGridCellType {
    TGridCellKind Kind = TGridCellKind::Edit;
    std::uint32_t Style = 0;
    int MaxLen = 0;             // text cells and editable drop-downs; 0 = no limit
    std::uint8_t CharCase = 1;  // 0 lower, 1 as typed, 2 upper
    int Decimals = 2;
    double Min = -1e306;
    double Max = 1e306;
    bool Separators = false;    // thousands grouping in number cells
    char DecimalSep = 0;        // 0: the locale's
    char ThousandSep = 0;       // 0: the locale's
    std::vector<std::string> Items;
    int ListRows = 0;
    int AutoSearch = 0;
    bool ShowSeconds = true;    // time cells

    bool operator==(const TGridCellType &) const = default;

    static TGridCellType Edit(int maxLen, std::uint32_t style = 0, std::uint8_t charCase = 1);
    static TGridCellType Number(int decimals, double min, double max, bool separators = false);
    static TGridCellType Integer(int min, int max);
    static TGridCellType Date();
    static TGridCellType Time(bool showSeconds);
    static TGridCellType ComboBox(const std::string &tabItems, bool editable, int listRows = 0,
                                  int maxEditLen = 0);

    bool IsRightAligned() const;

    std::string DisplayText(const TGridCell &cell, const TGridLocaleSettings &loc) const;
    // The cell a programmatic write makes: a text the type cannot read is
    // kept as a literal.
    TGridCell FromDisplay(const std::string &text, const TGridLocaleSettings &loc) const;
    TGridCell FromRaw(const std::string &raw) const;
    // A user's entry: the cell it makes, or none when the entry is invalid
    // for the type (wrong form or out of range).
    std::optional<TGridCell> ValidateEntry(const std::string &text,
                                           const TGridLocaleSettings &loc) const;

    // The list item a typed entry names: the item equal to it in any case,
    // else (unless the style asks for whole entries) the only item it starts.
    std::optional<size_t> MatchListEntry(const std::string &text) const;

private:
    char DecimalSeparator(const TGridLocaleSettings &loc) const;
    char ThousandSeparator(const TGridLocaleSettings &loc) const;
    std::optional<std::string> ParseDisplay(const std::string &text,
                                            const TGridLocaleSettings &loc) const;
    std::optional<std::string> NormaliseRaw(const std::string &raw) const;
};

// Shortest text that reads back as the same double, in C form.
std::string GridFormatDouble(double v);
std::optional<double> GridParseDouble(const std::string &text);

struct TGridDate {
    int Year = 0, Month = 0, Day = 0;
};
struct TGridTime {
    int Hour = 0, Minute = 0, Second = 0;
};

std::optional<TGridDate> GridParseRawDate(const std::string &raw);   // "MMDDYYYY"
std::optional<TGridTime> GridParseRawTime(const std::string &raw);   // "hhmmss"
std::string GridRawDate(const TGridDate &d);
std::string GridRawTime(const TGridTime &t);
std::string GridFormatDate(const TGridDate &d, const TGridLocaleSettings &loc);
std::string GridFormatTime(const TGridTime &t, bool showSeconds, const TGridLocaleSettings &loc);
std::optional<TGridDate> GridParseDate(const std::string &text, const TGridLocaleSettings &loc);
std::optional<TGridTime> GridParseTime(const std::string &text);

} // namespace zav
