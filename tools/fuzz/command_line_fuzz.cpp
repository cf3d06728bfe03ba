// Parsing the command line must give options or an exit code, never a crash: the input is the arguments,
// separated by NUL bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The parser prints help here; its errors go to stderr, which smoke.sh closes (-close_fd_mask=2).
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments{"kestrum"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (!current.empty()) arguments.push_back(std::move(current));
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    (void)app::ParseOptions(static_cast<int>(arguments.size()), argv.data());
    return 0;
}
