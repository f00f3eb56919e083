#include "datamodel/ConversionExport.h"

#include "base/StrFormat.h"
#include "datamodel/DataFileProgress.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavFloat.h"
#include "foundation/MessageSink.h"
#include "foundation/QuotedList.h"
#include "foundation/StatusCtrls.h"
#include "platform/conversion/OpenEx.h"

#include <algorithm>

namespace zav {

namespace {

constexpr int MaxFieldWidth = 250;
constexpr int MaxDecimals = 14;

bool IsNumberType(int type)
{
    return (type >= vtAngles && type <= vtCircPercent) || type == vtLinear;
}

int KindOfType(int type)
{
    if (IsNumberType(type))
        return okNumber;
    if (type == vtTime)
        return okTime;
    if (type == vtDate)
        return okDate;
    return okText;
}

void CheckLimits(const TZav2Dat &data, int code)
{
    const TOexLimits limits = OexFormatLimits(code);
    if (limits.formatName == nullptr)
        throw Exception(Format("Export to this file type (code %d) is not available", code));
    if (data.GetCaseCount() > limits.maxCases || data.GetVariableCount() > limits.maxFields)
        throw Exception(Format("%s files hold at most %d cases and %d variables.", limits.formatName,
                               limits.maxCases, limits.maxFields));
}

// Throws the library's message when result is a failure.
void Check(const TOexEnvironment &env, int result)
{
    if (result < 0)
        throw Exception(env.OEX_CopyErrorMsg());
}

void PassCase(TOexEnvironment &env, int field, const TZavVariable &variable, int32_t i)
{
    if (variable.IsMissing(i) || variable.IsEmpty(i)) {
        env.OEX_SetVarMissing(field);
        return;
    }
    switch (KindOfType(variable.VarType)) {
    case okNumber:
        env.OEX_SetVarDouble(field, variable.GetAsFloat(i));
        break;
    case okTime: {
        const TOexDateParts clock = TOexEnvironment::OEX_FromIDate(variable.GetAsDateTime(i));
        env.OEX_SetVarDouble(field, TOexEnvironment::OEX_ToIDate({0, 0, 0, clock.hour, clock.minute, clock.second}));
        break;
    }
    case okDate: {
        // With its time of day: the file keeps it where its format can.
        const TOexDateParts when = TOexEnvironment::OEX_FromIDate(variable.GetAsDateTime(i));
        env.OEX_SetVarDouble(field, TOexEnvironment::OEX_ToIDate(when));
        break;
    }
    default:
        env.OEX_SetVarString(field, variable.GetAsString(i));
        break;
    }
}

// One line of the warning: how often a loss happened and where.
std::string LossLine(const TOexLoss &loss, const char *format)
{
    if (loss.count == 0)
        return {};
    return Format(format, static_cast<long long>(loss.count), QuotedList(loss.fields));
}

void WarnLosses(const TOexLosses &losses)
{
    std::string lines = LossLine(losses.cutTexts, "\r\n%lld texts of %s were cut to their field's width.") +
                        LossLine(losses.replacedChars,
                                 "\r\n%lld characters of %s that the file cannot hold were written as \"?\".") +
                        LossLine(losses.roundedNumbers,
                                 "\r\n%lld numbers of %s were rounded to the decimals their field holds.");
    if (!losses.timesDropped.empty())
        lines += Format("\r\nThe dates of %s were written without their time of day: a date field of this file "
                        "holds the day alone.",
                        QuotedList(losses.timesDropped));
    if (!losses.renamed.empty()) {
        std::vector<std::string> names, written;
        for (const auto &[name, field] : losses.renamed) {
            names.push_back(name);
            written.push_back(field);
        }
        lines += Format("\r\nThe names %s were written as %s: a field name of this file holds fewer characters, "
                        "or not these.",
                        QuotedList(names), QuotedList(written));
    }
    if (!lines.empty())
        TaskMessageDlg("Some values did not fit the file:\r\n" + lines, mtWarning, mbOK);
}

} // namespace

int ConversionFieldWidth(const TZav2Dat &data, int32_t variable, int code, int decimals)
{
    const TZavVariable &v = *data.GetVariable(variable);
    int width = 0;
    if (v.VarType >= vtAngles && v.VarType <= vtCircPercent)
        width = 3 + decimals + 1;
    else if (v.VarType == vtLinear)
        width = 10 + decimals + 1;
    else if (v.VarType == vtTime || v.VarType == vtDate)
        width = 8;
    else
        width = v.MaxStringLength();
    if (code != oftDBase && code != oftParadox)
        width = std::max(width, data.MaxNameLength());
    return std::min(width, MaxFieldWidth);
}

void ExportThroughConversion(TZav2Dat &data, const std::string &fileName, int code)
{
    CheckLimits(data, code);
    LoadOpenExDll();
    TFileProgress progress("Exporting data...");
    const int32_t cases = data.GetCaseCount();
    // The cases handed to the library, then the records it writes.
    progress.SetTotal(2 * int64_t{cases});
    auto env = OEX_OpenEnvironment();
    const int32_t variables = data.GetVariableCount();
    const int decimals = std::min(EditorDecimals(), MaxDecimals);
    bool written = false;
    try {
        Check(*env, env->OEX_InitUserDict(variables));
        for (int32_t v = 1; v <= variables; ++v)
            Check(*env, env->OEX_AddUserVar(v - 1, data.GetVariable(v)->Name, KindOfType(data.GetVariable(v)->VarType),
                                            ConversionFieldWidth(data, v, code, decimals), decimals));
        env->OEX_TxtWriteVnames(1);
        if (env->OEX_OpenOutFile(code, fileName) < 0)
            ErrorMsg(env->OEX_CopyErrorMsg(), 0, true);
        env->OEX_SetWriteProgress([](int32_t) {
            if (StatusCtrls)
                StatusCtrls->StepProgress(TOexOutTable::WriteProgressStep);
        });
        for (int32_t i = 1; i <= cases; ++i) {
            for (int32_t v = 1; v <= variables; ++v)
                PassCase(*env, v - 1, *data.GetVariable(v), i);
            Check(*env, env->OEX_WriteRecord());
            if (StatusCtrls)
                StatusCtrls->StepProgressEvery(i, 100);
        }
        Check(*env, env->OEX_CloseFiles());
        written = true;
    } catch (...) {
        if (!written) {
            env->OEX_CancelOutput();
            env->OEX_CloseFiles();
        }
        OEX_CloseEnvironment(env);
        FreeOpenExDll();
        throw;
    }
    const TOexLosses losses = env->WriteLosses();
    OEX_CloseEnvironment(env);
    FreeOpenExDll();
    progress.Reset();
    WarnLosses(losses);
}

} // namespace zav
