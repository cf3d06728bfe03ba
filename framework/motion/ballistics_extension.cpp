/*
 * Solves motion under constant acceleration: the start velocity is found first, and the position
 * follows from it.
 */
#include "framework/motion/ballistics_extension.h"

namespace Kestrum {

glm::vec3 BallisticsExtension::GetVelocity(const glm::vec3& from, const glm::vec3& to,
                                           const glm::vec3& gravity, float duration) {
    // `duration` divides, so it must not be zero. Along one axis, from 0 to 10 with gravity -10 in
    // 2 seconds: (10 + 20) / 2 = 15.
    return (to - from - 0.5f * gravity * duration * duration) / duration;
}

glm::vec3 BallisticsExtension::LerpTrajectory(const glm::vec3& from, const glm::vec3& to,
                                              const glm::vec3& gravity, float duration, float t) {
    return from + GetVelocity(from, to, gravity, duration) * t + 0.5f * gravity * t * t;
}

}  // namespace Kestrum
