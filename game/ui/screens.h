/*
 * Gives other code typed access to the buttons, label and reward point of the game's screens. The
 * references are reflected fields, and the accessors dereference them without a check, so they
 * must be set before use. The screens hold no game logic: whoever uses a button attaches the
 * behaviour.
 */
#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"

namespace Client::Ui {

// The lobby's screen.
class LobbyScreen final : public engine::Component {
public:
    engine::Ref<engine::Button> _startButton;

    engine::Button& startButton() const { return *_startButton; }

    static void Reflect(engine::FieldList<LobbyScreen>& f) {
        f.Add("_startButton", &LobbyScreen::_startButton);
    }
};

// Marks the in-run screen.
class GameScreen final : public engine::Component {};

// The screen of a won run. SetRewardText only changes the label; it neither credits money nor
// starts coins.
class WinScreen final : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _rewardPoint;  // where the reward coins start their flight
    engine::Ref<engine::Button> _nextButton;
    engine::Ref<engine::TextLabel> _rewardLabel;

    // Returns the live transform, so a position read from it is the point's place at that moment.
    engine::Transform& rewardPoint() const { return _rewardPoint->transform(); }
    engine::Button& nextButton() const { return *_nextButton; }
    void SetRewardText(int32_t value);

    static void Reflect(engine::FieldList<WinScreen>& f) {
        f.Add("_rewardPoint", &WinScreen::_rewardPoint)
            .Add("_nextButton", &WinScreen::_nextButton)
            .Add("_rewardLabel", &WinScreen::_rewardLabel);
    }
};

// The screen of a failed run, with a restart as its one control.
class FailScreen final : public engine::Component {
public:
    engine::Ref<engine::Button> _restartButton;

    engine::Button& restartButton() const { return *_restartButton; }

    static void Reflect(engine::FieldList<FailScreen>& f) {
        f.Add("_restartButton", &FailScreen::_restartButton);
    }
};

}  // namespace Client::Ui
