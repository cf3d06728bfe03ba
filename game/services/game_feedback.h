#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/report/timeline.h"
#include "game/services/feedback_cues.h"

namespace Client::Services {

// Answers the gameplay milestones on the engine's timeline with the sounds, vibrations, camera shakes and
// screen flashes of its cue table, plays the music, and applies the player's stored feedback switches. It
// lives on the level loop, which stays for the whole process, because a timeline keeps its listeners for as
// long as it exists.
class GameFeedback final : public engine::Component {
public:
    engine::Ref<FeedbackCues> _cues;
    std::string _music = "music";
    float _musicVolume = 1;

    static void Reflect(engine::FieldList<GameFeedback>& f) {
        f.Add("_cues", &GameFeedback::_cues).Add("_music", &GameFeedback::_music).Add("_musicVolume", &GameFeedback::_musicVolume);
    }

    void Awake() override;
    // Plays the answer to one milestone, if any cue has one.
    void Answer(const engine::TimelineEvent& e);
};

}  // namespace Client::Services
