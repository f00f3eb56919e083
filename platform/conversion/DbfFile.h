#pragma once

// dBase tables: reading dBase III, dBase IV and FoxPro files with their
// memo files, writing dBase III.

#include "platform/conversion/OexTables.h"

#include <memory>
#include <string>
#include <string_view>

namespace zav {

// Opens the table; a dBase II file, a damaged header or a count that runs
// past the end of the file raises EOexError. Every field of text, digits,
// a date, a logical, a memo, or Visual FoxPro's binary integers, currency,
// doubles and date-times is read; texts in the code page the language
// driver names. Memo texts come from the .dbt or .fpt file beside it
// (missing when there is none). Fields of width 0 hold nothing and are
// left out; so are the fields of other types, which the reader's
// omissions name.
std::unique_ptr<TOexTableReader> OpenDbfTable(const std::string &fileName);

// The file is a dBase III, dBase IV or FoxPro table by its header: one the
// reader opens, whose version, field types and record length are those
// the dBase and FoxPro programs write. Text and files of other kinds never
// pass; neither does a dBase II file, which the reader refuses.
bool IsDbfTable(const std::string &fileName);

// The first bytes of a file are a dBase II table's header: version byte 2,
// field descriptors of 16 bytes (names of A-Z, 0-9 and _, types C, N, L,
// D or M) ended by a carriage return, and a record length of the fields
// and the deletion flag.
bool IsDBase2Table(std::string_view head);

// The bytes of a dBase III file (version byte 3, Windows-1252, language
// driver 3): names cut to 10 characters of A-Z, 0-9 and _ and made
// unique; number fields widened to their longest value (19 at most);
// times as C(8) "hh:mm:ss"; missing values blank. Raises EOexError for a
// number too long for any field (naming variable and case) or a record
// above 4,000 bytes.
std::string WriteDbfTable(const TOexOutTable &table, TOexLosses &losses);

// The field names a dBase III file gets for the given names.
std::vector<std::string> DbfFieldNames(const std::vector<std::string> &names);

} // namespace zav
