#pragma once
#include <chrono>
#include <cstdint>
#include <map>

#include "engine/core/json.h"
#include "engine/core/object.h"

namespace engine {

class Engine;

// How long each Engine::Step took, for the run report: windowed and headless runs show their frame cost
// without a profiler. Step times are kept to three significant digits (a steady frame can take well under a
// microsecond), so a run of any length keeps at most some 900 counts per power of ten of step time.
class FrameTimes final : public Polymorphic {
public:
    // Steps the engine once and records the time the step took.
    void Step(Engine& engine, float deltaTime);
    void Record(std::chrono::steady_clock::duration step);

    uint64_t count() const { return count_; }
    // {"p50": ms, "p99": ms, "max": ms} by nearest rank; zeros before the first frame.
    Json ReportJson() const;

private:
    std::map<uint64_t, uint64_t> nanoseconds_;  // step time -> how many steps took it
    uint64_t count_ = 0;
};

}  // namespace engine
