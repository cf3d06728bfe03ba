/*
 * Runs the game headless by installing the program's services on its engine, loading the start-up
 * scene and stepping fixed frames until a level is active. Every frame goes through Step, which
 * times the engine alone and updates the totals and the longest frame. Input is queued on the
 * engine's injector and takes effect only when a later frame is stepped, so a click needs a step
 * after it.
 */
#include "bench/support/headless_game.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "app/services.h"
#include "engine/core/log.h"
#include "engine/ui/ui_lookup.h"

namespace bench {

using Clock = std::chrono::steady_clock;

HeadlessGame::HeadlessGame() {
    engine::log::SetQuiet(true);
    // One folder per process: benchmarks running side by side must not share a save.
    const auto dir =
        std::filesystem::temp_directory_path() / ("kestrum-bench-game-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::remove(dir / "save.db");
    app::Options options;
    options.headless = true;
    options.content = std::string(KESTRUM_SOURCE_DIR) + "/content";
    options.save = (dir / "save.db").string();
    options.analytics = (dir / "events.jsonl").string();
    app::InstallServices(engine_, options, nullptr);
    if (!engine_.LoadSceneNow("Boot")) throw std::runtime_error("the start-up scene did not load");
    // Gives the start-up scene at most 600 frames, ten seconds of game time, to hand over. These
    // frames count in frames_ and stepTime_ too.
    for (int i = 0; i < 600 && engine_.activeScene()->name() == "Boot"; ++i) Step();
    if (engine_.activeScene()->name() == "Boot") throw std::runtime_error("the first level did not load");
}

void HeadlessGame::Step() {
    const auto start = Clock::now();
    engine_.Step(kDt);
    const auto took = Clock::now() - start;
    stepTime_ += took;
    longest_ = std::max(longest_, std::chrono::duration<double, std::milli>(took).count());
    ++frames_;
}

double HeadlessGame::Frames(int count) {
    // Cleared so that the result covers this call's frames, not an earlier slow one.
    longest_ = 0;
    for (int i = 0; i < count; ++i) Step();
    return longest_;
}

bool HeadlessGame::Click(const char* button) {
    if (!engine::FindButton(engine_, button)) return false;
    engine_.injector().Perform(engine::ClickAction{button});
    return true;
}

void HeadlessGame::PressKey(engine::Key key) {
    engine_.injector().Perform(engine::KeyAction{key});  // up again in the frame after
    Step();
}

bool HeadlessGame::FramesUntilShown(const char* button, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (engine::FindButton(engine_, button)) return true;
        Step();
    }
    return false;
}

bool HeadlessGame::WinLevel() {
    constexpr int kPatience = 1200;  // frames a screen may take to appear
    // Taken before the first click, so the load caused by NextButton can be told from earlier
    // ones.
    const size_t loads = engine_.sceneLoads().size();
    if (!FramesUntilShown("StartButton", kPatience) || !Click("StartButton")) return false;
    Step();
    PressKey(engine::Key::F1);
    for (int i = 0; i < kPatience && !engine::FindButton(engine_, "NextButton"); ++i) {
        Click("ContinueButton");  // the new-item screen, when this level offers one
        Step();
    }
    if (!Click("NextButton")) return false;
    for (int i = 0; i < kPatience && engine_.sceneLoads().size() == loads; ++i) Step();
    // Exactly one new load counts as a win; running out of frames leaves the count at `loads` and
    // returns false.
    return engine_.sceneLoads().size() == loads + 1;
}

}  // namespace bench
