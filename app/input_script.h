#pragma once
// Scripted input: {"events": [{"frame": N, <one action>}, ...]}. Each action becomes the same input events a
// finger, mouse or key would make, fed into the engine's input queue frame by frame.
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace app {

struct ScriptAction {
    enum class Kind { Click, Tap, Key, Joystick, Swipe, Pointer, Focus, Quit };
    Kind kind = Kind::Quit;
    uint64_t frame = 0;
    std::string target;          // click: the button's object name
    glm::vec2 point{0};          // tap, pointer, swipe start; joystick and swipe: the direction / delta
    std::optional<glm::vec2> at;  // tap and swipe: where; none means the screen centre
    engine::Key key = engine::Key::None;
    engine::InputEvent::Type pointer = engine::InputEvent::Type::PointerDown;
    int frames = 1;
    bool focused = false;
};

// Reads a script; throws std::runtime_error naming the file and the event for anything it cannot use.
std::vector<ScriptAction> ReadInputScript(const std::string& path);
// The same from the script's text; `origin` names it in the messages.
std::vector<ScriptAction> ReadInputScriptText(std::string_view text, const std::string& origin);

// What scripted actions aim at in the running game.
struct ScriptTargets {
    // The screen centre of the active, interactable button whose object is named `name`.
    std::function<std::optional<glm::vec2>(const std::string& name)> buttonCentre;
    struct JoystickArea {
        glm::vec2 centre;
        float radius;
    };
    std::function<std::optional<JoystickArea>()> joystick;
};

// Feeds a script into the engine's input, one frame at a time.
class InputScriptPlayer {
public:
    InputScriptPlayer(std::vector<ScriptAction> actions, ScriptTargets targets);
    // Pushes every input event of `frame` (the frame about to run); problems are logged as errors.
    void Feed(uint64_t frame, engine::Input& input);
    // The last frame in which the script starts an action (0 for an empty script).
    uint64_t lastFrame() const { return actions_.empty() ? 0 : actions_.rbegin()->first; }

private:
    void Start(const ScriptAction& action, uint64_t frame, engine::Input& input);
    void Later(uint64_t frame, engine::InputEvent event) { pending_.emplace(frame, event); }

    std::multimap<uint64_t, ScriptAction> actions_;
    std::multimap<uint64_t, engine::InputEvent> pending_;
    ScriptTargets targets_;
};

}  // namespace app
