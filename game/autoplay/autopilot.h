#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/system.h"
#include "engine/nav/nav_mesh.h"
#include "game/autoplay/plans.h"

namespace Client {
namespace Characters {
class PlayerCharacter;
}
namespace Ball {
class Ball1;
class BallTriggerModificator;
class Coin;
}
namespace Environment {
class Boss;
class FinishRanges;
class PickUpItem;
}
class UiArcSpan;

namespace Autoplay {

// The built-in player. After every frame it looks at the scene as a player sees it (the screen's buttons,
// where the character, items, finish zone, gates, coins and the falling boss are, where the meter's arrow
// points) and answers only through the engine's input injector: clicks, joystick pushes, taps and swipes.
// It never changes a game component itself. `skill` (0 to 1) spoils its timing and steering, drawn from
// its own random source so the game's stays untouched.
class Autopilot final : public engine::System {
public:
    Autopilot(uint64_t seed, float skill);
    void AfterLateUpdate(engine::Engine& engine) override;

private:
    void Survey(const engine::Scene& scene);
    bool Screens(engine::Engine& engine);
    bool ShopSkins(engine::Engine& engine);
    void Walk(engine::Engine& engine, Characters::PlayerCharacter& character);
    void Push(engine::Engine& engine, glm::vec2 direction);
    void ReleaseStick(engine::Engine& engine);
    void Meter(engine::Engine& engine, bool second);
    void Steer(engine::Engine& engine, Ball::Ball1& ball);
    void Hop(engine::Engine& engine);
    void Click(engine::Engine& engine, glm::vec2 at, int waitFrames);
    // Clicks the shown button named so, if there is one, and waits a moment as a reader does.
    bool Press(engine::Engine& engine, std::string_view button);
    // A fresh aim error for the next meter or gate row, in [-1, 1] scaled by how unskilled the player is.
    float Blunder();

    // Where a point of the scene meets the navigation mesh, looked up again only when the point moved or the
    // mesh changed.
    struct MeshSpot {
        glm::vec3 position{0};
        uint64_t generation = 0;  // the mesh's generation when it was looked up; 0 never
        bool found = false;
        engine::NavPoint point;
    };

    // A lane chosen through a row of gates, with what it was chosen from: frame after frame the ball meets
    // the same row with the same strength and preference, and the same lane follows.
    struct LaneChoice {
        std::vector<GateView> row;
        int32_t strength = 0, max = 0;
        float width = 0, preferred = 0;
        bool operator==(const LaneChoice&) const = default;
    };

    // What the player keeps in mind through one level scene; forgotten when the next one loads.
    struct InLevel {
        uint64_t firstFrame = 0;
        // What lies in the level, seen once when it starts; what is taken or broken reads as null.
        bool surveyed = false;
        std::vector<engine::Ref<Environment::PickUpItem>> items;
        std::vector<MeshSpot> itemSpots;  // by index of `items`
        MeshSpot finishSpot;
        std::vector<engine::Ref<Ball::BallTriggerModificator>> gates;
        std::vector<engine::Ref<Ball::Coin>> coins;
        engine::Ref<Ball::Ball1> ball;
        engine::Ref<UiArcSpan> meter;
        engine::Ref<Environment::Boss> boss;
        engine::Ref<Environment::FinishRanges> ranges;
        engine::Ref<engine::SceneObject> finishZone;
        engine::Ref<Characters::PlayerCharacter> character;
        bool started = false;  // the start button was pressed
        int shopStep = 0;      // 0 not looked, 1 the popup is open, 2 done
        const void* boughtSlot = nullptr;
        bool stickDown = false;
        glm::vec2 stickCentre{0};
        float stickRadius = 0;
        glm::vec2 stickDirection{0};
        // The goal of the walk: an item (by index of `items`) or, with none, the finish zone; chosen again at
        // `nextChoice` or once the mesh or the character's level differ from what it was chosen with.
        bool goalChosen = false;
        std::optional<size_t> goalItem;
        uint64_t nextChoice = 0;
        uint64_t choiceGeneration = 0;
        int choiceLevel = 0;
        const void* walkGoal = nullptr;
        const void* progressGoal = nullptr;
        float bestRemaining = 0;
        uint64_t progressFrame = 0;
        uint64_t detourUntil = 0;
        glm::vec2 detour{0};
        std::unordered_set<const void*> unreachable;
        uint64_t nextPlan = 0;
        std::optional<float> lastAngle;
        std::optional<float> meterAim;
        int metersDone = 0;
        float laneError = 0;
        float rowZ = -1e9f;
        std::optional<LaneChoice> laneChosenFrom;
        float laneChosen = 0;
        bool hopped = false;
    };

    engine::Random random_;
    float skill_;
    uint64_t busyUntil_ = 0;  // frames spent reading a screen or finishing a gesture
    size_t sceneLoads_ = 0;   // which scene load the level state belongs to
    int32_t lookedAtMoney_ = -1;
    InLevel level_;
};

}  // namespace Autoplay
}  // namespace Client
