#pragma once
// The program's own services over the game's content, headless, for benchmarks of whole frames and levels.
#include <chrono>
#include <cstdint>

#include "engine/core/engine.h"

namespace bench {

class HeadlessGame {
public:
    static constexpr float kDt = 1.f / 60;

    // Installs the services as the program does and runs the start-up scene until the first level loads.
    HeadlessGame();

    engine::Engine& engine() { return engine_; }
    // Steps `count` frames; returns the longest one in milliseconds.
    double Frames(int count);
    // Presses and releases the named button in the next frame, as a finger would; false when it is not shown.
    bool Click(const char* button);
    void PressKey(engine::Key key);
    // Steps frames until the named button is shown (true) or `maxFrames` have passed (false).
    bool FramesUntilShown(const char* button, int maxFrames);
    // One level from its lobby to the next level's start: start, win at once (the win key), take the new item
    // when one is offered, go on. False when a step of it does not come.
    bool WinLevel();

    uint64_t frames() const { return frames_; }
    // Time spent inside Engine::Step.
    std::chrono::steady_clock::duration stepTime() const { return stepTime_; }

private:
    void Step();

    engine::Engine engine_{1};
    uint64_t frames_ = 0;
    std::chrono::steady_clock::duration stepTime_{};
    double longest_ = 0;
};

}  // namespace bench
