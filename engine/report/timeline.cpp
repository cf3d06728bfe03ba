/*
 * Keeps the newest events in a fixed ring of slots and passes each new event on to listeners.
 * Record normalises the fields, lets Keep pack them into a slot and then calls the listeners. Keep
 * replaces names and texts by ids from Store, and Unpack turns the ids back into text for events()
 * and ReportJson().
 */
#include "engine/report/timeline.h"

#include <exception>

#include "engine/core/log.h"

namespace engine {

// Only a reference to `time` is held, so it must outlive the timeline. The slots are all allocated
// here and the ring never grows.
Timeline::Timeline(const Time& time, std::size_t capacity) : time_(time), slots_(capacity) {}

Timeline::~Timeline() = default;

void Timeline::Record(std::string_view event, Json fields) {
    if (fields.is_null()) fields = Json::object();
    // A bare value is wrapped to keep the fields an object: 5 becomes {"value": 5}.
    if (!fields.is_object()) fields = Json{{"value", std::move(fields)}};
    const TimelineEvent recorded{time_.frameCount, std::string(event), std::move(fields)};
    // Without slots the event counts as dropped, though listeners still hear it. The check also
    // keeps the modulo below from dividing by zero.
    if (slots_.empty()) {
        ++dropped_;
    } else if (count_ < slots_.size()) {
        Keep(slots_[(first_ + count_++) % slots_.size()], recorded);
    } else {
        Keep(slots_[first_], recorded);  // over the oldest
        // With three slots holding A, B and C, recording D overwrites A and moves first_ to 1, so
        // reading from there gives B, C, D.
        first_ = (first_ + 1) % slots_.size();
        ++dropped_;
    }
    // The event is already kept at this point, so one that a listener records in response lands
    // after it.
    for (const auto& listener : listeners_) {
        try {
            listener(recorded);
        } catch (const std::exception& e) {
            log::Error("timeline listener failed on \"{}\": {}", event, e.what());
        }
    }
}

// An id is the text's index in texts_. Texts are never removed, even when the last event using
// them is overwritten, so ids held in slots stay valid.
uint32_t Timeline::Store(const std::string& text) {
    const auto [it, added] = textIds_.try_emplace(text, static_cast<uint32_t>(texts_.size()));
    if (added) texts_.push_back(text);
    return it->second;
}

void Timeline::Keep(Slot& slot, const TimelineEvent& event) {
    slot.frame = event.frame;
    slot.event = Store(event.event);
    // The slot may still hold an overwritten event, so its old fields and whole copy are cleared
    // first.
    slot.fieldCount = 0;
    slot.other.reset();
    if (event.fields.size() > kFieldsPerSlot) {
        slot.other = std::make_unique<Json>(event.fields);
        return;
    }
    for (const auto& [key, value] : event.fields.items()) {
        Field field;
        field.key = Store(key);
        switch (value.type()) {
            case Json::value_t::null:
                break;
            case Json::value_t::boolean:
                field.kind = Field::Kind::Bool;
                field.flag = value.get<bool>();
                break;
            case Json::value_t::number_integer:
                field.kind = Field::Kind::Integer;
                field.integer = value.get<int64_t>();
                break;
            case Json::value_t::number_unsigned:
                field.kind = Field::Kind::Unsigned;
                field.natural = value.get<uint64_t>();
                break;
            case Json::value_t::number_float:
                field.kind = Field::Kind::Float;
                field.real = value.get<double>();
                break;
            case Json::value_t::string:
                field.kind = Field::Kind::Text;
                field.text = Store(value.get_ref<const std::string&>());
                break;
            default:  // arrays, objects, binary: the fields are kept whole
                // Fields packed before the nested value was met are discarded, since the whole
                // copy contains them too.
                slot.fieldCount = 0;
                slot.other = std::make_unique<Json>(event.fields);
                return;
        }
        slot.fields[slot.fieldCount++] = field;
    }
}

// A slot uses either `other` or its packed fields, not both: when the whole copy is set,
// fieldCount is 0 and the loop does nothing. The separate integer, unsigned and float kinds give
// each number back with the Json type it had.
TimelineEvent Timeline::Unpack(const Slot& slot) const {
    TimelineEvent event{slot.frame, texts_[slot.event], slot.other ? *slot.other : Json::object()};
    for (uint8_t i = 0; i < slot.fieldCount; ++i) {
        const Field& field = slot.fields[i];
        Json& value = event.fields[texts_[field.key]];
        switch (field.kind) {
            case Field::Kind::Null:
                value = nullptr;
                break;
            case Field::Kind::Bool:
                value = field.flag;
                break;
            case Field::Kind::Integer:
                value = field.integer;
                break;
            case Field::Kind::Unsigned:
                value = field.natural;
                break;
            case Field::Kind::Float:
                value = field.real;
                break;
            case Field::Kind::Text:
                value = texts_[field.text];
                break;
        }
    }
    return event;
}

std::vector<TimelineEvent> Timeline::events() const {
    std::vector<TimelineEvent> out;
    out.reserve(count_);
    for (std::size_t i = 0; i < count_; ++i) out.push_back(Unpack(Kept(i)));
    return out;
}

Json Timeline::ReportJson() const {
    Json list = Json::array();
    // Index 0 is the oldest kept event; Kept maps it to its place in the ring.
    for (std::size_t i = 0; i < count_; ++i) {
        const TimelineEvent e = Unpack(Kept(i));
        Json entry = {{"frame", e.frame}, {"event", e.event}};
        for (const auto& [key, value] : e.fields.items()) entry[key] = value;
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace engine
