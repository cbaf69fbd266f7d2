#pragma once
// Helpers shared by the tests.

#include <filesystem>
#include <map>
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
// Relative path -> bytes of every file below `dir`.
std::map<std::string, std::string> tree_of(const std::filesystem::path& dir);

// Whether this build runs under the address sanitizer (whose quarantine holds freed memory and
// whose shadow takes address space): memory bounds are not measured there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif
