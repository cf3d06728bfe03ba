// Reading a scripted-input file must either give events or throw std::runtime_error, and a script it accepts
// must play without fault.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "app/input_script.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::log::SetQuiet(true);
    std::vector<app::ScriptEvent> events;
    try {
        events = app::ReadInputScriptText({reinterpret_cast<const char*>(data), size}, "fuzz.json");
    } catch (const std::runtime_error&) {
        return 0;
    }
    // A few frames of play: the scripted frames themselves may lie anywhere, and a drag's moves are made only
    // as its frames come.
    engine::Engine engine;
    app::ScheduleInputScript(events, engine.injector());
    for (int frame = 1; frame <= 8; ++frame) engine.Step(1.f / 60);
    return 0;
}
