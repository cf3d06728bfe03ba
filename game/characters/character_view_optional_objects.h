#pragma once
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace Client::Characters {

// Optional parts of the character model ("PutterSpine", "bat"), looked up by object name.
class CharacterViewOptionalObjects final : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> _list;

    // The first part of that exact name; false, with `found` empty, when none has it.
    bool TryFind(std::string_view name, engine::SceneObject*& found) const;

    static void Reflect(engine::FieldList<CharacterViewOptionalObjects>& f) {
        f.Add("_list", &CharacterViewOptionalObjects::_list);
    }
};

}  // namespace Client::Characters
