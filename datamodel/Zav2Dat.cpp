/*
 * Keeps the variables of a data set together with the state that depends on them: subgrouping,
 * filter, vector pairs and histogram choices. Slot 0 of m_variables holds an empty pointer from
 * construction on, so a variable's number is also its index in the vector. Some references to
 * variables are numbers and others are pointers: inserting and deleting renumber the first kind,
 * while the second stays valid until its variable is destroyed. SetModified and ClearVariables
 * record that preparation and the filtered copy are out of date; AddVariable and DeleteVariables
 * do not call SetModified themselves.
 */
#include "datamodel/Zav2Dat.h"

#include "base/Locale.h"
#include "base/StrFormat.h"
#include "datamodel/CalendarConversion.h"
#include "datamodel/CalendarVariables.h"
#include "datamodel/CompassVariable.h"
#include "datamodel/DateVariable.h"
#include "datamodel/VariableRegistry.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ZavExceptions.h"
#include "foundation/MessageSink.h"
#include "foundation/Stream.h"

#include <algorithm>
#include <new>

namespace zav {

TZav2Dat *CurrentData = nullptr;
// Built during static initialisation and destroyed at exit, so the constructor and destructor must
// not rely on globals of other source files.
const std::unique_ptr<TZav2Dat> FilteredData = std::make_unique<TZav2Dat>();

TZav2Dat::TSaveDialogFn TZav2Dat::SaveDialog;
TZav2Dat::TVersion1KindFn TZav2Dat::ChooseVersion1Kind;

namespace {

// A local static exists from the first call on, so a handler can be set even before the globals of
// this source file are initialised.
TDataChangedHandler &DataChangedHandler()
{
    static TDataChangedHandler handler;
    return handler;
}

bool IsEmptyVariable(const TZavVariable &variable)
{
    return variable.IsAllMissing();
}

// Lists the categories of a summary in calendar order, whether or not a case falls into them: 7
// days, the month names, "1" to "52" or "1" to "365".
std::vector<std::string> FixedSummaryLabels(TZavDateSummary summary)
{
    std::vector<std::string> labels;
    switch (summary) {
    case dsDayOfWeek:
        for (int day = 1; day <= 7; ++day)
            labels.push_back(DayNameOfNumber(day));
        break;
    case dsMonth:
        for (const auto &name : CurrentLocale().LongMonthNames)
            labels.push_back(name);
        break;
    case dsWeek:
    case dsDayOfYear:
        for (int n = 1; n <= (summary == dsWeek ? 52 : 365); ++n)
            labels.push_back(std::to_string(n));
        break;
    case dsNone:
        break;
    }
    return labels;
}

std::string SummaryLabelOf(const TZavDate &date, int32_t i, TZavDateSummary summary)
{
    switch (summary) {
    case dsDayOfWeek:
        return date.GetDayName(i);
    case dsMonth:
        return date.GetMonthName(i);
    case dsWeek:
        return date.GetISOWeekText(i);
    // Stands for dsDayOfYear; BuildGroupLabels does not come here with dsNone.
    default:
        return date.GetDayOfYearText(i);
    }
}

} // namespace

void SetDataChangedHandler(TDataChangedHandler handler)
{
    DataChangedHandler() = std::move(handler);
}

void NotifyDataChanged(const std::string &fileName, int kind)
{
    if (DataChangedHandler())
        DataChangedHandler()(fileName, kind);
}

int FirstCircularType()
{
    if (!CurrentData)
        return 0;
    for (int32_t i = 1; i <= CurrentData->GetVariableCount(); ++i) {
        const int type = CurrentData->GetVariable(i)->VarType;
        if (IsCircularType(type))
            return type;
    }
    return 0;
}

TZav2Dat::TZav2Dat()
{
    // The placeholder in slot 0. Loops that empty the vector stop at size 1 to keep it.
    m_variables.emplace_back();
}

TZav2Dat::~TZav2Dat()
{
    // Reset directly and not through ClearGrouping, so that destroying a data set does not call
    // the data-changed handler.
    Grouping.reset();
    while (m_variables.size() > 1)
        m_variables.pop_back();
    UnlockFile();
}

std::unique_ptr<TZav2Dat> TZav2Dat::CreateWithVariable(int typeCode, const std::string &title, int32_t capacity)
{
    auto data = std::make_unique<TZav2Dat>();
    // The range test relies on the circular codes being consecutive, from vtAngles to
    // vtCircPercent.
    const std::string name = typeCode >= vtAngles && typeCode <= vtCircPercent ? "Angles" : "";
    // An unknown code throws here, whereas AddVariable answers it with a null pointer. The owner
    // address stays good when data is returned, because only the unique_ptr moves.
    data->m_variables.push_back(CreateVariableOfType(typeCode, data.get(), capacity, name));
    data->Title = title;
    return data;
}

void TZav2Dat::Assign(const TZav2Dat &source)
{
    FileName = source.FileName;
    Title = source.Title;
    ReadOnly = source.ReadOnly;
    ModifiedCount = source.ModifiedCount;
    Prepared = source.Prepared;
    SetFilterActive(source.FilterActive != 0);
    SetFilterVar(source.FilterVar);
    // Must follow the two filter setters, since each of them sets FilteredStale to 1 and would
    // overwrite the copied value.
    FilteredStale = source.FilteredStale;
    UnlockFile();
    Grouping.reset();
    // Both point at variables that are about to be destroyed, and the source's pointers would lead
    // into the other data set.
    Hist2FirstVar = nullptr;
    Hist2SecondVar = nullptr;
    while (m_variables.size() > 1)
        m_variables.pop_back();
    for (int32_t i = 1; i <= source.GetVariableCount(); ++i) {
        const TZavVariable &from = *source.GetVariable(i);
        // Made by class and not by type code, so the copy has the class of the original before
        // Assign fills it.
        auto copy = CreateVariableLike(from, this, from.GetCapacity(), from.Name);
        copy->Assign(from);
        m_variables.push_back(std::move(copy));
    }
}

// The variable objects themselves change hands, so pointers to them stay valid. The filter
// settings of the two data sets, FilterVar and FilterActive, are not transferred.
void TZav2Dat::TakeVariables(TZav2Dat &source)
{
    ClearVariables();
    for (std::size_t i = 1; i < source.m_variables.size(); ++i) {
        // The variable must name its new owner, since the old data set may be gone before it.
        source.m_variables[i]->Owner = this;
        m_variables.push_back(std::move(source.m_variables[i]));
    }
    // Drops the slots emptied by the moves; ClearVariables then resets the source's histogram
    // pointers, flags and subgrouping.
    source.m_variables.resize(1);
    source.ClearVariables();
}

TZavVariable *TZav2Dat::GetVariable(int32_t index) const
{
    if (index < 1 || index > GetVariableCount())
        return nullptr;
    return m_variables[static_cast<size_t>(index)].get();
}

std::string TZav2Dat::GetVarName(int32_t index) const
{
    const TZavVariable *variable = GetVariable(index);
    return variable ? variable->Name : std::string();
}

void TZav2Dat::SetVarName(int32_t index, const std::string &name)
{
    if (TZavVariable *variable = GetVariable(index))
        variable->SetName(name);
}

TZavVariable *TZav2Dat::AddVariable(int typeCode, const std::string &name, int32_t position)
{
    std::unique_ptr<TZavVariable> variable;
    try {
        // Only an unknown type becomes a null result; other exceptions pass through to the caller.
        variable = CreateVariableOfType(typeCode, this, 20, name);
    } catch (const EZavUnknownVariableType &) {
        return nullptr;
    }
    TZavVariable *added = variable.get();
    if (position == -1 || position > GetVariableCount()) {
        m_variables.push_back(std::move(variable));
    } else {
        // Positions of 0 and below, other than -1, mean the front. With the placeholder in slot 0,
        // begin() + position is the slot of that number: position 2 puts the new variable between
        // the old 1 and 2.
        position = std::max<int32_t>(position, 1);
        m_variables.insert(m_variables.begin() + position, std::move(variable));
        AdjustIndexesAfterInsert(position);
    }
    return added;
}

// Called once the new variable is in place. A reference to the insertion point or beyond moves up:
// after an insert at 2, a source index of 3 becomes 4 and one of 1 stays. Since position is at
// least 1, a FilterVar or PairedVar of 0, meaning none, is left alone.
void TZav2Dat::AdjustIndexesAfterInsert(int32_t position)
{
    if (Grouping && position <= Grouping->SourceIndex)
        ++Grouping->SourceIndex;
    if (FilterVar >= position)
        ++FilterVar;
    for (int32_t i = 1; i <= GetVariableCount(); ++i)
        if (auto *number = dynamic_cast<TZavFloat *>(GetVariable(i)); number && number->PairedVar >= position)
            ++number->PairedVar;
}

// Called after the erase, so the loop runs over the remaining variables, whose references still
// hold the old numbers. After deleting variable 2, a PairedVar of 2 becomes 0 and one of 5 becomes
// 4.
void TZav2Dat::AdjustIndexesAfterDelete(int32_t index)
{
    // DeleteVariables has already cleared a subgrouping whose source is the deleted variable, so
    // what is left to adjust lies behind it.
    if (Grouping && Grouping->SourceIndex >= index)
        --Grouping->SourceIndex;
    // The filter goes with its variable.
    if (FilterVar == index) {
        // The setters also mark the filtered copy stale. The plain decrement below does not,
        // because the filter still uses the same variable.
        SetFilterVar(0);
        SetFilterActive(false);
    } else if (FilterVar > index) {
        --FilterVar;
    }
    for (int32_t i = 1; i <= GetVariableCount(); ++i) {
        auto *number = dynamic_cast<TZavFloat *>(GetVariable(i));
        if (!number)
            continue;
        if (number->PairedVar == index)
            number->PairedVar = 0;
        else if (number->PairedVar > index)
            --number->PairedVar;
    }
}

void TZav2Dat::AddVariables(int typeCode, int32_t position, int32_t n)
{
    // Read before the first insert: a new variable has no cases yet, and GetCaseCount would throw
    // on the unequal counts.
    const int32_t cases = GetCaseCount();
    for (int32_t k = 0; k < n; ++k) {
        TZavVariable *variable = AddVariable(typeCode, "", position);
        if (!variable)
            throw std::bad_alloc();
        variable->SetLength(cases, cases);
    }
}

void TZav2Dat::DeleteVariables(int32_t index, int32_t n)
{
    // The index stays put because each erase moves the next variable into its place. With 5
    // variables, index 4 and n 3, variables 4 and 5 go and the loop then stops.
    for (int32_t k = 0; k < n && index >= 1 && index <= GetVariableCount(); ++k) {
        TZavVariable *variable = GetVariable(index);
        // Done before the erase, while SourceIndex still means this variable and the handler still
        // finds it in the data set.
        if (Grouping && Grouping->SourceIndex == index)
            ClearGrouping();
        if (Hist2FirstVar == variable)
            Hist2FirstVar = nullptr;
        if (Hist2SecondVar == variable)
            Hist2SecondVar = nullptr;
        m_variables.erase(m_variables.begin() + index);
        AdjustIndexesAfterDelete(index);
    }
}

void TZav2Dat::ClearVariables()
{
    while (m_variables.size() > 1)
        m_variables.pop_back();
    Hist2FirstVar = nullptr;
    Hist2SecondVar = nullptr;
    // Whatever fills the data set next (a file, a snapshot) has not been
    // prepared, and the filtered copy no longer matches it.
    Prepared = 0;
    FilteredStale = 1;
    // Notifies even when there was no subgrouping. The handler then finds a data set without
    // variables.
    ClearGrouping();
}

int32_t TZav2Dat::MaxNameLength() const
{
    int32_t longest = 0;
    // Measures bytes, so a letter outside ASCII counts more than once in a UTF-8 name.
    for (int32_t i = 1; i <= GetVariableCount(); ++i)
        longest = std::max(longest, static_cast<int32_t>(GetVariable(i)->Name.size()));
    return longest;
}

void TZav2Dat::TrimStorage()
{
    for (int32_t i = 1; i <= GetVariableCount(); ++i)
        GetVariable(i)->SetLength(GetVariable(i)->Count, -1);
}

int32_t TZav2Dat::GetCaseCount() const
{
    // Without variables there are no cases, and variable 1 must not be asked for.
    if (GetVariableCount() == 0)
        return 0;
    const int32_t cases = GetVariable(1)->Count;
    for (int32_t i = 2; i <= GetVariableCount(); ++i)
        if (GetVariable(i)->Count != cases)
            throw EZavDataNotSynced();
    return cases;
}

void TZav2Dat::SetModified(bool value)
{
    // The counter can go below zero: undoing an edit after a save takes it from 0 to -1, which
    // IsModified rightly reports, as the data differ from the file again.
    ModifiedCount += value ? 1 : -1;
    // An undo changes the data as much as an edit does: the preparation
    // and the filtered copy must be made again either way.
    Prepared = 0;
    FilteredStale = 1;
}

bool TZav2Dat::LockFile()
{
    // The old lock goes first, so at most one file is held. After a failure none is, not even the
    // previous one.
    UnlockFile();
    try {
        m_lock = std::make_unique<TFileStream>(FileName, fmOpenReadWrite | fmShareDenyWrite);
    } catch (const std::exception &) {
        m_lock.reset();
    }
    return m_lock != nullptr;
}

void TZav2Dat::UnlockFile()
{
    m_lock.reset();
}

void TZav2Dat::SetFilterActive(bool value)
{
    FilterActive = value ? 1 : 0;
    FilteredStale = 1;
}

void TZav2Dat::SetFilterVar(int32_t index)
{
    FilterVar = index;
    FilteredStale = 1;
}

bool TZav2Dat::HasDateVariable() const
{
    for (int32_t i = 1; i <= GetVariableCount(); ++i)
        if (GetVariable(i)->VarType == vtDate)
            return true;
    return false;
}

bool TZav2Dat::CanConvertXY() const
{
    int32_t numeric = 0;
    for (int32_t i = 1; i <= GetVariableCount(); ++i)
        if (IsXYNumericType(GetVariable(i)->VarType))
            ++numeric;
    // Three numeric variables are not enough; the fourth makes this true. Variables count by type,
    // even when they hold no values.
    return numeric > 3;
}

// Judges by type alone; HasCircularAndLinearData asks the same but skips variables whose values
// are all missing.
bool TZav2Dat::HasCircularAndLinearVars() const
{
    bool circular = false, linear = false;
    for (int32_t i = 1; i <= GetVariableCount(); ++i) {
        circular = circular || IsCircularType(GetVariable(i)->VarType);
        linear = linear || GetVariable(i)->VarType == vtLinear;
    }
    return circular && linear;
}

bool TZav2Dat::HasCircularAndTwoNumeric() const
{
    bool circular = false;
    int32_t numeric = 0;
    for (int32_t i = 1; i <= GetVariableCount(); ++i) {
        const TZavVariable &variable = *GetVariable(i);
        if (IsEmptyVariable(variable))
            continue;
        circular = circular || IsCircularType(variable.VarType);
        if (IsNumberType(variable.VarType))
            ++numeric;
    }
    return circular && numeric >= 2;
}

bool TZav2Dat::HasTwoCircularSamples() const
{
    int32_t circular = 0;
    for (int32_t i = 1; i <= GetVariableCount(); ++i)
        if (IsCircularType(GetVariable(i)->VarType) && !IsEmptyVariable(*GetVariable(i)))
            ++circular;
    // A single circular variable is enough when a subgrouping can split it into samples.
    return circular > 1 || (circular == 1 && Grouping);
}

bool TZav2Dat::HasCircularAndLinearData() const
{
    bool circular = false, linear = false;
    for (int32_t i = 1; i <= GetVariableCount(); ++i) {
        const TZavVariable &variable = *GetVariable(i);
        if (IsEmptyVariable(variable))
            continue;
        circular = circular || IsCircularType(variable.VarType);
        linear = linear || variable.VarType == vtLinear;
    }
    return circular && linear;
}

bool TZav2Dat::HasCircularData() const
{
    for (int32_t i = 1; i <= GetVariableCount(); ++i)
        if (IsCircularType(GetVariable(i)->VarType) && !IsEmptyVariable(*GetVariable(i)))
            return true;
    return false;
}

bool TZav2Dat::HasVectorPairs() const
{
    for (int32_t i = 1; i <= GetVariableCount(); ++i)
        if (const auto *number = dynamic_cast<const TZavFloat *>(GetVariable(i)); number && number->GetPairedVar())
            return true;
    return false;
}

bool TZav2Dat::AllSameType() const
{
    // With no variable or just one there is nothing to compare, and the answer is true.
    for (int32_t i = 2; i <= GetVariableCount(); ++i)
        if (GetVariable(i)->VarType != GetVariable(1)->VarType)
            return false;
    return true;
}

bool TZav2Dat::CircularTypesAgree() const
{
    // 0 means that no circular variable has been met yet, so data without one also count as
    // agreeing.
    int type = 0;
    for (int32_t i = 1; i <= GetVariableCount(); ++i) {
        const int t = GetVariable(i)->VarType;
        if (!IsCircularType(t))
            continue;
        if (type != 0 && t != type)
            return false;
        type = t;
    }
    return true;
}

bool TZav2Dat::HasSubgroupVar() const
{
    for (int32_t i = 1; i <= GetVariableCount(); ++i)
        if (GetVariable(i)->VarType == vtSubgroup)
            return true;
    return false;
}

bool TZav2Dat::IsSubgroupLayout() const
{
    bool subgroup = false;
    int other = 0;
    for (int32_t i = 1; i <= GetVariableCount(); ++i) {
        const int t = GetVariable(i)->VarType;
        // Only the first subgroup variable is set aside; a second one is treated like any other
        // type. A subgroup with two linear variables passes, while a subgroup with angles and
        // linear does not.
        if (t == vtSubgroup && !subgroup) {
            subgroup = true;
            continue;
        }
        if (other != 0 && t != other)
            return false;
        other = t;
    }
    return subgroup;
}

void TZav2Dat::ClearVectorPairs()
{
    for (int32_t i = 1; i <= GetVariableCount(); ++i)
        if (auto *number = dynamic_cast<TZavFloat *>(GetVariable(i)))
            number->PairedVar = 0;
}

// The reference leads to SummaryLines, whose content the next call replaces. Variables of unequal
// length make GetCaseCount throw halfway, with only the file and title lines written.
const std::vector<std::string> &TZav2Dat::GetSummary()
{
    SummaryLines.clear();
    SummaryLines.push_back("File: " + FileName);
    SummaryLines.push_back("Title: " + Title);
    std::string counts = Format("%d variables and %d cases", GetVariableCount(), GetCaseCount());
    if (Grouping)
        counts += Format(", subgrouped by variable \"%s\"", Grouping->Name);
    if (HasVectorPairs()) {
        counts += "\r\nVector pairs: ";
        for (int32_t i = 1; i <= GetVariableCount(); ++i) {
            const auto *number = dynamic_cast<const TZavFloat *>(GetVariable(i));
            if (const TZavFloat *partner = number ? number->GetPairedVar() : nullptr)
                counts += number->Name + " & " + partner->Name + ", ";
        }
    }
    if (FilterActive) {
        if (const TZavVariable *filter = GetVariable(FilterVar))
            counts += "\r\nFiltering: " + Format("%s %s '%s'", filter->Name,
                                                 std::string(FilterRelationNames[filter->FilterRelation]),
                                                 filter->GetFilterText());
    }
    // One entry of the list, although it may hold several lines of text separated by "\r\n".
    SummaryLines.push_back(counts);
    SummaryLines.push_back("Variables:");
    for (int32_t i = 1; i <= GetVariableCount(); ++i)
        SummaryLines.push_back(Format("  %s - type %s", GetVariable(i)->Name, GetVariable(i)->GetTypeName()));
    return SummaryLines;
}

void TZav2Dat::SetGrouping(TZavVariable *variable, TZavDateSummary summary)
{
    if (!variable)
        return;
    if (Grouping) {
        // The summary matters for dates only. Choosing the current subgrouping again returns
        // without a rebuild, a question or a notification.
        if (Grouping->GetSourceVar() == variable && (variable->VarType != vtDate || Grouping->Summary == summary))
            return;
        ClearGrouping();
    }
    Grouping = std::make_unique<TZavTempGroup>(this, std::max<int32_t>(variable->Count, 1), variable->Name);
    // Source and summary must both be set before BuildGroupLabels, which reads them to choose the
    // labels.
    Grouping->SetSourceVar(variable);
    Grouping->SetSummaryType(summary);
    BuildGroupLabels();
    // The number of subgroups is known only after the labels are built. Summaries by week or day
    // of the year start from 52 or 365 labels, so they ask even for a few cases.
    if (Grouping->GetLabelCount() > 20) {
        const std::string question =
            Format("Large number of subgroups\r\n\r\nUsing variable %s as a subgrouping variable will result in "
                   "%d subgroups. Do you wish to continue?",
                   variable->Name, Grouping->GetLabelCount());
        // A "no" leaves the data without subgrouping; the previous one was cleared above and does
        // not come back.
        if (TaskMessageDlg(question, mtWarning, mbYesNo) == mrNo)
            Grouping.reset();
    }
    NotifyDataChanged(FileName, 0);
}

void TZav2Dat::ClearGrouping()
{
    Grouping.reset();
    NotifyDataChanged(FileName, 0);
}

void TZav2Dat::BuildGroupLabels()
{
    if (!Grouping)
        return;
    TZavVariable *source = Grouping->GetSourceVar();
    if (!source)
        return;
    Grouping->SetLength(source->Count, -1);
    const auto *date = dynamic_cast<const TZavDate *>(source);
    if (date && Grouping->Summary != dsNone) {
        // Set before the cases are filled in, so that the groups follow the calendar and not the
        // order in which the cases name them.
        Grouping->Labels = FixedSummaryLabels(Grouping->Summary);
        Grouping->Count = 0;
        // Each case gets a label or a missing mark, which keeps case i of the subgrouping in step
        // with case i of the source.
        for (int32_t i = 1; i <= source->Count; ++i) {
            const std::string label = SummaryLabelOf(*date, i, Grouping->Summary);
            if (label.empty())
                Grouping->SetMissingValue(i);
            else
                Grouping->SetAsString(i, label);
        }
    } else {
        // Other variables, and dates without a summary, are grouped by their own values.
        Grouping->Assign(*source);
    }
}

} // namespace zav
