/*
 * Scans its states in order for a name, the first match winning, and registers the asset type.
 */
#include "engine/anim/animator_controller.h"

namespace engine {

int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

KESTRUM_REGISTER(AnimatorController, DataAsset, "AnimatorController")

}  // namespace engine
