/*
 * Turns timeline events into sound, vibration, camera shake and screen flash. Awake applies the
 * stored switches, subscribes to the timeline and starts the music; after that the listener hands
 * events to Answer, which looks up one cue and plays its parts independently of each other.
 */
#include "game/services/game_feedback.h"

#include "engine/audio/audio.h"
#include "engine/camera/camera_brain.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/haptics/haptics.h"
#include "framework/links/scene_link_registrator.h"
#include "game/services/feedback_settings.h"
#include "game/ui/ui_feel.h"

namespace Client::Services {

void GameFeedback::Awake() {
    // Comes before PlayMusic below, so the music channel's mute is already set when the track
    // starts.
    ApplyFeedbackSettings(engine());
    if (!_cues)
        engine::log::Error("GameFeedback on '{}' has no cue table (_cues): gameplay milestones stay silent",
                           sceneObject().name());
    else if (auto* timeline = engine().Find<engine::Timeline>()) {
        engine::Ref<GameFeedback> self(this);
        // The listener keeps a Ref and tests it on each event, so an event is dropped when the
        // component is gone or inactive.
        timeline->Listen([self](const engine::TimelineEvent& e) {
            if (GameFeedback* feedback = self.get(); feedback && feedback->isActiveAndEnabled()) feedback->Answer(e);
        });
    }
    if (auto* audio = engine().Find<engine::Audio>(); audio && !_music.empty()) audio->PlayMusic(_music, _musicVolume);
}

void GameFeedback::Answer(const engine::TimelineEvent& e) {
    // Needs _cues to be set: Awake subscribes only in that case, and a direct caller must see to
    // it as well.
    const FeedbackCue* cue = _cues->Match(e);
    if (!cue) return;
    if (auto* audio = engine().Find<engine::Audio>(); audio && !cue->sound.empty())
        audio->Play(cue->sound, {.volume = cue->volume,
                                 .volumeVariation = cue->volumeVariation,
                                 .pitchVariation = cue->pitchVariation});
    if (auto* haptics = engine().Find<engine::Haptics>(); haptics && !cue->vibration.empty())
        haptics->Pulse(cue->vibration, cue->vibrationStrength, cue->vibrationSeconds);
    if (auto* brain = engine().Find<engine::CameraBrain>(); brain && cue->shake > 0)
        brain->Shake(cue->shake, cue->shakeSeconds);
    if (cue->flash)
        if (auto* flash = Kestrum::SceneLinkRegistrator::GetLink<Ui::UiFlash>(engine())) flash->Flash();
}

}  // namespace Client::Services

KESTRUM_REGISTER(Client::Services::GameFeedback, engine::Component, "GameFeedback")
