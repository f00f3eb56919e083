/*
 * Edits a data set in place: its cases, its variables and its layout. Case edits gather the
 * variables and the subgrouping through CaseHolders and apply one step to each, so that a row
 * stays one case across them. Replacing a variable follows a fixed order: save the settings, build
 * the new variable behind the old one, fill it, delete the old one, put the settings back, drop
 * pairs that no longer fit. Consolidating and splitting append their results, read the old
 * variables at their old numbers and delete them last. Cases and variables count from 1; the
 * entries of a sort order count from 0.
 */
#include "datamodel/Zav2DatEditing.h"

#include "base/Rounding.h"
#include "base/StrFormat.h"
#include "datamodel/CircConvert.h"
#include "datamodel/DataSetSettings.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ZavGroup.h"
#include "foundation/MessageSink.h"
#include "foundation/StatusCtrls.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zav {

namespace {

// The place right behind the last case is a legal index, which is how callers append: with 10
// cases, 11 passes and 12 throws. Zero and negative indexes throw as well.
void CheckCaseIndex(int32_t index, int32_t cases)
{
    if (index < 1 || index > cases + 1)
        throw ERangeError(Format("Matrix row index out of range (index is %d, max is %d)", index, cases));
}

// The variables and the subgrouping: everything that holds one cell per case.
std::vector<TZavVariable *> CaseHolders(TZav2Dat &data)
{
    // The pointers still belong to the data set, so the list must be used up before variables are
    // added or deleted. The subgrouping comes last, and only when there is one.
    std::vector<TZavVariable *> holders;
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i)
        holders.push_back(data.GetVariable(i));
    if (data.Grouping)
        holders.push_back(data.Grouping.get());
    return holders;
}

// Compacts in place when the array really is an Array; otherwise returns false with nothing
// changed, so that the caller can try the next type. The write index never runs ahead of the read
// index, so no kept cell is overwritten before it has moved: flags 1, 0, 1 on cells a, b, c leave
// a, c in front and kept at 2. The array keeps its length here; the caller cuts it.
template <typename Array>
bool CompactTyped(THugeArray &array, const std::vector<uint8_t> &keep, int32_t count, int32_t &kept)
{
    auto *typed = dynamic_cast<Array *>(&array);
    if (!typed)
        return false;
    auto *cells = typed->Data();
    kept = 0;
    for (int32_t i = 0; i < count; ++i)
        if (keep[static_cast<size_t>(i)])
            cells[kept++] = cells[i];
    return true;
}

// Closes the gaps left by the cases not kept, moving each kept cell once.
void CompactCells(TZavVariable &variable, const std::vector<uint8_t> &keep)
{
    // There may be fewer flags than cells, or more; the overlap is what gets filtered.
    const int32_t count = std::min<int32_t>(variable.Count, static_cast<int32_t>(keep.size()));
    THugeArray &array = variable.GetData();
    int32_t kept = 0;
    // A helper that declines leaves kept at 0, and the one that takes the array hands its count on
    // to the tail loop below.
    if (!CompactTyped<THugeDoubleArray>(array, keep, count, kept) &&
        !CompactTyped<THugeIntArray>(array, keep, count, kept)) {
        // These branches use 1-based accessors. kept goes up just for a flagged cell, and a cell
        // already in its place is not written again.
        if (auto *texts = dynamic_cast<THugeStringArray *>(&array)) {
            for (int32_t i = 1; i <= count; ++i)
                if (keep[static_cast<size_t>(i - 1)] && ++kept != i)
                    texts->SetItem(kept, texts->GetItem(i));
        } else {
            for (int32_t i = 1; i <= count; ++i)
                if (keep[static_cast<size_t>(i - 1)] && ++kept != i)
                    array.SetAsVariant(kept, array.GetAsVariant(i));
        }
    }
    // Cases beyond the flags stay, after the kept ones.
    for (int32_t i = count + 1; i <= variable.Count; ++i)
        array.SetAsVariant(++kept, array.GetAsVariant(i));
    // Storage and Count shrink together once the last cell has moved; cutting earlier would lose
    // cells still to be read.
    array.SetCount(kept);
    variable.Count = kept;
}

