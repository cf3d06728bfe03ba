/*
 * Looks up a model part with a linear scan over the list, comparing whole names.
 */
#include "game/characters/character_view_optional_objects.h"

namespace Client::Characters {

bool CharacterViewOptionalObjects::TryFind(std::string_view name, engine::SceneObject*& found) const {
    // Cleared first, so a pointer left over from an earlier lookup cannot pass for a result after
    // a miss.
    found = nullptr;
    for (const auto& part : _list) {
        engine::SceneObject* object = part.get();
        if (object && object->name() == name) {
            found = object;
            return true;
        }
    }
    return false;
}

}  // namespace Client::Characters

KESTRUM_REGISTER(Client::Characters::CharacterViewOptionalObjects, engine::Component,
                 "CharacterViewOptionalObjects")
