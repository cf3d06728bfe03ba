#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/anim/animation_controller.h"
#include "engine/content/template.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/routine/routine.h"
#include "engine/ui/joystick.h"
#include "framework/links/link.h"
#include "framework/variables/shared_variables.h"
#include "game/characters/camera_behaviour.h"
#include "game/characters/evolution_data.h"
#include "game/characters/in_lobby_state.h"
#include "game/characters/pick_up_putters.h"
#include "game/characters/scale_bar_behaviour.h"
#include "game/characters/view_behaviour.h"
#include "game/environment/ball1.h"
#include "game/services/player_skins_model.h"
#include "game/ui/ui_arc_span.h"

namespace Client::Characters {

// The player's character through a level: waits in the lobby, walks and picks up items once the stick is
// pushed, and strikes the ball at the finish zone and again at the rack.
class PlayerCharacter final : public engine::Component {
public:
    enum class State : int32_t { None = 0, InLobby = 1, PickUpPutters = 2, DriveBall = 3, DriveBalll2 = 4 };

    // The parameters of the second strike.
    struct StateData {
        glm::vec3 vector1{0};                    // where the character walks before striking
        std::function<void(int32_t)> callback1;  // receives the meter's zone; may be empty
    };

    using EvolutionData = Characters::EvolutionData;
    using InLobbyState = Characters::InLobbyState;
    using PickUpPutters = Characters::PickUpPutters;
    using ViewBehaviour = Characters::ViewBehaviour;
    using CameraBehaviour = Characters::CameraBehaviour;
    using ScaleBarBehaviour = Characters::ScaleBarBehaviour;

    static constexpr float kCrossFadeSeconds = 0.25f;
    // The strikes' timings and the second strike's walk.
    static constexpr glm::vec3 kBallStrikePoint{0.6f, 1, 0.3f};  // in the character's frame, beside the bat
    static constexpr float kTurnBackSeconds = 0.3f;
    static constexpr float kStrikeDelaySeconds = 0.67f;
    static constexpr float kHitFxSeconds = 5;
    static constexpr float kWalkArrival = 0.5f;
    static constexpr float kWalkSpeed = 3;           // units per second
    static constexpr float kWalkTurnDegrees = 360;  // per second
    static constexpr float kReportDelaySeconds = 1;
    static constexpr glm::vec3 kFeedbackPosition{0, 2.4f, 0};  // labels and icons, above the head

    engine::Ref<engine::SceneObject> _ballJumpPoint;
    PickUpPutters _pickUpPuttersState;
    InLobbyState _inLobbyState;
    engine::Ref<engine::Template> _toWeakLabelTemplate;
    engine::Ref<engine::Template> _worldTweenIconTemplate;
    engine::Ref<engine::Template> _ballHitFxTemplate;

    void ApplySkin();
    int32_t GetEvolutionLevelNumber() const;
    float GetScoreNormalized() const;
    bool CanOpenDoor() const { return GetScoreNormalized() > 0.7f; }
    void OnPickUpTriggerEnter(engine::Collider& collider);
    void BeginDriveBall2(const glm::vec3& startPoint, const glm::vec3& endPoint,
                         std::function<void(int32_t)> onComplete);

    State state() const { return _state; }
    PickUpPutters::State pickUpPuttersState() const { return _pickUpPuttersState.state(); }
    int32_t score() const { return _scoreVariable->value; }
    int32_t scoreMax() const { return _scoreMaxVariable->value; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    static void Reflect(engine::FieldList<PlayerCharacter>& f) {
        f.Add("_ballJumpPoint", &PlayerCharacter::_ballJumpPoint)
            .Add("_pickUpPuttersState", &PlayerCharacter::_pickUpPuttersState)
            .Add("_inLobbyState", &PlayerCharacter::_inLobbyState)
            .Add("_toWeakLabelTemplate", &PlayerCharacter::_toWeakLabelTemplate)
            .Add("_worldTweenIconTemplate", &PlayerCharacter::_worldTweenIconTemplate)
            .Add("_ballHitFxTemplate", &PlayerCharacter::_ballHitFxTemplate);
    }
    static void RegisterMessages(engine::MessageList& messages);

private:
    friend InLobbyState;

    void SetState(State state);
    void StateEntry();
    void StateUpdate();
    // The first strike, at the finish zone.
    engine::Routine DriveBallProcess();
    // The second strike, at the rack: walk to the end point, strike by the meter, report its zone.
    void DriveBall2_Enter();
    engine::Routine DriveBall2Process(engine::Transform& transform, engine::AnimationController& animator,
                                      glm::vec3 endPoint);
    // A copy of `original` as a child of the character, above its head.
    engine::SceneObject& ShowFeedback(const engine::Template& original);

    Kestrum::Link<Ball::Ball1> _ball;
    Kestrum::Link<engine::AnimationController> _animator;
    Kestrum::Link<engine::Joystick> _joystick;
    Kestrum::Link<engine::NavAgent> _navMeshAgent;
    Kestrum::Link<SharedObjectNs::BaseVariables::IntVariable> _scoreVariable;
    Kestrum::Link<SharedObjectNs::BaseVariables::IntVariable> _scoreMaxVariable;
    Kestrum::Link<EvolutionData> _viewEvolutionData;
    Kestrum::Link<PlayerSkinsModel> _playerSkinsModel;
    Kestrum::Link<UiArcSpan> _uiArcSpan;
    StateData _stateData;
    State _state = State::None;
};

constexpr auto EnumNames(PlayerCharacter::State) {
    using S = PlayerCharacter::State;
    return std::array{std::pair{S::None, "None"}, std::pair{S::InLobby, "InLobby"},
                      std::pair{S::PickUpPutters, "PickUpPutters"}, std::pair{S::DriveBall, "DriveBall"},
                      std::pair{S::DriveBalll2, "DriveBalll2"}};
}

}  // namespace Client::Characters
