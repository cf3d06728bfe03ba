/*
 * Times engine steps and condenses them into a median, a 99th percentile and a maximum. Step
 * measures and hands the duration to Record, which counts it in a map ordered by rounded time;
 * ReportJson walks that map from the fastest step upwards.
 */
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

namespace {

// Rounds half up, and leaves values below 1000 as they are. For 123456 the unit grows to 1000 and
// the result is 123000; 999600 carries over to 1000000.
uint64_t ToThreeSignificantDigits(uint64_t value) {
    uint64_t unit = 1;
    while (value >= 1000 * unit) unit *= 10;
    return (value + unit / 2) / unit * unit;
}

}  // namespace

void FrameTimes::Record(std::chrono::steady_clock::duration step) {
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(step).count();
    // A negative duration counts as 0, because the unsigned cast would turn it into a huge time.
    ++nanoseconds_[ToThreeSignificantDigits(static_cast<uint64_t>(std::max<decltype(nanos)>(nanos, 0)))];
    ++count_;
}

Json FrameTimes::ReportJson() const {
    if (count_ == 0) return {{"p50", 0}, {"p99", 0}, {"max", 0}};
    // Nearest rank: the smallest time at or below which at least p of the steps lie.
    auto rank = [&](double p) {
        // With 10 steps, p50 wants the 5th fastest and p99 the 10th, which is the slowest. The
        // clamp keeps the rank within 1 and count_.
        const auto wanted =
            std::clamp<uint64_t>(static_cast<uint64_t>(std::ceil(p * double(count_))), 1, count_);
        uint64_t seen = 0;
        for (const auto& [nanos, steps] : nanoseconds_)
            if ((seen += steps) >= wanted) return double(nanos) / 1e6;
        return double(nanoseconds_.rbegin()->first) / 1e6;
    };
    return {{"p50", rank(0.50)}, {"p99", rank(0.99)}, {"max", double(nanoseconds_.rbegin()->first) / 1e6}};
}

}  // namespace engine
