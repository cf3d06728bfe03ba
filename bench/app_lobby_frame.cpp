// A lobby frame with the character walking among 30 items and 5 creatures: the whole headless frame
// (game updates, late updates, physics and its contacts, navigation), and the allocations of a steady one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "bench/support/allocation_counter.h"
#include "bench/support/headless_game.h"
#include "engine/content/content_database.h"
#include "engine/ui/ui_lookup.h"
#include "framework/links/scene_link_registrator.h"
#include "game/characters/player_character.h"
#include "game/environment/pick_up_item.h"

namespace {

bench::HeadlessGame& SharedGame() {
    static bench::HeadlessGame game;  // started once, as the program starts it
    return game;
}

constexpr int kItems = 30;
constexpr int kCreatures = 5;

// The first level's lobby filled up to 30 items and 5 creatures, beyond the walking circle, with the stick
// held and turning so that the character walks a small circle near its start and takes nothing. The finger's
// moves go straight into the input queue, as a real finger's arrive, so the harness allocates nothing.
struct WalkingLobby {
    explicit WalkingLobby(bench::HeadlessGame& game) : game(game) {
        engine::Engine& e = game.engine();
        if (!e.LoadSceneNow("Level1")) throw std::runtime_error("Level1 did not load");
        auto& content = e.Get<engine::ContentDatabase>();
        int items = 0;
        for (const auto& root : e.activeScene()->roots())
            items +=
                static_cast<int>(root->GetComponentsInChildren<Client::Environment::PickUpItem>().size());
        const auto& item = content.LoadTemplate("templates/pieces/ItemBall.template.json").root();
        for (int i = items; i < kItems; ++i)
            e.Instantiate(item,
                          {-6 + 1.5f * static_cast<float>(i % 9), 0, 30 + 2.5f * static_cast<float>(i / 9)},
                          glm::quat(1, 0, 0, 0));
        const auto& creature = content.LoadTemplate("templates/creatures/Creature.template.json").root();
        for (int i = 0; i < kCreatures; ++i)
            e.Instantiate(creature, {-4 + 2.0f * static_cast<float>(i), 0, 40}, glm::quat(1, 0, 0, 0));
        game.Frames(2);
        const auto stick = engine::FindJoystick(e);
        if (!stick) throw std::runtime_error("no joystick");
        centre = stick->centre;
        radius = stick->radius;
        e.input().Push({.type = Type::PointerDown, .position = centre});
        for (int i = 0; i < 240; ++i) Frame();  // out of the lobby mode, walking, every item's look settled
        character = Kestrum::SceneLinkRegistrator::GetLink<Client::Characters::PlayerCharacter>(e);
    }
    void Frame() {
        angle += 2 * std::numbers::pi_v<float> / 240;
        game.engine().input().Push(
            {.type = Type::PointerMove,
             .position = centre + 0.5f * radius * glm::vec2(std::sin(angle), std::cos(angle))});
        game.engine().Step(1.f / 60);
    }

    using Type = engine::InputEvent::Type;
    bench::HeadlessGame& game;
    glm::vec2 centre{0};
    float radius = 0;
    float angle = 0;
    Client::Characters::PlayerCharacter* character = nullptr;
};

void BM_LobbyWalkingFrame(benchmark::State& state) {
    WalkingLobby lobby(SharedGame());
    size_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const size_t before = bench::AllocationCount();
        lobby.Frame();
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    if (!lobby.character ||
        lobby.character->state() != Client::Characters::PlayerCharacter::State::PickUpPutters ||
        lobby.character->pickUpPuttersState() != Client::Characters::PickUpPutters::State::Walk)
        state.SkipWithError("the character is not walking");
    if (lobby.character && lobby.character->score() != 0) state.SkipWithError("the walk took an item");
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_LobbyWalkingFrame)->Unit(benchmark::kMicrosecond);

// One item's frame while its look is steady: the distance to the character and nothing else.
void BM_ItemDistanceCheck(benchmark::State& state) {
    WalkingLobby lobby(SharedGame());
    Client::Environment::PickUpItem* item = nullptr;
    for (const auto& root : lobby.game.engine().activeScene()->roots())
        for (auto* candidate : root->GetComponentsInChildren<Client::Environment::PickUpItem>())
            if (candidate->transform().position().z > 25) item = candidate;
    if (!item) {
        state.SkipWithError("no far item");
        return;
    }
    const size_t before = bench::AllocationCount();
    for (auto _ : state) item->Update();
    state.counters["allocations"] = static_cast<double>(bench::AllocationCount() - before);
}
BENCHMARK(BM_ItemDistanceCheck);

}  // namespace

BENCHMARK_MAIN();
