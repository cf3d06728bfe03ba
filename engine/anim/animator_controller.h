#pragma once
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace engine {

// Switches to another state, with a cross-fade, while a bool parameter has the given value.
struct AnimatorTransition {
    std::string parameter;
    bool value = true;
    std::string to;
    float duration = 0.25f;  // seconds
    static void Reflect(FieldList<AnimatorTransition>& f) {
        f.Add("parameter", &AnimatorTransition::parameter)
            .Add("value", &AnimatorTransition::value)
            .Add("to", &AnimatorTransition::to)
            .Add("duration", &AnimatorTransition::duration);
    }
};

struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;  // authored as the clip's content path
    std::vector<AnimatorTransition> transitions;
    static void Reflect(FieldList<AnimatorState>& f) {
        f.Add("name", &AnimatorState::name)
            .Add("clip", &AnimatorState::clip)
            .Add("transitions", &AnimatorState::transitions);
    }
};

struct AnimatorBool {
    std::string name;
    bool value = false;  // the default
    static void Reflect(FieldList<AnimatorBool>& f) {
        f.Add("name", &AnimatorBool::name).Add("value", &AnimatorBool::value);
    }
};

// Named states of clips, the bool parameters with their defaults and the name of the hips bone; a data asset
// shared by every AnimationController that plays it.
class AnimatorController : public DataAsset {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorBool> parameters;
    std::string entryState;  // empty: the first state
    std::string hipsBone = "Hips";

    // Index of the named state, or -1.
    int FindState(const std::string& name) const;

    static void Reflect(FieldList<AnimatorController>& f) {
        f.Add("states", &AnimatorController::states)
            .Add("parameters", &AnimatorController::parameters)
            .Add("entryState", &AnimatorController::entryState)
            .Add("hipsBone", &AnimatorController::hipsBone);
    }
};

}  // namespace engine
