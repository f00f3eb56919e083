#pragma once

// Helpers of the conversion library's tests: a small table written
// through the operations, and what an outside checker printed.

#include "platform/conversion/OpenEx.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace zavtest {

// One field of a table to write, with its values as the export passes
// them: numbers (NaN missing) or texts (empty missing).
struct OexFieldData {
    zav::TOexField field;
    std::vector<double> numbers;
    std::vector<std::string> texts;
};

// Writes the fields through a fresh environment; the library's result
// (and message) of the first failing step, or oexOK.
inline int WriteOexFile(int fileType, const std::string &fileName, const std::vector<OexFieldData> &fields,
                        std::string *message = nullptr, zav::TOexLosses *losses = nullptr)
{
    auto env = zav::OEX_OpenEnvironment();
    const auto check = [&](int result) {
        if (result < 0 && message != nullptr)
            *message = env->OEX_CopyErrorMsg();
        return result;
    };
    if (check(env->OEX_InitUserDict(static_cast<int>(fields.size()))) < 0)
        return zav::oexFailed;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto &f = fields[i].field;
        if (check(env->OEX_AddUserVar(static_cast<int>(i), f.name, f.kind, f.width, f.decimals)) < 0)
            return zav::oexFailed;
    }
    env->OEX_TxtWriteVnames(1);
    if (check(env->OEX_OpenOutFile(fileType, fileName)) < 0)
        return zav::oexFailed;
    const std::size_t records = fields.empty() ? 0
                                               : std::max(fields[0].numbers.size(), fields[0].texts.size());
    for (std::size_t r = 0; r < records; ++r) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].field.kind == zav::okText) {
                if (fields[i].texts[r].empty())
                    env->OEX_SetVarMissing(static_cast<int>(i));
                else
                    env->OEX_SetVarString(static_cast<int>(i), fields[i].texts[r]);
            } else if (std::isnan(fields[i].numbers[r])) {
                env->OEX_SetVarMissing(static_cast<int>(i));
            } else {
                env->OEX_SetVarDouble(static_cast<int>(i), fields[i].numbers[r]);
            }
        }
        if (check(env->OEX_WriteRecord()) < 0) {
            env->OEX_CancelOutput();
            env->OEX_CloseFiles();
            return zav::oexFailed;
        }
    }
    const int closed = check(env->OEX_CloseFiles());
    if (losses != nullptr)
        *losses = env->WriteLosses();
    return closed;
}

// Standard output of a shell command.
inline std::string RunCapture(const std::string &command)
{
    std::string out;
    if (FILE *pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

} // namespace zavtest
