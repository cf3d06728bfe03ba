#pragma once
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "game/characters/character_view_optional_objects.h"

namespace Client::Characters {

// The character model's skin variants, each an object named by a skin's view name, and its body bounce.
class CharacterViewSkin final : public engine::Component {
public:
    static constexpr float kBounceForce = 0.4f;
    static constexpr float kBounceDuration = 0.2f;

    std::vector<engine::Ref<engine::SceneObject>> _list;
    engine::Ref<CharacterViewOptionalObjects> _optionalObjects;

    CharacterViewOptionalObjects& optionalObjects() const { return *_optionalObjects; }
    // Shows every variant of exactly that name and hides the others.
    void SetSkin(std::string_view name);
    // Stops the previous bounce and swells the body on its way to the uniform scale `toScale`.
    void Bounce(float toScale);

    static void Reflect(engine::FieldList<CharacterViewSkin>& f) {
        f.Add("_list", &CharacterViewSkin::_list)
            .Add("_optionalObjects", &CharacterViewSkin::_optionalObjects);
    }

private:
    engine::RoutineHandle bounce_;
};

}  // namespace Client::Characters
