#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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
// The kept events live in slots allocated once, with names and texts stored once each, so a long run's
// memory stays flat once the game has said everything it says.
class Timeline final : public Polymorphic {
public:
    static constexpr std::size_t kDefaultCapacity = 20'000;
    using Listener = std::function<void(const TimelineEvent&)>;

    explicit Timeline(const Time& time, std::size_t capacity = kDefaultCapacity);
    ~Timeline() override;

    // Records `event` at the current frame with `fields` (an object, or null for none) and tells every
    // listener. A listener that throws is logged; the others still hear the event.
    void Record(std::string_view event, Json fields = Json::object());
    void Listen(Listener listener) { listeners_.push_back(std::move(listener)); }

    // The kept events, oldest first.
    std::vector<TimelineEvent> events() const;
    uint64_t dropped() const { return dropped_; }
    // [{"frame": N, "event": NAME, ...fields}, ...]
    Json ReportJson() const;

private:
    // A field value as kept: a number, a flag or one of the stored texts.
    struct Field {
        enum class Kind : uint8_t { Null, Bool, Integer, Unsigned, Float, Text };
        uint32_t key = 0;  // a stored text
        Kind kind = Kind::Null;
        union {
            bool flag;
            int64_t integer = 0;
            uint64_t natural;
            double real;
            uint32_t text;
        };
    };
    static constexpr std::size_t kFieldsPerSlot = 6;
    struct Slot {
        uint64_t frame = 0;
        uint32_t event = 0;
        uint8_t fieldCount = 0;
        std::array<Field, kFieldsPerSlot> fields{};
        std::unique_ptr<Json> other;  // fields that do not fit the above (nested or too many), as given
    };

    uint32_t Store(const std::string& text);
    void Keep(Slot& slot, const TimelineEvent& event);
    TimelineEvent Unpack(const Slot& slot) const;
    const Slot& Kept(std::size_t i) const { return slots_[(first_ + i) % slots_.size()]; }

    const Time& time_;
    std::vector<Slot> slots_;  // a ring of `capacity` slots; `count_` of them, from `first_`, hold events
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    std::vector<std::string> texts_;
    std::unordered_map<std::string, uint32_t> textIds_;
    uint64_t dropped_ = 0;
    std::vector<Listener> listeners_;
};

}  // namespace engine
