#pragma once

#include <string>

namespace zav {

// The name by which installers and the update runner find a running
// program.
inline constexpr const char *InstanceMutexName = "Zavina is running";

// A marker that the program is running: a shared lock (flock) on a lock
// file, held for the life of the object. Any number of running programs
// hold it together; an installer that takes the lock exclusively learns
// that none runs. Failures are ignored: the program runs without a marker.
class TInstanceMarker {
public:
    explicit TInstanceMarker(const std::string &lockFile);
    ~TInstanceMarker();
    TInstanceMarker(const TInstanceMarker &) = delete;
    TInstanceMarker &operator=(const TInstanceMarker &) = delete;

    bool Held() const { return m_fd >= 0; }
    const std::string &LockFile() const { return m_lockFile; }

private:
    std::string m_lockFile;
    int m_fd = -1;
};

// The user's marker ($XDG_RUNTIME_DIR, else the temporary folder) and the
// marker of the whole system (the temporary folder, "Global\" prefix).
std::string UserInstanceMarkerFile();
std::string GlobalInstanceMarkerFile();

} // namespace zav
