#pragma once
#include <string>
#include <string_view>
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
        BonePose sampled;  // as of sampledAt_
    };
    // What one state's clip does to one bone, worked out on binding. A kind of key with fewer than two keys
    // holds one value (the key's, or the rest pose's without one) at every time, so it is never sampled.
    struct Track {
        size_t bone = 0;
        size_t curve = 0;  // in the clip's bones
        bool keyedPosition = false, keyedRotation = false;
        BonePose held;                          // the held parts
        glm::quat heldRotationSet{1, 0, 0, 0};  // the held rotation as the bone's transform stores it
        BoneCurve::Cursor cursor;
    };
    // A transition that can leave its state: its parameter exists and it leads to another state.
    struct Exit {
        size_t parameter = 0;
        bool value = true;
        size_t transition = 0;  // in the state's transitions
    };
    // A state's clip as bound, with its tracks and exits.
    struct BoundState {
        const AnimationClip* clip = nullptr;
        std::vector<Track> tracks;
        std::vector<int> trackOfBone;  // per bone: index in tracks or -1
        std::vector<Exit> exits;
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
    AnimationGraph* Bound() {
        AnimationGraph* c = graph.get();
        return bound_ && c == boundTo_.get() ? c : Rebind(c);
    }
    AnimationGraph* Rebind(AnimationGraph* c);
    void Bind(AnimationGraph& c);
    // `names` holds the bones found so far, by index in bones_; they point into the graph's clips.
    void BindTracks(BoundState& state, AnimationClip& clip, std::vector<std::string_view>& names,
                    const std::string& stateName);
    void BindExits(const AnimationGraph& c, size_t state);
    void FollowTransitions(const AnimationGraph& c);
    int FindParameter(const AnimationGraph& c, const std::string& name) const;
    BonePose PoseOf(const Playing& playing, const AnimationClip* clip, float clipTime, size_t bone);
    // Sets the current state's pose alone, sampling only its keyed parts and only when `sample`.
    void WriteState(const AnimationClip& clip, float clipTime, bool sample);
    // Sets every bone a playing state animates, blending from the previous state while one fades out; for any
    // clip that is not the one bound (destroyed: the rest pose).
    void WriteBlended(const AnimationClip* currentClip, float currentClipTime,
                      const AnimationClip* previousClip, float previousClipTime, float weight, bool sample);
    bool OffScreen();

    bool bound_ = false;
    Ref<AnimationGraph> boundTo_;
    std::vector<Bone> bones_;
    std::vector<BoundState> states_;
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
