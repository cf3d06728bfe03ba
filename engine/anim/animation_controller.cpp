#include "engine/anim/animation_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

SceneObject* FindDescendant(const SceneObject& root, const std::string& name) {
    for (const auto& child : root.children()) {
        if (child->name() == name) return child.get();
        if (SceneObject* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void AnimationController::Bind() {
    if (bound_) return;
    bound_ = true;
    const std::string& owner = sceneObject().path();
    bools_.clear();
    for (const AnimatorBool& p : controller.parameters) bools_.push_back(p.value);
    curveOfBone_.assign(controller.states.size(), {});
    std::vector<std::string> names;
    for (size_t s = 0; s < controller.states.size(); ++s) {
        AnimatorState& state = controller.states[s];
        for (size_t c = 0; c < state.clip.bones.size(); ++c) {
            BoneCurve& curve = state.clip.bones[c];
            if (!curve.SortKeys())
                log::Warning(
                    "AnimationController on '{}': keys of bone '{}' in state '{}' are out of order; sorted",
                    owner, curve.bone, state.name);
            auto known = std::find(names.begin(), names.end(), curve.bone);
            if (known == names.end()) {
                SceneObject* object = FindDescendant(sceneObject(), curve.bone);
                if (!object) {
                    log::Warning("AnimationController on '{}': no bone named '{}' below it", owner,
                                 curve.bone);
                    continue;
                }
                names.push_back(curve.bone);
                bones_.push_back(
                    {object, {object->transform().localPosition(), object->transform().localRotation()}});
                known = names.end() - 1;
            }
            const size_t bone = known - names.begin();
            for (auto& perBone : curveOfBone_) perBone.resize(bones_.size(), -1);
            curveOfBone_[s][bone] = static_cast<int>(c);
        }
    }
    for (auto& perBone : curveOfBone_) perBone.resize(bones_.size(), -1);
    hips_ = controller.hipsBone.empty() ? nullptr : FindDescendant(sceneObject(), controller.hipsBone);
    if (controller.states.empty()) return;
    current_.state = controller.entryState.empty() ? 0 : controller.FindState(controller.entryState);
    if (current_.state < 0) {
        log::Warning("AnimationController on '{}': no entry state named '{}'; the first state plays", owner,
                     controller.entryState);
        current_.state = 0;
    }
}

void AnimationController::CrossFade(const std::string& state, float fixedDuration) {
    Bind();
    const int index = controller.FindState(state);
    if (index < 0) {
        log::Error("AnimationController on '{}': no state named '{}'", sceneObject().path(), state);
        return;
    }
    // A fade interrupted by another goes on from the state that was fading in.
    previous_ = fixedDuration > 0 ? current_ : Playing{};
    current_ = {index, 0};
    fadeElapsed_ = 0;
    fadeDuration_ = std::max(fixedDuration, 0.f);
}

int AnimationController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < controller.parameters.size(); ++i)
        if (controller.parameters[i].name == name) return static_cast<int>(i);
    log::Warning("AnimationController on '{}': no parameter named '{}'", sceneObject().path(), name);
    return -1;
}

void AnimationController::SetBool(const std::string& parameter, bool value) {
    Bind();
    if (const int i = FindParameter(parameter); i >= 0) bools_[i] = value;
}

bool AnimationController::GetBool(const std::string& parameter) {
    Bind();
    const int i = FindParameter(parameter);
    return i >= 0 && bools_[i];
}

const std::string& AnimationController::currentStateName() {
    Bind();
    static const std::string kNone;
    return current_.state >= 0 ? controller.states[current_.state].name : kNone;
}

float AnimationController::crossFadeWeight() const {
    return inCrossFade() && fadeDuration_ > 0 ? std::min(fadeElapsed_ / fadeDuration_, 1.f) : 1.f;
}

Transform* AnimationController::hipsBone() {
    Bind();
    SceneObject* hips = hips_.get();
    return hips ? &hips->transform() : nullptr;
}

void AnimationController::Update() {
    Advance(engine().time().deltaTime);
}

void AnimationController::FollowTransitions() {
    if (inCrossFade() || current_.state < 0) return;
    for (const AnimatorTransition& t : controller.states[current_.state].transitions) {
        const auto p = std::find_if(controller.parameters.begin(), controller.parameters.end(),
                                    [&](const AnimatorBool& b) { return b.name == t.parameter; });
        if (p == controller.parameters.end() || bools_[p - controller.parameters.begin()] != t.value)
            continue;
        if (t.to != controller.states[current_.state].name) {
            CrossFade(t.to, t.duration);
            return;
        }
    }
}

BonePose AnimationController::PoseOf(const Playing& playing, float clipTime, size_t bone) const {
    const int curve = curveOfBone_[playing.state][bone];
    return curve < 0 ? bones_[bone].rest
                     : controller.states[playing.state].clip.bones[curve].Sample(clipTime, bones_[bone].rest);
}

void AnimationController::Advance(float deltaTime) {
    Bind();
    FollowTransitions();
    if (current_.state < 0) return;
    current_.time += deltaTime;
    if (inCrossFade()) {
        previous_.time += deltaTime;
        fadeElapsed_ += deltaTime;
    }
    const float weight = crossFadeWeight();
    if (weight >= 1) previous_ = {};
    const float currentClipTime = controller.states[current_.state].clip.ClipTime(current_.time);
    const float previousClipTime =
        inCrossFade() ? controller.states[previous_.state].clip.ClipTime(previous_.time) : 0;
    for (size_t b = 0; b < bones_.size(); ++b) {
        const bool inCurrent = curveOfBone_[current_.state][b] >= 0;
        const bool inPrevious = inCrossFade() && curveOfBone_[previous_.state][b] >= 0;
        if (!inCurrent && !inPrevious) continue;
        SceneObject* object = bones_[b].object.get();
        if (!object) continue;
        BonePose pose = PoseOf(current_, currentClipTime, b);
        if (inCrossFade()) {
            const BonePose from = PoseOf(previous_, previousClipTime, b);
            pose.position = from.position + (pose.position - from.position) * weight;
            pose.rotation = BlendRotations(from.rotation, pose.rotation, weight);
        }
        object->transform().SetLocalPosition(pose.position);
        object->transform().SetLocalRotation(pose.rotation);
    }
}

KESTRUM_REGISTER(AnimationController, Component, "AnimationController")

}  // namespace engine
