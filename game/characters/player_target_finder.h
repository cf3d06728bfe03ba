#pragma once
#include <string>

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "framework/fsm/behaviours/ai/ai_target.h"

namespace Client::Characters {

// An agent's eyes for the player character: the first active object tagged `_targetTag` (the character's
// root), seen while it stands within `_viewDistance` of `_seeker` on the ground plane. Held as a value var
// of the agent's SharedObject; the character is looked up again whenever the one it knew is gone.
class PlayerTargetFinder final : public engine::Polymorphic, public Kestrum::Fsm2::Behaviours::Ai::IAiTargetFinder {
public:
    engine::Ref<engine::SceneObject> _seeker;  // the agent's own object
    std::string _targetTag = "Player";
    float _viewDistance = 4;

    static void Reflect(engine::FieldList<PlayerTargetFinder>& f) {
        f.Add("_seeker", &PlayerTargetFinder::_seeker)
            .Add("_targetTag", &PlayerTargetFinder::_targetTag)
            .Add("_viewDistance", &PlayerTargetFinder::_viewDistance);
    }

    Kestrum::Fsm2::Behaviours::Ai::IAiTarget* target() override;
    bool hasTarget() override;

private:
    class ObjectTarget final : public Kestrum::Fsm2::Behaviours::Ai::IAiTarget {
    public:
        engine::Ref<engine::SceneObject> object;
        bool isAlive() const override { return object && object->activeInHierarchy(); }
        engine::Transform& transform() const override { return object->transform(); }
        glm::vec3 position() const override { return object->transform().position(); }
    };

    ObjectTarget _target;
};

}  // namespace Client::Characters
