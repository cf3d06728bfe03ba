#pragma once
#include <glm/vec3.hpp>

namespace Kestrum {

// A throw under constant acceleration that starts at `from` and reaches `to` after `duration` seconds.
class BallisticsExtension {
public:
    static glm::vec3 GetVelocity(const glm::vec3& from, const glm::vec3& to, const glm::vec3& gravity,
                                 float duration);
    // The body's position at time t.
    static glm::vec3 LerpTrajectory(const glm::vec3& from, const glm::vec3& to, const glm::vec3& gravity,
                                    float duration, float t);
};

}  // namespace Kestrum
