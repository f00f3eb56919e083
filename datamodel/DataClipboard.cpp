/*
 * Copies a block of the data set to the clipboard as tab-separated text with a binary block of
 * column types beside it, and pastes such text back. CopyToClipboard builds both forms and hands
 * them to whichever clipboard DataClipboard() answers with. PasteText takes lines such as
 * SplitClipboardLines yields, settles the types of empty target columns from the types block or by
 * guessing, then grows the data set and writes the fields. Both splitters rely on QuotedFieldEnd,
 * so they agree on where a quoted field ends. The installed clipboard and line sampler are shared
 * by the whole process.
 */
#include "datamodel/DataClipboard.h"

#include "base/RandomDeviates.h"
#include "base/StrFormat.h"
#include "datamodel/DateTimeText.h"
#include "datamodel/EntryValidation.h"
#include "datamodel/NumberText.h"
#include "datamodel/Zav2DatEditing.h"
#include "datamodel/ZavFloat.h"
#include "foundation/MessageSink.h"
#include "foundation/StatusCtrls.h"
#include "platform/spreadsheet/WorkbookWriter.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace zav {

namespace {

// Four bytes of position, one of type and three left zero. Writer and reader both step by this
// size, so it is part of the block's format.
constexpr size_t BlockItemSize = 8;

// A raw pointer that is not owned here: whoever installs a clipboard must keep it alive until
// another takes its place.
TDataClipboard *&InstalledClipboard()
{
    static TDataClipboard *clipboard = nullptr;
    return clipboard;
}

TLineSampler &InstalledSampler()
{
    static TLineSampler sampler;
    return sampler;
}

// Copies with memcpy, as the offset into the string need not be aligned for an int32. The bytes go
// in the machine's own order, and the caller sees to it that at + 4 lies within the string.
void PutInt32(std::string &bytes, size_t at, int32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

int32_t GetInt32(const std::string &bytes, size_t at)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Where a field that opens with a double quote at text[start] ends: past
// its closing quote, the first one that is not doubled and stands before a
// tab, a line end or the end of the text; npos when nothing closes it, and
// the quote is then a character like any other, as spreadsheets take it.
// Once nothing closed a quote, no later one is sought (unclosed is set):
// the search ran to the end of the text, and running there again for
// every field would take time that grows with the square of the text.
size_t QuotedFieldEnd(const std::string &text, size_t start, bool &unclosed)
{
    if (unclosed)
        return std::string::npos;
    for (size_t q = start + 1; (q = text.find('"', q)) != std::string::npos;) {
        // A doubled quote belongs to the text, so both characters are passed over. In "a""b" the
        // quotes at 2 and 3 are skipped and the one at 5 closes the field, giving 6.
        if (q + 1 < text.size() && text[q + 1] == '"') {
            q += 2;
            continue;
        }
        if (q + 1 == text.size() || text[q + 1] == '\t' || text[q + 1] == '\r' || text[q + 1] == '\n')
            return q + 1;
        ++q;
    }
    // The caller keeps this flag across calls for the same text; it must start as false for each
    // new text.
    unclosed = true;
    return std::string::npos;
}

} // namespace

std::vector<std::string> SplitClipboardFields(const std::string &line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    bool unclosed = false;
    for (;;) {
        // A quote opens a quoted field just at the field's start; anywhere else it is an ordinary
        // character and the field runs to the next tab.
        size_t end =
            start < line.size() && line[start] == '"' ? QuotedFieldEnd(line, start, unclosed) : std::string::npos;
        if (end != std::string::npos) {
            std::string field;
            for (size_t i = start + 1; i + 1 < end; ++i) {
                field.push_back(line[i]);
                if (line[i] == '"')
                    ++i;
            }
            fields.push_back(std::move(field));
        } else {
            end = line.find('\t', start);
            fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        }
        // True for npos and for a closing quote at the very end. After a trailing tab, start
        // equals the length and one more turn adds an empty field: "a" and a tab give two fields,
        // an empty line gives one.
        if (end >= line.size())
            return fields;
        start = end + 1;
    }
}

namespace {

// The text Copy writes for a case: what the cell shows, but a date with
// its time of day as the text exports write it.
std::string CopiedCaseText(const TShownDecimals &shown, const TZavVariable &variable, int32_t i)
{
    // Missing and empty dates go on to DisplayText, so they are copied as they are shown.
    if (variable.VarType == vtDate && !variable.IsMissing(i) && !variable.IsEmpty(i))
        return DateExportText(variable.GetAsDateTime(i));
    return shown.DisplayText(variable, i);
}

const std::string &FieldOf(const std::vector<std::string> &fields, size_t k)
{
    // A static empty string, so that a reference can be returned for a field the line lacks. Lines
    // shorter than the block thus read as if filled up with empty fields.
    static const std::string none;
    return k < fields.size() ? fields[k] : none;
}

// The lines drawn by the program's one random generator.
int32_t RandomLine(int32_t lo, int32_t hi)
{
    return static_cast<int32_t>(RandomWhole(lo, hi));
}

// The pasted lines; a line end after the last line starts none.
int32_t PastedLineCount(const std::vector<std::string> &lines)
{
    const auto count = static_cast<int32_t>(lines.size());
    // Drops a single empty line at the end: "a", "", "" counts as 2.
    return count > 0 && lines.back().empty() ? count - 1 : count;
}

// Sample lines of the type guess among the first count: the second line
// (the first when there is only one), then lines drawn from the second to
// the last.
std::vector<std::vector<std::string>> SampleLines(const std::vector<std::string> &lines, int32_t count)
{
    // Up to 200 lines give as many samples as lines; above that a share is taken: 1000 lines give
    // 201 samples, 5000 give 251. The count must be at least 1.
    const int32_t n = count <= 200 ? count : count <= 1000 ? count * 20 / 100 + 1 : count * 5 / 100 + 1;
    const TLineSampler sampler = InstalledSampler() ? InstalledSampler() : RandomLine;
    std::vector<std::vector<std::string>> samples;
    // Index 0 may hold the column names, so it is sampled just when it is the sole line.
    samples.push_back(SplitClipboardFields(lines[count > 1 ? 1 : 0]));
    // The bounds are 0-based indexes and the same line may be drawn twice. The answer is used
    // unchecked, so an installed sampler must stay within them.
    for (int32_t k = 1; k < n; ++k)
        samples.push_back(SplitClipboardFields(lines[static_cast<size_t>(sampler(1, count - 1))]));
    return samples;
}

int GuessColumnType(const std::vector<std::vector<std::string>> &samples, size_t k)
{
    const std::string &first = FieldOf(samples[0], k);
    // The first sample sets the type the others are compared with. When its field is empty, t is
    // 0, the loop is skipped and the column becomes a label.
    const int t = first.empty() ? 0 : GuessValueType(first);
    int m = t;
    for (size_t s = 1; s < samples.size() && t != 0; ++s) {
        const std::string &field = FieldOf(samples[s], k);
        // An empty field says nothing about the type, so gaps in a column do not turn it into
        // labels.
        if (field.empty())
            continue;
        const int u = GuessValueType(field);
        if (t == vtAngles) {
            // A number outside the angles widens the column: 10 followed by 400 makes it linear.
            if (u == vtLinear)
                m = vtLinear;
            else if (u != vtAngles)
                m = vtLabel;
        } else if (t == vtLinear) {
            // Angles are numbers too, so 400 followed by 10 stays linear.
            if (u != vtAngles && u != vtLinear)
                m = vtLabel;
        } else if (u != t) {
            m = vtLabel;
        }
    }
    return m == 0 ? vtLabel : m;
}

// When the angles of the samples after the first are whole numbers within
// 1..53, the type they may rather be (days, months, weeks); else 0.
int CalendarTypeOfNumbers(const std::vector<std::vector<std::string>> &samples, size_t k)
{
    double lo = 1e307;
    double hi = -1e307;
    bool taken = false;
    for (size_t s = 1; s < samples.size(); ++s) {
        const std::string &field = FieldOf(samples[s], k);
        if (field.empty())
            continue;
        if (hi > 53 || lo < 1)
            return 0;
        const auto value = TextToFloat(field);
        if (!value)
            continue;
        lo = std::min(lo, *value);
        hi = std::max(hi, *value);
        taken = true;
    }
    if (!taken || std::floor(lo) != lo || std::floor(hi) != hi || lo < 1)
        return 0;
    // The narrowest range that holds the largest value wins: 6 gives days, 10 months, 40 weeks.
    return hi <= 7 ? vtDayOfWeek : hi <= 12 ? vtMonthOfYear : hi <= 53 ? vtWeekOfYear : 0;
}

void ProposeCalendarType(TZav2Dat &data, int32_t column, const std::string &header,
                         const std::vector<std::vector<std::string>> &samples, size_t k)
{
    const int type = CalendarTypeOfNumbers(samples, k);
    if (type == 0)
        return;
    const char *range = type == vtDayOfWeek ? "1-7" : type == vtMonthOfYear ? "1-12" : "1-53";
    const char *what = type == vtDayOfWeek    ? "numeric days of the week"
                       : type == vtMonthOfYear ? "numeric months of the year"
                                               : "numeric weeks of the year";
    // A header that reads as a number is taken for data, and the question then shows the
    // variable's own name.
    const std::string name = IsFloatStr(header) ? data.GetVarName(column) : header;
    const std::string question = Format("Confirm variable type\r\n\r\nThe data in variable %d (%s) are in the range "
                                        "of %s; are they %s?",
                                        column, name, std::string(range), std::string(what));
    if (TaskMessageDlg(question, mtConfirmation, mbYesNo) == mrYes)
        ChangeVarType(data, column, type, -1, false, false);
}

void TakeClipboardTypes(TZav2Dat &data, const TZavClipVarTypes &types, int32_t firstCol)
{
    for (int32_t i = 0; i < types.GetCount(); ++i) {
        const TZavVariable *variable = data.GetVariable(firstCol + i);
        const int type = types.GetItem(i).VarType;
        // The items are taken in their order; Position is not consulted. A column that already
        // holds values keeps its type, and a code outside vtAngles to vtSubgroup is passed over.
        if (variable && variable->IsAllMissing() && type >= vtAngles && type <= vtSubgroup && type != variable->VarType)
            ChangeVarType(data, firstCol + i, type, -1, false, false);
    }
}

bool HasEmptyAnglesVariable(const TZav2Dat &data)
{
    // Looks at the whole data set, not the target columns; it merely decides whether guessing is
    // worth starting, and GuessPastedTypes tests each column itself.
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i)
        if (data.GetVariable(i)->VarType == vtAngles && data.GetVariable(i)->IsAllMissing())
            return true;
    return false;
}

} // namespace

