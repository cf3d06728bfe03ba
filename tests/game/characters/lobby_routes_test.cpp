// Every lobby of the game's content, walked by a player who steers the stick along the navigation mesh:
// straight for the finish zone whenever it can be reached, otherwise to the nearest item it may take.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "engine/content/content_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/fx/fx_system.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_image.h"
#include "framework/links/scene_link_registrator.h"
#include "game/characters/player_character.h"
#include "game/environment/pick_up_item.h"
#include "game/services/player_skins_model.h"
#include "game/ui/ui_arc_span.h"
#include "game/ui/ui_player_bar.h"

namespace {

using Client::Characters::PlayerCharacter;

constexpr float kFrame = 1 / 60.f;
constexpr glm::vec3 kFinish{0, 0, 51};

class LobbyRoutes : public ::testing::TestWithParam<int> {
protected:
    LobbyRoutes() {
        engine::log::SetQuiet(true);
        engine::log::ClearProblems();
        engine_.Add(std::make_unique<engine::PhysicsWorld>());
        nav_ = &engine_.Add(std::make_unique<engine::NavSystem>(engine::NavBuildSettings{.cellSize = 0.3f}));
        engine_.Add(std::make_unique<engine::FxSystem>());
        content_ = &engine::InstallContent(engine_, std::string(KESTRUM_SOURCE_DIR) + "/content");
        // What the level screens would publish: the stick, the skins, the score bar and the meter.
        auto scene = std::make_unique<engine::Scene>("Level");
        joystick_ = &scene->CreateObject("Joystick").AddComponent<engine::Joystick>();
        engine::SceneObject& bar = scene->CreateObject("Bar");
        auto& barView = bar.AddComponent<Client::Ui::UiPlayerBar>();
        barView._image = &bar.AddComponent<engine::UiImage>();
        engine::SceneObject& meter = scene->CreateObject("Meter");
        meter.SetActive(false);
        auto& arc = meter.AddComponent<Client::UiArcSpan>();
        arc._arrow = &meter.AddChild("Arrow");
        auto& links = scene->CreateObject("Links").AddComponent<Kestrum::SceneLinkRegistrator>();
        links._typeLinks = {joystick_,
                            &content_->Load<Client::PlayerSkinsModel>("skins/PlayerSkins.asset.json"),
                            &barView, &arc};
        const std::string lobby = "templates/lobbies/Lobby" + std::to_string(GetParam()) + ".template.json";
        engine_.StartScene(std::move(scene));
        engine_.Instantiate(content_->LoadTemplate(lobby).root());
        nav_->Build(*engine_.activeScene());  // the lobby's floor came after the scene started
        engine::log::ClearProblems();         // agents that looked for the mesh before it was built
        character_ = Kestrum::SceneLinkRegistrator::GetLink<PlayerCharacter>(engine_);
    }

    // The path's length to `target`, or infinity when the mesh does not lead there.
    float PathTo(const glm::vec3& target, std::vector<glm::vec3>& corners) const {
        engine::NavMesh* mesh = nav_->mesh();
        engine::NavPoint from, to;
        if (!mesh->FindNearest(character_->transform().position(), {1, 2, 1}, from) ||
            !mesh->FindNearest(target, {1.5f, 2, 1.5f}, to) || !mesh->FindPath(from, to, corners) ||
            corners.empty())
            return std::numeric_limits<float>::infinity();
        if (glm::distance(corners.back(), to.position) > 0.3f) return std::numeric_limits<float>::infinity();
        float length = 0;
        glm::vec3 at = character_->transform().position();
        for (const glm::vec3& c : corners) length += glm::distance(at, c), at = c;
        return length;
    }
    // Where the stick points this frame: the first corner of the way to the finish, or to the nearest item
    // the character may take.
    glm::vec2 Steer() {
        std::vector<glm::vec3> corners, best;
        if (PathTo(kFinish, best) == std::numeric_limits<float>::infinity()) {
            float nearest = std::numeric_limits<float>::infinity();
            for (const auto& root : engine_.activeScene()->roots())
                for (auto* item : root->GetComponentsInChildren<Client::Environment::PickUpItem>()) {
                    if (item->evolutionMinLevel() > character_->GetEvolutionLevelNumber()) continue;
                    const float length = PathTo(item->transform().position(), corners);
                    if (length < nearest) nearest = length, best = corners;
                }
        }
        if (best.empty()) return {0, 0};
        glm::vec3 to = best.front() - character_->transform().position();
        if (glm::length(glm::vec2(to.x, to.z)) < 0.05f && best.size() > 1)
            to = best[1] - character_->transform().position();
        const glm::vec2 d(to.x, to.z);
        return glm::length(d) > 1e-4f ? glm::normalize(d) : glm::vec2(0);
    }

    engine::Engine engine_;
    engine::NavSystem* nav_ = nullptr;
    engine::ContentDatabase* content_ = nullptr;
    engine::Joystick* joystick_ = nullptr;
    PlayerCharacter* character_ = nullptr;
};

TEST_P(LobbyRoutes, AreBlockedAtFirstAndReachTheFinishZoneInTenToTwentyFiveSeconds) {
    ASSERT_NE(character_, nullptr);
    engine_.Step(kFrame);  // the items see which of them are closed
    engine_.Step(kFrame);  // and those obstacles carve
    std::vector<glm::vec3> corners;
    EXPECT_EQ(PathTo(kFinish, corners), std::numeric_limits<float>::infinity())
        << "an item the character is too weak for blocks the way at first";
    joystick_->OnPointerDown({.position = {0, 0}});
    int frames = 0;
    for (; frames < 40 * 60 && character_->state() != PlayerCharacter::State::DriveBall; ++frames) {
        joystick_->OnDrag({.position = Steer() * joystick_->screenRadius()});
        engine_.Step(kFrame);
    }
    const float seconds = static_cast<float>(frames) * kFrame;
    ASSERT_EQ(character_->state(), PlayerCharacter::State::DriveBall)
        << "stuck at " << character_->transform().position().x << ", " << character_->transform().position().z
        << " with score " << character_->score();
    EXPECT_GE(seconds, 10);
    EXPECT_LE(seconds, 25);
    EXPECT_TRUE(engine::log::Problems().empty()) << engine::log::Problems().front().message;
    std::cout << "Lobby" << GetParam() << ": " << seconds << " s, score " << character_->score() << ", level "
              << character_->GetEvolutionLevelNumber() << "\n";
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LobbyRoutes, ::testing::Range(1, 11));

}  // namespace
