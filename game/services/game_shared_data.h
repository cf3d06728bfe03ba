#pragma once
#include <cstdint>

#include "engine/core/object.h"

namespace Client {

// The result of one level scene: filled by the level's finish, read by the win phase.
class GameSharedData final : public engine::Polymorphic {
public:
    int32_t reward = 0;
    bool finished = false;
};

}  // namespace Client
