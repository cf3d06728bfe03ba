#include "game/characters/camera_behaviour.h"

#include <glm/geometric.hpp>

#include "framework/links/injector.h"

namespace Client::Characters {

void CameraBehaviour::Awake(IInjector& injector) {
    _vcam = injector.GetExternalLink<engine::VirtualCamera>("player-vcam");
    _viewScaleVariable = injector.GetInternalLink<SharedObjectNs::BaseVariables::FloatVariable>("view-scale");
}

void CameraBehaviour::Enter() {
    _startVector = _vcam->followOffset;
    _viewScaleCache = _viewScaleVariable->value;
}

void CameraBehaviour::Update() {
    if (_viewScaleVariable->value == _viewScaleCache) return;
    // The scale from before this change: each step moves the camera out by the size the body had.
    _vcam->followOffset =
        _startVector + glm::normalize(_startVector) * _viewScaleCache * _followOffsetMultiplier;
    _viewScaleCache = _viewScaleVariable->value;
}

}  // namespace Client::Characters