void TMemoryDataClipboard::SetContents(const std::string &text, const std::string &typesBlock)
{
    m_text = text;
    m_block = typesBlock;
}

void TMemoryDataClipboard::SetTextOnly(const std::string &text)
{
    m_text = text;
    // Without this, a later paste would give the new text the column types of an earlier copy.
    m_block.reset();
}

TDataClipboard &DataClipboard()
{
    static TMemoryDataClipboard inProcess;
    return InstalledClipboard() ? *InstalledClipboard() : inProcess;
}

TDataClipboard *SetDataClipboard(TDataClipboard *clipboard)
{
    // A null result means that the clipboard inside the process was in use; passing the result
    // back restores the former state.
    return std::exchange(InstalledClipboard(), clipboard);
}

std::string TZavClipVarTypes::WriteToBlock(const TZav2Dat &data, int32_t firstCol, int32_t lastCol)
{
    Clear();
    const int32_t n = std::max(lastCol - firstCol + 1, 0);
    // Two columns take 4 + 2 * 8 = 20 bytes. Filling with zeros first leaves the three spare bytes
    // of each item zero.
    std::string block(4 + BlockItemSize * static_cast<size_t>(n), '\0');
    PutInt32(block, 0, n);
    for (int32_t i = 0; i < n; ++i) {
        const TZavVariable *variable = data.GetVariable(firstCol + i);
        // A column without a variable still gets an item, so the items after it keep their places.
        const TZavClipVarType item{i + 1, static_cast<uint8_t>(variable ? variable->VarType : vtUnknown)};
        AddItem(item);
        const size_t at = 4 + BlockItemSize * static_cast<size_t>(i);
        PutInt32(block, at, item.Position);
        block[at + 4] = static_cast<char>(item.VarType);
    }
    return block;
}

