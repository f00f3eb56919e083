/*
 * Keeps one text per case and converts it to and from numbers, variants and file tokens. The
 * setters, except SetEmpty, end in SetText, which normalises the text, stores it and then raises
 * the case count. The string, number and file readers test for the two marker texts first, while
 * the filter test and the variant reader take the stored text as it is.
 */
#include "datamodel/ZavLabel.h"

#include "datamodel/NumberText.h"
#include "foundation/PlxDLib.h"
#include "foundation/StrToInt.h"

#include <algorithm>

namespace zav {

TZavLabel::TZavLabel(TZavVarOwner *owner, int32_t capacity, const std::string &name)
    : TZavVariable(owner, vtLabel)
{
    FinishCreate(capacity, name);
}

void TZavLabel::SetText(int32_t i, const std::string &text)
{
    EnsureCell(i);
    std::string stored = text;
    // The markers are stored untouched, since SetMissingValue itself comes through here. Other
    // text is changed: a "b" becomes a 'b', so GetFileText can put double quotes around it, and
    // three blanks become MissingLabel.
    if (stored != MissingLabel && stored != EmptyLabel) {
        stored = TrimSpaces(stored);
        std::replace(stored.begin(), stored.end(), '"', '\'');
        if (stored.empty())
            stored = MissingLabel;
    }
    Data.SetItem(i, stored);
    ExtendCountTo(i);
}

std::string TZavLabel::GetAsString(int32_t i) const
{
    return HoldsNoValue(i) ? std::string() : GetText(i);
}

void TZavLabel::SetAsVariant(int32_t i, const TVariant &value)
{
    if (IsMissingVariant(value) || IsEmptyVariant(value))
        SetMissingValue(i);
    else
        SetText(i, VariantToString(value));
}

int32_t TZavLabel::AddString(const std::string &text)
{
    SetText(Count + 1, text);
    return Count;
}

double TZavLabel::GetAsFloat(int32_t i) const
{
    if (IsMissing(i))
        return MissingValue;
    if (IsEmpty(i))
        return EmptyValue;
    const auto number = TextToFloat(GetText(i));
    return number ? *number : InvalidValue;
}

void TZavLabel::SetAsFloat(int32_t i, double value)
{
    if (value == MissingValue || value == MissingInt)
        SetMissingValue(i);
    else
        SetText(i, FloatToGeneralText(value));
}

int32_t TZavLabel::GetAsInteger(int32_t i) const
{
    // Missing, empty and non-numeric text all give EmptyInt, so a caller cannot tell them apart by
    // this result.
    if (HoldsNoValue(i))
        return EmptyInt;
    const auto number = TextToInteger(GetText(i));
    return number ? *number : EmptyInt;
}

std::string TZavLabel::GetFileText(int32_t i) const
{
    return HoldsNoValue(i) ? std::string(".") : "\"" + GetText(i) + "\"";
}

void TZavLabel::SetFileText(int32_t i, const std::string &token)
{
    CheckFileToken(token);
    if (token == ".")
        SetMissingValue(i);
    else
        SetText(i, token);
}

void TZavLabel::SetQuotedFileText(int32_t i, const std::string &token)
{
    SetText(i, token);
}

bool TZavLabel::FailsFilter(int32_t i) const
{
    // A missing case compares as its marker text.
    return TextFailsFilter(GetText(i), FilterRelation, FilterText);
}

void TZavLabel::Assign(const TZavVariable &source)
{
    ConvertOnce(*this, [&] {
        if (const auto *label = dynamic_cast<const TZavLabel *>(&source)) {
            Data.AssignSkipping(label->Data, nullptr);
            Count = label->Count;
        } else {
            // A zero count empties the cells, old text included; CopyMissing and SetText then
            // raise Count again case by case.
            SetLength(source.GetCapacity(), 0);
            for (int32_t i = 1; i <= source.Count; ++i)
                if (!CopyMissing(source, i))
                    SetText(i, source.GetAsString(i));
            Count = source.Count;
        }
    });
    TZavVariable::Assign(source);
}

} // namespace zav
