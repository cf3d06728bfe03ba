/*
 * Plays an animation graph's states on the scene objects below the controller, with cross-fades
 * between them. Binding resolves names once into indices: bones into bones_, each state's curves
 * into tracks, and transition parameters into exits. Each Advance then follows at most one
 * transition, moves the clocks on, and writes local poses, either from one clip or blended from
 * two. The public calls go through Bound() first, because the indices are valid only for the graph
 * they were made from.
 */
#include "engine/anim/animation_controller.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Depth first: a child's whole subtree is searched before its next sibling, and the first match
// wins. The root itself is not considered, so a bone cannot be the controller's own object.
SceneObject* FindDescendant(const SceneObject& root, const std::string& name) {
    for (const auto& child : root.children()) {
        if (child->name() == name) return child.get();
        if (SceneObject* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

// Discards everything derived from the earlier graph before binding the new one, since bone, state
// and parameter indices mean nothing across graphs. Parameter values and playing times start
// afresh too. A null graph is still recorded as bound.
AnimationGraph* AnimationController::Rebind(AnimationGraph* c) {
    bound_ = true;
    boundTo_ = c;
    bones_.clear();
    states_.clear();
    hips_ = nullptr;
    bools_.clear();
    current_ = previous_ = {};
    fadeElapsed_ = fadeDuration_ = 0;
    // The rebuilt bones hold no sampled poses yet, so the record of the last sample must go with
    // the old ones.
    sampledAt_ = {};
    renderers_ = {};
    if (!c) {
        log::Warning("AnimationController on '{}': no animation graph; it plays nothing",
                     sceneObject().path());
        return nullptr;
    }
    Bind(*c);
    if (cullOffScreen) renderers_.Collect(sceneObject());
    return c;
}

void AnimationController::Bind(AnimationGraph& c) {
    for (const AnimationBoolParameter& p : c.parameters) bools_.push_back(p.value);
    states_.assign(c.states.size(), {});
    // Runs parallel to bones_: names[i] is the curve name that found bones_[i]. Both must grow
    // together, as BindTracks uses a position in one as an index into the other.
    std::vector<std::string_view> names;
    for (size_t s = 0; s < c.states.size(); ++s) {
        AnimationState& state = c.states[s];
        // Done before the clip check, so a state without a clip can still be left through its
        // transitions.
        BindExits(c, s);
        AnimationClip* clip = state.clip.get();
        if (!clip) {
            log::Warning("AnimationController on '{}': state '{}' has no clip; it holds the rest pose",
                         sceneObject().path(), state.name);
            continue;
        }
        BindTracks(states_[s], *clip, names, state.name);
    }
    // Waits until every state is bound, because bones_ grows along the way, and until the tracks
    // are sorted, because their indices are stored. If state 0 plays bones 0 and 1 and state 1
    // adds bone 2, state 0 gets {0, 1, -1}.
    for (BoundState& state : states_) {
        state.trackOfBone.assign(bones_.size(), -1);
        for (size_t t = 0; t < state.tracks.size(); ++t)
            state.trackOfBone[state.tracks[t].bone] = static_cast<int>(t);
    }
    hips_ = c.hipsBone.empty() ? nullptr : FindDescendant(sceneObject(), c.hipsBone);
    if (c.states.empty()) return;
    current_.state = c.entryState.empty() ? 0 : c.FindState(c.entryState);
    if (current_.state < 0) {
        log::Warning("AnimationController on '{}': no entry state named '{}'; the first state plays",
                     sceneObject().path(), c.entryState);
        current_.state = 0;
    }
}

void AnimationController::BindTracks(BoundState& state, AnimationClip& clip,
                                     std::vector<std::string_view>& names, const std::string& stateName) {
    state.clip = &clip;
    state.tracks.reserve(clip.bones.size());
    for (size_t b = 0; b < clip.bones.size(); ++b) {
        // The clip is shared, so the first controller to play it sorts it for all.
        BoneCurve& curve = clip.bones[b];
        if (!curve.SortKeys())
            log::Warning(
                "AnimationController on '{}': keys of bone '{}' in state '{}' are out of order; sorted",
                sceneObject().path(), curve.bone, stateName);
        auto known = std::find(names.begin(), names.end(), curve.bone);
        if (known == names.end()) {
            SceneObject* object = FindDescendant(sceneObject(), curve.bone);
            if (!object) {
                log::Warning("AnimationController on '{}': no bone named '{}' below it", sceneObject().path(),
                             curve.bone);
                continue;
            }
            names.push_back(curve.bone);
            // The rest pose is whatever local pose the object has at this moment, not one read
            // from the clip.
            const BonePose rest{object->transform().localPosition(), object->transform().localRotation()};
            bones_.push_back({object, rest, rest});
            // The push_back on names may have moved its storage, so the iterator is taken again.
            known = names.end() - 1;
        }
        const auto bone = static_cast<size_t>(known - names.begin());
        // A bone named twice in one clip plays its last curve.
        auto track = std::find_if(state.tracks.begin(), state.tracks.end(),
                                  [&](const Track& t) { return t.bone == bone; });
        if (track == state.tracks.end()) track = state.tracks.emplace(track);
        const BonePose& rest = bones_[bone].rest;
        track->bone = bone;
        track->curve = b;
        // A single key gives the same value at any time, so only two or more count as keyed.
        // Otherwise WriteState uses the held value below: the single key, or the rest pose when
        // there is none.
        track->keyedPosition = curve.positions.size() > 1;
        track->keyedRotation = curve.rotations.size() > 1;
        track->held.position = curve.positions.empty() ? rest.position : curve.positions.front().value;
        track->held.rotation = curve.rotations.empty() ? rest.rotation : curve.rotations.front().value;
        track->heldRotationSet = glm::normalize(track->held.rotation);
    }
    // Bones are written in the order they were first found, whichever state plays.
    std::sort(state.tracks.begin(), state.tracks.end(),
              [](const Track& a, const Track& b) { return a.bone < b.bone; });
}

void AnimationController::BindExits(const AnimationGraph& c, size_t state) {
    const std::vector<AnimationTransition>& transitions = c.states[state].transitions;
    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimationTransition& t = transitions[i];
        const auto p = std::find_if(c.parameters.begin(), c.parameters.end(),
                                    [&](const AnimationBoolParameter& b) { return b.name == t.parameter; });
        // Leaves out transitions on an unknown parameter, and those back to the same state, which
        // would restart it whenever their condition held.
        if (p == c.parameters.end() || t.to == c.states[state].name) continue;
        // Keeps the transition's index in the graph's own list, since skipped entries make the two
        // lists differ.
        states_[state].exits.push_back({static_cast<size_t>(p - c.parameters.begin()), t.value, i});
    }
}

void AnimationController::CrossFade(const std::string& state, float fixedDuration) {
    const AnimationGraph* c = Bound();
    if (!c) return;
    const int index = c->FindState(state);
    if (index < 0) {
        log::Error("AnimationController on '{}': no state named '{}'", sceneObject().path(), state);
        return;
    }
    // A fade interrupted by another goes on from the state that was fading in.
    previous_ = fixedDuration > 0 ? current_ : Playing{};
    // The new state starts from time 0, even when it is the one already playing. previous_ has to
    // be copied before this line.
    current_ = {index, 0};
    fadeElapsed_ = 0;
    fadeDuration_ = std::max(fixedDuration, 0.f);
}

int AnimationController::FindParameter(const AnimationGraph& c, const std::string& name) const {
    for (size_t i = 0; i < c.parameters.size(); ++i)
        if (c.parameters[i].name == name) return static_cast<int>(i);
    log::Warning("AnimationController on '{}': no parameter named '{}'", sceneObject().path(), name);
    return -1;
}

// Only stores the value; a transition that depends on it is taken in a later Advance, and not
// before a running fade ends.
void AnimationController::SetBool(const std::string& parameter, bool value) {
    const AnimationGraph* c = Bound();
    if (!c) return;
    if (const int i = FindParameter(*c, parameter); i >= 0) bools_[i] = value;
}

bool AnimationController::GetBool(const std::string& parameter) {
    const AnimationGraph* c = Bound();
    if (!c) return false;
    const int i = FindParameter(*c, parameter);
    return i >= 0 && bools_[i];
}

const std::string& AnimationController::currentStateName() {
    static const std::string kNone;
    const AnimationGraph* c = Bound();
    return c && current_.state >= 0 ? c->states[current_.state].name : kNone;
}

// The share of the current state in the blend: 0.1 s into a 0.4 s fade gives 0.25. Without a fade
// the current state counts in full.
float AnimationController::crossFadeWeight() const {
    return inCrossFade() && fadeDuration_ > 0 ? std::min(fadeElapsed_ / fadeDuration_, 1.f) : 1.f;
}

Transform* AnimationController::hipsBone() {
    // Called for its effect: hips_ is looked up while binding.
    Bound();
    SceneObject* hips = hips_.get();
    return hips ? &hips->transform() : nullptr;
}

void AnimationController::Update() {
    Advance(engine().time().deltaTime);
}

void AnimationController::FollowTransitions(const AnimationGraph& c) {
    // Conditions are not looked at during a fade, so a change of parameter in the middle of one
    // waits until it is over.
    if (inCrossFade() || current_.state < 0) return;
    for (const Exit& exit : states_[current_.state].exits) {
        if (bools_[exit.parameter] != exit.value) continue;
        const AnimationTransition& t = c.states[current_.state].transitions[exit.transition];
        CrossFade(t.to, t.duration);
        // The first matching exit in the graph's order wins, and a chain of transitions takes one
        // Advance per state at least.
        return;
    }
}

// Falls back to the rest pose when the state does not animate this bone or its clip is absent, so
// a fade always has two poses to blend.
BonePose AnimationController::PoseOf(const Playing& playing, const AnimationClip* clip, float clipTime,
                                     size_t bone) {
    BoundState& state = states_[playing.state];
    const int track = state.trackOfBone[bone];
    if (track < 0 || !clip) return bones_[bone].rest;
    Track& t = state.tracks[track];
    return clip->bones[t.curve].Sample(clipTime, bones_[bone].rest, t.cursor);
}

bool AnimationController::OffScreen() {
    // Without renderers to test, or without a main camera, the character counts as visible and
    // goes on being posed.
    if (!cullOffScreen || renderers_.empty()) return false;
    const Camera* camera = Camera::main(engine());
    return camera && !renderers_.AnyInView(*camera);
}

// Transitions come first, so a state entered now already receives this frame's time.
void AnimationController::Advance(float deltaTime) {
    const AnimationGraph* c = Bound();
    if (!c) return;
    FollowTransitions(*c);
    if (current_.state < 0) return;
    current_.time += deltaTime;
    if (inCrossFade()) {
        previous_.time += deltaTime;
        fadeElapsed_ += deltaTime;
    }
    const float weight = crossFadeWeight();
    // Ends the fade before anything is written. With a 0.5 s fade and steps of 0.25 s, the first
    // step blends at 0.5 and the second reaches 1, so it is written from the current state alone.
    if (weight >= 1) previous_ = {};
    // Comes after the clocks and transitions, so a character that returns to view is where it
    // would have been; only sampling and writing bones is saved.
    if (OffScreen()) return;
    // Looked up once a frame: a clip destroyed meanwhile reads as absent and leaves the rest pose.
    const AnimationClip* currentClip = c->states[current_.state].clip.get();
    const AnimationClip* previousClip = inCrossFade() ? c->states[previous_.state].clip.get() : nullptr;
    const float currentClipTime = currentClip ? currentClip->ClipTime(current_.time) : 0;
    const float previousClipTime = previousClip ? previousClip->ClipTime(previous_.time) : 0;
    const SampledAt at{current_.state,  inCrossFade() ? previous_.state : -1,
                       currentClip,     previousClip,
                       currentClipTime, previousClipTime,
                       weight};
    // Equal states, clips, clip times and weight give equal poses, so the stored ones are written
    // again. A clip that does not loop gets here once it is held at its end: with length 2,
    // elapsed times 2.5 and 2.6 both read as 2.
    const bool sample = at != sampledAt_;
    sampledAt_ = at;
    // WriteState relies on held values and key counts taken from the clip at binding, so the
    // state's clip must still be that same one.
    if (!inCrossFade() && currentClip && currentClip == states_[current_.state].clip)
        WriteState(*currentClip, currentClipTime, sample);
    else
        WriteBlended(currentClip, currentClipTime, previousClip, previousClipTime, weight, sample);
}

// The path for one state alone. It visits just that state's tracks, so bones it does not animate
// keep the pose they have.
void AnimationController::WriteState(const AnimationClip& clip, float clipTime, bool sample) {
    for (Track& track : states_[current_.state].tracks) {
        Bone& bone = bones_[track.bone];
        SceneObject* object = bone.object.get();
        if (!object) continue;
        BonePose& pose = bone.sampled;
        if (sample) {
            const BoneCurve& curve = clip.bones[track.curve];
            pose.position =
                track.keyedPosition ? curve.PositionAt(clipTime, track.cursor) : track.held.position;
            pose.rotation =
                track.keyedRotation ? curve.RotationAt(clipTime, track.cursor) : track.held.rotation;
        }
        Transform& transform = object->transform();
        transform.SetLocalPosition(pose.position);
        // A held rotation is compared as the transform stores it, so a bone left alone costs no normalising.
        if (track.keyedRotation || transform.localRotation() != track.heldRotationSet)
            transform.SetLocalRotation(pose.rotation);
    }
}

// Handles fades, and states whose clip is absent, which put their bones at rest. Bones that
// neither state animates are left alone. One animated by a single side fades to or from its rest
// pose: from x = 2 in the previous state to a rest of x = 0, weight 0.25 gives 1.5.
void AnimationController::WriteBlended(const AnimationClip* currentClip, float currentClipTime,
                                       const AnimationClip* previousClip, float previousClipTime,
                                       float weight, bool sample) {
    const BoundState& current = states_[current_.state];
    const BoundState* previous = inCrossFade() ? &states_[previous_.state] : nullptr;
    for (size_t b = 0; b < bones_.size(); ++b) {
        const bool inCurrent = current.trackOfBone[b] >= 0;
        const bool inPrevious = previous && previous->trackOfBone[b] >= 0;
        if (!inCurrent && !inPrevious) continue;
        SceneObject* object = bones_[b].object.get();
        if (!object) continue;
        // A reference into the bone, so the blended result remains for frames that skip sampling.
        BonePose& pose = bones_[b].sampled;
        if (sample) {
            pose = PoseOf(current_, currentClip, currentClipTime, b);
            if (previous) {
                const BonePose from = PoseOf(previous_, previousClip, previousClipTime, b);
                pose.position = from.position + (pose.position - from.position) * weight;
                pose.rotation = BlendRotations(from.rotation, pose.rotation, weight);
            }
        }
        object->transform().SetLocalPosition(pose.position);
        object->transform().SetLocalRotation(pose.rotation);
    }
}

KESTRUM_REGISTER(AnimationController, Component, "AnimationController")

}  // namespace engine
