/*
 * Runs the phase of play. Enabling shows the game screen and starts Watch, a routine that checks
 * for an end once per frame. When it finds one, it waits a short delay, and HandOver then swaps
 * this object for the win or fail object and reports the outcome.
 */
#include "game/phases/run.h"

#include "engine/core/engine.h"
#include "framework/links/injector.h"
#include "game/phases/progression.h"
#include "game/services/milestones.h"

namespace Client::Game {

void Run::Awake() {
    _isFirstRun = true;
    IInjector& injector = Kestrum::InjectorInParent(sceneObject());
    _gameSharedData = injector.GetExternalLink<GameSharedData>();
    _gameLevel = injector.GetExternalLink<IGameLevel>();
}

void Run::OnEnable() {
    RecordMilestone(engine(), "phase", {{"name", "Run"}});
    if (_isFirstRun) {
        _isFirstRun = false;
        SendProgression(engine(), engine::ProgressionStatus::Start, _gameLevel->currentNumber());
    }
    _gameScreen->sceneObject().SetActive(true);
    StartRoutine(Watch());
}

void Run::OnDisable() {
    _gameScreen->sceneObject().SetActive(false);
}

engine::Routine Run::Watch() {
    const engine::Input& input = engine().input();
    while (true) {
        // Tested before the fail key, so a win takes precedence when both come in the same frame.
        // Once it is seen, the routine no longer looks at F2.
        if (input.GetKeyDown(engine::Key::F1) || _gameSharedData->finished) {
            co_await engine::WaitSeconds{kWinDelay};
            HandOver(*_winState, engine::ProgressionStatus::Complete);
            co_return;
        }
        if (input.GetKeyDown(engine::Key::F2)) {
            co_await engine::WaitSeconds{kFailDelay};
            HandOver(*_failState, engine::ProgressionStatus::Fail);
            co_return;
        }
        // Gives control back to the engine until the next frame; without it the loop would never
        // let the game advance.
        co_await engine::NextFrame{};
    }
}

void Run::HandOver(engine::SceneObject& next, engine::ProgressionStatus status) {
    sceneObject().SetActive(false);
    next.SetActive(true);
    SendProgression(engine(), status, _gameLevel->currentNumber());
}

}  // namespace Client::Game

KESTRUM_REGISTER(Client::Game::Run, engine::Component, "Run")
