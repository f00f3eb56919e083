#pragma once

#include <filesystem>
#include <string>

namespace zav {

// Writes bytes to a temporary file in the target's folder, flushes it to
// disk and renames it over the target, so that the target is always either
// the old or the new file, never a mixture; the new file keeps the old
// one's permissions. The folder is created when absent if createFolder is
// set; otherwise a missing folder is a failure. Raises EInOutError
// with the system's reason on failure; the temporary file is then removed
// and the target left as it was.
void WriteFileAtomically(const std::filesystem::path &target, const std::string &bytes, bool createFolder = true);

} // namespace zav
