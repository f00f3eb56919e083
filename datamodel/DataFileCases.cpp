/*
 * Turns the tokens of a data file into stored cases, one row at a time. The constructor sorts each
 * variable once into a token form, so that ReadCase need not look at types again. SetCase then
 * tries the in-place readers for that form and hands whatever they decline to the variable's own
 * SetFileText. Since columns are read in variable order from one stream, every path has to consume
 * exactly one token per column, or the later columns would take the wrong ones.
 */
#include "datamodel/DataFileCases.h"

#include "base/Exceptions.h"
#include "datamodel/CircConvert.h"
#include "datamodel/DataFileStream.h"
#include "datamodel/DataFileText.h"
#include "datamodel/DateVariable.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavFloat.h"
#include "datamodel/ZavLabel.h"
#include "datamodel/ZavMarkers.h"
#include "datamodel/ZavVarType.h"

#include <string>
#include <string_view>

namespace zav {

namespace {

// The next token, and whether it stood between double quotes: the writer
// quotes every label text and writes a missing label as a bare ".", so
// only a bare "." is a missing label.
std::string_view ReadTokenNotingQuotes(TDataFileStream &stream, bool &quoted)
{
    quoted = false;
    char c = 0;
    while (stream.Read(&c, 1) == 1) {
        if (static_cast<unsigned char>(c) < 33)
            continue;
        quoted = c == '"';
        // The byte just read may be the first of the token or its opening quote, so it is put back
        // for ReadTokenView to see.
        stream.Seek(-1, TSeekOrigin::Current);
        break;
    }
    return stream.ReadTokenView();
}

} // namespace

TDataFileCases::TDataFileCases(TZav2Dat &data, bool windows1252) : m_windows1252(windows1252)
{
    for (int32_t v = 1; v <= data.GetVariableCount(); ++v) {
        TColumn column;
        column.Variable = data.GetVariable(v);
        const int type = column.Variable->VarType;
        column.Form = FormOf(type);
        // The cast is to a reference, so a number form on a variable that is no TZavFloat throws
        // here instead of leaving a null Number for Store.
        if (column.Form != TTokenForm::Label && column.Form != TTokenForm::Other)
            column.Number = &dynamic_cast<TZavFloat &>(*column.Variable);
        column.Angles = IsCircularType(type);
        m_columns.push_back(column);
    }
}

TDataFileCases::TTokenForm TDataFileCases::FormOf(int type)
{
    switch (type) {
    // The classes whose SetFileText is TZavFloat's: a number in the user's
    // unit.
    case vtLinear:
    case vtAngles:
    case vtAxial:
    case vtCircProport:
    case vtCircPercent:
    case vtCompass:
        return TTokenForm::Number;
    case vtTime:
        return TTokenForm::Time;
    case vtDate:
        return TTokenForm::Date;
    case vtLabel:
        return TTokenForm::Label;
    default:
        return TTokenForm::Other;
    }
}

bool TDataFileCases::ReadCase(TDataFileStream &stream, int32_t i)
{
    bool taken = true;
    for (const TColumn &column : m_columns) {
        try {
            SetCase(column, stream, i);
        } catch (const EAbort &) {
            // An abort has to leave the loop; taken as an ordinary failure it would only make one
            // case missing and reading would go on.
            throw;
        } catch (const Exception &) {
            // In SetCase the token is consumed before its text is judged, so after a rejected text
            // the next column still starts at its own token.
            column.Variable->SetMissingValue(i);
            taken = false;
        }
    }
    return taken;
}

void TDataFileCases::SetCase(const TColumn &column, TDataFileStream &stream, int32_t i) const
{
    double stored = 0;
    if (column.Form == TTokenForm::Label) {
        SetLabelCase(column, stream, i);
        return;
    }
    // A refusal leaves the token itself unread, so ReadTokenView below gets it whole. ToStored is
    // needed because the file holds the user's unit.
    if (column.Form == TTokenForm::Number && stream.ReadPlainDecimalToken(stored)) {
        Store(column, i, column.Number->ToStored(stored));
        return;
    }
    const std::string_view token = stream.ReadTokenView();
    if (StoredValueOf(column.Form, token, stored))
        Store(column, i, stored);
    else
        column.Variable->SetFileText(i, std::string(token));
}

bool TDataFileCases::StoredValueOf(TTokenForm form, std::string_view token, double &stored)
{
    if (form == TTokenForm::Other)
        return false;
    if (token == ".") {
        stored = MissingValue;
        return true;
    }
    // A Number token other than "." matches neither reader, so it gives false and goes to
    // SetFileText.
    return (form == TTokenForm::Time && ReadStrictTime(token, stored)) ||
           (form == TTokenForm::Date && ReadIsoDate(token, stored));
}

void TDataFileCases::SetLabelCase(const TColumn &column, TDataFileStream &stream, int32_t i) const
{
    auto &label = static_cast<TZavLabel &>(*column.Variable);
    bool quoted = false;
    const std::string text = FileTokenText(ReadTokenNotingQuotes(stream, quoted), m_windows1252);
    if (quoted)
        label.SetQuotedFileText(i, text);
    else
        label.SetFileText(i, text);
}

inline void TDataFileCases::Store(const TColumn &column, int32_t i, double stored)
{
    // Anything but a plain angle is left to SetDat to judge.
    const bool accepted = !column.Angles || (stored >= 0 && stored <= 360);
    if (!accepted || !column.Number->AppendStored(i, stored))
        column.Number->SetDat(i, stored);
}

} // namespace zav
