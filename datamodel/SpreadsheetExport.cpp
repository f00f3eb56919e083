#include "datamodel/SpreadsheetExport.h"

#include "datamodel/DataFileText.h"
#include "datamodel/Zav2Dat.h"
#include "foundation/StrFormat.h"
#include "foundation/TextStream.h"

#include <cerrno>
#include <filesystem>
#include <unistd.h>

namespace zav {

namespace {

namespace fs = std::filesystem;

bool IsNumberCell(int type)
{
    return type == vtAngles || type == vtAxial || type == vtWeekOfYear || type == vtDayOfYear || type == vtLinear;
}

std::string Field(const std::string &text, char delimiter)
{
    if (text.find_first_of(std::string{delimiter, '"', '\r', '\n'}) == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted.push_back('"');
        quoted.push_back(c);
    }
    return quoted + "\"";
}

std::string CellText(const TZavVariable &variable, int32_t i)
{
    if (variable.IsMissing(i) || variable.IsEmpty(i))
        return {};
    if (IsNumberCell(variable.VarType))
        return GeneralNumberText(variable.GetAsFloat(i));
    return variable.GetAsString(i);
}

void WriteDelimited(TZav2Dat &data, TTextStream &stream, char delimiter)
{
    const int32_t variables = data.GetVariableCount();
    std::string line;
    for (int32_t v = 1; v <= variables; ++v) {
        if (v > 1)
            line.push_back(delimiter);
        line += Field(data.GetVariable(v)->Name, delimiter);
    }
    stream.WriteLine(line);
    const int32_t cases = data.GetCaseCount();
    for (int32_t i = 1; i <= cases; ++i) {
        line.clear();
        for (int32_t v = 1; v <= variables; ++v) {
            if (v > 1)
                line.push_back(delimiter);
            line += Field(CellText(*data.GetVariable(v), i), delimiter);
        }
        stream.WriteLine(line);
    }
}

} // namespace

void ExportSpreadsheet(TZav2Dat &data, const std::string &fileName, int code)
{
    if (code != secCommaText && code != secTabText)
        throw Exception(Format("Export to this spreadsheet format (code %d) is not available", code));
    const std::string temp = fs::path(fileName).replace_extension(".$%$").string();
    try {
        {
            TTextStream stream(temp, fmCreate);
            WriteDelimited(data, stream, code == secCommaText ? ',' : '\t');
            stream.Flush();
            if (::fsync(stream.Handle()) != 0)
                throw EWriteError(Format("Cannot write file \"%s\"", temp), errno);
        }
        fs::rename(temp, fileName);
    } catch (...) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw;
    }
}

} // namespace zav