// Case k of the result is case order[k - 1] + 1 of the variable.
template <typename Array>
bool PermuteTyped(THugeArray &array, const THugeLongIntArray &order, int32_t count)
{
    auto *typed = dynamic_cast<Array *>(&array);
    if (!typed)
        return false;
    auto *cells = typed->Data();
    // Overwriting in place would destroy cells that a later place still needs, so the old ones are
    // copied first. Order 2, 0, 1 on cells a, b, c gives c, a, b.
    std::vector<std::remove_reference_t<decltype(*cells)>> old(cells, cells + count);
    for (int32_t k = 0; k < count; ++k)
        cells[k] = old[static_cast<size_t>(order.Data()[k])];
    return true;
}

void PermuteCells(TZavVariable &variable, const THugeLongIntArray &order)
{
    // Cells beyond the order stay where they are. An entry of order must lie in 0..count - 1,
    // since it indexes the copied cells without a check.
    const int32_t count = std::min(variable.Count, order.Count());
    THugeArray &array = variable.GetData();
    if (PermuteTyped<THugeDoubleArray>(array, order, count) || PermuteTyped<THugeIntArray>(array, order, count))
        return;
    std::vector<TVariant> old;
    old.reserve(static_cast<size_t>(count));
    for (int32_t i = 1; i <= count; ++i)
        old.push_back(array.GetAsVariant(i));
    // Array cells count from 1 but the entries of order from 0, so an entry indexes the vector
    // without a shift.
    for (int32_t k = 1; k <= count; ++k)
        array.SetAsVariant(k, old[static_cast<size_t>(order.GetItem(k))]);
}

// A pair joins a circular variable to a number variable; any other is dropped.
void DropBrokenPairs(TZav2Dat &data)
{
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i) {
        auto *number = dynamic_cast<TZavFloat *>(data.GetVariable(i));
        // PairedVar 0 means no pair. The variable holding the number must itself be circular and
        // its partner must still be found; if either fails, the pair ends.
        if (number && number->PairedVar != 0 && (!IsCircularType(number->VarType) || !number->GetPairedVar()))
            number->PairedVar = 0;
    }
}

// Settles the class width of a freshly converted variable and asks the user at most once: the
// question about continuous data needs found to be 0 or less, the one about a better fit needs it
// above 0. Saying no to the first leaves the data ungrouped, saying yes to the second takes the
// found width.
void SetGroupingOfNewType(TZavCircular &circular, double width, bool grouped)
{
    width = FitGroupWidth(width);
    if (!grouped) {
        circular.GroupWidth = 0;
    } else {
        const double found = circular.FindGroupWidth();
        circular.GroupWidth = width;
        if (found <= 0 &&
            TaskMessageDlg(Format("Confirm data grouping\r\n\r\nThe data in variable \"%s\" appear to be continuous, "
                                  "not grouped. \r\n\r\nAre you sure you want to declare these data grouped?",
                                  circular.Name),
                           mtConfirmation, mbYesNo) != mrYes)
            circular.GroupWidth = 0;
        if (circular.GroupWidth != 0 && AskBetterGroupFit(circular, circular.GroupWidth, found))
            circular.GroupWidth = found;
    }
    // DetectGrouping passes over a variable that has been asked about, so the choice made here,
    // ungrouped included, is not replaced by a detected width later.
    circular.SetGroupingAsked(true);
}

// The next case of the variable gets case i of source, in storage units.
void AppendCaseOf(TZavVariable &target, const TZavVariable &source, int32_t i)
{
    // Going from GetDat to SetDat avoids the detour through text. It needs both variables to have
    // the same scale, which holds because the callers create the target with the type of the
    // source.
    const auto *from = dynamic_cast<const TZavFloat *>(&source);
    auto *to = dynamic_cast<TZavFloat *>(&target);
    if (from && to)
        to->SetDat(to->Count + 1, from->GetDat(i));
    else
        target.SetAsString(target.Count + 1, source.GetAsString(i));
}

bool HoldsValue(const TZavVariable &variable, int32_t i)
{
    return !variable.IsMissing(i) && !variable.IsEmpty(i);
}

} // namespace

