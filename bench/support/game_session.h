#pragma once
// The program's services over the game's content, headless, with the start-up scene run until the first
// level loads. One per process: the game's services (money, level loop) are process-wide, like the program's.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/services.h"
#include "engine/ui/ui_lookup.h"

namespace bench {

struct GameSession {
    using Clock = std::chrono::steady_clock;
    using Type = engine::InputEvent::Type;

    GameSession() {
        const auto dir = std::filesystem::temp_directory_path() / "kestrum-bench";
        std::filesystem::create_directories(dir);
        std::filesystem::remove(dir / "save.db");
        app::Options options;
        options.headless = true;
        options.content = std::string(KESTRUM_SOURCE_DIR) + "/content";
        options.save = (dir / "save.db").string();
        options.analytics = (dir / "events.jsonl").string();
        app::InstallServices(engine, options, nullptr);
        if (!engine.LoadSceneNow("Boot")) throw std::runtime_error("the start-up scene did not load");
        for (int i = 0; i < 600 && engine.activeScene()->name() == "Boot"; ++i) engine.Step(1.f / 60);
        if (engine.activeScene()->name() == "Boot") throw std::runtime_error("the first level did not load");
    }
    // Steps frames, returning the longest one in milliseconds.
    double Frames(int count) {
        double longest = 0;
        for (int i = 0; i < count; ++i) {
            const auto start = Clock::now();
            engine.Step(1.f / 60);
            longest =
                std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        return longest;
    }
    // Clicks in the next frame, as scripted input would.
    void Click(const char* button) {
        if (!engine::FindButton(engine, button)) throw std::runtime_error(std::string("no button ") + button);
        engine.injector().Perform(engine::ClickAction{button});
    }
    engine::Engine engine{1};
};

inline GameSession& SharedGame() {
    static GameSession game;
    return game;
}

}  // namespace bench
