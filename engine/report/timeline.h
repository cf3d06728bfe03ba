#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {

struct TimelineEvent {
    uint64_t frame;
    std::string event;
    Json fields;  // an object; its keys follow "frame" and "event" in the report
};

// Gameplay milestones in the order they happened, for the run report and for listeners that answer them
// (sound, haptics). Only the newest `capacity` are kept; the rest are counted as dropped.
class Timeline final : public Polymorphic {
public:
    static constexpr std::size_t kDefaultCapacity = 20'000;
    using Listener = std::function<void(const TimelineEvent&)>;

    explicit Timeline(const Time& time, std::size_t capacity = kDefaultCapacity) : time_(time), capacity_(capacity) {}

    // Records `event` at the current frame with `fields` (an object, or null for none) and tells every
    // listener. A listener that throws is logged; the others still hear the event.
    void Record(std::string_view event, Json fields = Json::object());
    void Listen(Listener listener) { listeners_.push_back(std::move(listener)); }

    const std::deque<TimelineEvent>& events() const { return events_; }
    uint64_t dropped() const { return dropped_; }
    // [{"frame": N, "event": NAME, ...fields}, ...]
    Json ReportJson() const;

private:
    const Time& time_;
    std::size_t capacity_;
    std::deque<TimelineEvent> events_;
    uint64_t dropped_ = 0;
    std::vector<Listener> listeners_;
};

}  // namespace engine
