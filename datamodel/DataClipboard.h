#pragma once

#include "datamodel/Zav2Dat.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zav {

// The name under which the column types of copied cells travel beside
// their text.
inline constexpr const char *ZavDataTypesFormat = "CF_ZAVDATATYPES";

// The system clipboard as the data set uses it: plain text with the
// private block of column types beside it. The program installs one over
// the desktop's clipboard; without one, a clipboard inside the process
// serves.
class TDataClipboard {
public:
    virtual ~TDataClipboard() = default;
    // Replaces the clipboard's contents with both forms at once.
    virtual void SetContents(const std::string &text, const std::string &typesBlock) = 0;
    virtual std::string GetText() const = 0;
    // The private block, or nothing when the clipboard holds none.
    virtual std::optional<std::string> GetTypesBlock() const = 0;
};

// A clipboard held in memory.
class TMemoryDataClipboard : public TDataClipboard {
public:
    void SetContents(const std::string &text, const std::string &typesBlock) override;
    std::string GetText() const override { return m_text; }
    std::optional<std::string> GetTypesBlock() const override { return m_block; }
    // Text alone, as another program leaves it.
    void SetTextOnly(const std::string &text);

private:
    std::string m_text;
    std::optional<std::string> m_block;
};

TDataClipboard &DataClipboard();
// Installs a clipboard (nullptr: the one inside the process) and returns
// the one it replaces.
TDataClipboard *SetDataClipboard(TDataClipboard *clipboard);

// One column of the private block: its 1-based position in the copied
// block and its variable's type code.
struct TZavClipVarType {
    int32_t Position = 0;
    uint8_t VarType = 0;
};

// The column types of the last block written or read. The block is
// little-endian: int32 n, then per column an int32 position, the type byte
// and three zero bytes.
class TZavClipVarTypes {
public:
    // The block of variables firstCol..lastCol of the data set.
    std::string WriteToBlock(const TZav2Dat &data, int32_t firstCol, int32_t lastCol);
    // Reads a block; one whose count does not match its size holds nothing.
    void ReadFromBlock(const std::string &block);
    // Reads the clipboard's block; false when there is none.
    bool ReadFromClipboard(const TDataClipboard &clipboard);

    // 0-based.
    const TZavClipVarType &GetItem(int32_t i) const { return m_items.at(static_cast<size_t>(i)); }
    int32_t GetCount() const { return static_cast<int32_t>(m_items.size()); }
    void AddItem(const TZavClipVarType &item) { m_items.push_back(item); }
    void Clear() { m_items.clear(); }

private:
    std::vector<TZavClipVarType> m_items;
};

// Columns firstCol..lastCol, rows firstRow..lastRow (row 0: the names) as
// tab-separated text, each row ending in CR LF, with the private block of
// their types; both go onto the clipboard together. A text holding a tab,
// a line end or a double quote is quoted as spreadsheets quote it, and a
// date carries its time of day: paste reads both back whole.
void CopyToClipboard(const TZav2Dat &data, int32_t firstCol, int32_t lastCol, int32_t firstRow, int32_t lastRow);
// The text of such a copy.
std::string BlockText(const TZav2Dat &data, int32_t firstCol, int32_t lastCol, int32_t firstRow, int32_t lastRow);

// Clipboard text split at CR LF, LF or CR outside quoted fields; the line
// end after the last line starts no further line.
std::vector<std::string> SplitClipboardLines(const std::string &text);
// A pasted line's fields: split at tabs, a field in double quotes (as Copy
// and spreadsheets write a text holding a tab, a line end or a quote)
// taken without its quotes and with its doubled quotes single.
std::vector<std::string> SplitClipboardFields(const std::string &line);

// Writes pasted lines into columns firstCol..lastCol from row firstRow on
// (row 0: the first line names the variables). Empty all-missing target
// columns take the types of the private block or, without one, guessed
// types. The data set grows to hold the rows; an empty last line (a line
// end after the last line) takes no row. Fields that do not convert
// give missing cases and one warning ("TypeConvMissing").
void PasteText(TZav2Dat &data, const std::vector<std::string> &lines, int32_t firstCol, int32_t lastCol,
               int32_t firstRow);

// The type a text suggests: 1 a number 0..360, 12 any other number, 10 a
// compass abbreviation, 11 a date, 5 a time, 6 a day name, 7 a month name,
// else 13.
int GuessValueType(const std::string &text);

// Draws a line number lo..hi (both included) for the type guess.
using TLineSampler = std::function<int32_t(int32_t lo, int32_t hi)>;
// Installs the sampler of the type guess (none: a generator seeded from
// the clock) and returns the one it replaces.
TLineSampler SetLineSampler(TLineSampler sampler);

// Guesses the types of the all-missing Angles columns among firstCol..lastCol
// from a sample of the lines, renames columns that still have their type's
// default name, and asks whether small whole numbers are days, months or
// weeks.
void GuessPastedTypes(TZav2Dat &data, const std::vector<std::string> &lines, int32_t firstCol, int32_t lastCol);

} // namespace zav
