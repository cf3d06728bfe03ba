#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class Button;
class Engine;
class SceneObject;
struct TypeInfo;
}  // namespace engine

namespace Client::Autoplay {

// The buttons a player could see, kept as handles: the scenes' trees are read again only after the
// engine's hierarchy changed, so a glance at the screen checks a few buttons instead of every object.
class ScreenButtons {
public:
    // The button that engine::FindButton would find for `name` now, or nullptr.
    engine::Button* Shown(engine::Engine& engine, std::string_view name);

private:
    void Read(engine::Engine& engine);
    void ReadTree(const engine::SceneObject& object, const engine::TypeInfo& buttonType);

    uint64_t readVersion_ = 0;  // the engine's hierarchy version the buttons were read at; 0 never
    std::vector<engine::Ref<engine::Button>> buttons_;  // the active scene's, then the persistent one's
};

}  // namespace Client::Autoplay
