#pragma once
// Runs the real kestrum program and captures its exit code and output.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/json.h"

namespace test {

struct RunResult {
    int exitCode;
    std::string output;  // standard output and standard error
};

inline std::string KestrumPath() { return std::string(KESTRUM_BINARY_DIR) + "/app/kestrum"; }

// Runs a shell command line, capturing what it prints.
inline RunResult RunCommand(const std::string& commandLine) {
    const std::string command = commandLine + " 2>&1";
    RunResult result{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

inline RunResult RunKestrum(const std::string& arguments) { return RunCommand(KestrumPath() + " " + arguments); }

// A fresh folder under the build tree for one test's files.
inline std::filesystem::path ScratchDir(const std::string& name) {
    auto dir = std::filesystem::path(KESTRUM_BINARY_DIR) / "scratch" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

inline engine::Json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return engine::Json::parse(in);
}

}  // namespace test
