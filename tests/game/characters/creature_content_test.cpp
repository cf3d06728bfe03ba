/*
 * Runs the real creature template for tens of simulated seconds and checks its behaviour from
 * outside: positions, state names and motion names. The constructor starts a scene with a bare
 * floor and a tagged player object, then adds three creatures to it. One test leaves the player
 * far away and expects wandering; the other moves it beside the first creature and expects a chase
 * that ends. Nothing here moves the player by itself, so its distance changes only through the
 * creatures or the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/content/content_database.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_system.h"
#include "framework/fsm/hosts/bot.h"

namespace {

// The game's creature template, three of them on a lobby-sized floor with a stand-in for the character (an
// object tagged "Player", moved by the test).
class Creatures : public ::testing::Test {
protected:
    // Fixed steps make frame counts into times: 30 * 60 frames are 30 seconds.
    static constexpr float kFrame = 1 / 60.f;
    static constexpr float kHalfWidth = 7, kNear = -10, kFar = 55;

    Creatures() {
        engine::log::SetQuiet(true);
        // Starts the log empty, so the checks at the end of the tests see only problems from this
        // setup and run.
        engine::log::ClearProblems();
        engine_.Add(std::make_unique<engine::NavSystem>());
        auto& content = engine::InstallContent(engine_, std::string(KESTRUM_SOURCE_DIR) + "/content");
        const engine::Template& creature = content.LoadTemplate("templates/creatures/Creature.template.json");
        auto scene = std::make_unique<engine::Scene>("Lobby");
        auto& floor = scene->CreateObject("Floor").AddComponent<engine::NavSurface>();
        // From z -10 to 55 the centre is 22.5 and the length 65; the top of the slab lies at
        // height 0.
        floor.center = {0, -0.1f, (kNear + kFar) / 2};
        floor.size = {2 * kHalfWidth, 0.2f, kFar - kNear};
        player_ = &scene->CreateObject("Player");
        player_->SetTag("Player");
        // About 16.3 from the nearest creature's start at (-3, 0, 8).
        player_->transform().SetPosition({0, 0, -8});
        engine_.StartScene(std::move(scene));
        for (const glm::vec3& at : {glm::vec3(-3, 0, 8), glm::vec3(3, 0, 24), glm::vec3(0, 0, 40)}) {
            engine::SceneObject& copy = engine_.Instantiate(creature.root(), at, glm::quat(1, 0, 0, 0));
            creatures_.push_back(&copy);
        }
    }
    const std::string& StateOf(const engine::SceneObject& creature) const {
        // The state machine must already be running: the chain is followed without null checks.
        // Both tests ask after a step.
        return creature.GetComponent<Kestrum::Fsm2::Ai::Bot>()->_fsmController.runtimeState()->currentChildState()->name;
    }
    // Distance along the floor; height is left out.
    static float Ground(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

    engine::Engine engine_;
    engine::SceneObject* player_ = nullptr;
    std::vector<engine::SceneObject*> creatures_;
};

TEST_F(Creatures, WanderOnTheMeshWithTheirOwnMotionsWhileNoCharacterIsNear) {
    std::vector<glm::vec3> start;
    for (auto* c : creatures_) start.push_back(c->transform().position());
    std::vector<float> travelled(creatures_.size(), 0);
    std::vector<bool> walked(creatures_.size(), false), idled(creatures_.size(), false);
    for (int frame = 0; frame < 30 * 60; ++frame) {
        std::vector<glm::vec3> before;
        // Taken before the step so that travel adds up frame by frame: a creature that walks out
        // and back still counts, though it ends near its start.
        for (auto* c : creatures_) before.push_back(c->transform().position());
        engine_.Step(kFrame);
        for (size_t i = 0; i < creatures_.size(); ++i) {
            const glm::vec3 p = creatures_[i]->transform().position();
            travelled[i] += Ground(p, before[i]);
            // A fatal check, so a creature off the floor ends the test at that frame instead of
            // failing again in each later one.
            ASSERT_LE(std::abs(p.x), kHalfWidth) << "creature " << i << " left the floor";
            ASSERT_TRUE(creatures_[i]->GetComponent<engine::NavAgent>()->isOnNavMesh());
            const std::string& motion = creatures_[i]->GetComponent<engine::AnimationController>()->currentStateName();
            walked[i] = walked[i] || motion == "walk";
            idled[i] = idled[i] || motion == "idle";
            ASSERT_NE(StateOf(*creatures_[i]), "Chase") << "nothing to chase";
        }
    }
    for (size_t i = 0; i < creatures_.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(travelled[i], 5) << "wanders";
        EXPECT_TRUE(walked[i]);
        EXPECT_TRUE(idled[i]);
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(engine::log::Problems().empty()) << engine::log::Problems().front().message;
}

TEST_F(Creatures, ChaseACharacterInSightStopShortOfItAndSoonWalkOff) {
    // The character stands beside the first creature's start and waits there.
    player_->transform().SetPosition(creatures_[0]->transform().position() + glm::vec3(3, 0, 0));
    bool chased = false;
    float longestClose = 0, close = 0, nearest = 1e9f;
    for (int frame = 0; frame < 40 * 60; ++frame) {
        engine_.Step(kFrame);
        chased = chased || StateOf(*creatures_[0]) == "Chase";
        const float d = Ground(creatures_[0]->transform().position(), player_->transform().position());
        nearest = std::min(nearest, d);
        // Counts unbroken time within 2.5: 120 close frames in a row make 2 seconds, and one frame
        // farther off starts again from 0. The longest stretch is kept separately.
        close = d < 2.5f ? close + kFrame : 0;
        longestClose = std::max(longestClose, close);
    }
    EXPECT_TRUE(chased);
    EXPECT_GT(nearest, 1.5f) << "it stops short of the character";
    // The same 2.5 as in the loop, so passing here means some close time was counted and the limit
    // of 8 seconds below is not met by a creature that never came.
    EXPECT_LT(nearest, 2.5f) << "it comes up to the character";
    EXPECT_LT(longestClose, 8) << "it does not stay at the character's side for long";
    EXPECT_TRUE(engine::log::Problems().empty()) << engine::log::Problems().front().message;
}

}  // namespace
