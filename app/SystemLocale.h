#pragma once

#include "base/Locale.h"

#include <QLocale>

namespace zav {

// The regional settings of a Qt locale in the core's form (the system's
// locale by default).
TLocale SystemLocale(const QLocale &locale = QLocale::system());

} // namespace zav
