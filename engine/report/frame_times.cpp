#include "engine/report/frame_times.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace engine {

void FrameTimes::Step(Engine& engine, float deltaTime) {
    const auto start = std::chrono::steady_clock::now();
    engine.Step(deltaTime);
    Record(std::chrono::steady_clock::now() - start);
}

void FrameTimes::Record(std::chrono::steady_clock::duration step) {
    const auto micros = std::chrono::round<std::chrono::microseconds>(step).count();
    ++microseconds_[static_cast<uint64_t>(std::max<decltype(micros)>(micros, 0))];
    ++count_;
}

Json FrameTimes::ReportJson() const {
    if (count_ == 0) return {{"p50", 0}, {"p99", 0}, {"max", 0}};
    // Nearest rank: the smallest time at or below which at least p of the steps lie.
    auto rank = [&](double p) {
        const auto wanted =
            std::clamp<uint64_t>(static_cast<uint64_t>(std::ceil(p * double(count_))), 1, count_);
        uint64_t seen = 0;
        for (const auto& [micros, steps] : microseconds_)
            if ((seen += steps) >= wanted) return double(micros) / 1000;
        return double(microseconds_.rbegin()->first) / 1000;
    };
    return {{"p50", rank(0.50)}, {"p99", rank(0.99)}, {"max", double(microseconds_.rbegin()->first) / 1000}};
}

}  // namespace engine