void InsertCases(TZav2Dat &data, int32_t index, int32_t n)
{
    // The index is checked before n, so a bad index throws even when there is nothing to insert.
    CheckCaseIndex(index, data.GetCaseCount());
    if (n <= 0)
        return;
    // Remembers the holders that have taken their new cells, so that a failure part way can be
    // undone in them and the rows line up again.
    std::vector<TZavVariable *> done;
    try {
        for (TZavVariable *variable : CaseHolders(data)) {
            variable->InsertCases(index, n);
            done.push_back(variable);
        }
    } catch (...) {
        // Taking the new cells out again cannot fail for want of memory.
        try {
            // After a successful undo the original exception goes on to the caller. If the undo
            // fails too, the holders no longer agree on their rows, and that is reported instead.
            for (TZavVariable *variable : done)
                variable->DeleteCases(index, n);
        } catch (...) {
            throw EZavDataCorrupt();
        }
        throw;
    }
}

void DeleteCases(TZav2Dat &data, int32_t index, int32_t n)
{
    const int32_t cases = data.GetCaseCount();
    CheckCaseIndex(index, cases);
    // With 10 cases, index 9 and n 5 leave 2 to delete; index 11 leaves 0, and nothing happens.
    n = std::min(n, cases - index + 1);
    if (n <= 0)
        return;
    // Removing cells moves the later ones down and allocates nothing, so
    // every holder loses them or, on a fault, the data are reported corrupt.
    try {
        // The number is limited again by the holder's own Count, which can be below the case count
        // of the data set.
        for (TZavVariable *variable : CaseHolders(data))
            variable->DeleteCases(index, std::min(n, variable->Count - index + 1));
    } catch (...) {
        throw EZavDataCorrupt();
    }
}

void RemoveCases(TZav2Dat &data, int32_t index, int32_t n)
{
    DeleteCases(data, index, n);
}

void KeepCases(TZav2Dat &data, const std::vector<uint8_t> &keep)
{
    data.TrimStorage();
    if (data.Grouping)
        data.Grouping->SetLength(data.Grouping->Count, -1);
    for (TZavVariable *variable : CaseHolders(data))
        CompactCells(*variable, keep);
}

void SpreadCases(TZav2Dat &data, const std::vector<uint8_t> &keep)
{
    const auto places = static_cast<int32_t>(keep.size());
    // Flags must be exactly 0 or 1: this count looks for 1, while the loop below takes whatever is
    // not 0 as kept.
    const int32_t kept = static_cast<int32_t>(std::count(keep.begin(), keep.end(), uint8_t{1}));
    const int32_t cases = data.GetCaseCount();
    // Flags that do not match the present number of cases are ignored without an error, since the
    // cases could not be placed by them. When places equals cases, nothing had been taken out.
    if (kept != cases || places == cases)
        return;
    InsertCases(data, cases + 1, places - cases);
    // Place k takes the next kept case, or the next of the missing ones
    // appended after them.
    THugeLongIntArray order(places);
    // Flags 1, 0, 1, 0 with 2 cases: the two appended missing cases have the 0-based numbers 2 and
    // 3, and order becomes 0, 2, 1, 3. The second case thus lands in third place, with missing
    // cases in second and fourth.
    int32_t nextKept = 0, nextMissing = kept;
    for (int32_t k = 0; k < places; ++k)
        order.Data()[k] = keep[static_cast<size_t>(k)] ? nextKept++ : nextMissing++;
    for (TZavVariable *variable : CaseHolders(data))
        PermuteCells(*variable, order);
}

void SetSize(TZav2Dat &data, int32_t rows, int32_t columns)
{
    // Columns come first, because without a variable there is nothing to hold a case. The case
    // count is read only after the columns are settled.
    const int32_t variables = data.GetVariableCount();
    if (variables < columns)
        data.AddVariables(vtAngles, -1, columns - variables);
    else if (variables > columns)
        data.DeleteVariables(columns + 1, variables - columns);
    if (data.GetVariableCount() == 0)
        return;
    const int32_t cases = data.GetCaseCount();
    if (cases < rows)
        InsertCases(data, cases + 1, rows - cases);
    else if (cases > rows)
        DeleteCases(data, rows + 1, cases - rows);
}

void EqualizeLengths(TZav2Dat &data)
{
    // The longest count is taken before the gaps are closed, so the data set does not get shorter:
    // counts of 5 and 3, with 2 of the 5 missing, end as 5 and 5. Values move up within their own
    // variable, so afterwards a row no longer ties values of different variables together.
    int32_t longest = 0;
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i)
        longest = std::max(longest, data.GetVariable(i)->Count);
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i) {
        TZavVariable *variable = data.GetVariable(i);
        variable->RemoveMissing();
        variable->SetLength(longest, longest);
    }
}

