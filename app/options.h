#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/screen.h"

namespace app {

struct Options {
    bool headless = false;
    std::string content = "content";
    std::optional<std::string> save;       // settings store file; default in the user's data directory
    std::optional<std::string> analytics;  // analytics file; default in the user's data directory
    uint64_t seed = 1;
    float dt = 1.f / 60;
    std::optional<uint64_t> frames;
    std::optional<double> seconds;
    std::optional<int> levels;
    std::optional<std::string> input;
    bool autoplay = false;
    float autoplaySkill = 1;
    std::optional<std::string> report;
    std::optional<std::string> screenshot;
    uint64_t screenshotFrame = 1;
    int windowWidth = static_cast<int>(engine::kDefaultWindowSize.x);
    int windowHeight = static_cast<int>(engine::kDefaultWindowSize.y);
    bool debug = false;
    std::optional<std::string> checkContent;  // the content folder to check instead of running
};

// The parsed options, or an exit code: 0 after --help, non-zero after a message for bad options.
std::variant<Options, int> ParseOptions(int argc, char** argv);

}  // namespace app
