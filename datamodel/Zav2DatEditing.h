#pragma once

#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavCircular.h"

#include <cstdint>
#include <vector>

namespace zav {

// The editing operations of the data set that the data editor's commands
// and the analysis preparation use. They neither snapshot nor mark the
// data set modified; the undo items do that.

// ---- Cases ----

// n missing cases before case index (1..case count + 1), in every variable
// and in the subgrouping. Either every variable gets them or none does.
// An index outside raises ERangeError "Matrix row index out of range
// (index is %d, max is %d)".
void InsertCases(TZav2Dat &data, int32_t index, int32_t n);
// Cases index..index + n - 1 (as far as they exist), in every variable and
// in the subgrouping; index 1..case count + 1 as above.
void DeleteCases(TZav2Dat &data, int32_t index, int32_t n);
// The same deletion; the filter's name for it.
void RemoveCases(TZav2Dat &data, int32_t index, int32_t n);
// Keeps the cases whose flag is set (one flag per case) and closes the
// gaps in one pass over every variable and the subgrouping, however many
// cases go.
void KeepCases(TZav2Dat &data, const std::vector<uint8_t> &keep);
// What KeepCases took out comes back: the cases go to the places flagged
// kept, in order, and the places between become missing cases.
void SpreadCases(TZav2Dat &data, const std::vector<uint8_t> &keep);

// Angles variables appended, or the last variables deleted, until there
// are columns; then missing cases appended or the last cases deleted until
// there are rows.
void SetSize(TZav2Dat &data, int32_t rows, int32_t columns);
// Every variable drops its missing and empty cases and is padded with
// missing cases to the longest count among them.
void EqualizeLengths(TZav2Dat &data);

// ---- Variables ----

// Whether a change from one type to the other, on a variable holding data,
// is warned about.
bool IsIncompatibleTypeChange(int fromType, int toType);
// Replaces variable index by a variable of newType converted from it, at
// the same index. With check, a change between incompatible types of a
// variable holding data is warned about ("TypeConvCompat"). For types 1..5
// a width other than -1 sets the grouping: width 0 or grouped false
// means not grouped; a width that does not divide 360 is fitted to it,
// and data that look continuous or misfit the width are asked about.
// Vector pairs, the subgrouping's source and the filter variable stay on
// the same index; pairs that no longer join a circular variable to a
// number variable are dropped.
void ChangeVarType(TZav2Dat &data, int32_t index, int newType, double width, bool grouped, bool check);

// Replaces variable index by a copy of the first variable of copy (a
// whole-variable copy of CopyBlockTo) at the same index, as ChangeVarType
// does: the subgrouping, the filter variable and the vector pairs stay on
// their indexes. With pairs (a VectorPairTable taken when the copy was
// made, of the same length), the pairs become those; pairs that no longer
// join a circular variable to a number variable are dropped.
void ReplaceVariable(TZav2Dat &data, int32_t index, const TZav2Dat &copy, const std::vector<int32_t> &pairs = {});

// A class width other than 0 that does not divide 360 becomes the nearest
// width that does: 360 / Round(360 / width).
double FitGroupWidth(double width);
// Asks whether the width found in the data is to replace the width given,
// when the data do not fit the width given; only a width found (above 0)
// is offered. True when the user takes it.
bool AskBetterGroupFit(TZavCircular &circular, double width, double found);

// ---- Order ----

// Reorders the cases of variables firstVar..lastVar (-1: the first, the
// last variable) by the values of key and, for equal keys, of secondKey (0
// for none), stably. Keys outside firstVar..lastVar are reordered with the
// chosen variables, so that every row keeps its key values.
void SortCases(TZav2Dat &data, int32_t key, int32_t secondKey, int32_t lastVar, int32_t firstVar,
               bool secondAscending, bool keyAscending);

// ---- Layout ----

// Every variable into one variable "Data" and one subgroup variable
// "Group" labelled with the old names. Variables of different types, or
// of label or subgroup type, are refused with a message and a silent abort.
void ConsolidateToSubgroups(TZav2Dat &data);
// Every variable into one variable per label of the first subgroup
// variable ("name-label", and "name-No group" when a group is missing).
void SplitBySubgroup(TZav2Dat &data);
// Appends "Angle" and "Length": the vector from (startX, startY) to (endX,
// endY) of every case where none of the four is missing.
void ConvertXYToVectors(TZav2Dat &data, int32_t startX, int32_t startY, int32_t endX, int32_t endY);

} // namespace zav
