#pragma once
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/click_event.h"
#include "framework/links/link.h"
#include "game/services/level_interfaces.h"
#include "game/ui/screens.h"

namespace Client::Game {

// The phase after a lost level: its restart button plays the same level again.
class Fail final : public engine::Component {
public:
    static constexpr float kReloadDelay = 1;

    engine::Ref<Ui::FailScreen> _failScreen;

    static void Reflect(engine::FieldList<Fail>& f) { f.Add("_failScreen", &Fail::_failScreen); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Named for the delayed call; it reloads the current level.
    void LoadNextLevel();

private:
    void OnRestartClick();

    Kestrum::Link<ILevelLoader> _levelLoader;
    engine::ListenerId _restartListener;
};

}  // namespace Client::Game
