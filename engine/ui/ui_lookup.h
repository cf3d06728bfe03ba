#pragma once
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

#include "engine/input/input_injector.h"

namespace engine {

class Button;
class Engine;
class Joystick;
class SceneObject;

struct ButtonSpot {
    Button* button;
    glm::vec2 centre;  // screen pixels
};

struct JoystickSpot {
    Joystick* joystick;
    glm::vec2 centre;  // of the touch area, screen pixels
    float radius;      // screen pixels
};

// Whether `object` answers to `path`: a name, or names joined by '/' where the last names the object and
// each one before it an ancestor of what follows ("Slot3/BuyButton": a BuyButton somewhere under Slot3).
bool MatchesNamePath(const SceneObject& object, std::string_view path);
// The first (in hierarchy order: the active scene, then the persistent one) active, enabled, interactable
// button whose object answers to `name` (see MatchesNamePath), or nullptr.
Button* FindShownButton(Engine& engine, std::string_view name);
// That button with the centre of its rectangle on the screen.
std::optional<ButtonSpot> FindButton(Engine& engine, std::string_view name);
// The first active, enabled joystick, with the centre of its touch area and its radius on the screen.
std::optional<JoystickSpot> FindJoystick(Engine& engine);

// The lookups above, as the targets of the engine's input injector (installed with the screen interface).
class UiInputTargets : public InputTargets {
public:
    explicit UiInputTargets(Engine& engine) : engine_(engine) {}
    std::optional<glm::vec2> ButtonCentre(std::string_view name) override;
    std::optional<JoystickArea> Joystick() override;

private:
    Engine& engine_;
};

}  // namespace engine
