#pragma once

#include <cstdint>
#include <string>

namespace zav {

// Tests of texts: the type guess of pasted texts, the type suggestions
// after an import and the replace command use them.
bool IsDateStr(const std::string &text);
bool IsTimeStr(const std::string &text);
bool IsIntegerStr(const std::string &text);
bool IsFloatStr(const std::string &text);
bool IsAngleStr(const std::string &text);
bool IsProportionStr(const std::string &text);
bool IsPercentageStr(const std::string &text);
bool IsCompassStr(const std::string &text);
bool IsDayNameStr(const std::string &text);
bool IsMonthNameStr(const std::string &text);
bool IsDayOfYearStr(const std::string &text);
bool IsWeekStr(const std::string &text);

// The date of a text in the locale's short date format (fields in its
// order, the year optional); 0 when the text is none.
double StrToShortDate(const std::string &text);

// A label's caption as the messages quote it: without "&" and ":".
std::string GetLabelCaption(const std::string &caption);

// "Invalid data ..." for the entry of a box.
std::string InvalidEntryMessage(const std::string &labelCaption, const std::string &text,
                                const std::string &kind, const std::string &varName);

// Checks of dialog entries: true when valid; otherwise the "Invalid data"
// message is shown through the error display (without aborting) and the
// result is false. labelCaption is the caption of the box's label.
bool CheckIntegerEntry(const std::string &text, const std::string &labelCaption, const std::string &varName,
                       int32_t &value);
bool CheckNumberEntry(const std::string &text, const std::string &labelCaption, const std::string &varName,
                      double &value);
bool CheckTimeEntry(const std::string &text, const std::string &labelCaption, const std::string &varName);
bool CheckDateEntry(const std::string &text, const std::string &labelCaption, const std::string &varName);
bool CheckMonthEntry(const std::string &text, const std::string &labelCaption, const std::string &varName);
bool CheckDayEntry(const std::string &text, const std::string &labelCaption, const std::string &varName);
bool CheckCompassEntry(const std::string &text, const std::string &labelCaption, const std::string &varName);

} // namespace zav
