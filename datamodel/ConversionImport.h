#pragma once

// The import of Lotus, Quattro, Symphony, dBase and Paradox files through
// the conversion library, into the import preview's grid or into a new
// data set.

namespace zav {

struct TImportRequest;
struct TImportResult;

// The import preview's reader of the conversion library's formats.
// Columns become linear, date, time or label variables by the library's
// kinds; dates and times go in as values, so no locale setting is
// touched. A data set ends with SuggestVariableTypes. Messages that end
// the import are shown and followed by the silent abort; a failure of the
// library while reading records is raised with its message.
void ReadThroughConversion(const TImportRequest &request, TImportResult &result);

// Installs the conversion library's reader and writer in the import
// preview and the data export; the program calls it once at start-up.
void InstallConversionLibrary();

} // namespace zav
