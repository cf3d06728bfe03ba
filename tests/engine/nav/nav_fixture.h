#pragma once
// A small walkable floor in a running engine with a navigation system.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_system.h"

namespace test {

class NavFixture : public ::testing::Test {
protected:
    static constexpr float kHalfFloor = 5;  // the floor spans [-5, 5] on x and z, its top at y = 0
    static constexpr float kDt = 1.f / 60;
    // Mesh edges are placed to within a voxel.
    static constexpr float kCell = engine::NavBuildSettings{}.cellSize + 0.01f;

    NavFixture() {
        engine::log::SetQuiet(true);
        engine::log::ClearProblems();
        nav = &engine.Add(std::make_unique<engine::NavSystem>());
        NewScene();
    }

    void NewScene() {
        scene = std::make_unique<engine::Scene>("Nav");
        auto& floor = scene->CreateObject("Floor").AddComponent<engine::NavSurface>();
        floor.center = {0, -0.5f, 0};
        floor.size = {2 * kHalfFloor, 1, 2 * kHalfFloor};
    }

    engine::NavAgent& AddAgent(const glm::vec3& at, engine::Scene* into = nullptr) {
        auto& object = (into ? *into : *scene).CreateObject("Agent");
        object.transform().SetPosition(at);
        auto& agent = object.AddComponent<engine::NavAgent>();
        agent.radius = 0.4f;
        return agent;
    }
    engine::NavObstacle& AddObstacle(const glm::vec3& at, const glm::vec3& size,
                                     engine::NavObstacleShape shape = engine::NavObstacleShape::Box) {
        auto& object = (scene ? *scene : *engine.activeScene()).CreateObject("Obstacle");
        object.transform().SetPosition(at);
        auto& obstacle = object.AddComponent<engine::NavObstacle>();
        obstacle.SetShape(shape);
        obstacle.SetSize(size);
        return obstacle;
    }
    void Start() {
        engine.StartScene(std::move(scene));
        engine.Step(kDt);
    }
    // Whether the mesh has a polygon within a few centimetres of the floor point `at`.
    bool Walkable(const glm::vec3& at) const {
        engine::NavPoint point;
        return nav->mesh()->FindNearest(at, {0.05f, 1, 0.05f}, point);
    }
    // Moves the agent by `step` once per frame.
    void Walk(engine::NavAgent& agent, const glm::vec3& step, int frames) {
        for (int i = 0; i < frames; ++i) {
            agent.Move(step);
            engine.Step(kDt);
        }
    }
    // Steps until the agent has no path left (or the frame budget runs out); returns the frames taken.
    int RunPath(engine::NavAgent& agent, int maxFrames = 1000) {
        int frames = 0;
        while (agent.hasPath() && frames < maxFrames) {
            engine.Step(kDt);
            ++frames;
        }
        return frames;
    }

    engine::Engine engine;
    engine::NavSystem* nav = nullptr;
    std::unique_ptr<engine::Scene> scene;
};

}  // namespace test
