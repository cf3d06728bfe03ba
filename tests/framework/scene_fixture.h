#pragma once
// A code-built scene on a headless engine, for the framework's tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace test {

// A bare component to start routines on.
class Runner : public engine::Component {};

class SceneFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1 / 60.f;

    SceneFixture() {
        engine::log::SetQuiet(true);
        engine::log::ClearProblems();
    }

    // Before Start, into the scene being built; after it, into the running scene.
    engine::SceneObject& Create(const std::string& name) {
        return (pending_ ? *pending_ : *engine_.activeScene()).CreateObject(name);
    }
    // Runs the creation steps of everything created so far.
    void Start() { engine_.StartScene(std::move(pending_)); }
    void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine_.Step(dt);
    }
    // Texts of the warnings and errors logged since the fixture was made.
    std::vector<std::string> Problems() const {
        std::vector<std::string> out;
        for (const auto& e : engine::log::Problems()) out.push_back(e.message);
        return out;
    }

    engine::Engine engine_;
    std::unique_ptr<engine::Scene> pending_ = std::make_unique<engine::Scene>("test");
};

}  // namespace test