void TZavClipVarTypes::ReadFromBlock(const std::string &block)
{
    Clear();
    if (block.size() < 4)
        return;
    const int32_t n = GetInt32(block, 0);
    // Dividing the size, rather than multiplying the count, cannot overflow. A block of 20 bytes
    // has room for 2 items, so a count of 3 leaves the list empty; spare bytes after the last item
    // are let through.
    if (n < 0 || static_cast<uint64_t>(n) > (block.size() - 4) / BlockItemSize)
        return;
    for (int32_t i = 0; i < n; ++i) {
        const size_t at = 4 + BlockItemSize * static_cast<size_t>(i);
        AddItem({GetInt32(block, at), static_cast<uint8_t>(block[at + 4])});
    }
}

bool TZavClipVarTypes::ReadFromClipboard(const TDataClipboard &clipboard)
{
    Clear();
    const std::optional<std::string> block = clipboard.GetTypesBlock();
    if (!block)
        return false;
    ReadFromBlock(*block);
    // True means that a block was there, even if ReadFromBlock took nothing from it; PasteText
    // then does not guess types either.
    return true;
}

std::string BlockText(const TZav2Dat &data, int32_t firstCol, int32_t lastCol, int32_t firstRow, int32_t lastRow)
{
    // Rows past the last case are cut off; a first row beyond it gives an empty text.
    lastRow = std::min(lastRow, data.GetCaseCount());
    const TShownDecimals shown;
    std::string text;
    for (int32_t r = firstRow; r <= lastRow; ++r) {
        for (int32_t c = firstCol; c <= lastCol; ++c) {
            if (c > firstCol)
                text += '\t';
            // A column without a variable leaves its place empty between the tabs, so the columns
            // after it do not shift.
            const TZavVariable *variable = data.GetVariable(c);
            if (!variable)
                continue;
            if (r == 0)
                text += DelimitedField(variable->Name, '\t');
            else if (r > variable->Count)
                text += ' ';
            else
                text += DelimitedField(CopiedCaseText(shown, *variable, r), '\t');
        }
        text += "\r\n";
        if (StatusCtrls)
            StatusCtrls->StepProgressEvery(r, 1000);
    }
    return text;
}

