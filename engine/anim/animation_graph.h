#pragma once
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace engine {

// Switches to another state, with a cross-fade, while a bool parameter has the given value.
struct AnimationTransition {
    std::string parameter;
    bool value = true;
    std::string to;
    float duration = 0.25f;  // seconds
    static void Reflect(FieldList<AnimationTransition>& f) {
        f.Add("parameter", &AnimationTransition::parameter)
            .Add("value", &AnimationTransition::value)
            .Add("to", &AnimationTransition::to)
            .Add("duration", &AnimationTransition::duration);
    }
};

struct AnimationState {
    std::string name;
    Ref<AnimationClip> clip;  // authored as the clip's content path
    std::vector<AnimationTransition> transitions;
    static void Reflect(FieldList<AnimationState>& f) {
        f.Add("name", &AnimationState::name)
            .Add("clip", &AnimationState::clip)
            .Add("transitions", &AnimationState::transitions);
    }
};

struct AnimationBoolParameter {
    std::string name;
    bool value = false;  // the default
    static void Reflect(FieldList<AnimationBoolParameter>& f) {
        f.Add("name", &AnimationBoolParameter::name).Add("value", &AnimationBoolParameter::value);
    }
};

// Named states of clips, the bool parameters with their defaults and the name of the hips bone; a data asset
// shared by every AnimationController that plays it.
class AnimationGraph : public DataAsset {
public:
    std::vector<AnimationState> states;
    std::vector<AnimationBoolParameter> parameters;
    std::string entryState;  // empty: the first state
    std::string hipsBone = "Hips";

    // Index of the named state, or -1.
    int FindState(const std::string& name) const;

    static void Reflect(FieldList<AnimationGraph>& f) {
        f.Add("states", &AnimationGraph::states)
            .Add("parameters", &AnimationGraph::parameters)
            .Add("entryState", &AnimationGraph::entryState)
            .Add("hipsBone", &AnimationGraph::hipsBone);
    }
};

}  // namespace engine
