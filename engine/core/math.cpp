/*
 * Converts between Euler angles, directions and quaternions, and steps values towards a target
 * without overshooting. EulerDegrees fixes the rotation order that ToEulerDegrees inverts, so the
 * two must change together. RotateTowards measures its step with AngleDegrees.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

glm::quat EulerDegrees(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, kRight);
    const glm::quat qy = glm::angleAxis(r.y, kUp);
    const glm::quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

glm::vec3 ToEulerDegrees(const glm::quat& q) {
    // Inverse of qy * qx * qz: the rotation matrix's third column and second row give the angles.
    const glm::mat3 m = glm::mat3_cast(q);
    // Rounding can push the sine just past 1, where asin gives NaN.
    const float sx = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis, so z is set to 0 and y
        // takes the whole turn: (90, 30, 10) comes back as about (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i)
        if (d[i] < 0) d[i] += 360.f;
    return d;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    // When up is parallel to forward the cross product vanishes, so another axis stands in: kRight
    // for a nearly vertical forward, otherwise kUp.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kRight, f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

float AngleDegrees(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence the abs; the min keeps acos in its domain.
    const float d = std::min(std::abs(glm::dot(a, b)), 1.f);
    return glm::degrees(2.f * std::acos(d));
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = AngleDegrees(from, to);
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    // The fraction of the arc to cover: 90 degrees apart with a limit of 30 gives 1/3. A negative
    // limit counts as 0.
    return glm::slerp(from, to, std::max(maxDegrees, 0.f) / angle);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    const glm::vec3 d = target - current;
    const float dist = glm::length(d);
    if (dist <= maxDistance || dist == 0.f) return target;
    return current + d / dist * maxDistance;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Also works for a descending range: a=10, b=0, v=2.5 gives 0.75.
float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }

}  // namespace engine
