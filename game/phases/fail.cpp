/*
 * Runs the lost-level phase as one enable and disable cycle. Enabling shows the fail screen and
 * listens to its restart button, a click schedules the reload, and disabling hides the screen and
 * drops the listener.
 */
#include "game/phases/fail.h"

#include "engine/core/scene_object.h"
#include "framework/links/injector.h"
#include "game/services/milestones.h"

namespace Client::Game {

void Fail::Awake() {
    _levelLoader = Kestrum::InjectorInParent(sceneObject()).GetExternalLink<ILevelLoader>();
}

void Fail::OnEnable() {
    RecordMilestone(engine(), "phase", {{"name", "Fail"}});
    _failScreen->sceneObject().SetActive(true);
    _restartListener = _failScreen->restartButton().onClick().AddListener([this] { OnRestartClick(); });
}

void Fail::OnRestartClick() {
    // Hidden at once, so no second click can schedule another reload during the one-second wait.
    _failScreen->restartButton().sceneObject().SetActive(false);
    Invoke(&Fail::LoadNextLevel, kReloadDelay);
}

void Fail::LoadNextLevel() {
    _levelLoader->Reload();
}

void Fail::OnDisable() {
    _failScreen->sceneObject().SetActive(false);
    _failScreen->restartButton().onClick().RemoveListener(_restartListener);
}

}  // namespace Client::Game

KESTRUM_REGISTER(Client::Game::Fail, engine::Component, "Fail")
