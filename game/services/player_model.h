#pragma once
#include <string>

#include "engine/core/reflect.h"

namespace Client {

// The persisted player record, stored as JSON under "pm".
class PlayerModel final : public engine::Polymorphic {
public:
    std::string skinName = "PlayerSkinA";

    static void Reflect(engine::FieldList<PlayerModel>& f) { f.Add("skinName", &PlayerModel::skinName); }
};

}  // namespace Client
