#pragma once
#include <chrono>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/object.h"

namespace engine {

class Engine;

// How long each Engine::Step took, for the run report: windowed and headless runs show their frame cost
// without a profiler.
class FrameTimes final : public Polymorphic {
public:
    // Steps the engine once and records the time the step took.
    void Step(Engine& engine, float deltaTime);
    void Record(std::chrono::steady_clock::duration step);

    size_t count() const { return milliseconds_.size(); }
    // {"p50": ms, "p99": ms, "max": ms} by nearest rank; zeros before the first frame.
    Json ReportJson() const;

private:
    std::vector<float> milliseconds_;
};

}  // namespace engine
