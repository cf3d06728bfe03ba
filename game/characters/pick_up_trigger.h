#pragma once
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace Client::Characters {

// Hands every collider entering the character's pick-up trigger to the receiving object, as the message
// "OnPickUpTriggerEnter".
class PickUpTrigger final : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _receiveObject;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::FieldList<PickUpTrigger>& f) {
        f.Add("_receiveObject", &PickUpTrigger::_receiveObject);
    }
};

}  // namespace Client::Characters
