#pragma once

#include "datamodel/Zav2Dat.h"

#include <cstdint>
#include <string>

namespace zav {

// The largest data set the editor lets a command build. Past these the
// memory of an ordinary machine runs out long before the 32-bit case
// indexes would, so a command that would pass one is refused, unchanged.
inline constexpr int64_t MaxDataCases = 100'000'000;
inline constexpr int64_t MaxDataVariables = 100'000;
inline constexpr int64_t MaxDataCells = 400'000'000;

// Raises Exception "The data set would become too large ..." when a data
// set of the given size would pass a limit; sizes are counted in 64 bits.
void CheckDataSetSize(int64_t cases, int64_t variables);
// Raises Exception "Error reading file ... is damaged ..." (naming the
// file) when a file of fileBytes claims a table of more cells than such
// a file can hold. A cell costs at least a byte in every format we read,
// and packed formats unpack a byte to a few dozen at most, so past a
// floor every byte may claim FileCellsPerByte cells; the rest cannot be
// real and is refused before a data set is built from it.
inline constexpr int64_t FileCellsFloor = int64_t{1} << 20;
inline constexpr int64_t FileCellsPerByte = 64;
int64_t MaxCellsOfFile(int64_t fileBytes);
void CheckCellsInFile(int64_t cases, int64_t variables, const std::string &fileName);

// The header of a native data file claims count variables (or samples,
// named by what): past what the bytes left after it could name, at two
// bytes a name (a byte and its separator), the file is damaged; past
// MaxDataVariables (CheckVariableCountOfFile) it is too large. Both raise
// EErrorReadingZavFile, before anything is read or built.
void CheckCountFitsFile(int64_t count, const char *what, int64_t bytesLeft, int64_t fileBytes);
void CheckVariableCountOfFile(int64_t variables);
// The header's count of cases: a file that ends early leaves the rest of
// its cases missing, so the bytes left need not hold them, but no file
// of those bytes makes more cells than MaxCellsOfFile (else damaged), and
// no data set passes MaxDataCases or MaxDataCells (else too large). Both
// raise EErrorReadingZavFile, before anything is read or built.
void CheckCaseCountOfFile(int64_t cases, int64_t variables, int64_t fileBytes);

// The most cells of a table that a file holding storedValues values may
// make, where the file leaves the rest of the table empty (a sheet's
// cells far apart, samples padded to the longest): past a floor, each
// value may bring at most CellsPerStoredValue cells, so that a few values
// far apart cannot make a data set of hundreds of megabytes. Such a file
// is legal, so it is refused as too sparse, never as damaged.
inline constexpr int64_t SparseCellsFloor = int64_t{1} << 23;
inline constexpr int64_t CellsPerStoredValue = 16;
int64_t MaxCellsOfValues(int64_t storedValues);
// Raises Exception "Error reading file ... too sparse ..." (naming the
// file) when a table of cases x variables would pass MaxCellsOfValues.
void CheckSparseTable(int64_t cases, int64_t variables, int64_t storedValues, const std::string &fileName);

// The same for data grown to at least the given size (a size below the
// current one keeps the current one).
void CheckDataSetGrowth(const TZav2Dat &data, int64_t cases, int64_t variables);

} // namespace zav
