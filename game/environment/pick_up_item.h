#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_obstacle.h"
#include "framework/links/link.h"
#include "game/environment/pick_up_item_view.h"

namespace Client::Characters {
class PlayerCharacter;
}

namespace Client::Environment {

// An item lying in the lobby. Until the character's level reaches `_evolutionMinLevel` it blocks the way
// and shows a black outline near the character; from then on it lets the character through and shows a
// white outline near it.
class PickUpItem final : public engine::Component {
public:
    int32_t _evolutionMinLevel = 0;
    engine::Ref<engine::NavObstacle> _navMeshObstacle;
    float _outlineTriggerRadius = 0;

    int32_t evolutionMinLevel() const { return _evolutionMinLevel; }
    bool isOpen() const { return _isOpen; }
    void Destroy();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    static void Reflect(engine::FieldList<PickUpItem>& f) {
        f.Add("_evolutionMinLevel", &PickUpItem::_evolutionMinLevel)
            .Add("_navMeshObstacle", &PickUpItem::_navMeshObstacle)
            .Add("_outlineTriggerRadius", &PickUpItem::_outlineTriggerRadius);
    }

private:
    bool CanPickUp() const;
    void ViewsSetMaterial(PickUpItemView::MaterialState state);

    Kestrum::Link<engine::SceneObject> _playerTransform;
    Kestrum::Link<Characters::PlayerCharacter> _playerCharacter;
    std::vector<engine::Ref<PickUpItemView>> _views;
    PickUpItemView::MaterialState _viewsState = PickUpItemView::MaterialState::Default;  // as the views start
    bool _isOpen = false;
    bool _blocks = false;  // it has an obstacle: that is on while the item is closed
};

}  // namespace Client::Environment