double FitGroupWidth(double width)
{
    // Width 0 means not grouped and has to leave before the divisions.
    if (width == 0 || std::fmod(360.0, width) == 0)
        return width;
    // A width of 50 gives 7.2, which is rounded to 7 classes of about 51.43. A width of 800 gives
    // 0.45, which rounds to no class and becomes a single class of 360.
    const int32_t classes = Round(360.0 / width);
    return classes < 1 ? 360.0 : 360.0 / classes;
}

bool AskBetterGroupFit(TZavCircular &circular, double width, double found)
{
    // Without a found width there is nothing to offer, so no question appears however badly the
    // data fit.
    if (found <= 0 || !circular.MisfitsGroupWidth(width))
        return false;
    return TaskMessageDlg(Format("Confirm data grouping\r\n\r\nThe data in variable \"%s\" do not appear to fit the "
                                 "requested group width of %g. A value of %g seems to be a better fit. \r\n\r\n"
                                 "Change the group width to %g?",
                                 circular.Name, width, found, found),
                          mtConfirmation, mbYesNo) == mrYes;
}

bool IsIncompatibleTypeChange(int fromType, int toType)
{
    struct TPair {
        int from;
        std::vector<int> to;
        bool bothWays;
    };
    // With bothWays a row is also read from right to left. The one-way rows make a difference:
    // linear to date counts as incompatible, date to linear does not. A change that is not listed,
    // such as one to the same type, is compatible.
    static const std::vector<TPair> pairs{
        {vtTime, {vtDayOfWeek, vtMonthOfYear, vtDayOfYear, vtWeekOfYear, vtDate, vtCompass}, true},
        {vtCompass, {vtDayOfWeek, vtMonthOfYear, vtDayOfYear, vtWeekOfYear, vtDate}, true},
        {vtDate, {vtAngles, vtAxial, vtCircProport, vtCircPercent}, true},
        {vtDayOfWeek, {vtMonthOfYear, vtWeekOfYear}, true},
        {vtLinear, {vtDate}, false},
        {vtDayOfWeek, {vtDayOfYear}, false},
    };
    for (const TPair &pair : pairs)
        for (int to : pair.to)
            if ((pair.from == fromType && to == toType) || (pair.bothWays && pair.from == toType && to == fromType))
                return true;
    return false;
}

void ChangeVarType(TZav2Dat &data, int32_t index, int newType, double width, bool grouped, bool check)
{
    TZavVariable *old = data.GetVariable(index);
    if (!old)
        throw ERangeError(Format("Variable index out of range (index is %d, max is %d)", index,
                                 data.GetVariableCount()));
    // The warning does not stop the change; the conversion goes on once the dialog closes. A
    // variable without values has nothing to spoil, so it is passed over.
    if (check && !old->IsAllMissing() && IsIncompatibleTypeChange(old->VarType, newType))
        DontShowAgainDlg(Format("Invalid data conversion\r\n\r\nWarning - you are attempting to convert between two "
                                "incompatible data types ('%s' and '%s'). The results may not make sense. Choose "
                                "Edit|Undo if the results are not acceptable.",
                                old->GetTypeName(), VarTypeName(newType)),
                         "TypeConvCompat", mtWarning, mbOK);
    if (newType < vtAngles || newType > vtSubgroup)
        throw EZavUnknownVariableType(UnknownTypeMsg);

    // The new variable goes in right behind the old one, which then leaves:
    // every index ends where it was. The subgrouping is put aside so that
    // losing its source for a moment does not clear it.
    const TDataSetSettings settings(data);
    // The settings have to be read before this line, since the reset discards the subgrouping they
    // put back later.
    data.Grouping.reset();
    TZavVariable *fresh = data.AddVariable(newType, old->Name, index + 1);
    if (!fresh) {
        settings.PutInto(data);
        throw EZavUnknownVariableType(UnknownTypeMsg);
    }
    try {
        fresh->Assign(*old);
        // Width -1 leaves the grouping as Assign brought it over. This belongs inside the try,
        // because the old and the new variable are both in the data set at this point.
        if (auto *circular = dynamic_cast<TZavCircular *>(fresh);
            circular && IsGroupableType(newType) && width != -1)
            SetGroupingOfNewType(*circular, width, grouped);
    } catch (...) {
        // The old variable still stands unchanged at index, so removing the new one behind it and
        // putting the settings back restores the data set.
        data.DeleteVariables(index + 1, 1);
        settings.PutInto(data);
        throw;
    }
    data.DeleteVariables(index, 1);
    // The restored pairs may now join the wrong types, for instance when a number variable has
    // become circular, so the check for broken pairs has to follow this call.
    settings.PutInto(data, old, fresh);
    DropBrokenPairs(data);
}

