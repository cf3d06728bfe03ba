#include <functional>
#include <glm/geometric.hpp>

#include "engine/core/reflect.h"
#include "nav_fixture.h"

namespace {

using test::NavFixture;
using NavPath = NavFixture;

TEST_F(NavPath, SetDestinationWalksAroundAnObstacleToTheGoalAtSpeed) {
    auto& agent = AddAgent({-3, 0, -3});
    agent.speed = 2;
    // A wall from the south edge up to z = 2 between the agent and its goal.
    AddObstacle({0, 0.5f, -1.5f}, {0.5f, 2, 7});
    Start();
    const glm::vec3 goal{3, 0, -3};
    ASSERT_TRUE(agent.SetDestination(goal));
    ASSERT_TRUE(agent.hasPath());
    const float planned = agent.remainingDistance();
    EXPECT_GT(planned, 2 * (2 + 3) - 1);  // up past the wall's end and back down

    float northMost = -kHalfFloor;
    glm::vec3 last = agent.transform().position();
    int frames = 0;
    while (agent.hasPath() && frames < 1000) {
        engine.Step(kDt);
        ++frames;
        const glm::vec3 p = agent.transform().position();
        ASSERT_LE(glm::distance(glm::vec2(p.x, p.z), glm::vec2(last.x, last.z)), agent.speed * kDt + 1e-4f);
        northMost = std::max(northMost, p.z);
        last = p;
    }
    EXPECT_NEAR(agent.transform().position().x, goal.x, 0.05f);
    EXPECT_NEAR(agent.transform().position().z, goal.z, 0.05f);
    EXPECT_GT(northMost, 2);
    EXPECT_EQ(agent.remainingDistance(), 0);
    // Walking at full speed the whole way takes the planned length over the speed, to within a frame.
    EXPECT_NEAR(frames * kDt, planned / agent.speed, 2 * kDt);
}

TEST_F(NavPath, RemainingDistanceShrinksBySpeedEachFrame) {
    auto& agent = AddAgent({-4, 0, 0});
    agent.speed = 3;
    Start();
    ASSERT_TRUE(agent.SetDestination({4, 0, 0}));
    const float start = agent.remainingDistance();
    EXPECT_NEAR(start, 8, 0.1f);
    for (int i = 1; i <= 10; ++i) {
        engine.Step(kDt);
        EXPECT_NEAR(agent.remainingDistance(), start - i * agent.speed * kDt, 1e-3f) << "frame " << i;
    }
}

TEST_F(NavPath, ADestinationOffTheMeshLeadsToTheNearestReachablePoint) {
    auto& agent = AddAgent({0, 0, 0});
    Start();
    ASSERT_TRUE(agent.SetDestination({kHalfFloor + 2, 0, 0}));
    RunPath(agent);
    EXPECT_NEAR(agent.transform().position().x, kHalfFloor - agent.radius, kCell);
    EXPECT_FALSE(agent.SetDestination({40, 0, 40}));
    EXPECT_FALSE(agent.hasPath());
}

TEST_F(NavPath, ResetPathStopsTheAgent) {
    auto& agent = AddAgent({-3, 0, 0});
    Start();
    ASSERT_TRUE(agent.SetDestination({3, 0, 0}));
    engine.Step(kDt);
    agent.ResetPath();
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0);
    const glm::vec3 stopped = agent.transform().position();
    engine.Step(kDt);
    EXPECT_EQ(agent.transform().position(), stopped);
}

TEST_F(NavPath, AnObstacleAppearingOnThePathIsWalkedAround) {
    auto& agent = AddAgent({-3, 0, 0});
    Start();
    ASSERT_TRUE(agent.SetDestination({3, 0, 0}));
    AddObstacle({0, 0.5f, 0}, {1, 2, 3});
    RunPath(agent);
    EXPECT_NEAR(agent.transform().position().x, 3, 0.05f);
}

