#pragma once

// The runner's work after the program has ended: wait until no running
// program holds the instance marker, then hand the downloaded installer to
// the desktop, which opens it the way the user's system opens such files.
// The runner never executes the installer itself.

#include <chrono>
#include <string>

namespace zav {

// The lock file of the instance marker of that name, beside the user's
// marker of the running program.
std::string MarkerFileFor(const std::string &markerName);
// True when no process holds the marker's lock (or there is no lock file).
bool MarkerFree(const std::string &lockFile);
// Polls until the marker is free; false after limit.
bool WaitForMarkerFree(const std::string &lockFile, std::chrono::milliseconds limit);

// Exit codes of the runner.
enum TRunUpdateResult : int {
    ruStarted = 0,
    ruUsage = 1,        // wrong arguments or no installer file
    ruStillRunning = 2, // the program did not end in time
    ruOpenFailed = 3,   // the desktop opener could not be started or failed
};

// Waits for the marker, then runs opener (without a shell) with the
// installer as its one argument and waits for it.
TRunUpdateResult RunUpdate(const std::string &installer, const std::string &markerName,
                           std::chrono::milliseconds limit, const std::string &opener = "xdg-open");

} // namespace zav
