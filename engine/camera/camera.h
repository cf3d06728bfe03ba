#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective camera looking along its object's +z. Screen points are pixels of
// engine.input().screenSize(), origin bottom left; a screen point's z is the distance along the camera's
// forward axis.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    static void Reflect(FieldList<Camera>& f) {
        f.Add("fieldOfView", &Camera::fieldOfView)
            .Add("nearClipPlane", &Camera::nearClipPlane)
            .Add("farClipPlane", &Camera::farClipPlane);
    }

    // The enabled camera tagged "MainCamera" (else the first enabled one) of the engine's camera brain.
    static Camera* main(Engine& engine);

    void OnEnable() override;
    void OnDisable() override;

    glm::vec2 screenSize() const;
    float aspect() const;
    // World to camera space, left-handed (+z forward), scale ignored.
    glm::mat4 worldToCameraMatrix() const;
    // Camera space to clip space as OpenGL expects it (depth -1 at the near plane, 1 at the far plane).
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;
};

}  // namespace engine
