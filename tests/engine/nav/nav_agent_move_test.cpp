#include <glm/geometric.hpp>

#include "nav_fixture.h"

namespace {

using engine::NavObstacleShape;
using test::NavFixture;
using NavAgentMove = NavFixture;

struct Push {
    const char* name;
    glm::vec3 step;
};

TEST_F(NavAgentMove, RelativeMovesSlideAlongTheEdgeAndNeverLeaveTheFloor) {
    const Push pushes[] = {{"east", {0.3f, 0, 0}},
                           {"north-west", {-0.2f, 0, 0.25f}},
                           {"south, climbing", {0, 0.5f, -0.3f}},
                           {"far in one frame", {40, 0, 3}}};
    for (const Push& push : pushes) {
        SCOPED_TRACE(push.name);
        NewScene();
        auto& agent = AddAgent({0, 0, 0});
        Start();
        float travelled = 0;
        glm::vec3 last = agent.transform().position();
        for (int i = 0; i < 80; ++i) {
            agent.Move(push.step);
            engine.Step(kDt);
            const glm::vec3 p = agent.transform().position();
            ASSERT_LE(std::abs(p.x), kHalfFloor - agent.radius + kCell) << "frame " << i;
            ASSERT_LE(std::abs(p.z), kHalfFloor - agent.radius + kCell) << "frame " << i;
            ASSERT_NEAR(p.y, 0, 0.25f) << "frame " << i;
            travelled += glm::distance(last, p);
            last = p;
        }
        // It got to the edge and slid along it instead of sticking where the push first met the boundary.
        EXPECT_GT(std::max(std::abs(last.x), std::abs(last.z)), kHalfFloor - agent.radius - kCell - 0.1f);
        EXPECT_GT(travelled, kHalfFloor - agent.radius - kCell - 0.1f);
    }
}

TEST_F(NavAgentMove, SmallMovesInsideTheFloorAreExact) {
    auto& agent = AddAgent({0, 0, 0});
    Start();
    const glm::vec3 before = agent.transform().position();
    agent.Move({0.5f, 0, -0.25f});
    const glm::vec3 after = agent.transform().position();
    EXPECT_NEAR(after.x - before.x, 0.5f, 1e-4f);
    EXPECT_NEAR(after.z - before.z, -0.25f, 1e-4f);
}

TEST_F(NavAgentMove, AnEnabledObstacleBlocksAndLetsThroughTheFrameAfterItIsDisabled) {
    auto& agent = AddAgent({-2, 0, 0});
    // A wall across the whole floor at x = 1.
    auto& wall = AddObstacle({1, 0.5f, 0}, {0.5f, 2, 2 * kHalfFloor + 2});
    Start();
    Walk(agent, {0.1f, 0, 0}, 60);
    const float blockedAt = agent.transform().position().x;
    // Carving keeps the agent's radius clear of the wall, as the floor's edges do.
    EXPECT_LT(blockedAt, 1 - 0.25f - agent.radius + kCell);
    EXPECT_GT(blockedAt, 0);

    // One frame later the mesh under the wall is whole again: a single move goes straight through.
    wall.SetEnabled(false);
    engine.Step(kDt);
    agent.Move({3, 0, 0});
    EXPECT_NEAR(agent.transform().position().x, blockedAt + 3, 1e-3f);

    // And one frame after enabling it again it carves once more: moving back stops at the wall's other side.
    wall.SetEnabled(true);
    engine.Step(kDt);
    agent.Move({-3, 0, 0});
    EXPECT_GT(agent.transform().position().x, 1 + 0.25f + agent.radius - kCell);
}

TEST_F(NavAgentMove, CylinderObstaclesBlockOnlyTheirDisc) {
    auto& blocked = AddAgent({-3, 0, 0});
    auto& passing = AddAgent({-3, 0, 3});
    AddObstacle({0, 0.5f, 0}, {2, 2, 2}, NavObstacleShape::Cylinder);
    Start();
    for (int i = 0; i < 60; ++i) {
        blocked.Move({0.1f, 0, 0});
        passing.Move({0.1f, 0, 0});
        engine.Step(kDt);
    }
    EXPECT_LT(blocked.transform().position().x, -1 - blocked.radius + kCell);
    EXPECT_GT(blocked.transform().position().x, -1 - blocked.radius - kCell - 0.1f);
    EXPECT_GT(passing.transform().position().x, 2.5f);
}

TEST_F(NavAgentMove, TurnedBoxObstaclesCarveAlongTheirTurnedLength) {
    // A long thin wall turned 45 degrees about the vertical lies along the line x = z.
    auto& wall = AddObstacle({0, 0.5f, 0}, {0.4f, 2, 8});
    wall.transform().SetEulerAngles({0, 45, 0});
    // This agent crosses that line at (1, 1); the unturned or oppositely turned wall would not be in its way.
    auto& agent = AddAgent({3, 0, -1});
    Start();
    Walk(agent, glm::vec3(-0.1f, 0, 0.1f), 50);
    const glm::vec3 p = agent.transform().position();
    EXPECT_GT(p.x - p.z, 0.3f) << "crossed the wall to " << p.x << ", " << p.z;
}

TEST_F(NavAgentMove, EveryObstacleOfALargeBatchCarvesEvenOnSmallTiles) {
    engine::NavBuildSettings small;
    small.tileCells = 4;  // one unit a tile: the lattice below touches about a hundred of them
    nav = &engine.Add(std::make_unique<engine::NavSystem>(small));
    std::vector<glm::vec3> centers;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            centers.push_back({-4.f + 2 * i, 0.5f, -4.f + 2 * j});
            AddObstacle(centers.back(), {0.6f, 2, 0.6f}, NavObstacleShape::Cylinder);
        }
    AddAgent({-3, 0, -3});  // without something that navigates there is no mesh to carve
    Start();
    // The mesh point nearest each disc's centre lies on the disc's widened rim.
    auto offMesh = [&](float x, float z) {
        engine::NavPoint nearest;
        if (!nav->mesh()->FindNearest({x, 0, z}, {2, 1, 2}, nearest)) return INFINITY;
        return glm::length(glm::vec2(nearest.position.x - x, nearest.position.z - z));
    };
    for (const glm::vec3& c : centers)
        EXPECT_GT(offMesh(c.x, c.z), 0.3f + 0.4f - kCell) << "not carved at " << c.x << ", " << c.z;
    // Between the discs the floor is still there.
    EXPECT_LT(offMesh(-3, -3), 1e-3f);
}

