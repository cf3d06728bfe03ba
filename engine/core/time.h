#pragma once
#include <cstdint>

namespace engine {

// Frame time, unscaled frame time and game time. Game time advances by the frame time times the time scale.
struct Time {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    float timeScale = 1;
    uint64_t frameCount = 0;

    void Advance(float unscaledDelta) {
        unscaledDeltaTime = unscaledDelta;
        deltaTime = unscaledDelta * timeScale;
        time += deltaTime;
        unscaledTime += unscaledDelta;
        ++frameCount;
    }
};

}  // namespace engine
