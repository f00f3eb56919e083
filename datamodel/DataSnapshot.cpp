#include "datamodel/DataSnapshot.h"

#include "datamodel/Zav2DatEditing.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ZavExceptions.h"
#include "datamodel/ZavFloat.h"
#include "foundation/StreamHelpers.h"

#include <algorithm>
#include <new>
#include <variant>
#include <vector>

namespace zav {

namespace {

// Each pair costs two int32 in the snapshot.
constexpr int64_t PairSize = 8;

void SavePairs(const TZav2Dat &data, TStream &stream)
{
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i)
        if (const auto *number = dynamic_cast<const TZavFloat *>(data.GetVariable(i));
            number && number->GetPairedVar())
            pairs.emplace_back(i, number->PairedVar);
    stream.WriteInt32(static_cast<int32_t>(pairs.size()));
    for (const auto &[variable, partner] : pairs) {
        stream.WriteInt32(variable);
        stream.WriteInt32(partner);
    }
}

void LoadPairs(TZav2Dat &data, TStream &stream)
{
    if (stream.Remaining() < 4)
        return;
    const int32_t count = stream.ReadCheckedCount(PairSize);
    for (int32_t k = 0; k < count; ++k) {
        const int32_t variable = stream.ReadInt32();
        const int32_t partner = stream.ReadInt32();
        auto *circular = dynamic_cast<TZavFloat *>(data.GetVariable(variable));
        const auto *number = dynamic_cast<const TZavFloat *>(data.GetVariable(partner));
        if (circular && IsCircularType(circular->VarType) && number)
            circular->SetPairedVar(number);
    }
}

// How a variable's filter value is written: a number in storage units or
// a text.
enum TFilterValueForm : uint8_t { fvNumber = 0, fvText = 1 };

// Each filter costs at least its index, relation and form.
constexpr int64_t FilterSize = 6;

// The filter relations and values of the variables, so that undoing an
// edit leaves an active filter filtering as before.
void SaveFilters(const TZav2Dat &data, TStream &stream)
{
    std::vector<int32_t> filtered;
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i)
        if (data.GetVariable(i)->FilterRelation != frNone)
            filtered.push_back(i);
    stream.WriteInt32(static_cast<int32_t>(filtered.size()));
    for (const int32_t i : filtered) {
        const TZavVariable &variable = *data.GetVariable(i);
        stream.WriteInt32(i);
        stream.WriteByte(variable.FilterRelation);
        const TVariant value = variable.GetFilterValue();
        if (std::holds_alternative<std::string>(value)) {
            stream.WriteByte(fvText);
            WriteStrToStream(stream, std::get<std::string>(value));
        } else {
            stream.WriteByte(fvNumber);
            stream.WriteDouble(VariantToDouble(value));
        }
    }
}

void LoadFilters(TZav2Dat &data, TStream &stream)
{
    if (stream.Remaining() < 4)
        return;
    const int32_t count = stream.ReadCheckedCount(FilterSize);
    for (int32_t k = 0; k < count; ++k) {
        const int32_t index = stream.ReadInt32();
        const uint8_t relation = stream.ReadByte();
        const TVariant value = stream.ReadByte() == fvText ? TVariant(ReadStrFromStream(stream))
                                                            : TVariant(stream.ReadDouble());
        TZavVariable *variable = data.GetVariable(index);
        if (!variable || relation >= FilterRelationNames.size())
            continue;
        variable->FilterRelation = static_cast<TZavFilterRelation>(relation);
        variable->SetFilterValue(value);
    }
}

// The circular variables whose grouping the user has settled, so that
// undoing an edit never asks the grouped-data question again.
void SaveGroupingAnswers(const TZav2Dat &data, TStream &stream)
{
    std::vector<int32_t> settled;
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i)
        if (const auto *circular = dynamic_cast<const TZavCircular *>(data.GetVariable(i));
            circular && circular->GroupingAsked)
            settled.push_back(i);
    stream.WriteInt32(static_cast<int32_t>(settled.size()));
    for (const int32_t i : settled)
        stream.WriteInt32(i);
}

void LoadGroupingAnswers(TZav2Dat &data, TStream &stream)
{
    if (stream.Remaining() < 4)
        return;
    const int32_t count = stream.ReadCheckedCount(4);
    for (int32_t k = 0; k < count; ++k)
        if (auto *circular = dynamic_cast<TZavCircular *>(data.GetVariable(stream.ReadInt32())))
            circular->SetGroupingAsked(true);
}

// A whole-variable block keeps the pair of each copy: a partner inside
// the block by its position there, one outside by its index in the data
// set, negated.
int32_t BlockPartner(int32_t partner, int32_t firstVar, int32_t lastVar)
{
    if (partner >= firstVar && partner <= lastVar)
        return partner - firstVar + 1;
    return partner > 0 ? -partner : 0;
}

