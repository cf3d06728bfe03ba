/*
 * Picks the live virtual camera each frame, poses it and carries its pose to the main camera,
 * eased by a blend and offset by a shake when these are under way. The order in AfterLateUpdate
 * matters: the choice decides who is posed, and the blend reads the pose just made. Once a settled
 * frame moves nothing, its inputs are kept in rest_, and frames with equal inputs return early.
 */
#include "engine/camera/camera_brain.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/engine.h"

namespace engine {

namespace {

// Clears out refs that have become null too. Add calls it first, so a camera added twice is listed
// once.
template <class T>
void Drop(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return r.get() == &item || r == nullptr; });
}

// Starts and ends with no speed: 0.25 gives about 0.16, 0.5 gives 0.5.
float EaseInOut(float t) {
    return t * t * (3 - 2 * t);
}

}  // namespace

Camera* CameraBrain::mainCamera() const {
    Camera* first = nullptr;
    for (const auto& ref : cameras_) {
        Camera* c = ref.get();
        if (!c) continue;
        if (c->sceneObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

void CameraBrain::Add(Camera& camera) {
    Drop(cameras_, camera);
    cameras_.emplace_back(camera);
}
void CameraBrain::Remove(Camera& camera) {
    Drop(cameras_, camera);
}

void CameraBrain::Add(VirtualCamera& camera) {
    Drop(virtualCameras_, camera);
    // The counter only rises, so no two stamps are equal and ChooseLive can settle ties of
    // priority.
    camera.liveSince_ = ++enablings_;
    virtualCameras_.emplace_back(camera);
}
void CameraBrain::Remove(VirtualCamera& camera) {
    Drop(virtualCameras_, camera);
}

VirtualCamera* CameraBrain::ChooseLive() const {
    VirtualCamera* best = nullptr;
    for (const auto& ref : virtualCameras_) {
        VirtualCamera* v = ref.get();
        if (!v || !v->isActiveAndEnabled()) continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->liveSince() > best->liveSince()))
            best = v;
    }
    return best;
}

// Must hold whatever a settled pose depends on; an input left out here could change without the
// main camera following.
CameraBrain::Settled CameraBrain::ReadSettled(const Camera& main, const VirtualCamera& live) const {
    return {&main, &live, main.transform().version(), live.transform().version(), main.fieldOfView,
            live.fieldOfView};
}

void CameraBrain::AfterLateUpdate(Engine& engine) {
    float dt = engine.time().deltaTime;
    // A shake runs out on time even while no camera is driven.
    if (shaking()) shakeElapsed_ = std::min(shakeElapsed_ + dt, shakeSeconds_);
    // Only the live camera is seen (a blend eases from a pose taken when it began), so only it is posed.
    VirtualCamera* next = ChooseLive();
    for (const auto& ref : virtualCameras_)
        if (VirtualCamera* v = ref.get(); v && v != next && v->isActiveAndEnabled()) v->SkipPose(dt);
    if (next) engine.Guard(*next, "UpdatePose", [&] { next->UpdatePose(dt); });

    Camera* main = mainCamera();
    if (!main || !next) {
        // The choice is kept even with no main camera, so one that turns up later starts no new
        // blend for a camera already live.
        live_ = next;
        return;
    }
    Transform& mt = main->transform();
    if (next != live_.get()) {
        // The very first live camera is taken at once; later changes ease over from the current view.
        bool first = !driven_;
        driven_ = true;
        fromPosition_ = mt.position();
        fromRotation_ = mt.rotation();
        fromFieldOfView_ = main->fieldOfView;
        blendElapsed_ = 0;
        blendDuration_ = first ? 0 : blendSeconds;
        // NaN equals nothing, so the rotation is worked out again from the new starting pose.
        blendedAt_ = std::numeric_limits<float>::quiet_NaN();
        live_ = next;
    } else {
        blendElapsed_ = std::min(blendElapsed_ + dt, blendDuration_);
    }
    const bool settled = !blending() && !shaking();
    if (settled && rest_ && ReadSettled(*main, *next) == *rest_) return;
    const uint64_t mainVersion = mt.version();
    const float mainFieldOfView = main->fieldOfView;
    const Transform& vt = next->transform();
    // With a blend of 0.5 seconds, 0.25 elapsed gives 0.5. On the frame of a change nothing has
    // elapsed, so t is 0 and the view stays put.
    float t = blendDuration_ > 0 ? EaseInOut(blendElapsed_ / blendDuration_) : 1.f;
    if (const glm::quat to = vt.rotation(); to != blendedTo_ || t != blendedAt_) {
        blendedTo_ = to;
        blendedAt_ = t;
        blended_ = glm::slerp(fromRotation_, to, t);
    }
    mt.SetPositionAndRotation(glm::mix(fromPosition_, vt.position(), t), blended_);
    main->fieldOfView = glm::mix(fromFieldOfView_, next->fieldOfView, t);
    if (shaking()) {
        // Two incommensurate wobbles per axis read as a jolt, and need no random numbers of the game's.
        const float e = shakeElapsed_, fade = 1 - e / shakeSeconds_;
        // The weights of each axis add up to 1, so neither axis strays beyond the faded amplitude.
        const glm::vec2 wobble{0.6f * std::sin(e * 71.f) + 0.4f * std::sin(e * 113.f + 1.f),
                               0.6f * std::sin(e * 89.f + 2.f) + 0.4f * std::sin(e * 131.f)};
        // The pose was set afresh above, so offsets do not pile up from frame to frame.
        mt.SetPosition(mt.position() + (mt.right() * wobble.x + mt.up() * wobble.y) * (shakeAmplitude_ * fade));
    }
    if (settled && mt.version() == mainVersion && main->fieldOfView == mainFieldOfView)
        rest_ = ReadSettled(*main, *next);
    else
        rest_.reset();
}

void CameraBrain::Shake(float amplitude, float seconds) {
    if (amplitude <= 0 || seconds <= 0) return;
    // A shake of amplitude 1 over 2 seconds has 0.5 left after 1 second: a new one of 0.4 is
    // ignored, one of 0.5 takes over.
    const float remaining = shaking() ? shakeAmplitude_ * (1 - shakeElapsed_ / shakeSeconds_) : 0;
    if (amplitude < remaining) return;
    shakeAmplitude_ = amplitude;
    shakeSeconds_ = seconds;
    shakeElapsed_ = 0;
}

}  // namespace engine
