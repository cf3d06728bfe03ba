#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

namespace test {

// A fresh temporary directory, removed with everything in it at the end of the scope.
class TempDir {
public:
    explicit TempDir(const std::string& purpose) {
        path_ = std::filesystem::temp_directory_path() /
                ("kestrum-" + purpose + "-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
    inline static int counter_ = 0;
};

}  // namespace test
