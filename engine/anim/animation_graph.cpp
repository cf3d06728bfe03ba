/*
 * Finds states by name with a linear scan, the first match winning, and registers the asset type.
 */
#include "engine/anim/animation_graph.h"

namespace engine {

int AnimationGraph::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

KESTRUM_REGISTER(AnimationGraph, DataAsset, "AnimationGraph")

}  // namespace engine
