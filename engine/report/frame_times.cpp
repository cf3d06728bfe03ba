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
    milliseconds_.push_back(std::chrono::duration<float, std::milli>(step).count());
}

Json FrameTimes::ReportJson() const {
    if (milliseconds_.empty()) return {{"p50", 0}, {"p99", 0}, {"max", 0}};
    std::vector<float> sorted = milliseconds_;
    std::sort(sorted.begin(), sorted.end());
    auto rank = [&](double p) {
        const auto index = static_cast<size_t>(std::ceil(p * double(sorted.size())));
        return double(sorted[std::clamp<size_t>(index, 1, sorted.size()) - 1]);
    };
    return {{"p50", rank(0.50)}, {"p99", rank(0.99)}, {"max", double(sorted.back())}};
}

}  // namespace engine
