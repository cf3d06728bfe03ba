/*
 * Declares the play phase with its scene references, its service links and the routine that ends
 * it. Awake has to fill the links before OnEnable, which reads the level number and starts the
 * watching.
 */
#pragma once
#include "engine/analytics/analytics.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/routine/routine.h"
#include "framework/links/link.h"
#include "game/services/game_shared_data.h"
#include "game/services/level_interfaces.h"
#include "game/ui/screens.h"

namespace Client::Game {

// The phase of play: watches the level's result (and the debug keys F1 win, F2 fail) and hands over.
class Run final : public engine::Component {
public:
    static constexpr float kWinDelay = 0.1f;
    static constexpr float kFailDelay = 1;

    engine::Ref<Ui::GameScreen> _gameScreen;
    // Watch dereferences this and _failState without a check, so both must be set.
    engine::Ref<engine::SceneObject> _winState;
    engine::Ref<engine::SceneObject> _failState;

    static void Reflect(engine::FieldList<Run>& f) {
        f.Add("_gameScreen", &Run::_gameScreen)
            .Add("_winState", &Run::_winState)
            .Add("_failState", &Run::_failState);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Hands over at most once and then ends; each OnEnable starts a new one.
    engine::Routine Watch();
    void HandOver(engine::SceneObject& next, engine::ProgressionStatus status);

    Kestrum::Link<IGameLevel> _gameLevel;
    Kestrum::Link<GameSharedData> _gameSharedData;
    // Set by Awake and cleared by the first OnEnable, so the Start event is sent once even if the
    // phase is enabled again.
    bool _isFirstRun = false;
};

}  // namespace Client::Game
