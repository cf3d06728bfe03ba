/*
 * Swaps a renderer's material to match the requested look, skipping repeats.
 */
#include "game/environment/pick_up_item_view.h"

namespace Client::Environment {

void PickUpItemView::SetMetrialState(MaterialState state) {
    // A new view already counts as Default, so asking for Default first leaves the renderer's own
    // material untouched.
    if (state == _materialState) return;
    _materialState = state;
    switch (state) {
        case MaterialState::BlackOutline:
            if (_blackOutlineMaterial) _meshRenderer->material = *_blackOutlineMaterial;
            break;
        case MaterialState::WhiteOutline:
            if (_outlineMaterial) _meshRenderer->material = *_outlineMaterial;
            break;
        case MaterialState::Default:
            _meshRenderer->material = _defaultMaterial;
            break;
    }
}

}  // namespace Client::Environment

KESTRUM_REGISTER(Client::Environment::PickUpItemView, engine::Component, "PickUpItemView")
