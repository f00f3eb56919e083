/*
 * Refuses tables that are too large for a data set or implausible for the file they come from.
 * MaxCellsOfFile and MaxCellsOfValues turn bytes or stored values into a largest cell count, and
 * the file checks compare a claimed table with it. A check returns quietly when the size is
 * acceptable and throws otherwise, so callers must run it before they build or change anything.
 */
#include "datamodel/DataSetLimits.h"

#include "base/Exceptions.h"
#include "base/StrFormat.h"
#include "datamodel/ZavExceptions.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace zav {

void CheckDataSetSize(int64_t cases, int64_t variables)
{
    // The single limits are tested first, which keeps the product small enough for 64 bits.
    // 100,000,000 cases of 5 variables pass both but make 500,000,000 values, over the 400,000,000
    // allowed.
    if (cases <= MaxDataCases && variables <= MaxDataVariables && cases * variables <= MaxDataCells)
        return;
    throw Exception(Format("The data set would become too large (%s cases of %s variables); it may hold at most "
                           "%s cases, %s variables and %s values. Nothing has been changed.",
                           std::to_string(cases), std::to_string(variables), std::to_string(MaxDataCases),
                           std::to_string(MaxDataVariables), std::to_string(MaxDataCells)));
}

int64_t MaxCellsOfFile(int64_t fileBytes)
{
    // The clamp keeps the product within half the 64-bit range, so adding the floor cannot
    // overflow; a negative size counts as 0. A file of 1,000 bytes may claim 1,048,576 + 64,000 =
    // 1,112,576 cells.
    return FileCellsFloor + FileCellsPerByte * std::clamp<int64_t>(fileBytes, 0, INT64_MAX / FileCellsPerByte / 2);
}

void CheckCellsInFile(int64_t cases, int64_t variables, const std::string &fileName)
{
    std::error_code error;
    const auto bytes = static_cast<int64_t>(std::min<uintmax_t>(fs::file_size(fileName, error), INT64_MAX));
    // A file size that cannot be read refuses nothing. Dividing the budget avoids an overflowing
    // product: 1,112,576 cells allow 111,257 rows of 10 columns.
    if (error || cases <= 0 || variables <= 0 || cases <= MaxCellsOfFile(bytes) / variables)
        return;
    throw Exception(Format("Error reading file\r\n\r\nThe file %s is damaged: %s rows of %s columns cannot come "
                           "from %s bytes.",
                           fs::path(fileName).filename().string(), std::to_string(cases), std::to_string(variables),
                           std::to_string(bytes)));
}

void CheckCountFitsFile(int64_t count, const char *what, int64_t bytesLeft, int64_t fileBytes)
{
    // The extra 1 covers a last name without a separator: 5 bytes can hold 5 / 2 + 1 = 3 one-byte
    // names.
    if (count <= bytesLeft / 2 + 1)
        return;
    throw EErrorReadingZavFile(Format("The data file is damaged: %s %s cannot come from %s bytes.",
                                      std::to_string(count), what, std::to_string(fileBytes)));
}

void CheckVariableCountOfFile(int64_t variables)
{
    if (variables <= MaxDataVariables)
        return;
    throw EErrorReadingZavFile(Format("The data file is too large: it holds %s variables, and a data set at most %s.",
                                      std::to_string(variables), std::to_string(MaxDataVariables)));
}

void CheckCaseCountOfFile(int64_t cases, int64_t variables, int64_t fileBytes)
{
    // Comes first so that the product below stays within the file's budget and cannot overflow. At
    // 10,000,000 bytes that budget is 641,048,576 cells, so 500,000,000 pass here and are refused
    // below as too large.
    if (cases > MaxCellsOfFile(fileBytes) / std::max<int64_t>(variables, 1))
        throw EErrorReadingZavFile(Format("The data file is damaged: %s cases of %s variables cannot come from %s bytes.",
                                          std::to_string(cases), std::to_string(variables),
                                          std::to_string(fileBytes)));
    if (cases > MaxDataCases || cases * variables > MaxDataCells)
        throw EErrorReadingZavFile(Format("The data file is too large: it holds %s cases of %s variables, and a data "
                                          "set at most %s cases and %s values.",
                                          std::to_string(cases), std::to_string(variables),
                                          std::to_string(MaxDataCases), std::to_string(MaxDataCells)));
}

int64_t MaxCellsOfValues(int64_t storedValues)
{
    // 1,000 values allow 8,388,608 + 16,000 = 8,404,608 cells, which is at most 84,046 rows of 100
    // columns.
    return SparseCellsFloor +
           CellsPerStoredValue * std::clamp<int64_t>(storedValues, 0, INT64_MAX / CellsPerStoredValue / 2);
}

void CheckSparseTable(int64_t cases, int64_t variables, int64_t storedValues, const std::string &fileName)
{
    if (cases <= 0 || variables <= 0 || cases <= MaxCellsOfValues(storedValues) / variables)
        return;
    throw Exception(Format("Error reading file\r\n\r\nThe sheet of %s is too sparse to import: its %s rows with "
                           "values span %s columns but hold only %s values. Delete the cells that lie far from the "
                           "data and import it again.",
                           fs::path(fileName).filename().string(), std::to_string(cases), std::to_string(variables),
                           std::to_string(storedValues)));
}

void CheckDataSetGrowth(const TZav2Dat &data, int64_t cases, int64_t variables)
{
    // Data without variables count as 0 cases. Growing 1,000 cases of 5 variables to 200 by 8
    // checks 1,000 by 8.
    const int64_t currentCases = data.GetVariableCount() > 0 ? data.GetCaseCount() : 0;
    CheckDataSetSize(std::max(cases, currentCases), std::max<int64_t>(variables, data.GetVariableCount()));
}

} // namespace zav