TEST_F(NavPath, ReachesTellsWhetherAPathEndsAtItsTargetAndFollowsTheCarving) {
    AddAgent({-3, 0, 0});
    // A wall across the whole floor parts its west from its east.
    auto& wall = AddObstacle({0, 0.5f, 0}, {0.5f, 2, 2 * kHalfFloor + 2});
    Start();
    auto at = [&](const glm::vec3& p) {
        engine::NavPoint point;
        EXPECT_TRUE(nav->mesh()->FindNearest(p, {1, 2, 1}, point));
        return point;
    };
    const engine::NavPoint west = at({-3, 0, -3}), alsoWest = at({-4, 0, 4}), east = at({3, 0, 3});
    std::vector<glm::vec3> corners;
    EXPECT_TRUE(nav->mesh()->Reaches(west, alsoWest));
    ASSERT_TRUE(nav->mesh()->FindPath(west, alsoWest, corners));
    EXPECT_LT(glm::distance(corners.back(), alsoWest.position), 1e-3f);
    EXPECT_FALSE(nav->mesh()->Reaches(west, east));
    ASSERT_TRUE(nav->mesh()->FindPath(west, east, corners));  // partial: it stops at the wall
    EXPECT_LT(corners.back().x, 0);

    wall.SetEnabled(false);
    engine.Step(kDt);
    const engine::NavPoint westNow = at({-3, 0, -3}), eastNow = at({3, 0, 3});
    EXPECT_TRUE(nav->mesh()->Reaches(westNow, eastNow));
    ASSERT_TRUE(nav->mesh()->FindPath(westNow, eastNow, corners));
    EXPECT_LT(glm::distance(corners.back(), eastNow.position), 1e-3f);
}

TEST_F(NavPath, AgentsTurnTowardsTheirWalkOnlyWhenAskedTo) {
    auto& turning = AddAgent({-3, 0, -2});
    auto& fixed = AddAgent({-3, 0, 2});
    fixed.updateRotation = false;
    Start();
    ASSERT_TRUE(turning.SetDestination({3, 0, -2}));
    ASSERT_TRUE(fixed.SetDestination({3, 0, 2}));
    for (int i = 0; i < 60; ++i) engine.Step(kDt);
    // 120 degrees a second for a second turns from +z most of the way to +x.
    EXPECT_NEAR(glm::dot(turning.transform().forward(), glm::vec3(1, 0, 0)), 1, 1e-3f);
    EXPECT_EQ(fixed.transform().forward(), glm::vec3(0, 0, 1));
}

TEST_F(NavPath, DisabledSurfacesAreNotWalkable) {
    auto& second = scene->CreateObject("Second").AddComponent<engine::NavSurface>();
    second.center = {kHalfFloor + 3, -0.5f, 0};
    second.size = {6, 1, 6};
    second.SetEnabled(false);
    auto& agent = AddAgent({kHalfFloor + 3, 0, 0});
    Start();
    EXPECT_FALSE(agent.isOnNavMesh());
}

TEST_F(NavPath, EachSceneGetsItsOwnMeshAndAgentsKeptAliveWalkOnIt) {
    auto& agent = AddAgent({0, 0, 0});
    Start();
    engine.KeepAlive(agent.sceneObject());
    // The next scene's floor lies 20 units east; the kept agent is off it until it warps there.
    auto next = std::make_unique<engine::Scene>("Next");
    auto& floor = next->CreateObject("Floor").AddComponent<engine::NavSurface>();
    floor.center = {20, -0.5f, 0};
    floor.size = {10, 1, 10};
    engine.StartScene(std::move(next));
    EXPECT_FALSE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.Warp({20, 0, 0}));
    ASSERT_TRUE(agent.SetDestination({23, 0, 2}));
    RunPath(agent);
    EXPECT_NEAR(agent.transform().position().x, 23, 0.05f);
    EXPECT_NEAR(agent.transform().position().z, 2, 0.05f);
}

TEST_F(NavPath, ASceneWithNothingThatNavigatesGetsItsMeshOnlyWhenAnAgentComes) {
    Start();
    EXPECT_EQ(nav->mesh(), nullptr);
    EXPECT_EQ(nav->bakes(), 0u);
    auto& late = engine.activeScene()->CreateObject("Late");
    late.transform().SetPosition({1, 0, 1});
    auto& agent = late.AddComponent<engine::NavAgent>();
    ASSERT_NE(nav->mesh(), nullptr);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.SetDestination({-3, 0, -3}));
}

