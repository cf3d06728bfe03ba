#pragma once
#include <string>
#include <vector>

#include "engine/anim/animation_graph.h"
#include "engine/anim/view_culling.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine {

// Plays an animation graph's states on the bones below its object (found by name, on first use) every frame,
// cross-fading linearly over a fixed time. While disabled it writes no pose, so other code (physics) may
// own the bones. Without a graph it warns once and does nothing.
//
// With `cullOffScreen`, it writes no pose either while none of the mesh renderers below it (those there when
// it first plays) is in the main camera's view; its states play on, so the pose it writes when one comes
// into view is the one it would have written anyway. Without a main camera or renderers it always writes.
class AnimationController : public Component {
public:
    Ref<AnimationGraph> graph;  // authored as the graph's content path
    bool cullOffScreen = false;

    // Starts `state` from its beginning and blends it in over `fixedDuration` seconds (0: at once).
    void CrossFade(const std::string& state, float fixedDuration);
    void SetBool(const std::string& parameter, bool value);
    bool GetBool(const std::string& parameter);

    // Empty before the graph has any state, and without a graph.
    const std::string& currentStateName();
    // Seconds the current state has played.
    float currentStateTime() const { return current_.time; }
    // The current state's share of the pose: rises from 0 to 1 over a cross-fade.
    float crossFadeWeight() const;
    bool inCrossFade() const { return previous_.state >= 0; }
    // Nullptr when no bone below carries the graph's hips name.
    Transform* hipsBone();

    // Advances states, fades and transitions by `deltaTime` and writes the pose; the frame update calls it.
    void Advance(float deltaTime);

    void Update() override;

    static void Reflect(FieldList<AnimationController>& f) {
        f.Add("graph", &AnimationController::graph).Add("cullOffScreen", &AnimationController::cullOffScreen);
    }

private:
    struct Playing {
        int state = -1;
        float time = 0;
    };
    struct Bone {
        Ref<SceneObject> object;
        BonePose rest;
        BonePose sampled;  // as of sampled_
    };
    // What the bones' poses were last sampled at: while it holds (a clip held at its end), no bone is sampled
    // again, though each is still set, so a move made by other code is undone as before.
    struct SampledAt {
        int current = -1, previous = -1;
        const AnimationClip* currentClip = nullptr;
        const AnimationClip* previousClip = nullptr;
        float currentTime = 0, previousTime = 0, weight = 0;
        bool operator==(const SampledAt&) const = default;
    };

    // The graph, bound to the bones below (again whenever another one is assigned); nullptr without one.
    AnimationGraph* Bound();
    void Bind(AnimationGraph& c);
    void FollowTransitions(const AnimationGraph& c);
    int FindParameter(const AnimationGraph& c, const std::string& name) const;
    BonePose PoseOf(const Playing& playing, const AnimationClip* clip, float clipTime, size_t bone);
    bool OffScreen();

    bool bound_ = false;
    Ref<AnimationGraph> boundTo_;
    std::vector<Bone> bones_;
    std::vector<std::vector<int>> curveOfBone_;  // per state, per bone: index of its curve or -1
    std::vector<std::vector<BoneCurve::Cursor>> cursors_;  // per state, per bone
    Ref<SceneObject> hips_;
    std::vector<bool> bools_;
    Playing current_;
    Playing previous_;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    SampledAt sampledAt_;
    RendererSpheres renderers_;  // collected on binding, when culling
};

}  // namespace engine
