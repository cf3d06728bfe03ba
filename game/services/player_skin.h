#pragma once
#include <string>

#include "engine/content/data_asset.h"
#include "engine/core/reflect.h"

namespace Client {

// One character skin: its icon and the name of the character view it selects.
class PlayerSkin final : public engine::DataAsset {
public:
    std::string _sprite;  // content path of the icon
    std::string _viewName;

    const std::string& sprite() const { return _sprite; }
    const std::string& viewName() const { return _viewName; }

    static void Reflect(engine::FieldList<PlayerSkin>& f) {
        f.Add("_sprite", &PlayerSkin::_sprite).Add("_viewName", &PlayerSkin::_viewName);
    }
};

}  // namespace Client
