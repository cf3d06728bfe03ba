#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace Client::Environment {

// The scored ranges: stripes along this object's local z, each kRangeDepth deep; range 1 starts at z 0.
class FinishRanges final : public engine::Component {
public:
    static constexpr float kRangeDepth = 20;

    int32_t GetRangeId(const glm::vec3& position) const;
    glm::vec3 GetWorldPoint(const glm::vec3& value) const;
};

}  // namespace Client::Environment