TEST_F(NavPath, SceneBuiltAgainFromTheSameSurfacesBakesOnceAndObstaclesStillCarve) {
    auto run = [&](bool withWall) {
        NewScene();
        auto& agent = AddAgent({-2, 0, 0});
        if (withWall) AddObstacle({1, 0.5f, 0}, {0.5f, 2, 2 * kHalfFloor + 2});
        Start();
        Walk(agent, {0.1f, 0, 0}, 60);
        return agent.transform().position().x;
    };
    const float open = run(false);
    const float walled = run(true);
    EXPECT_EQ(nav->bakes(), 1u);
    EXPECT_GT(open, 3);
    EXPECT_LT(walled, 1);
    EXPECT_NEAR(run(false), open, 1e-4f);  // the wall's carving did not stay in the shared bake
    // Other surfaces, or other agent sizes, are baked on their own.
    NewScene();
    AddAgent({0, 0, 0}).radius = 0.8f;
    Start();
    EXPECT_EQ(nav->bakes(), 2u);
}

// A scene started again with the same obstacles gets the mesh they carved the first time; its obstacles
// are still known to the mesh, so one switched off opens the way, and other obstacles carve afresh.
TEST_F(NavPath, ReplayedSceneGetsItsCarvingBackAndItsObstaclesStillLeave) {
    auto start = [&](float wallX) {
        NewScene();
        auto& agent = AddAgent({-2, 0, 0});
        auto& wall = AddObstacle({wallX, 0.5f, 0}, {0.5f, 2, 2 * kHalfFloor + 2});
        Start();
        return std::pair{&agent, &wall};
    };
    start(1);
    for (const float wallX : {1.f, 3.f, 1.f}) {
        const auto [agent, wall] = start(wallX);
        Walk(*agent, {0.1f, 0, 0}, 60);
        EXPECT_LT(agent->transform().position().x, wallX) << "wall at " << wallX;
        EXPECT_GT(agent->transform().position().x, wallX - 1.5f) << "wall at " << wallX;
        wall->SetEnabled(false);
        engine.Step(kDt);
        Walk(*agent, {0.1f, 0, 0}, 60);
        EXPECT_GT(agent->transform().position().x, 4) << "wall at " << wallX;
    }
    EXPECT_EQ(nav->bakes(), 1u);
    // The wall at 1 and its leaving were carved in the first two rounds; the last round rebuilt no tile.
    EXPECT_EQ(nav->carvings(), 4u);
}

// The tiles after every update are kept by the changes that led there, so an obstacle that comes a frame
// after the start, as in a replayed level, gets its carving back as well.
TEST_F(NavPath, ReplayedLateObstacleGetsItsCarvingBack) {
    auto run = [&] {
        NewScene();
        auto& agent = AddAgent({-2, 0, 0});
        AddObstacle({-4, 0.5f, 4}, {1, 2, 1});
        Start();
        AddObstacle({1, 0.5f, 0}, {0.5f, 2, 2 * kHalfFloor + 2});
        engine.Step(kDt);
        Walk(agent, {0.1f, 0, 0}, 60);
        return agent.transform().position().x;
    };
    const float first = run();
    const uint64_t carved = nav->carvings();
    EXPECT_EQ(carved, 2u);
    EXPECT_EQ(run(), first);
    EXPECT_LT(first, 1);
    EXPECT_EQ(nav->carvings(), carved);
}

// A scene prepared before it starts (as start-up prepares every level) is baked and carved as authored: its
// start rebuilds no tile. One whose obstacle moved since is carved as it stands, and walks the same.
TEST_F(NavPath, PreparedSceneStartsWithItsAuthoredCarvingAndAMovedObstacleStillCarves) {
    auto build = [&](float wallX) {
        NewScene();
        AddAgent({-2, 0, 0});
        AddObstacle({wallX, 0.5f, 0}, {0.5f, 2, 2 * kHalfFloor + 2});
    };
    auto walk = [&] {
        engine::NavAgent& agent = *engine.activeScene()->Find("Agent")->GetComponent<engine::NavAgent>();
        Walk(agent, {0.1f, 0, 0}, 60);
        return agent.transform().position().x;
    };
    build(1);
    nav->Prepare(*scene);
    EXPECT_EQ(nav->bakes(), 1u);
    EXPECT_EQ(nav->carvings(), 0u);
    Start();
    EXPECT_EQ(nav->carvings(), 0u) << "the authored carving was found";
    const float prepared = walk();
    EXPECT_LT(prepared, 1);
    EXPECT_GT(prepared, -0.5f);

    build(1);
    nav->Prepare(*scene);
    scene->Find("Obstacle")->transform().SetPosition({3, 0.5f, 0});  // moved before it starts
    Start();
    EXPECT_EQ(nav->carvings(), 1u);
    const float moved = walk();
    EXPECT_GT(moved, 1.5f) << "the old place is open";
    EXPECT_LT(moved, 3);
    EXPECT_EQ(nav->bakes(), 1u);
}

