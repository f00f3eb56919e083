#pragma once

#include "foundation/HugeArray.h"

#include <string>

namespace zav {

class TZavVariable;

// The filter value of the text the user typed for a variable, converted
// as the variable's type reads it: numbers (scaled to degrees for circular
// proportions and percentages), a time as its angle, a day or month name
// as the angle of its sector, week and day numbers as integers, a compass
// point as its angle, a date as its date value, labels as the text itself.
// A text that does not convert raises EConvertError with the user's
// message; types that cannot be filtered give an empty value.
TVariant FilterValueFromText(const TZavVariable &variable, const std::string &text);

} // namespace zav
