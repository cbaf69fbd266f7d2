#pragma once
// Helpers shared by the tests.

#include <filesystem>
#include <string>
#include <string_view>

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Writes a file byte for byte, creating its parent directories.
void write_test_file(const std::filesystem::path& path, std::string_view content);
// Reads a file byte for byte; fails the test when it cannot.
std::string read_test_file(const std::filesystem::path& path);
