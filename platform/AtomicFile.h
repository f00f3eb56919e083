#pragma once

#include <chrono>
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
// The temporary file is the target's name followed by ".~" and six
// characters; those an interrupted write left behind (older than
// StaleTemporaryAge) are removed by the next write of the same target.
void WriteFileAtomically(const std::filesystem::path &target, const std::string &bytes, bool createFolder = true);

// Removes the target's temporary files that no write of the last
// StaleTemporaryAge has touched: those of a write that was killed.
inline constexpr std::chrono::minutes StaleTemporaryAge{10};
void RemoveStaleTemporaries(const std::filesystem::path &target);

} // namespace zav