// An obstacle authored off is carved at preparation too: when it comes on, its tiles are not rebuilt, and it
// blocks as a freshly carved one does; off again, the way is open. Two on at once meet tiles never built.
TEST_F(NavPath, PreparedObstacleAuthoredOffComesOnWithoutARebuild) {
    AddAgent({-2, 0, 0});
    AddObstacle({-4, 0.5f, 4}, {1, 2, 1});
    AddObstacle({1, 0.5f, 0}, {0.5f, 2, 2 * kHalfFloor + 2}).SetEnabled(false);
    AddObstacle({3, 0.5f, 0}, {0.5f, 2, 2 * kHalfFloor + 2}).SetEnabled(false);
    nav->Prepare(*scene);
    const uint64_t prepared = nav->tilesRebuilt();
    Start();
    engine::Scene& running = *engine.activeScene();
    engine::NavAgent& agent = *running.Find("Agent")->GetComponent<engine::NavAgent>();
    const auto& roots = running.roots();  // the floor, the agent, the block, then the two walls
    engine::NavObstacle& near = *roots[3]->GetComponent<engine::NavObstacle>();
    engine::NavObstacle& far = *roots[4]->GetComponent<engine::NavObstacle>();
    near.SetEnabled(true);
    engine.Step(kDt);
    EXPECT_EQ(nav->tilesRebuilt(), prepared);
    Walk(agent, {0.1f, 0, 0}, 60);
    EXPECT_LT(agent.transform().position().x, 1);
    EXPECT_GT(agent.transform().position().x, -0.5f);
    near.SetEnabled(false);
    engine.Step(kDt);
    EXPECT_EQ(nav->tilesRebuilt(), prepared);
    Walk(agent, {0.1f, 0, 0}, 60);
    EXPECT_GT(agent.transform().position().x, 4) << "through the opened way";
    near.SetEnabled(true);
    far.SetEnabled(true);
    engine.Step(kDt);
    EXPECT_GT(nav->tilesRebuilt(), prepared) << "both walls on: not prepared";
}

