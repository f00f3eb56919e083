/*
 * Exercises the grid store and its cell types by writing cells and comparing raw values, display
 * text, exported text and saved bytes. SetData turns display text into a raw value using the
 * cell's type and the store's locale, and GetData turns it back; SetValue and GetValue work on the
 * raw form directly. Cells are addressed column first, then row, counting from 1, with index 0 for
 * headers and -1 for a whole row or column. Type and locale therefore have to be in place before
 * display text is written. The file tests patch saved bytes at fixed offsets, so they depend on
 * the layout of the saved sheet.
 */
#include "platform/grid/GridStore.h"

#include "base/Exceptions.h"
#include "base/Locale.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

namespace zav {
namespace {

// Here the full stop groups thousands and also separates the parts of dates and times. The cell's
// type has to decide which reading applies: "1.234,5" is a number in a Number cell, while "23.59"
// is a time in a Time cell.
TGridLocaleSettings GermanLike()
{
    TGridLocaleSettings loc;
    loc.DecimalSeparator = ',';
    loc.ThousandSeparator = '.';
    loc.ShortDateFormat = "dd.MM.yyyy";
    loc.TimeSeparator = '.';   // as some locales write times
    return loc;
}

// One cell's journey: Display goes in through SetData, Raw is what GetValue then returns, and
// Shown is what GetData returns. Shown may differ from Display, because the type rounds, pads and
// regroups what was entered.
struct RoundTripCase {
    const char *Name;
    TGridCellType Type;
    bool German;
    const char *Display;   // written with SetData
    const char *Raw;       // expected raw value
    const char *Shown;     // expected display text
};

// The last argument turns on digit grouping; the character used comes from the store's locale,
// which is why one type serves both the comma and the full stop cases.
TGridCellType NumberWithSeparators()
{
    return TGridCellType::Number(2, -1e306, 1e306, true);
}

TEST(GridCellTypes, DisplayAndRawRoundTripForEveryType)
{
    // Raw forms do not depend on the locale: dates are month, day, year as MMDDYYYY, times are
    // HHMMSS with 00 for absent seconds, and combo boxes hold the item's position counted from 1.
    // Raw numbers keep their precision, so 12.345 stays whole and only its display is rounded.
    // -0.25 lies exactly halfway at one decimal and shows as -0.2, the even neighbour.
    const RoundTripCase cases[] = {
        {"edit", TGridCellType::Edit(60), false, "North side", "North side", "North side"},
        {"number", TGridCellType::Number(2, -1e306, 1e306), false, "12.345", "12.345", "12.35"},
        {"negative", TGridCellType::Number(1, -1e306, 1e306), false, "-0.25", "-0.25", "-0.2"},
        {"thousands", NumberWithSeparators(), false, "1,234,567.5", "1234567.5", "1,234,567.50"},
        {"comma decimal", NumberWithSeparators(), true, "1.234,5", "1234.5", "1.234,50"},
        {"no decimals", TGridCellType::Number(0, 0, 2147483647), false, "42", "42", "42"},
        {"integer", TGridCellType::Integer(1, 53), false, "17", "17", "17"},
        {"date", TGridCellType::Date(), false, "03/07/2021", "03072021", "03/07/2021"},
        {"date two-digit year", TGridCellType::Date(), false, "3/7/19", "03072019", "03/07/2019"},
        {"date 1990s", TGridCellType::Date(), false, "12/31/95", "12311995", "12/31/1995"},
        {"date day first", TGridCellType::Date(), true, "07.03.2021", "03072021", "07.03.2021"},
        {"time", TGridCellType::Time(true), false, "7:05:09", "070509", "07:05:09"},
        {"time no seconds", TGridCellType::Time(false), false, "23:59", "235900", "23:59"},
        {"time dot separator", TGridCellType::Time(true), true, "7.05.09", "070509", "07.05.09"},
        {"time dot no seconds", TGridCellType::Time(false), true, "23.59", "235900", "23.59"},
        {"combo", TGridCellType::ComboBox("\tMonday\tTuesday", false), false, "Tuesday", "2",
         "Tuesday"},
        {"combo empty item", TGridCellType::ComboBox("\tMonday\tTuesday", false), false, "",
         "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TGridStore s;
        // The locale is replaced before anything is written, since SetData reads separators and
        // date order from it.
        s.Locale() = c.German ? GermanLike() : TGridLocaleSettings{};
        s.SetCellType(TGridRect::Cell(2, 3), c.Type);
        s.SetData(2, 3, c.Display);
        EXPECT_EQ(s.GetValue(2, 3), c.Raw);
        EXPECT_EQ(s.GetData(2, 3), c.Shown);
        // Writing the raw value back gives the same cell.
        s.SetValue(2, 3, s.GetValue(2, 3));
        // A display that changed here would mean that the raw form loses something, or that
        // SetValue treats it as display text.
        EXPECT_EQ(s.GetData(2, 3), c.Shown);
    }
}

TEST(GridCellTypes, HugeNumbersShowEveryDigitAtAnyDecimals)
{
    // 1e300 has 301 digits before the point, so with 255 decimals the text is 557 characters long.
    // A fixed formatting buffer sized for ordinary numbers would not hold it.
    TGridStore s;
    s.SetCellType(TGridRect::Cell(1, 1), TGridCellType::Number(255, -1e306, 1e306));
    s.SetValue(1, 1, "1e300");
    const std::string shown = s.GetData(1, 1);
    ASSERT_EQ(shown.size(), 301u + 1u + 255u);
    // Only the leading digits are compared, because 1e300 has no exact double and the later digits
    // show the nearest one. Parsing the text must still give back the same double.
    EXPECT_EQ(shown.substr(0, 2), "10");
    EXPECT_EQ(shown[301], '.');
    EXPECT_EQ(shown.substr(302), std::string(255, '0'));
    EXPECT_EQ(GridParseDouble(shown), 1e300);
}

TEST(GridCellTypes, NewGridsFollowTheCurrentLocale)
{
    // The locale has to be pinned before the store is constructed, because a new store takes its
    // settings from the current locale at that moment.
    TLocale loc = EnglishLocale();
    loc.DecimalSeparator = ",";
    loc.ThousandSeparator = " ";
    loc.LongTimeFormat = "h:mm:ss AP";
    TScopedLocale pinned(loc);
    TGridStore s;
    s.SetCellType(TGridRect::Cell(1, 1), TGridCellType::Number(2, -1e306, 1e306, true));
    s.SetData(1, 1, "1 234,5");
    EXPECT_EQ(s.GetValue(1, 1), "1234.5");
    EXPECT_EQ(s.GetData(1, 1), "1 234,50");
    s.SetCellType(TGridRect::Cell(1, 2), TGridCellType::Time(false));
    s.SetValue(1, 2, "134500");
    // The hour has no leading zero and the PM marker stays, both from the locale's long time
    // format; only the seconds are dropped by Time(false).
    EXPECT_EQ(s.GetData(1, 2), "1:45 PM");
    s.SetCellType(TGridRect::Cell(1, 3), TGridCellType::Date());
    s.SetData(1, 3, "1/Mar/2020");
    // This locale puts the day first, so the entry is 1 March. The next entry, 2/3/19, is 2 March
    // 2019 and its raw form still starts with the month: 03022019.
    EXPECT_EQ(s.GetData(1, 3), "01/03/2020");
    s.SetData(1, 3, "2/3/19");   // two-digit years below 20 are 20yy
    EXPECT_EQ(s.GetValue(1, 3), "03022019");

    // Digits grouped with a no-break space show and read with a plain one.
    for (const char *groupSeparator : {"\u00A0", "\u202F"}) {
        loc.ThousandSeparator = groupSeparator;
        TScopedLocale other(loc);
        TGridStore t;
        // Both no-break spaces take several bytes in UTF-8, whereas the store compares as a single
        // plain space. Without that conversion the typed "1 234 567,5" would not match the
        // grouping character.
        EXPECT_EQ(t.Locale().ThousandSeparator, ' ');
        t.SetCellType(TGridRect::Cell(1, 1), TGridCellType::Number(1, -1e306, 1e306, true));
        t.SetData(1, 1, "1 234 567,5");
        EXPECT_EQ(t.GetValue(1, 1), "1234567.5");
        EXPECT_EQ(t.GetData(1, 1), "1 234 567,5");
    }
}

TEST(GridCellTypes, TextTheTypeCannotReadIsKeptAsWritten)
{
    // SetData and SetValue do not reject text that fails to parse; they store it and show it
    // unchanged. Such text in a Number cell is also aligned left, although readable numbers
    // default to the right.
    TGridStore s;
    s.SetCellType(TGridRect::Cell(1, 1), TGridCellType::Number(3, -1e306, 1e306));
    s.SetData(1, 1, "*****");
    EXPECT_EQ(s.GetData(1, 1), "*****");
    EXPECT_EQ(s.Align(1, 1), TGridAlign::Left);
    s.SetCellType(TGridRect::Cell(1, 2), TGridCellType::Date());
    s.SetValue(1, 2, "02302020");   // 30 February
    EXPECT_EQ(s.GetData(1, 2), "02302020");
}

TEST(GridCellTypes, UserEntriesAreCheckedAgainstTypeAndRange)
{
    // ValidateEntry gives no result for a refused entry, which is what the EXPECT_FALSE lines
    // test. A blank entry is accepted with an empty Value, so callers must tell "refused" from
    // "accepted as empty".
    const TGridLocaleSettings loc;
    const auto circ = TGridCellType::Number(2, 0, 360);
    EXPECT_TRUE(circ.ValidateEntry("359.9", loc));
    EXPECT_FALSE(circ.ValidateEntry("360.5", loc));
    EXPECT_FALSE(circ.ValidateEntry("abc", loc));
    // 1e999 exceeds the largest double, about 1.8e308, so it has to be refused rather than pass on
    // as infinity.
    EXPECT_FALSE(circ.ValidateEntry("1e999", loc));
    EXPECT_EQ(circ.ValidateEntry("  ", loc)->Value, "");   // blank clears
    const auto week = TGridCellType::Integer(1, 53);
    EXPECT_FALSE(week.ValidateEntry("54", loc));
    EXPECT_FALSE(week.ValidateEntry("2.5", loc));
    EXPECT_FALSE(TGridCellType::Date().ValidateEntry("02/30/2020", loc));
    EXPECT_FALSE(TGridCellType::Date().ValidateEntry("02 03 2020", loc));   // not the short form
    EXPECT_FALSE(TGridCellType::Time(true).ValidateEntry("24:00", loc));
    EXPECT_FALSE(TGridCellType::ComboBox("\tA\tB", false).ValidateEntry("C", loc));
    const auto editable = TGridCellType::ComboBox("\tA\tB", true);
    // An editable combo box still prefers its list: "B" matches the second item and becomes "2",
    // while "C" matches nothing and is kept as text. The fixed list above refuses "C".
    EXPECT_EQ(editable.ValidateEntry("B", loc)->Value, "2");
    EXPECT_EQ(editable.ValidateEntry("C", loc)->Value, "C");
    // Text cells cut to their length by characters, not bytes.
    EXPECT_EQ(TGridCellType::Edit(3).ValidateEntry("\xC3\xA9t\xC3\xA9s", loc)->Value,
              "\xC3\xA9t\xC3\xA9");
    // A length of 0 does not cut the entry down to nothing, and the third argument of 2 turns it
    // into capitals.
    EXPECT_EQ(TGridCellType::Edit(0, 0, 2).ValidateEntry("abc", loc)->Value, "ABC");
}

TEST(GridStore, WholeRowColumnAndSheetAddressing)
{
    // The four calls overlap at cell (3, 7) and the order decides: the sheet is Number, column 3
    // becomes Date, row 7 becomes Edit, and the cell itself becomes Time. Swapping the column and
    // row calls would change other crossings of this kind.
    TGridStore s;
    s.SetMaxRows(1000000);
    s.SetMaxCols(5);
    s.SetCellType({-1, -1, -1, -1}, TGridCellType::Number(2, -1e306, 1e306));
    s.SetCellType({3, -1, 3, -1}, TGridCellType::Date());              // column 3
    s.SetCellType({-1, 7, -1, 7}, TGridCellType::Edit(10));             // row 7
    s.SetCellType(TGridRect::Cell(3, 7), TGridCellType::Time(false));   // one cell
    EXPECT_EQ(s.CellType(1, 1000000).Kind, TGridCellKind::Number);
    EXPECT_EQ(s.CellType(3, 999999).Kind, TGridCellKind::Date);
    EXPECT_EQ(s.CellType(5, 7).Kind, TGridCellKind::Edit);
    EXPECT_EQ(s.CellType(3, 7).Kind, TGridCellKind::Time);
    // Headers are never covered by -1 ranges.
    EXPECT_EQ(s.CellType(0, 5).Kind, TGridCellKind::Edit);
    EXPECT_EQ(s.CellType(3, 0).Kind, TGridCellKind::Edit);

    // A later range wins over an earlier single cell.
    s.SetCellType({2, 5, 4, 9}, TGridCellType::Integer(0, 9));
    // Cell (3, 7) lies inside columns 2 to 4 and rows 5 to 9, so it turns to Integer. Row 10 is
    // just outside the block and still has the Date of column 3.
    EXPECT_EQ(s.CellType(3, 7).Kind, TGridCellKind::Integer);
    EXPECT_EQ(s.CellType(3, 10).Kind, TGridCellKind::Date);

    s.SetColors({-1, 2, -1, 2}, {0xC0C0C0, 0x000080});
    EXPECT_EQ(s.Colors(4, 2).Back, 0xC0C0C0u);
    EXPECT_EQ(s.Colors(4, 3).Back, kGridNoColor);

    s.SetLock({-1, -1, -1, -1}, true);
    s.SetLock(TGridRect::Cell(2, 2), false);
    EXPECT_TRUE(s.IsLocked(5, 500000));
    EXPECT_FALSE(s.IsLocked(2, 2));

    // Data writes with -1 address the whole row; ClearData keeps types.
    s.SetData(-1, 4, "1.5");
    // Column 5 has the sheet-wide Number type with two decimals, so the one text written across
    // the row is shown here as 1.50.
    EXPECT_EQ(s.GetData(5, 4), "1.50");
    s.SetData(0, 4, "Row four");
    s.ClearData(-1, -1);
    EXPECT_FALSE(s.HasData(5, 4));
    EXPECT_EQ(s.GetData(0, 4), "Row four");
    EXPECT_EQ(s.CellType(5, 4).Kind, TGridCellKind::Number);
    // Clear goes further than ClearData: it removes the types as well, and the cell falls back to
    // the default Edit.
    s.Clear(-1, -1);
    EXPECT_EQ(s.CellType(5, 4).Kind, TGridCellKind::Edit);
}

TEST(GridStore, AlignmentComesFromTheCellTypesStyle)
{
    // Without a setting of its own, a cell takes its alignment from its type: Edit from its style
    // flags, Number to the right and Date to the left.
    TGridStore s;
    s.SetCellType(TGridRect::Cell(1, 1), TGridCellType::Edit(255));
    s.SetCellType(TGridRect::Cell(2, 1), TGridCellType::Edit(255, kGridAlignRight));
    s.SetCellType(TGridRect::Cell(3, 1), TGridCellType::Edit(255, kGridAlignCentre));
    s.SetCellType(TGridRect::Cell(4, 1), TGridCellType::Number(2, 0, 1));
    s.SetCellType(TGridRect::Cell(5, 1), TGridCellType::Date());
    EXPECT_EQ(s.Align(1, 1), TGridAlign::Left);
    EXPECT_EQ(s.Align(2, 1), TGridAlign::Right);
    EXPECT_EQ(s.Align(3, 1), TGridAlign::Centre);
    EXPECT_EQ(s.Align(4, 1), TGridAlign::Right);
    EXPECT_EQ(s.Align(5, 1), TGridAlign::Left);
    s.SetAlign(TGridRect::Cell(2, 1), TGridAlign::Left);   // an explicit setting wins
    EXPECT_EQ(s.Align(2, 1), TGridAlign::Left);
}

TEST(GridStore, HeadersShowNumberingUnlessWritten)
{
    TGridStore s;
    EXPECT_EQ(s.HeaderText(1, 0), "A");
    // Letters run A to Z and then AA, AB, so column 28 is 26 + 2 and reads AB. Display mode 1
    // numbers the columns instead, and mode 0 leaves row headers blank.
    EXPECT_EQ(s.HeaderText(28, 0), "AB");
    EXPECT_EQ(s.HeaderText(0, 12), "12");
    s.SetColHeaderDisplay(1);
    s.SetRowHeaderDisplay(0);
    EXPECT_EQ(s.HeaderText(28, 0), "28");
    EXPECT_EQ(s.HeaderText(0, 12), "");
    s.SetData(2, 0, "Frequency");
    s.SetValue(0, 1, "Type");
    EXPECT_EQ(s.HeaderText(2, 0), "Frequency");
    EXPECT_EQ(s.GetValue(0, 1), "Type");
}

TEST(GridStore, SelectionKeepsOneBlockWithMinusOneConventions)
{
    TGridStore s;
    s.SetMaxCols(10);
    s.SetMaxRows(20);
    EXPECT_FALSE(s.IsBlockSelected());
    s.SetActiveCell(3, 4);
    // With no block selected, SelectBlock reports the active cell as a block of one, so callers
    // need IsBlockSelected to tell the two apart.
    EXPECT_EQ(s.SelectBlock(), TGridRect::Cell(3, 4));
    s.SetSelectBlock(5, 9, 2, 3);
    // The corners may come in either order; (5, 9) and (2, 3) are sorted into left, top, right,
    // bottom. The -1 markers are kept as given, and Resolve turns them into real limits, here
    // columns 1 to 10.
    EXPECT_EQ(s.SelectBlock(), (TGridRect{2, 3, 5, 9}));
    s.SetSelectBlock(-1, 6, -1, 4);   // whole rows
    EXPECT_EQ(s.SelectBlock(), (TGridRect{-1, 4, -1, 6}));
    EXPECT_EQ(s.Resolve(s.SelectBlock()), (TGridRect{1, 4, 10, 6}));
    s.SetSelectBlock(2, -1, 2, -1);   // whole column
    EXPECT_EQ(s.SelectBlock(), (TGridRect{2, -1, 2, -1}));
    s.ClearSelection();
    EXPECT_FALSE(s.IsBlockSelected());
    s.SetActiveCell(99, -5);
    // Positions outside the sheet are moved to the nearest data cell: column 99 to the last
    // column, 10, and row -5 to row 1, not to header row 0.
    EXPECT_EQ(s.ActiveCell(), (TGridCellPos{10, 1}));
}

TEST(GridStore, TabAndQuotedTextByteForByte)
{
    // The exported area reaches the furthest column and row holding data, here 3 by 3, so short
    // rows are padded with empty fields. Cells are exported as displayed, hence 12.3 for 12.34.
    // Tab text leaves quotes alone, while quoted text doubles them, and each row ends with a
    // carriage return and line feed.
    TGridStore s;
    s.SetCellType({2, -1, 2, -1}, TGridCellType::Number(1, -1e306, 1e306));
    s.SetData(1, 1, "Mean");
    s.SetData(2, 1, "12.34");
    s.SetData(1, 2, "Say \"hi\"");
    s.SetData(3, 3, "x");
    s.SetData(1, 0, "header never exported");
    EXPECT_EQ(s.TabText(), "Mean\t12.3\t\r\nSay \"hi\"\t\t\r\n\t\tx\r\n");
    EXPECT_EQ(s.QuotedText(),
              "\"Mean\",\"12.3\",\"\"\r\n\"Say \"\"hi\"\"\",\"\",\"\"\r\n\"\",\"\",\"x\"\r\n");
    zavtest::TempDir dir;
    ASSERT_TRUE(s.SaveTabFile(dir.file("t.txt").string()));
    ASSERT_TRUE(s.ExportToTextFile(dir.file("t.csv").string()));
    EXPECT_EQ(zavtest::readFileBytes(dir.file("t.txt")), s.TabText());
    EXPECT_EQ(zavtest::readFileBytes(dir.file("t.csv")), s.QuotedText());
    // A file that cannot be created is reported by a false return, not an exception.
    EXPECT_FALSE(s.SaveTabFile((dir.path() / "missing" / "t.txt").string()));
    EXPECT_EQ(TGridStore().TabText(), "");
}

TEST(GridStore, CopyOfWholeColumnsStopsAtTheData)
{
    TGridStore s;
    s.SetData(1, 1, "a");
    s.SetData(2, 3, "b");
    // The -1 rows end at row 3, the last one with data. The explicit block in the next check is
    // not trimmed, so its empty cells come out as empty fields.
    EXPECT_EQ(s.CopyText({1, -1, 2, -1}), "a\t\r\n\t\r\n\tb\r\n");
    EXPECT_EQ(s.CopyText(TGridRect::Block(2, 2, 3, 3)), "\t\r\nb\t\r\n");
}

TEST(GridStore, PasteSkipsLockedCellsAndRefusedEntries)
{
    TGridStore s;
    s.SetMaxCols(3);
    s.SetMaxRows(3);
    s.SetCellType({2, -1, 2, -1}, TGridCellType::Number(2, 0, 360));
    s.SetLock(TGridRect::Cell(1, 2), true);
    // A lock does not stop SetData; it holds back PasteText. The test relies on that to fill a
    // cell already locked.
    s.SetData(1, 2, "kept");
    // The text is laid out from cell (1, 1), fields across and lines down. "b" meets the locked
    // cell, 400 exceeds 360, "d" falls past column 3 and "beyond" past row 3. One refused field
    // does not end the paste: 5 on the third line still arrives.
    const auto changed = s.PasteText(1, 1, "a\t10\tc\td\r\nb\t400\r\n\t5\r\nbeyond\r\n");
    EXPECT_EQ(s.GetData(1, 1), "a");
    EXPECT_EQ(s.GetData(2, 1), "10.00");
    EXPECT_EQ(s.GetData(3, 1), "c");   // column 4 is beyond the sheet
    EXPECT_EQ(s.GetData(1, 2), "kept");
    EXPECT_EQ(s.GetData(2, 2), "");    // 400 is out of range
    EXPECT_EQ(s.GetData(2, 3), "5.00");
    // Only cells that took a new value are listed, row by row. The empty field for (1, 3) is
    // absent, since that cell was already empty.
    EXPECT_EQ(changed, (std::vector<TGridCellPos>{{1, 1}, {2, 1}, {3, 1}, {2, 3}}));
    // Turning protection off leaves the lock in place but stops it from being enforced, so the
    // same cell now accepts the paste.
    s.SetProtect(false);
    s.PasteText(1, 2, "b");
    EXPECT_EQ(s.GetData(1, 2), "b");
}

TEST(GridStore, SheetFileRoundTrip)
{
    TGridStore s;
    s.SetMaxCols(7);
    s.SetMaxRows(40);
    s.SetFreeze(1, 2);
    s.SetColHeaderDisplay(1);
    s.SetData(1, 0, "Value");
    s.SetData(0, 3, "1");
    // Types go from the whole sheet to a block to one cell, as later calls win, and they precede
    // the data so that "High" is stored as item 2. "Other" and "n/a" match no item or number and
    // are stored as text.
    s.SetCellType({-1, -1, -1, -1}, TGridCellType::Number(3, -1e306, 1e306));
    s.SetCellType({2, 3, 2, 40}, TGridCellType::ComboBox("\tLow\tHigh", true, 3, 40));
    s.SetCellType(TGridRect::Cell(3, 3), TGridCellType::Date());
    s.SetData(1, 3, "2.5");
    s.SetData(2, 3, "High");
    s.SetData(2, 4, "Other");
    s.SetValue(3, 3, "12251999");
    s.SetData(4, 4, "n/a");
    s.SetColors({-1, 1, -1, 2}, {0x808080, 0xFFFFFF});
    s.SetFont(TGridRect::Cell(1, 3), {"Arial", 10, kGridFontBold});
    s.SetLock({4, -1, 4, -1}, true);
    s.SetAlign(TGridRect::Cell(1, 3), TGridAlign::Centre);
    s.SetBorder(TGridRect::Block(1, 3, 2, 4), kGridBorderOutline, 1, 0x0000FF);
    s.SetColWidth(-1, 11.5);
    s.SetColWidth(0, 6);
    s.SetColWidth(2, 20);
    s.SetRowHeight(5, 30);
    s.SetProtect(false);

    zavtest::TempDir dir;
    const std::string file = dir.file("sheet.grd").string();
    s.SaveToFile(file);
    TGridStore t;
    t.LoadFromFile(file);
    // Equal bytes show that a reload loses nothing that is saved. The checks below are still
    // needed, because a setting left out of both saves would compare equal.
    EXPECT_EQ(t.SaveToBytes(), s.SaveToBytes());
    EXPECT_EQ(t.MaxCols(), 7);
    EXPECT_EQ(t.MaxRows(), 40);
    EXPECT_EQ(t.FrozenCols(), 1);
    EXPECT_EQ(t.FrozenRows(), 2);
    EXPECT_EQ(t.HeaderText(1, 0), "Value");
    // Column 2 has no header text, so the number instead of the letter B shows that the header
    // display mode was saved.
    EXPECT_EQ(t.HeaderText(2, 0), "2");
    EXPECT_EQ(t.GetData(1, 3), "2.500");
    EXPECT_EQ(t.GetData(2, 3), "High");
    EXPECT_EQ(t.GetValue(2, 3), "2");
    EXPECT_EQ(t.GetData(2, 4), "Other");
    EXPECT_EQ(t.GetData(3, 3), "25/12/1999");   // the English test locale
    EXPECT_EQ(t.GetData(4, 4), "n/a");
    EXPECT_EQ(t.Colors(6, 2).Fore, 0xFFFFFFu);
    EXPECT_EQ(t.Font(1, 3).Family, "Arial");
    EXPECT_TRUE(t.IsLocked(4, 30));
    EXPECT_EQ(t.Align(1, 3), TGridAlign::Centre);
    // Cell (2, 4) is the bottom right corner of the outlined block, so it carries just those two
    // edges.
    EXPECT_EQ(t.BorderEdges(2, 4), kGridBorderRight | kGridBorderBottom);
    // Column 5 has no width of its own and takes the default set through column -1.
    EXPECT_EQ(t.ColWidth(5), 11.5);
    EXPECT_EQ(t.ColWidth(0), 6);
    EXPECT_EQ(t.ColWidth(2), 20);
    EXPECT_EQ(t.RowHeight(5), 30);
    EXPECT_FALSE(t.Protect());
}

TEST(GridStore, DamagedSheetFileIsRefusedAndLeavesTheSheet)
{
    TGridStore s;
    s.SetData(1, 1, "x");
    s.SetCellType({-1, -1, -1, -1}, TGridCellType::ComboBox("\ta\tb", false));
    const std::string bytes = s.SaveToBytes();
    TGridStore t;
    t.SetData(2, 2, "keep");
    // The cuts fall at an empty file, inside the signature, inside the default sizes, halfway and
    // one byte short. Loading must complete in full or leave the target as it was, which the
    // "keep" cell checks each time.
    for (size_t cut : {size_t{0}, size_t{5}, size_t{40}, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(t.LoadFromBytes(bytes.substr(0, cut)), Exception);
        EXPECT_EQ(t.GetData(2, 2), "keep");
    }
    // The count follows 10 bytes of signature and version, six 4-byte integers, one flag-sized
    // byte and three 8-byte defaults, so it starts at byte 59. Setting its lowest and highest
    // bytes claims over two billion widths, which must be refused without trying to allocate or
    // read them.
    std::string huge = bytes;
    huge[10 + 6 * 4 + 1 + 24] = '\xFF';   // column width count
    huge[10 + 6 * 4 + 1 + 27] = '\x7F';
    EXPECT_THROW(t.LoadFromBytes(huge), Exception);
    EXPECT_THROW(t.LoadFromBytes(bytes + "x"), Exception);
    std::string newer = bytes;
    newer[8] = 2;   // the version after the signature
    // The message is examined as well as the exception, so that a later version is not reported as
    // ordinary damage.
    try {
        t.LoadFromBytes(newer);
        ADD_FAILURE() << "a sheet file of a later version was read";
    } catch (const Exception &e) {
        EXPECT_NE(std::string(e.what()).find("newer version"), std::string::npos);
    }
    EXPECT_EQ(t.GetData(2, 2), "keep");

    // Sizes that no screen can show (not a number, negative, absurd) are
    // damage too, in the defaults and in a single column's width.
    TGridStore sized;
    // Exactly one width is stored, which fixes where it lies: after the three defaults, the 4-byte
    // count and the 4-byte column number, at 35 + 24 + 4 + 4 = 67.
    sized.SetColWidth(3, 12);
    const std::string sizedBytes = sized.SaveToBytes();
    const size_t defaultWidthAt = 10 + 6 * 4 + 1;
    const size_t colWidthAt = defaultWidthAt + 3 * 8 + 4 + 4;
    for (const double bad : {std::nan(""), -1.0, 1e300}) {
        for (const size_t at : {defaultWidthAt, colWidthAt}) {
            SCOPED_TRACE(at);
            std::string damaged = sizedBytes;
            std::memcpy(damaged.data() + at, &bad, sizeof bad);
            EXPECT_THROW(t.LoadFromBytes(damaged), Exception);
            EXPECT_EQ(t.GetData(2, 2), "keep");
        }
    }
    // A valid width at the same offset loads and appears in column 3, which proves that the
    // refusals above came from the values and not from patching some other field.
    std::string fine = sizedBytes;
    const double wide = 40;
    std::memcpy(fine.data() + colWidthAt, &wide, sizeof wide);
    t.LoadFromBytes(fine);
    EXPECT_EQ(t.ColWidth(3), 40);
}

TEST(GridStore, DroppedRowsLoseContentsButKeepRangeTypes)
{
    TGridStore s;
    s.SetMaxRows(1000);
    // The column type covers a range and the Time type belongs to one cell. Dropping rows 5 to 15
    // removes the cell's own type with its contents, header text included, and the column's Date
    // shows through again.
    s.SetCellType({1, -1, 1, -1}, TGridCellType::Date());
    s.SetCellType(TGridRect::Cell(1, 10), TGridCellType::Time(true));
    s.SetValue(1, 10, "101010");
    s.SetData(0, 10, "10");
    s.DropRows(5, 15);
    EXPECT_FALSE(s.HasData(1, 10));
    EXPECT_FALSE(s.HasData(0, 10));
    EXPECT_EQ(s.CellType(1, 10).Kind, TGridCellKind::Date);
}

TEST(GridStore, ShrinkingTheSheetDropsCellsBeyondIt)
{
    TGridStore s;
    s.SetData(5, 5, "a");
    s.SetData(2, 2, "b");
    s.SetActiveCell(5, 5);
    s.SetMaxRows(3);
    s.SetMaxCols(3);
    // The sheet grows back before the checks, so that (5, 5) is inside it again and its missing
    // data means it was dropped, not just out of reach.
    s.SetMaxRows(10);
    s.SetMaxCols(10);
    EXPECT_FALSE(s.HasData(5, 5));
    EXPECT_EQ(s.GetData(2, 2), "b");
    EXPECT_EQ(s.ActiveCell(), (TGridCellPos{3, 3}));
}


// A cell stored beyond the sheet, or a sheet larger than the grid shows,
// is damage: such a file (a couple of hundred bytes) once made select-all
// and Copy walk billions of empty cells.
TEST(GridStore, SheetFilesWithCellsBeyondTheSheetOrHugeSizesAreRefused)
{
    // With a single stored cell, searching the saved bytes for its key finds the place to patch.
    // The search and the later memcpy both use the key's in-memory byte order, so the file has to
    // store keys the same way.
    TGridStore s;
    s.SetMaxCols(3);
    s.SetMaxRows(3);
    s.SetData(2, 2, "x");
    const std::string bytes = s.SaveToBytes();
    const std::uint64_t key = TGridStore::Key(2, 2);
    const size_t keyAt = bytes.find(std::string(reinterpret_cast<const char *>(&key), sizeof key));
    ASSERT_NE(keyAt, std::string::npos);

    TGridStore t;
    t.SetData(1, 1, "keep");
    // The first two pairs are just one past the 3 by 3 sheet, and the others test the extremes of
    // the packed key, including a negative column.
    for (const auto &[col, row] : {std::pair{4, 2}, std::pair{2, 4}, std::pair{INT_MAX, 1}, std::pair{-1, 1}}) {
        SCOPED_TRACE(testing::Message() << col << "," << row);
        std::string damaged = bytes;
        const std::uint64_t beyond = TGridStore::Key(col, row);
        std::memcpy(damaged.data() + keyAt, &beyond, sizeof beyond);
        EXPECT_THROW(t.LoadFromBytes(damaged), Exception);
        EXPECT_EQ(t.GetData(1, 1), "keep");
    }
    const size_t maxColsAt = 10;
    const size_t maxRowsAt = 14;
    // A sheet may have up to 16384 columns and 1048576 rows, so the first two sizes are one too
    // many. The exact limits are accepted below.
    for (const auto &[at, size] : {std::pair{maxColsAt, 16385}, std::pair{maxRowsAt, 1048577},
                                   std::pair{maxColsAt, INT_MAX}, std::pair{maxRowsAt, INT_MAX}}) {
        std::string damaged = bytes;
        std::memcpy(damaged.data() + at, &size, sizeof size);
        EXPECT_THROW(t.LoadFromBytes(damaged), Exception);
    }
    std::string largest = bytes;
    const std::int32_t cols = 16384, rows = 1048576;
    std::memcpy(largest.data() + maxColsAt, &cols, sizeof cols);
    std::memcpy(largest.data() + maxRowsAt, &rows, sizeof rows);
    t.LoadFromBytes(largest);
    EXPECT_EQ(t.MaxRows(), rows);
    // The sheet now spans about 17 billion cells, yet the text stops at column 2 and row 2, where
    // the only data lies.
    EXPECT_EQ(t.TabText(), "\t\r\n\tx\r\n");
}

// Blocks reaching the last representable row or column end there instead
// of counting past it, and the text walks only the cells that hold data.
TEST(GridStore, CopyTextOfBlocksAtTheIntegerLimit)
{
    // These setters accept sizes beyond what a sheet file may declare, so the limit for loading
    // does not protect CopyText from such blocks.
    TGridStore s;
    s.SetMaxCols(INT_MAX);
    s.SetMaxRows(INT_MAX);
    s.SetData(2, INT_MAX, "far");
    s.SetData(INT_MAX, INT_MAX - 1, "edge");
    // A loop that steps past INT_MAX to finish would overflow, which is undefined for signed
    // integers. The block takes the last two rows of columns 1 to 3, so "edge" in the last column
    // stays out and its row is empty fields.
    EXPECT_EQ(s.CopyText(TGridRect::Block(1, INT_MAX - 1, 3, INT_MAX)), "\t\t\r\n\tfar\t\r\n");
    EXPECT_EQ(s.CopyText(TGridRect::Block(INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX)), "\tedge\r\n\t\r\n");
}

} // namespace
} // namespace zav
