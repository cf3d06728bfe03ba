#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/camera.h"
#include "engine/content/animation_curve.h"
#include "engine/content/template.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/ui/event.h"

namespace Client::Ui {

// Coin icons flying over the interface to the money counter. An amount is split over the coins, and each
// coin's share is reported through onCoinsAdd when it lands (summed per frame).
class CoinPartilces final : public engine::Component {
public:
    enum class Space { CameraCanvas = 0, World = 1 };

    struct Coin {
        glm::vec2 targetPosition{0};
        engine::Ref<engine::SceneObject> transform;
        int32_t amount = 0;
        float time = 0;
        glm::vec2 startPosition{0};
        int32_t id = 0;
    };

    static constexpr size_t kInitialCapacity = 64;
    static constexpr float kScatterRadius = 0.5f;
    static constexpr float kStagger = 0.025f;  // seconds between the departures of consecutive coins

    std::vector<engine::Ref<engine::Template>> _templates;
    std::vector<engine::Ref<engine::SceneObject>> _targetPositions;
    engine::AnimationCurve _moveCurve;
    engine::Ref<engine::Camera> _uiCamera;
    engine::Ref<engine::Camera> _mainCamera;

    Event<int32_t> onCoinsAdd;
    static const glm::quat rotationIdentity;

    static void Reflect(engine::FieldList<CoinPartilces>& f) {
        f.Add("_templates", &CoinPartilces::_templates)
            .Add("_targetPositions", &CoinPartilces::_targetPositions)
            .Add("_moveCurve", &CoinPartilces::_moveCurve)
            .Add("_uiCamera", &CoinPartilces::_uiCamera)
            .Add("_mainCamera", &CoinPartilces::_mainCamera);
    }

    void Awake() override;
    void LateUpdate() override;

    void Play(Space space, glm::vec3 position, int32_t amount, int32_t countCoins, int32_t id);

    // The first coin's share and every other coin's: the first carries the remainder, never below 0.
    static std::pair<int32_t, int32_t> SplitAmount(int32_t amount, int32_t count);
    const std::vector<Coin>& coinsInFlight() const { return _coinsMove; }

private:
    std::vector<Coin> _coinsMove;
};

constexpr auto EnumNames(CoinPartilces::Space) {
    using S = CoinPartilces::Space;
    return std::array{std::pair{S::CameraCanvas, "CameraCanvas"}, std::pair{S::World, "World"}};
}

}  // namespace Client::Ui
