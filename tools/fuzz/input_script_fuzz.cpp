// Reading a scripted-input file must either give actions or throw std::runtime_error, and a script it accepts
// must play without fault.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "app/input_script.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::log::SetQuiet(true);
    std::vector<app::ScriptAction> actions;
    try {
        actions = app::ReadInputScriptText({reinterpret_cast<const char*>(data), size}, "fuzz.json");
    } catch (const std::runtime_error&) {
        return 0;
    }
    // A few frames of play: the scripted frames themselves may lie anywhere. The player queues every move of
    // a drag when it starts, so scripts asking for millions of them are only read.
    uint64_t moves = 0;
    for (const auto& a : actions) moves += static_cast<uint64_t>(a.frames);
    if (moves > 100'000) return 0;
    app::InputScriptPlayer player(std::move(actions), {});
    engine::Input input;
    for (uint64_t frame = 1; frame <= 8; ++frame) player.Feed(frame, input);
    return 0;
}
