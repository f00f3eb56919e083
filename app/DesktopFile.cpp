// Placeholder for the desktop-file unit, which replaces this file with the
// reader and writer of ".zdk" files.
#include "app/Desktop.h"

#include "foundation/Exceptions.h"

namespace zav {

void TDesktop::SaveDesktop(const std::string &)
{
    throw Exception("Desktop files cannot be saved by this version of Zavina.");
}

void TDesktop::LoadDesktop(const std::string &, bool)
{
    throw Exception("Desktop files cannot be opened by this version of Zavina.");
}

bool ReadDesktopDataFileName(const std::string &, std::string &)
{
    return false;
}

} // namespace zav
