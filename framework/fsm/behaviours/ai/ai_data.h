#pragma once
#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <utility>

#include "engine/core/reflect.h"
#include "framework/links/shared_variable_attribute.h"

namespace Kestrum::Fsm2::Behaviours::Ai {

enum class AiActionState : int32_t { None = 0, Run = 1, Failed = 2, Complete = 3 };
constexpr auto EnumNames(AiActionState) {
    return std::array{std::pair{AiActionState::None, "None"}, std::pair{AiActionState::Run, "Run"},
                      std::pair{AiActionState::Failed, "Failed"}, std::pair{AiActionState::Complete, "Complete"}};
}

// What the behaviours of one agent share, held as a value var of the agent's SharedObject. The two
// distances are for the agent's own components; no stock behaviour reads them.
class AiData : public engine::Polymorphic, public SharedVariableAttribute {
public:
    AiActionState actionState = AiActionState::None;
    glm::vec3 destination{0};
    float pursuitStopDistance = 1;
    float attackDistance = 1.1f;

    static void Reflect(engine::FieldList<AiData>& f) {
        f.Add("actionState", &AiData::actionState)
            .Add("destination", &AiData::destination)
            .Add("pursuitStopDistance", &AiData::pursuitStopDistance)
            .Add("attackDistance", &AiData::attackDistance);
    }
};

}  // namespace Kestrum::Fsm2::Behaviours::Ai
