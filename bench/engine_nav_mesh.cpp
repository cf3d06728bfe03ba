// Navigation: building a lobby's mesh with the program's settings (cold, and again from the cache), re-carving
// after one obstacle switches off, one agent's relative move.
#include <benchmark/benchmark.h>

#include "app/services.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_system.h"

namespace {

// A 40 x 40 floor strewn with 50 item-sized obstacles, with one agent in a clear spot.
struct Lobby {
    explicit Lobby(bool start = true) {
        engine::log::SetQuiet(true);
        nav = &engine.Add(std::make_unique<engine::NavSystem>(app::kNavigationSettings));
        auto& floor = scene->CreateObject("Floor").AddComponent<engine::NavSurface>();
        floor.center = {0, -0.5f, 0};
        floor.size = {40, 1, 40};
        for (int i = 0; i < 50; ++i) {
            auto& item = scene->CreateObject("Item");
            item.transform().SetPosition({-17.5f + 5 * (i % 8), 0.5f, -17.5f + 5 * (i / 8) + 2.5f});
            obstacles.push_back(&item.AddComponent<engine::NavObstacle>());
            obstacles.back()->SetSize({1, 1, 1});
            if (i % 2) obstacles.back()->SetShape(engine::NavObstacleShape::Cylinder);
        }
        auto& character = scene->CreateObject("Character");
        character.transform().SetPosition({0, 0, 0});
        agent = &character.AddComponent<engine::NavAgent>();
        if (start) Start();
    }
    void Start() {
        engine.StartScene(std::move(scene));
        engine.Step(1.f / 60);
    }
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>("Lobby");
    engine::Engine engine;
    engine::NavSystem* nav = nullptr;
    std::vector<engine::NavObstacle*> obstacles;
    engine::NavAgent* agent = nullptr;
};

// A scene's first start: Recast bakes the surfaces, then the obstacles carve (in the first frame).
void BM_BuildLobbyWithObstacles(benchmark::State& state) {
    std::unique_ptr<Lobby> lobby;
    for (auto _ : state) {
        state.PauseTiming();
        lobby = std::make_unique<Lobby>(false);
        state.ResumeTiming();
        lobby->Start();
        state.PauseTiming();
        if (lobby->nav->bakes() != 1 || !lobby->nav->mesh()) state.SkipWithError("the lobby was not baked");
        lobby.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildLobbyWithObstacles)->Unit(benchmark::kMillisecond);

// The same surfaces built again, as when a level is replayed: the bake comes from the cache.
void BM_RebuildLobbyFromCache(benchmark::State& state) {
    Lobby lobby;
    for (auto _ : state) {
        lobby.nav->Build(*lobby.engine.activeScene());
        lobby.nav->UpdateObstacles();
        benchmark::DoNotOptimize(lobby.nav->mesh());
    }
    if (lobby.nav->bakes() != 1) state.SkipWithError("the cache was missed");
}
BENCHMARK(BM_RebuildLobbyFromCache)->Unit(benchmark::kMillisecond);

void BM_SwitchOneObstacleOff(benchmark::State& state) {
    Lobby lobby;
    engine::NavObstacle& item = *lobby.obstacles[20];
    for (auto _ : state) {
        item.SetEnabled(false);
        lobby.nav->UpdateObstacles();
        state.PauseTiming();
        item.SetEnabled(true);
        lobby.nav->UpdateObstacles();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SwitchOneObstacleOff)->Unit(benchmark::kMillisecond);

void BM_AgentRelativeMove(benchmark::State& state) {
    Lobby lobby;
    float direction = 1;
    int steps = 0;
    for (auto _ : state) {
        lobby.agent->Move({0.05f * direction, 0, 0.02f * direction});
        if (++steps % 20 == 0) direction = -direction;
    }
}
BENCHMARK(BM_AgentRelativeMove)->Unit(benchmark::kMicrosecond);

// The joystick walk turns the object itself after each move, so every move first finds its mesh point again.
void BM_AgentRelativeMoveAfterTurn(benchmark::State& state) {
    Lobby lobby;
    float direction = 1;
    int steps = 0;
    for (auto _ : state) {
        const glm::vec3 step{0.05f * direction, 0, 0.02f * direction};
        lobby.agent->Move(step);
        lobby.agent->transform().SetRotation(engine::LookRotation(step));
        if (++steps % 20 == 0) direction = -direction;
    }
}
BENCHMARK(BM_AgentRelativeMoveAfterTurn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
