/*
 * Registers the agents' shared data type under the name AiData.
 */
#include "framework/fsm/behaviours/ai/ai_data.h"

namespace Kestrum::Fsm2::Behaviours::Ai {

KESTRUM_REGISTER(AiData, AiData, "AiData")

}  // namespace Kestrum::Fsm2::Behaviours::Ai