// Obstacles are measured again only in a frame where one of them told of a change. After quiet frames each
// way of moving or reshaping a wall (at x = 1, across the floor, under a holder at the origin) carves it
// where it now stands and frees where it stood; one switched off and on again is carved back.
TEST_F(NavPath, AWallChangedAfterQuietFramesIsCarvedWhereItNowStands) {
    using Change = std::function<void(engine::SceneObject& holder, engine::NavObstacle& wall)>;
    struct Case {
        const char* name;
        Change change;
        glm::vec3 blocked, open;  // points on the floor
    };
    const glm::vec3 oldPlace{1, 0, 0}, farEnd{1, 0, 4};
    const Case cases[] = {
        {"moved", [](auto&, auto& wall) { wall.transform().SetLocalPosition({3, 0.5f, 0}); }, {3, 0, 0}, oldPlace},
        {"holder moved", [](auto& holder, auto&) { holder.transform().SetPosition({-2, 0, 0}); }, {-1, 0, 0},
         oldPlace},
        {"centre", [](auto&, auto& wall) { wall.SetCenter({-3, 0, 0}); }, {-2, 0, 0}, oldPlace},
        {"resized", [](auto&, auto& wall) { wall.SetSize({0.5f, 2, 2}); }, oldPlace, farEnd},
        {"rescaled", [](auto& holder, auto&) { holder.transform().SetLocalScale({1, 1, 0.2f}); }, oldPlace, farEnd},
        {"turned", [](auto&, auto& wall) { wall.transform().SetLocalRotation(engine::EulerDegrees({0, 90, 0})); },
         {-3, 0, 0}, farEnd},
        {"switched off and on",
         [&](auto&, auto& wall) {
             wall.SetEnabled(false);
             engine.Step(kDt);
             EXPECT_TRUE(Walkable(oldPlace)) << "off";
             engine.Step(kDt);
             wall.SetEnabled(true);
         },
         oldPlace, {-3, 0, 0}},
    };
    for (const Case& c : cases) {
        NewScene();
        AddAgent({-4, 0, -4});
        engine::SceneObject& holder = scene->CreateObject("Holder");
        engine::SceneObject& object = holder.AddChild("Wall");
        object.transform().SetLocalPosition({1, 0.5f, 0});
        auto& wall = object.AddComponent<engine::NavObstacle>();
        wall.SetSize({0.5f, 2, 2 * kHalfFloor + 2});
        Start();
        for (int i = 0; i < 3; ++i) engine.Step(kDt);
        ASSERT_FALSE(Walkable(oldPlace)) << c.name;
        ASSERT_FALSE(Walkable(farEnd)) << c.name;
        const uint64_t generation = nav->generation();
        c.change(holder, wall);
        engine.Step(kDt);
        EXPECT_GT(nav->generation(), generation) << c.name;
        EXPECT_FALSE(Walkable(c.blocked)) << c.name;
        EXPECT_TRUE(Walkable(c.open)) << c.name;
    }
}

TEST_F(NavPath, DebugLinesOutlineTheFloor) {
    AddAgent({0, 0, 0});
    Start();
    const auto lines = nav->DebugLines();
    ASSERT_FALSE(lines.empty());
    glm::vec2 min(INFINITY), max(-INFINITY);
    for (const auto& line : lines)
        for (const glm::vec3& p : {line.from, line.to}) {
            min = glm::min(min, glm::vec2(p.x, p.z));
            max = glm::max(max, glm::vec2(p.x, p.z));
        }
    // The outline is the floor shrunk by the agents' radius, to within a cell.
    const float edge = kHalfFloor - 0.5f;  // two cells of 0.25 cover the agent's radius of 0.4
    EXPECT_NEAR(min.x, -edge, kCell);
    EXPECT_NEAR(max.x, edge, kCell);
    EXPECT_NEAR(min.y, -edge, kCell);
    EXPECT_NEAR(max.y, edge, kCell);
}

// Reads fields and fails loudly; references are not needed here.
class JsonOnly final : public engine::LoadContext {
public:
    [[noreturn]] void Fail(const std::string& message) override { throw std::runtime_error(message); }
    engine::Object* ResolveReference(const engine::Json&, const std::type_info&) override { return nullptr; }
};

TEST(NavContent, ComponentsLoadTheirAuthoredFields) {
    JsonOnly ctx;
    const auto* agentType = engine::TypeRegistry::FindByContentName("NavAgent");
    ASSERT_NE(agentType, nullptr);
    engine::NavAgent agent;
    engine::ReadObjectFields(*agentType, agent,
                             engine::Json::parse(R"({"speed": 5, "updateRotation": false})"), ctx);
    EXPECT_EQ(agent.speed, 5);
    EXPECT_FALSE(agent.updateRotation);

    const auto* obstacleType = engine::TypeRegistry::FindByContentName("NavObstacle");
    ASSERT_NE(obstacleType, nullptr);
    engine::NavObstacle obstacle;
    engine::ReadObjectFields(*obstacleType, obstacle,
                             engine::Json::parse(R"({"shape": "Cylinder", "size": [2, 1, 2]})"), ctx);
    EXPECT_EQ(obstacle.shape(), engine::NavObstacleShape::Cylinder);
    EXPECT_THROW(
        engine::ReadObjectFields(*obstacleType, obstacle, engine::Json::parse(R"({"shape": "Cone"})"), ctx),
        std::runtime_error);
    EXPECT_NE(engine::TypeRegistry::FindByContentName("NavSurface"), nullptr);
}

}  // namespace
