#pragma once
#include <cstdint>

#include "engine/core/reflect.h"
#include "framework/fsm/behaviour.h"
#include "framework/links/link.h"
#include "framework/variables/shared_variables.h"
#include "game/ui/ui_player_bar.h"

namespace Client::Characters {

// "score" / "score-max"; a maximum of 0 or less counts as an empty fill rather than a division by zero.
inline float ScoreFraction(int32_t score, int32_t scoreMax) {
    return scoreMax > 0 ? static_cast<float>(score) / static_cast<float>(scoreMax) : 0.0f;
}

// While the character walks: shows the score bar and fills it with the score.
class ScaleBarBehaviour final : public Kestrum::Behaviour {
public:
    void Awake(IInjector& injector) override;

    static void Reflect(engine::FieldList<ScaleBarBehaviour>&) {}

protected:
    void Enter() override;
    void Update() override;
    void Exit() override;

private:
    Kestrum::Link<SharedObjectNs::BaseVariables::IntVariable> _scoreVariable;
    Kestrum::Link<SharedObjectNs::BaseVariables::IntVariable> _scoreMaxVariable;
    Kestrum::Link<Ui::UiPlayerBar> _bar;
    int32_t _scoreCache = -1;
};

}  // namespace Client::Characters
