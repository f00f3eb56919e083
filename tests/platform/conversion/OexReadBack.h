#pragma once

// Reads a file back through the library's operations, as the import
// does: names, kinds and the values row by row.

#include "platform/conversion/OpenEx.h"

#include <string>
#include <vector>

namespace zavtest {

struct OexReadResult {
    int result = zav::oexOK; // first failure, or oexOK
    std::string message;
    std::vector<std::string> names;
    std::vector<int> kinds;
    std::vector<std::vector<zav::TOexValue>> rows;
    std::vector<std::string> pages;
    zav::TOexOmissions omissions;
};

inline bool IsWorksheetCode(int fileType)
{
    return fileType == zav::oftLotus12 || fileType == zav::oftQuattro || fileType == zav::oftSymphony ||
           fileType == zav::oftLotus35;
}

// namesRow: 0-based row of the names, or -1 for names made up; page: the
// worksheet's sheet.
inline OexReadResult ReadOexFile(int fileType, const std::string &fileName, int namesRow = 0, int page = 0)
{
    OexReadResult out;
    auto env = zav::OEX_OpenEnvironment();
    const auto fail = [&](int result) {
        out.result = result;
        out.message = env->OEX_CopyErrorMsg();
        return out;
    };
    int result = env->OEX_OpenInputFile(fileType, fileName);
    if (result < 0)
        return fail(result);
    const bool sheet = IsWorksheetCode(fileType);
    if (sheet) {
        env->OEX_SetWksPage(page);
        for (int p = 0; p < env->OEX_GetWksNPages(); ++p)
            out.pages.push_back(env->OEX_GetWksPageName(p));
        env->OEX_SetWksNameRow(namesRow < 0 ? 1 : 0, 0);
        if (namesRow > 0)
            env->OEX_SetWksRange(namesRow, 0, 2147483647, 2147483647);
    }
    const int columns = env->OEX_ReadDict();
    if (columns < 0)
        return fail(columns);
    for (int c = 0; c < columns; ++c) {
        out.names.push_back(env->OEX_CopyVarName(c));
        out.kinds.push_back(env->OEX_GetVarType(c));
    }
    const auto fetch = [&](auto get) {
        std::vector<zav::TOexValue> row(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            zav::TOexValue value;
            if (get(c, value.number, value.text, value.kind) != 0)
                value.kind = zav::okAbsent;
            row[static_cast<std::size_t>(c)] = value;
        }
        out.rows.push_back(row);
    };
    if (sheet) {
        const int rows = env->OEX_CellGetNRowsInSheet(0);
        if (rows < 0)
            return fail(rows);
        const int offset = namesRow;
        for (int n = 1; n <= rows; ++n) {
            const int handle = env->OEX_CellGetRowHandle(0, n + offset);
            if (handle < 0)
                break;
            fetch([&](int c, double &v, std::string &t, int &k) { return env->OEX_CellGetData(handle, c, v, t, k); });
        }
    } else {
        for (;;) {
            result = env->OEX_ReadRecord();
            if (result == zav::oexDamaged)
                return fail(result);
            if (result < 0)
                break;
            if (result > 0)
                continue;
            fetch([&](int c, double &v, std::string &t, int &k) { return env->OEX_GetVarData(c, v, t, k); });
        }
    }
    out.omissions = env->OEX_GetOmissions();
    env->OEX_CloseFiles();
    return out;
}

} // namespace zavtest
