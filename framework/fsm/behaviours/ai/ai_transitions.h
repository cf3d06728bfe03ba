#pragma once
#include <string>

#include "framework/fsm/behaviours/ai/ai_data.h"
#include "framework/fsm/behaviours/ai/ai_target.h"
#include "framework/fsm/state_behaviour.h"
#include "framework/links/link.h"

namespace Kestrum::Fsm2::Behaviours::Ai {

// Requests `_toState` on every frame while the agent's action state equals `_value`.
class AiActionTransition : public StateBehaviour {
public:
    AiActionState _value = AiActionState::None;
    std::string _toState;

    void Awake(IInjector& injector) override;
    void Update() override;

    static void Reflect(engine::FieldList<AiActionTransition>& f) {
        f.Add("_value", &AiActionTransition::_value).Add("_toState", &AiActionTransition::_toState);
    }

private:
    Link<AiData> _aiData;
};

// Requests `_toState` on every frame while the agent's finder has (or, with `_hasTarget` false, lacks) a
// target.
class AiHasTargetTransition : public StateBehaviour {
public:
    bool _hasTarget = false;
    std::string _toState;

    void Awake(IInjector& injector) override;
    void Update() override;

    static void Reflect(engine::FieldList<AiHasTargetTransition>& f) {
        f.Add("_hasTarget", &AiHasTargetTransition::_hasTarget).Add("_toState", &AiHasTargetTransition::_toState);
    }

private:
    Link<IAiTargetFinder> _aiTargetFinder;
};

}  // namespace Kestrum::Fsm2::Behaviours::Ai
