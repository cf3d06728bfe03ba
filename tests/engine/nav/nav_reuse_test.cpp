// Scenes of the same surfaces share one mesh, handed from scene to scene: each must find it as a mesh made
// for it alone would be, whatever the scenes before it carved.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "nav_fixture.h"

namespace {

constexpr float kHalfFloor = 5;
constexpr float kDt = 1.f / 60;

// A scene of the fixture's floor: an agent, walls from the south edge up to z = 2 at the given x when it
// starts, and more a frame later. A scene to prepare is prepared (as start-up prepares each level) before
// the first scene is played.
struct Plan {
    std::vector<float> walls;
    std::vector<float> late;
    glm::vec3 agentAt{-3, 0, -3};
    std::string name = "Nav";
    bool prepare = false;
};

// What a scene's navigation looks like: the mesh's edges (in a fixed order), where the agent was put when it
// came on, and the path it would take to the far corner.
struct Seen {
    std::vector<std::array<float, 10>> edges;
    glm::vec3 agentAt{0};
    std::vector<glm::vec3> path;
    bool operator==(const Seen&) const = default;
};

void AddWall(engine::Scene& scene, float x) {
    auto& object = scene.CreateObject("Wall");
    object.transform().SetPosition({x, 0.5f, -1.5f});
    object.AddComponent<engine::NavObstacle>().SetSize({0.5f, 2, 7});
}

std::unique_ptr<engine::Scene> Build(const Plan& plan) {
    auto scene = std::make_unique<engine::Scene>(plan.name);
    auto& floor = scene->CreateObject("Floor").AddComponent<engine::NavSurface>();
    floor.center = {0, -0.5f, 0};
    floor.size = {2 * kHalfFloor, 1, 2 * kHalfFloor};
    auto& agentObject = scene->CreateObject("Agent");
    agentObject.transform().SetPosition(plan.agentAt);
    agentObject.AddComponent<engine::NavAgent>().radius = 0.4f;
    for (const float x : plan.walls) AddWall(*scene, x);
    return scene;
}

Seen Play(engine::Engine& engine, const Plan& plan) {
    std::unique_ptr<engine::Scene> scene = Build(plan);
    const engine::Transform& agent = scene->Find("Agent")->transform();
    engine.StartScene(std::move(scene));
    Seen seen;
    seen.agentAt = agent.position();  // put on the mesh as it came on, before any carving
    engine.Step(kDt);
    for (const float x : plan.late) AddWall(*engine.activeScene(), x);
    engine.Step(kDt);

    const engine::NavMesh& mesh = *engine.Get<engine::NavSystem>().mesh();
    for (const engine::DebugLine& l : mesh.DebugLines())
        seen.edges.push_back({l.from.x, l.from.y, l.from.z, l.to.x, l.to.y, l.to.z, l.color.r, l.color.g, l.color.b,
                              l.color.a});
    std::sort(seen.edges.begin(), seen.edges.end());
    engine::NavPoint from, to;
    const glm::vec3 search{0.5f, 1, 0.5f};
    if (mesh.FindNearest(plan.agentAt, search, from) && mesh.FindNearest({4, 0, 4}, search, to))
        mesh.FindPath(from, to, seen.path);
    return seen;
}

Seen PlayAlone(const Plan& plan) {
    engine::Engine fresh;
    fresh.Add(std::make_unique<engine::NavSystem>());
    return Play(fresh, plan);
}

TEST(NavReuse, EachSceneFindsTheMeshAsIfMadeForItAlone) {
    engine::log::SetQuiet(true);
    struct Case {
        const char* name;
        std::vector<Plan> scenes;  // played in turn in one engine
    };
    const std::vector<Case> cases{
        {"a carving does not stay for the next scene", {{{1}, {}}, {{}, {}}}},
        {"a replayed start after a later carving", {{{1}, {3}}, {{1}, {}}, {{1}, {3}}}},
        {"a new carving is cut from the bake's tiles", {{{1}, {3}}, {{-2}, {}}, {{-2}, {1}}}},
        // The walls share a tile, rebuilt once in either scene: its ref is the same, its data is not.
        {"a replay over another scene's carving of the same tiles", {{{1}, {}}, {{-2}, {}}, {{1}, {}}}},
        {"an agent coming on stands on the uncarved mesh", {{{1}, {}}, {{}, {}, {1, 0, -1}}}},
        {"a scene without obstacles between carved ones", {{{1, 3}, {}}, {{}, {}}, {{3}, {1}}}},
        {"scenes of other names, prepared or not",
         {{{1}, {}, {-3, 0, -3}, "One", true},
          {{-2, 3}, {}, {1, 0, -1}, "Two", true},
          {{1}, {-2}, {-3, 0, -3}, "One"},
          {{3}, {}, {-3, 0, -3}, "Three"},
          {{-2, 3}, {1}, {-3, 0, -3}, "Two"},
          {{1}, {}, {-3, 0, -3}, "One"}}},
    };
    for (const Case& c : cases) {
        engine::Engine shared;
        auto& nav = shared.Add(std::make_unique<engine::NavSystem>());
        for (const Plan& plan : c.scenes)
            if (plan.prepare) nav.Prepare(*Build(plan));
        for (size_t i = 0; i < c.scenes.size(); ++i) {
            const Seen reused = Play(shared, c.scenes[i]);
            const Seen alone = PlayAlone(c.scenes[i]);
            EXPECT_FALSE(alone.edges.empty());
            EXPECT_TRUE(reused == alone) << c.name << ", scene " << i;
        }
        EXPECT_EQ(nav.bakes(), 1u) << c.name;
    }
    // Walls do change what is seen, so the comparison can tell carvings apart.
    EXPECT_FALSE(PlayAlone({{1}, {}}) == PlayAlone({{}, {}}));
    EXPECT_FALSE(PlayAlone({{1}, {}}).path == PlayAlone({{}, {}}).path);
}

}  // namespace
