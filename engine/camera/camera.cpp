/*
 * Converts between world positions and screen pixels, and keeps the camera known to the
 * CameraBrain while it is enabled. Both directions share worldToCameraMatrix, field of view and
 * aspect, so a change to one must be matched in the other. Matrices are worked out anew on each
 * call, so a changed field or transform counts at once.
 */
#include "engine/camera/camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/camera/camera_brain.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace engine {

KESTRUM_REGISTER(Camera, Component, "Camera")

Camera* Camera::main(Engine& engine) {
    CameraBrain* brain = engine.Find<CameraBrain>();
    return brain ? brain->mainCamera() : nullptr;
}

void Camera::OnEnable() {
    Join<CameraBrain>(*this);
}

void Camera::OnDisable() {
    Leave<CameraBrain>(*this);
}

glm::vec2 Camera::screenSize() const {
    return engine().input().screenSize();
}

float Camera::aspect() const {
    glm::vec2 size = screenSize();
    // A screen without height would divide by zero here.
    return size.y > 0 ? size.x / size.y : 1.f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    glm::vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1);
    glm::vec4 clip = projectionMatrix() * view;
    // A point behind the camera mirrors through the eye, as perspective division does.
    float w = clip.w != 0 ? clip.w : 1e-6f;
    glm::vec2 ndc = glm::vec2(clip) / w;
    glm::vec2 size = screenSize();
    // An ndc.x of 0 on a screen 800 wide gives 400; z is taken before projection, so
    // ScreenToWorldPoint can take it back.
    return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    glm::vec2 size = screenSize();
    glm::vec2 ndc{screen.x / size.x * 2 - 1, screen.y / size.y * 2 - 1};
    // Half the view's height at depth 1: for 60 degrees about 0.577, so the top edge at depth 10
    // lies 5.77 above the axis.
    float tanHalf = glm::tan(glm::radians(fieldOfView) * 0.5f);
    glm::vec3 view{ndc.x * tanHalf * aspect() * screen.z, ndc.y * tanHalf * screen.z, screen.z};
    return glm::vec3(glm::inverse(worldToCameraMatrix()) * glm::vec4(view, 1));
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::vec3 origin = ScreenToWorldPoint({screen, nearClipPlane});
    glm::vec3 far = ScreenToWorldPoint({screen, nearClipPlane + 1});
    return {origin, glm::normalize(far - origin)};
}

}  // namespace engine