// The pair of a pasted variable: a partner inside the block where the
// block's column went, one outside at the index it had (the block goes
// back where it came from). A pair that makes no vector is dropped.
void RestorePartner(TZav2Dat &data, TZavFloat &pasted, const TZavFloat *copy, int32_t column)
{
    const int32_t stored = copy ? copy->PairedVar : 0;
    pasted.PairedVar = 0;
    const int32_t partner = stored > 0 ? std::max(column, 1) + stored - 1 : -stored;
    if (stored != 0 && IsCircularType(pasted.VarType) && dynamic_cast<const TZavFloat *>(data.GetVariable(partner)) &&
        data.GetVariable(partner) != &pasted)
        pasted.PairedVar = partner;
}

TZavVariable &AddLike(TZav2Dat &dest, const TZavVariable &model, int32_t position = -1)
{
    TZavVariable *variable = dest.AddVariable(model.VarType, model.Name, position);
    if (!variable)
        throw std::bad_alloc();
    return *variable;
}

} // namespace

void SaveToStream(const TZav2Dat &data, TStream &stream)
{
    WriteStrToStream(stream, data.Title);
    stream.WriteInt32(data.GetVariableCount());
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i) {
        const TZavVariable &variable = *data.GetVariable(i);
        stream.WriteByte(variable.VarType);
        variable.SaveToStream(stream);
    }
    SavePairs(data, stream);
    SaveFilters(data, stream);
    SaveGroupingAnswers(data, stream);
}

void LoadFromStream(TZav2Dat &data, TStream &stream)
{
    // The snapshot is read whole into a data set of its own: one that
    // fails half-way leaves the data set exactly as it was.
    TZav2Dat staged;
    staged.Title = ReadStrFromStream(stream);
    // Every variable takes at least its type byte.
    const int32_t count = stream.ReadCheckedCount(1);
    for (int32_t i = 1; i <= count; ++i) {
        const uint8_t type = stream.ReadByte();
        if (type < vtAngles || type > vtSubgroup)
            throw EZavUnknownVariableType(UnknownTypeReadMsg);
        TZavVariable *variable = staged.AddVariable(type, "");
        if (!variable)
            throw std::bad_alloc();
        variable->LoadFromStream(stream);
    }
    LoadPairs(staged, stream);
    LoadFilters(staged, stream);
    LoadGroupingAnswers(staged, stream);
    data.TakeVariables(staged);
    data.Title = staged.Title;
}

void CopyBlockTo(const TZav2Dat &data, TZav2Dat &dest, int32_t firstVar, int32_t lastVar, int32_t firstRow,
                 int32_t lastRow)
{
    dest.DeleteVariables(1, dest.GetVariableCount());
    for (int32_t v = firstVar; v <= lastVar; ++v) {
        const TZavVariable *source = data.GetVariable(v);
        if (!source)
            continue;
        TZavVariable &copy = AddLike(dest, *source);
        if (firstRow <= 0) {
            copy.Assign(*source);
            if (auto *number = dynamic_cast<TZavFloat *>(&copy))
                number->PairedVar = BlockPartner(number->PairedVar, firstVar, lastVar);
            continue;
        }
        copy.SetName(source->Name);
        const int32_t last = std::min(lastRow, source->Count);
        for (int32_t i = firstRow; i <= last; ++i)
            copy.SetAsVariant(i - firstRow + 1, source->GetAsVariant(i));
    }
}

void PasteData(TZav2Dat &data, const TZav2Dat &source, int32_t column, int32_t row)
{
    if (row <= 0) {
        // Every column goes in before any pair is set, so that no later
        // insertion moves a partner index already set.
        std::vector<TZavVariable *> pasted;
        for (int32_t i = 1; i <= source.GetVariableCount(); ++i) {
            const TZavVariable &from = *source.GetVariable(i);
            pasted.push_back(&AddLike(data, from, column + i - 1));
            pasted.back()->Assign(from);
        }
        for (int32_t i = 1; i <= source.GetVariableCount(); ++i)
            if (auto *number = dynamic_cast<TZavFloat *>(pasted[static_cast<size_t>(i - 1)]))
                RestorePartner(data, *number, dynamic_cast<const TZavFloat *>(source.GetVariable(i)), column);
        return;
    }
    const int32_t blockCases = source.GetCaseCount();
    if (column < 0) {
        InsertCases(data, row, blockCases);
        column = 1;
    }
    const int32_t lastRow = row + blockCases - 1;
    if (data.GetCaseCount() < lastRow)
        SetSize(data, lastRow, data.GetVariableCount());
    for (int32_t i = 1; i <= source.GetVariableCount(); ++i) {
        const TZavVariable &from = *source.GetVariable(i);
        TZavVariable *to = data.GetVariable(column + i - 1);
        if (!to)
            continue;
        for (int32_t j = 1; j <= from.Count; ++j)
            to->SetAsVariant(row + j - 1, from.GetAsVariant(j));
    }
}

} // namespace zav
