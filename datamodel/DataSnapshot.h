#pragma once

#include "datamodel/Zav2Dat.h"
#include "foundation/Stream.h"

#include <cstdint>

namespace zav {

// The binary snapshot of a data set that the undo items keep in temporary
// files (little-endian): the title (int32 length and bytes), an int32
// variable count, then per variable its type byte and its own stream form;
// then the vector pairs: an int32 count and, per pair, the int32 indexes
// of the circular variable and of its partner; then the variables' filter
// relations: an int32 count and, per variable with a relation, its int32
// index, the relation byte, a form byte (0 number, 1 text) and the filter
// value (a double in storage units, or a text). File name, flags,
// counter, the filter switch and variable and the subgrouping are not
// part of it.
void SaveToStream(const TZav2Dat &data, TStream &stream);
// Reads a snapshot, then puts its title and variables in place of the
// data set's (which clears the subgrouping). A type byte outside 1..14
// raises EZavUnknownVariableType; any failure leaves the data set as it
// was. A snapshot that ends before its pairs or its filter relations has
// none.
void LoadFromStream(TZav2Dat &data, TStream &stream);

// Dest's variables are replaced by copies of firstVar..lastVar (type and
// name). With firstRow 0 or less each copy holds every case and the vector
// pair it heads; otherwise cases firstRow..lastRow (as far as the source
// has them) become cases 1.. of the copies.
void CopyBlockTo(const TZav2Dat &data, TZav2Dat &dest, int32_t firstVar, int32_t lastVar, int32_t firstRow,
                 int32_t lastRow);
// Puts a block held in source back. Row above 0: the cases of source
// variable i go to variable column + i - 1 from case row on (with column
// below 0, as many missing cases as source holds are first inserted at row
// in every variable and column becomes 1); the data set grows to hold
// them. Row 0 or less: each source variable is inserted whole as variable
// column + i - 1, heading its pair again (a partner outside the block is
// found at the index it had when the block was copied).
void PasteData(TZav2Dat &data, const TZav2Dat &source, int32_t column, int32_t row);

} // namespace zav
