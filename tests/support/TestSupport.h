#pragma once

#include <filesystem>
#include <string>

namespace zavtest {

// A fresh folder below the system temporary folder, removed with its
// contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    std::filesystem::path file(const std::string &name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Path of a file in tests/fixtures.
std::filesystem::path fixturePath(const std::string &name);

// Whole file as bytes, and a file written from bytes.
std::string readFileBytes(const std::filesystem::path &path);
void writeFileBytes(const std::filesystem::path &path, const std::string &bytes);

} // namespace zavtest