void CopyToClipboard(const TZav2Dat &data, int32_t firstCol, int32_t lastCol, int32_t firstRow, int32_t lastRow)
{
    TZavClipVarTypes types;
    const std::string block = types.WriteToBlock(data, firstCol, lastCol);
    std::string text;
    {
        // The inner block ends the progress range before the clipboard is touched.
        const TProgressRange progress(lastRow - firstRow);
        text = BlockText(data, firstCol, lastCol, firstRow, lastRow);
    }
    DataClipboard().SetContents(text, block);
}

std::vector<std::string> SplitClipboardLines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // Tracks whether the next character opens a field, as a quote counts just there. It is true at
    // the start, after a tab and after a line end.
    bool fieldStart = true;
    bool unclosed = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (fieldStart && c == '"') {
            if (const size_t end = QuotedFieldEnd(text, i, unclosed); end != std::string::npos) {
                // Jumps past the closing quote, so that line ends inside the quotes do not split
                // the line. The quotes stay in the line for SplitClipboardFields to take off.
                i = end;
                fieldStart = false;
                continue;
            }
        }
        fieldStart = c == '\t';
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        // CR LF is one line end; taken as two, it would add an empty line after each row.
        i += text.compare(i, 2, "\r\n") == 0 ? 2 : 1;
        start = i;
        fieldStart = true;
    }
    // A last line without a line end still counts.
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

