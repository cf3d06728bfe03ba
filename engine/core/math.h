#pragma once
// World space is left-handed: +x right, +y up, +z forward. Euler angles are degrees, applied z, then x, then y.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

inline constexpr glm::vec3 kForward{0, 0, 1};
inline constexpr glm::vec3 kUp{0, 1, 0};
inline constexpr glm::vec3 kRight{1, 0, 0};

glm::quat EulerDegrees(const glm::vec3& degrees);
glm::vec3 ToEulerDegrees(const glm::quat& q);
// The rotation that turns +z to `forward` and keeps +y as close to `up` as it can; identity for a zero forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = kUp);
// Rotates `from` towards `to` by at most `maxDegrees`.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
float AngleDegrees(const glm::quat& a, const glm::quat& b);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
float MoveTowards(float current, float target, float maxDelta);
float Clamp01(float v);
float InverseLerp(float a, float b, float v);

}  // namespace engine
