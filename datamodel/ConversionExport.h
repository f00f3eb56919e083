#pragma once

#include <string>

namespace zav {

class TZav2Dat;

// Writes the data set as a Lotus (code 0), Quattro (11), Symphony (15),
// dBase III (6) or Paradox (10) file through the conversion library: one
// field per variable (numbers, dates, times, or display texts), one record
// per case, missing cases blank. The data set is prepared by the caller.
// A data set beyond the format's limits is refused before anything is
// written; what the file could not hold (texts cut to their field,
// characters it lacks, numbers rounded, times of day, variable names) is
// told in one warning afterwards, naming the variables struck. The old
// file stays unless the new one was written whole.
void ExportThroughConversion(TZav2Dat &data, const std::string &fileName, int code);

// The width the field of a variable gets: by type from the editor's
// decimals, at least as wide as the longest variable name except in
// database files, at most 250.
int ConversionFieldWidth(const TZav2Dat &data, int32_t variable, int code, int decimals);

} // namespace zav
