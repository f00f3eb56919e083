#pragma once

// Paradox tables: read through pxlib, written here whole in memory (pxlib
// seeks and reads the file over and over for every record it adds, and
// does not report its failures to write).

#include "platform/conversion/OexTables.h"

#include <memory>
#include <string>

namespace zav {

// Alpha, number, short, long, currency, date, time, timestamp and logical
// fields; others are passed over. A damaged header raises EOexError.
std::unique_ptr<TOexTableReader> OpenParadoxTable(const std::string &fileName);

// The file is a Paradox table by its header: kind, block size, version,
// field sizes and the chain of blocks agree with the file (a table
// protected by a password too, which the reader then refuses by name).
// Text and files of other kinds never pass.
bool IsParadoxTable(const std::string &fileName);

// The bytes of a Paradox 7 table named tableName: number, date (days from
// 1 January 1), time (milliseconds), timestamp and alpha fields, code page
// 1252, names cut to 25 characters and made unique, missing values blank
// (all bytes zero). A record or table too large for the format raises
// EOexError.
std::string WriteParadoxTable(const TOexOutTable &table, const std::string &tableName, TOexLosses &losses);

std::vector<std::string> ParadoxFieldNames(const std::vector<std::string> &names);

} // namespace zav