void PasteText(TZav2Dat &data, const std::vector<std::string> &lines, int32_t firstCol, int32_t lastCol,
               int32_t firstRow)
{
    const auto count = static_cast<size_t>(PastedLineCount(lines));
    if (count == 0)
        return;
    // Types are settled before any value is written, because both ways change only columns that
    // are still all missing.
    TZavClipVarTypes types;
    if (types.ReadFromClipboard(DataClipboard()))
        TakeClipboardTypes(data, types, firstCol);
    else if (HasEmptyAnglesVariable(data))
        GuessPastedTypes(data, lines, firstCol, lastCol);

    // Every variable grows to the last pasted row first, so that the case
    // counts stay equal.
    const int32_t lastRow = firstRow + static_cast<int32_t>(count) - 1;
    // Pasting 5 lines from row 0 needs 4 cases, as the first line holds names; from row 3 it needs
    // 7.
    if (data.GetVariableCount() > 0 && data.GetCaseCount() < lastRow)
        SetSize(data, lastRow, data.GetVariableCount());
    bool lost = false;
    for (size_t i = 0; i < count; ++i) {
        const int32_t row = firstRow + static_cast<int32_t>(i);
        // An empty line leaves its row's cells as they are, whereas a line that is too short
        // writes empty fields into the remaining columns.
        if (lines[i].empty())
            continue;
        const std::vector<std::string> fields = SplitClipboardFields(lines[i]);
        for (int32_t c = firstCol; c <= lastCol; ++c) {
            const size_t k = static_cast<size_t>(c - firstCol);
            if (row == 0) {
                if (k < fields.size())
                    data.SetVarName(c, fields[k]);
                continue;
            }
            TZavVariable *variable = data.GetVariable(c);
            if (!variable)
                continue;
            const std::string &field = FieldOf(fields, k);
            variable->SetAsString(row, field);
            // An empty field that gives a missing case is no loss; the warning is for text that
            // could not be converted.
            lost = lost || (!field.empty() && variable->IsMissing(row));
        }
    }
    if (lost)
        DontShowAgainDlg("Error converting data\r\n\r\nSome data being pasted are not compatible with the type of "
                         "variable.These have been replaced with missing values. Choose Edit|Undo if this is not "
                         "acceptable. ",
                         "TypeConvMissing", mtWarning, mbOK);
}

int GuessValueType(const std::string &text)
{
    // The order decides, as a text may pass several tests: 90 is both an angle and a number and
    // must be caught as an angle first.
    if (IsAngleStr(text))
        return vtAngles;
    if (IsFloatStr(text))
        return vtLinear;
    if (IsCompassStr(text))
        return vtCompass;
    if (IsDateStr(text))
        return vtDate;
    if (IsTimeStr(text))
        return vtTime;
    if (IsDayNameStr(text))
        return vtDayOfWeek;
    if (IsMonthNameStr(text))
        return vtMonthOfYear;
    return vtLabel;
}

TLineSampler SetLineSampler(TLineSampler sampler)
{
    return std::exchange(InstalledSampler(), std::move(sampler));
}

void GuessPastedTypes(TZav2Dat &data, const std::vector<std::string> &lines, int32_t firstCol, int32_t lastCol)
{
    // SampleLines reads the first line unchecked, so an empty paste has to stop here.
    const int32_t count = PastedLineCount(lines);
    if (count == 0)
        return;
    // The field index k below is counted from firstCol, so the columns must run upwards.
    if (firstCol > lastCol)
        std::swap(firstCol, lastCol);
    const std::vector<std::string> header = SplitClipboardFields(lines[0]);
    const std::vector<std::vector<std::string>> samples = SampleLines(lines, count);
    for (int32_t c = firstCol; c <= lastCol; ++c) {
        TZavVariable *variable = data.GetVariable(c);
        if (!variable || variable->VarType != vtAngles || !variable->IsAllMissing())
            continue;
        const size_t k = static_cast<size_t>(c - firstCol);
        const int type = GuessColumnType(samples, k);
        // Must come before ChangeVarType: the name is compared with the default name of the type
        // the column still has. A name that differs from it is kept.
        if (variable->Name == variable->GetTypeName())
            variable->SetName(VarTypeName(type));
        if (type != variable->VarType)
            ChangeVarType(data, c, type, -1, false, false);
        // Only a column that stays angles can be days, months or weeks written as numbers, so the
        // user is asked about no other.
        if (type == vtAngles)
            ProposeCalendarType(data, c, FieldOf(header, k), samples, k);
    }
}

} // namespace zav