void ReplaceVariable(TZav2Dat &data, int32_t index, const TZav2Dat &copy, const std::vector<int32_t> &pairs)
{
    TZavVariable *old = data.GetVariable(index);
    const TZavVariable *model = copy.GetVariable(1);
    if (!old || !model)
        throw ERangeError(Format("Variable index out of range (index is %d, max is %d)", index,
                                 data.GetVariableCount()));
    TDataSetSettings settings(data);
    data.Grouping.reset();
    TZavVariable *fresh = data.AddVariable(model->VarType, model->Name, index + 1);
    if (!fresh) {
        settings.PutInto(data);
        throw EZavUnknownVariableType(UnknownTypeMsg);
    }
    try {
        fresh->Assign(*model);
    } catch (...) {
        data.DeleteVariables(index + 1, 1);
        settings.PutInto(data);
        throw;
    }
    data.DeleteVariables(index, 1);
    // A table of another length, such as the empty default, cannot be matched to the variables, so
    // the saved pairs stay in force.
    if (pairs.size() == settings.PairCount())
        settings.SetPairs(pairs);
    settings.PutInto(data, old, fresh);
    DropBrokenPairs(data);
}

void SortCases(TZav2Dat &data, int32_t key, int32_t secondKey, int32_t lastVar, int32_t firstVar,
               bool secondAscending, bool keyAscending)
{
    // A missing main key leaves the data as they are, without an error; a missing second key
    // merely switches its own pass off further down.
    if (!data.GetVariable(key))
        return;
    data.TrimStorage();
    if (firstVar == -1)
        firstVar = 1;
    if (lastVar == -1)
        lastVar = data.GetVariableCount();
    const int32_t cases = data.GetCaseCount();
    TStatusTextScope status("Sorting...");
    if (cases < 2)
        return;
    if (!data.GetVariable(secondKey))
        secondKey = 0;

    // The keys move with the chosen variables in both passes, wherever they
    // stand, so that each row keeps its key values.
    std::vector<TZavVariable *> moved;
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i)
        if ((i >= firstVar && i <= lastVar) || i == key || i == secondKey)
            moved.push_back(data.GetVariable(i));
    // Gets, for each place, the 0-based number of the case that belongs there, and moves the other
    // variables to match. The key is left out because GetSortIndex has already reordered its
    // cells; permuting them again would tear them from their rows.
    const auto sortBy = [&](TZavVariable &sortKey, bool ascending) {
        THugeLongIntArray order(cases);
        sortKey.GetSortIndex(order, 1, cases, ascending);
        for (TZavVariable *variable : moved)
            if (variable != &sortKey)
                PermuteCells(*variable, order);
    };
    // The less important key is sorted first, and the stable pass by the main key keeps that order
    // among equal values. Rows (2,b), (1,b), (1,a) become (1,a), (2,b), (1,b) and then (1,a),
    // (1,b), (2,b).
    if (secondKey > 0)
        sortBy(*data.GetVariable(secondKey), secondAscending);
    sortBy(*data.GetVariable(key), keyAscending);
}

void ConsolidateToSubgroups(TZav2Dat &data)
{
    const int32_t variables = data.GetVariableCount();
    if (variables <= 1)
        return;
    const int type = data.GetVariable(1)->VarType;
    // The message call ends the operation with an abort, so the code below can count on a single
    // type.
    if (!data.AllSameType() || type == vtLabel || type == vtSubgroup)
        ErrorMsg("Problem consolidating data\r\n\r\nTo consolidate the data into subgrouping format all variables "
                 "must be of the same type. This file has different types of data. Please convert all circular "
                 "variables to the same type and remove all non-circular ones",
                 0, true);
    // The results go behind the old variables, which keep the numbers 1..variables until the final
    // delete. Pointers to variables have to stay valid while others are added.
    TZavVariable *values = data.AddVariable(type, "Data");
    TZavVariable *groups = data.AddVariable(vtSubgroup, "Group");
    if (!values || !groups)
        throw std::bad_alloc();
    for (int32_t v = 1; v <= variables; ++v) {
        const TZavVariable &old = *data.GetVariable(v);
        for (int32_t i = 1; i <= old.Count; ++i) {
            if (!HoldsValue(old, i))
                continue;
            // The value must go first, as it raises values->Count to the row that the label is
            // then written to. A with 10, missing, 20 and B with 30 give Data 10, 20, 30 and Group
            // A, A, B.
            AppendCaseOf(*values, old, i);
            groups->SetAsString(values->Count, old.Name);
        }
    }
    data.DeleteVariables(1, variables);
}

