#include "engine/camera/virtual_camera.h"

#include <cmath>

#include "engine/camera/camera_brain.h"
#include "engine/core/engine.h"

namespace engine {

KESTRUM_REGISTER(VirtualCamera, Component, "VirtualCamera")

void VirtualCamera::OnEnable() {
    snapNext_ = true;
    Join<CameraBrain>(*this);
}

void VirtualCamera::OnDisable() {
    Leave<CameraBrain>(*this);
}

void VirtualCamera::SkipPose(float deltaTime) {
    // A snap still due goes to wherever the target is when this camera is posed, as it would have then.
    if (!follow)
        snapNext_ = false;
    else if (!snapNext_)
        skippedSeconds_ += deltaTime;
}

VirtualCamera::Inputs VirtualCamera::ReadInputs(float deltaTime) const {
    const SceneObject* followed = follow.get();
    const SceneObject* lookedAt = lookAt.get();
    return {transform().version(),
            followed ? followed->transform().version() : 0,
            lookedAt ? lookedAt->transform().version() : 0,
            followed,
            lookedAt,
            followOffset,
            damping,
            deltaTime};
}

void VirtualCamera::UpdatePose(float deltaTime) {
    // A snap or a catch-up over skipped frames is a different step from a plain one.
    const bool plain = !snapNext_ && skippedSeconds_ == 0;
    if (plain && rest_ && ReadInputs(deltaTime) == *rest_) return;
    Transform& t = transform();
    glm::vec3 position = t.position();
    if (SceneObject* target = follow.get()) {
        glm::vec3 wanted = target->transform().position() + followOffset;
        // Closing the gap over the skipped frames at once is what they would have done to a resting target.
        const float seconds = deltaTime + skippedSeconds_;
        float k = (snapNext_ || damping <= 0) ? 1.f : 1.f - std::exp(-seconds / damping);
        position += (wanted - position) * k;
    }
    glm::quat rotation = t.rotation();
    if (SceneObject* target = lookAt.get()) {
        glm::vec3 towards = target->transform().position() - position;
        if (glm::dot(towards, towards) > 1e-12f) {
            if (towards != lookedTowards_) {
                lookedTowards_ = towards;
                lookRotation_ = LookRotation(towards);
            }
            rotation = lookRotation_;
        }
    }
    snapNext_ = false;
    skippedSeconds_ = 0;
    const uint64_t before = t.version();
    t.SetPositionAndRotation(position, rotation);
    // Posing moves none of what it reads but this camera, so what it read is what it would read now.
    if (plain && t.version() == before)
        rest_ = ReadInputs(deltaTime);
    else
        rest_.reset();
}

}  // namespace engine
