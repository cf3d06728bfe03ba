// The program drawing offscreen, as a screenshot run does: the peak resident memory of a 600-frame run of
// the `kestrum` program on the game's content, with the software renderer and its threads included.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the program with `arguments`; its peak resident memory in MiB, or a negative number when it failed.
double PeakResidentMiB(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), KESTRUM_PROGRAM);
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, KESTRUM_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return double(usage.ru_maxrss) / 1024;  // KiB on Linux
}

void BM_OffscreenSixHundredFramesPeakRss(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("kestrum-bench-offscreen-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    double peak = 0;
    for (auto _ : state) {
        std::filesystem::remove(dir / "save.db");
        const double run =
            PeakResidentMiB({"--headless", "--content", std::string(KESTRUM_SOURCE_DIR) + "/content",
                             "--save", (dir / "save.db").string(), "--frames", "600", "--screenshot",
                             (dir / "frame.png").string(), "--screenshot-frame", "599"});
        if (run < 0) {
            state.SkipWithError("the offscreen run failed");
            return;
        }
        peak = std::max(peak, run);
    }
    state.counters["peak_rss_mib"] = peak;
}
BENCHMARK(BM_OffscreenSixHundredFramesPeakRss)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