void SplitBySubgroup(TZav2Dat &data)
{
    // The first subgroup variable decides the split; a later one is split like data.
    TZavGroup *subgroups = nullptr;
    for (int32_t i = 1; i <= data.GetVariableCount() && !subgroups; ++i)
        subgroups = dynamic_cast<TZavGroup *>(data.GetVariable(i));
    if (!subgroups)
        return;
    const int32_t labels = subgroups->GetLabelCount();
    // A single case without a group is enough to give each split variable an extra part.
    bool missingGroup = false;
    for (int32_t i = 1; i <= subgroups->Count; ++i)
        missingGroup = missingGroup || !HoldsValue(*subgroups, i);

    const int32_t variables = data.GetVariableCount();
    for (int32_t v = 1; v <= variables; ++v) {
        const TZavVariable &old = *data.GetVariable(v);
        if (&old == subgroups)
            continue;
        std::vector<TZavVariable *> parts;
        for (int32_t l = 0; l < labels + (missingGroup ? 1 : 0); ++l) {
            // The extra part stands right behind the labels, so its 0-based index equals the
            // number of labels.
            const std::string label = l < labels ? subgroups->GetLabel(l) : std::string("No group");
            TZavVariable *part = data.AddVariable(old.VarType, old.Name + "-" + label);
            if (!part)
                throw std::bad_alloc();
            parts.push_back(part);
        }
        for (int32_t i = 1; i <= old.Count; ++i) {
            if (!HoldsValue(old, i))
                continue;
            const bool grouped = i <= subgroups->Count && HoldsValue(*subgroups, i);
            // Values 1, 2, 3 with groups x, y, x end as 1, 3 in the x part and 2 in the y part.
            // The parts differ in length, which is why the lengths are equalized afterwards.
            const int32_t part = grouped ? subgroups->GetLabelIndex(i) : labels;
            if (part >= 0 && part < static_cast<int32_t>(parts.size()))
                AppendCaseOf(*parts[static_cast<size_t>(part)], old, i);
        }
    }
    data.DeleteVariables(1, variables);
    EqualizeLengths(data);
    // The rows have been dealt out anew, so a subgrouping made for the old rows no longer applies.
    data.ClearGrouping();
}

void ConvertXYToVectors(TZav2Dat &data, int32_t startX, int32_t startY, int32_t endX, int32_t endY)
{
    const TZavVariable *x0 = data.GetVariable(startX);
    const TZavVariable *y0 = data.GetVariable(startY);
    const TZavVariable *x1 = data.GetVariable(endX);
    const TZavVariable *y1 = data.GetVariable(endY);
    if (!x0 || !y0 || !x1 || !y1)
        return;
    const int32_t cases = x0->Count;
    // A failed addition and a variable of an unexpected class both show up as a null pointer after
    // the cast.
    auto *angle = dynamic_cast<TZavFloat *>(data.AddVariable(vtAngles, "Angle"));
    auto *length = dynamic_cast<TZavFloat *>(data.AddVariable(vtLinear, "Length"));
    if (!angle || !length)
        throw std::bad_alloc();
    // Both results get their full length first. A case skipped in the loop then stays missing, and
    // the rows keep matching those of the coordinates.
    angle->SetLength(cases, cases);
    length->SetLength(cases, cases);
    for (int32_t i = 1; i <= cases; ++i) {
        if (!HoldsValue(*x0, i) || !HoldsValue(*y0, i) || !HoldsValue(*x1, i) || !HoldsValue(*y1, i))
            continue;
        const TVectorXY vector = XYToVector(x0->GetAsFloat(i), y0->GetAsFloat(i), x1->GetAsFloat(i), y1->GetAsFloat(i));
        angle->SetDat(i, vector.Bearing);
        length->SetDat(i, vector.Length);
    }
}

} // namespace zav
