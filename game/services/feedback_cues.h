#pragma once
#include <string>
#include <vector>

#include "engine/content/data_asset.h"
#include "engine/core/reflect.h"
#include "engine/report/timeline.h"

namespace Client::Services {

// How the game answers one gameplay milestone: a sound and, optionally, a vibration pulse, a camera shake
// and a flash of the screen. A cue can ask
// for a field of the event to equal a text (`field` = `equals`) or to be above another field (`field` >
// `above`, both numbers).
struct FeedbackCue {
    std::string event;
    std::string field;
    std::string equals;
    std::string above;
    std::string sound;  // a name under sounds/; empty for none
    float volume = 1;
    float volumeVariation = 0;
    float pitchVariation = 0;
    std::string vibration;  // the pulse's name in the report; empty for none
    float vibrationStrength = 0.6f;
    float vibrationSeconds = 0.05f;
    float shake = 0;  // world units; 0 for none
    float shakeSeconds = 0.25f;
    bool flash = false;

    static void Reflect(engine::FieldList<FeedbackCue>& f) {
        f.Add("event", &FeedbackCue::event)
            .Add("field", &FeedbackCue::field)
            .Add("equals", &FeedbackCue::equals)
            .Add("above", &FeedbackCue::above)
            .Add("sound", &FeedbackCue::sound)
            .Add("volume", &FeedbackCue::volume)
            .Add("volumeVariation", &FeedbackCue::volumeVariation)
            .Add("pitchVariation", &FeedbackCue::pitchVariation)
            .Add("vibration", &FeedbackCue::vibration)
            .Add("vibrationStrength", &FeedbackCue::vibrationStrength)
            .Add("vibrationSeconds", &FeedbackCue::vibrationSeconds)
            .Add("shake", &FeedbackCue::shake)
            .Add("shakeSeconds", &FeedbackCue::shakeSeconds)
            .Add("flash", &FeedbackCue::flash);
    }

    bool Matches(const engine::TimelineEvent& e) const;
};

// The table from gameplay milestones to sound and vibration. The first cue that matches an event answers
// it, so a specific cue goes before the general one for the same event.
class FeedbackCues final : public engine::DataAsset {
public:
    std::vector<FeedbackCue> _cues;

    static void Reflect(engine::FieldList<FeedbackCues>& f) { f.Add("_cues", &FeedbackCues::_cues); }

    // The cue that answers `e`, or null.
    const FeedbackCue* Match(const engine::TimelineEvent& e) const;
};

}  // namespace Client::Services
