#include "game/environment/pick_up_item.h"

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "framework/links/injector.h"
#include "game/characters/player_character.h"

namespace Client::Environment {

void PickUpItem::Awake() {
    IInjector& injector = Kestrum::InjectorOf(sceneObject());
    _playerTransform = injector.GetExternalLink<engine::SceneObject>("player");
    _playerCharacter = injector.GetExternalLink<Characters::PlayerCharacter>();
    const std::vector<PickUpItemView*> views = sceneObject().GetComponentsInChildren<PickUpItemView>(true);
    _views.reserve(views.size());
    for (PickUpItemView* view : views) _views.emplace_back(view);
    // The obstacle joins the walk mesh only once the item is seen to be closed: an item the character can
    // take from the start would otherwise be carved out of the mesh and freed again a frame later. Content
    // authors it off, so that a level's obstacles as authored are those its mesh starts with.
    if (engine::NavObstacle* obstacle = _navMeshObstacle.get()) {
        _blocks = true;
        obstacle->SetEnabled(false);
    }
}

void PickUpItem::OnEnable() {
    _isOpen = false;
}

void PickUpItem::Update() {
    const glm::vec3 offset = transform().position() - _playerTransform->transform().position();
    const float radius = _outlineTriggerRadius;
    // Squared lengths, so the check costs no root; "less than" keeps the exact radius far.
    const bool near = radius > 0 && glm::dot(offset, offset) < radius * radius;
    using State = PickUpItemView::MaterialState;
    if (!_isOpen) {
        if (CanPickUp()) {
            _isOpen = true;
            _navMeshObstacle->SetEnabled(false);
            return;
        }
        // Kept on every frame (other code may switch it off), at the cost of a look while it is.
        if (_blocks) {
            engine::NavObstacle& obstacle = *_navMeshObstacle;
            if (!obstacle.enabled()) obstacle.SetEnabled(true);
        }
        ViewsSetMaterial(near ? State::BlackOutline : State::Default);
        return;
    }
    ViewsSetMaterial(near ? State::WhiteOutline : State::Default);
}

void PickUpItem::Destroy() {
    engine().Destroy(sceneObject());
}

bool PickUpItem::CanPickUp() const {
    return _playerCharacter->GetEvolutionLevelNumber() >= _evolutionMinLevel;
}

void PickUpItem::ViewsSetMaterial(PickUpItemView::MaterialState state) {
    // The look changes only when the character comes near, leaves, or opens the item: most frames it stays.
    if (state == _viewsState) return;
    _viewsState = state;
    for (const auto& view : _views) view->SetMetrialState(state);
}

}  // namespace Client::Environment

KESTRUM_REGISTER(Client::Environment::PickUpItem, engine::Component, "PickUpItem")
