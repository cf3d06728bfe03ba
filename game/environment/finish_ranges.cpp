#include "game/environment/finish_ranges.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/transform.h"

namespace Client::Environment {

int32_t FinishRanges::GetRangeId(const glm::vec3& position) const {
    const float z = transform().InverseTransformPoint(position).z;
    // Clamped so a point far outside the field still gives a whole 32-bit range.
    const double range = std::floor(static_cast<double>(z) / kRangeDepth) + 1;
    return static_cast<int32_t>(std::clamp(range, double{INT32_MIN}, double{INT32_MAX}));
}

glm::vec3 FinishRanges::GetWorldPoint(const glm::vec3& value) const {
    return transform().TransformPoint(value);
}

}  // namespace Client::Environment

KESTRUM_REGISTER(Client::Environment::FinishRanges, engine::Component, "FinishRanges")
