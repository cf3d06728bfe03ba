#pragma once
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

namespace engine {

class Button;
class Engine;
class Joystick;

struct ButtonSpot {
    Button* button;
    glm::vec2 centre;  // screen pixels
};

struct JoystickSpot {
    Joystick* joystick;
    glm::vec2 centre;  // of the touch area, screen pixels
    float radius;      // screen pixels
};

// The first (in hierarchy order: the active scene, then the persistent one) active, enabled, interactable
// button whose object is named `name`, with the centre of its rectangle on the screen.
std::optional<ButtonSpot> FindButton(Engine& engine, std::string_view name);
// The first active, enabled joystick, with the centre of its touch area and its radius on the screen.
std::optional<JoystickSpot> FindJoystick(Engine& engine);

}  // namespace engine
