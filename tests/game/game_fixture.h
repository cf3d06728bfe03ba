#pragma once
// A headless engine with the game's engine services (settings in memory, analytics), scenes built in code
// by name, and content files written to a scratch folder for the templates and assets the game refers to.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/analytics.h"
#include "engine/content/content_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/settings/settings_store.h"
#include "game/services/init_service.h"

namespace test {

// Builds the scenes the game loads by name; a name with no builder gives an empty scene.
class CodeScenes final : public engine::SceneSource {
public:
    std::map<std::string, std::function<void(engine::Scene&)>> builders;

    std::unique_ptr<engine::Scene> Build(const std::string& name) override {
        auto scene = std::make_unique<engine::Scene>(name);
        if (auto it = builders.find(name); it != builders.end()) it->second(*scene);
        return scene;
    }
};

// The settings store in memory, noting every write and flush in order.
class RecordingStore final : public engine::MemorySettingsStore {
public:
    void SetInt(const std::string& key, int value) override {
        writes.push_back("int " + key);
        MemorySettingsStore::SetInt(key, value);
    }
    void SetString(const std::string& key, std::string value) override {
        writes.push_back("text " + key);
        MemorySettingsStore::SetString(key, std::move(value));
    }
    void Flush() override {
        writes.push_back("flush");
        MemorySettingsStore::Flush();
    }
    std::vector<std::string> writes;
};

class GameFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1 / 60.f;

    GameFixture() {
        engine::log::SetQuiet(true);
        engine::log::ClearProblems();
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        auto store = std::make_unique<RecordingStore>();
        store_ = store.get();
        engine_.Add<engine::SettingsStore>(std::move(store));
        analytics_ = &engine_.Add(std::make_unique<engine::Analytics>(engine_.time()));
        analytics_->Initialize(root_ / "analytics.jsonl");
        content_ = &engine::InstallContent(engine_, root_);
        auto scenes = std::make_unique<CodeScenes>();
        scenes_ = scenes.get();
        engine_.SetSceneSource(std::move(scenes));
    }
    ~GameFixture() override { std::filesystem::remove_all(root_); }

    // Writes a content file (path relative to the content root).
    void WriteContent(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path) << text;
    }
    // A level loop template over these scene names.
    engine::Template& LevelLoopTemplate(const std::vector<std::string>& scenes, int tutorialLevels) {
        std::string names;
        for (const auto& s : scenes) names += (names.empty() ? "\"" : ", \"") + s + "\"";
        WriteContent("templates/LevelLoop.template.json",
                     R"({"name": "LevelLoop", "components": [{"$type": "LevelLoopSystem", "_levelsName": [)" +
                         names + R"(], "_tutorialLevelsCount": )" + std::to_string(tutorialLevels) + "}]}");
        return content_->LoadTemplate("templates/LevelLoop.template.json");
    }

    // Starts a scene built by `build` now.
    void StartScene(const std::string& name, const std::function<void(engine::Scene&)>& build) {
        auto scene = std::make_unique<engine::Scene>(name);
        build(*scene);
        engine_.StartScene(std::move(scene));
    }
    void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine_.Step(dt);
    }
    // Frames until `seconds` of game time have passed (one more frame covers float rounding).
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame) + 1); }
    void PressKey(engine::Key key) {
        engine_.input().Push({.type = engine::InputEvent::Type::KeyDown, .key = key});
        Step();
        engine_.input().Push({.type = engine::InputEvent::Type::KeyUp, .key = key});
    }

    std::vector<std::string> Problems() const {
        std::vector<std::string> out;
        for (const auto& e : engine::log::Problems()) out.push_back(e.message);
        return out;
    }
    std::vector<std::string> SceneLoads() const {
        std::vector<std::string> out;
        for (const auto& load : engine_.sceneLoads()) out.push_back(load.name);
        return out;
    }
    std::vector<std::string> AnalyticsEvents() const {
        std::vector<std::string> out;
        for (const auto& e : analytics_->events())
            out.push_back(std::string(engine::ToString(e.status)) + " " + e.name);
        return out;
    }

    static std::filesystem::path ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("kestrum_game_") + info->test_suite_name() + "_" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        return std::filesystem::path(::testing::TempDir()) / name;
    }

    const std::filesystem::path root_ = ScratchFolder();
    engine::Engine engine_;
    RecordingStore* store_ = nullptr;
    engine::Analytics* analytics_ = nullptr;
    engine::ContentDatabase* content_ = nullptr;
    CodeScenes* scenes_ = nullptr;
};

}  // namespace test