TEST_F(NavAgentMove, ObstaclesBeyondTheCacheAreReportedOnce) {
    engine::NavBuildSettings few;
    few.maxObstacles = 2;
    nav = &engine.Add(std::make_unique<engine::NavSystem>(few));
    for (float z : {-3.f, 0.f, 3.f}) AddObstacle({2, 0.5f, z}, {1, 2, 1});
    AddAgent({-3, 0, 0});
    Start();
    engine.Step(kDt);
    ASSERT_EQ(engine::log::Problems().size(), 1u);
    EXPECT_NE(engine::log::Problems()[0].message.find("too many obstacles"), std::string::npos);
}

TEST_F(NavAgentMove, MovingAnObstacleRecarvesItWhereItNowStands) {
    auto& agent = AddAgent({-2, 0, 0});
    auto& wall = AddObstacle({1, 0.5f, 0}, {0.5f, 2, 2 * kHalfFloor + 2});
    Start();
    wall.transform().SetPosition({4, 0.5f, 0});
    engine.Step(kDt);
    Walk(agent, {0.1f, 0, 0}, 50);
    const float x = agent.transform().position().x;
    EXPECT_GT(x, 2);
    EXPECT_LT(x, 4);
}

TEST_F(NavAgentMove, ADisabledAgentNeitherMovesNorSnapsAndSnapsOnceEnabled) {
    auto& agent = AddAgent({1, 0.8f, 1});
    agent.SetEnabled(false);
    Start();
    agent.Move({1, 0, 0});
    EXPECT_EQ(agent.transform().position(), glm::vec3(1, 0.8f, 1));
    EXPECT_FALSE(agent.SetDestination({3, 0, 3}));
    EXPECT_FALSE(agent.Warp({2, 0, 2}));
    engine.Step(kDt);
    EXPECT_EQ(agent.transform().position(), glm::vec3(1, 0.8f, 1));

    agent.SetEnabled(true);
    const glm::vec3 snapped = agent.transform().position();
    EXPECT_NEAR(snapped.x, 1, 1e-4f);
    EXPECT_NEAR(snapped.z, 1, 1e-4f);
    EXPECT_NEAR(snapped.y, 0, 0.25f);
}

TEST_F(NavAgentMove, DisablingStopsTheAgentWhereItStands) {
    auto& agent = AddAgent({-3, 0, 0});
    Start();
    ASSERT_TRUE(agent.SetDestination({3, 0, 0}));
    engine.Step(kDt);
    agent.SetEnabled(false);
    const glm::vec3 stopped = agent.transform().position();
    for (int i = 0; i < 30; ++i) engine.Step(kDt);
    EXPECT_EQ(agent.transform().position(), stopped);
    EXPECT_FALSE(agent.hasPath());
}

TEST_F(NavAgentMove, CodeThatMovesTheObjectIsFollowedByTheNextMove) {
    auto& agent = AddAgent({0, 0, 0});
    Start();
    agent.transform().SetPosition({3, 0, -2});
    agent.Move({0.5f, 0, 0});
    EXPECT_NEAR(agent.transform().position().x, 3.5f, 1e-4f);
    EXPECT_NEAR(agent.transform().position().z, -2, 1e-4f);
}

TEST_F(NavAgentMove, WarpPutsTheAgentOnTheMeshOrRefusesFarAway) {
    auto& agent = AddAgent({0, 0, 0});
    Start();
    EXPECT_TRUE(agent.Warp({2, 1, -3}));
    EXPECT_NEAR(agent.transform().position().x, 2, 1e-4f);
    EXPECT_NEAR(agent.transform().position().z, -3, 1e-4f);
    EXPECT_NEAR(agent.transform().position().y, 0, 0.25f);
    EXPECT_FALSE(agent.Warp({40, 0, 40}));
    EXPECT_NEAR(agent.transform().position().x, 2, 1e-4f);
}

TEST_F(NavAgentMove, WithoutAMeshAnAgentStaysPutAndSaysSoOnce) {
    scene = std::make_unique<engine::Scene>("Empty");
    auto& agent = AddAgent({1, 2, 3});
    Start();
    EXPECT_EQ(nav->mesh(), nullptr);
    for (int i = 0; i < 3; ++i) agent.Move({1, 0, 0});
    EXPECT_EQ(agent.transform().position(), glm::vec3(1, 2, 3));
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_EQ(engine::log::Problems().size(), 1u);
}

}  // namespace
