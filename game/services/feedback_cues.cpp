/*
 * Finds the cue that answers a timeline event. Match walks the table in order and returns the
 * first cue whose Matches accepts the event's name and its optional field conditions.
 */
#include "game/services/feedback_cues.h"

namespace Client::Services {
namespace {

// A field's value as text: strings as they are, anything else as its JSON.
std::string Text(const engine::Json& value) {
    // Dumping a string would add quotes and break the comparison; the number 2 becomes "2".
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

bool FeedbackCue::Matches(const engine::TimelineEvent& e) const {
    if (e.event != event) return false;
    // Without a field the event name alone decides, and equals and above are ignored.
    if (field.empty()) return true;
    if (!e.fields.is_object() || !e.fields.contains(field)) return false;
    const engine::Json& value = e.fields[field];
    if (!equals.empty() && Text(value) != equals) return false;
    if (!above.empty()) {
        if (!e.fields.contains(above)) return false;
        const engine::Json& other = e.fields[above];
        // Strictly above: 3 against 3 does not match.
        if (!value.is_number() || !other.is_number() || !(value.get<double>() > other.get<double>())) return false;
    }
    return true;
}

const FeedbackCue* FeedbackCues::Match(const engine::TimelineEvent& e) const {
    for (const FeedbackCue& cue : _cues)
        if (cue.Matches(e)) return &cue;
    // No cue matched, so callers must expect null.
    return nullptr;
}

}  // namespace Client::Services

KESTRUM_REGISTER(Client::Services::FeedbackCues, engine::DataAsset, "FeedbackCues")
