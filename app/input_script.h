#pragma once
// Scripted input: {"events": [{"frame": N, <one action>}, ...]}. The engine's input injector turns each action
// into the same input events a finger, mouse or key would make.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_injector.h"

namespace app {

// One event of a script: the action that starts in that frame.
struct ScriptEvent {
    uint64_t frame = 0;
    engine::InputAction action;
};

// Reads a script; throws std::runtime_error naming the file and the event for anything it cannot use.
std::vector<ScriptEvent> ReadInputScript(const std::string& path);
// The same from the script's text; `origin` names it in the messages.
std::vector<ScriptEvent> ReadInputScriptText(std::string_view text, const std::string& origin);

// Schedules every event of a script on the engine's input injector; frame 0 means the first frame. Returns
// the last frame in which the script starts an action (0 for an empty script).
uint64_t ScheduleInputScript(const std::vector<ScriptEvent>& events, engine::InputInjector& injector);

}  // namespace app
