#pragma once
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/fx/particle_store.h"

namespace engine {

class FxSystem;

// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0;
    int count = 10;
    static void Reflect(FieldList<ParticleBurst>& f) {
        f.Add("time", &ParticleBurst::time).Add("count", &ParticleBurst::count);
    }
};

// Emits particles from its object's position into a cone around its forward axis and moves them in world
// space; the effects system steps it once a frame, after the late updates.
class ParticleEffect : public Component {
public:
    float duration = 5;  // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;  // plays whenever it is enabled
    float rateOverTime = 10;  // particles per second
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    float startLifetime = 5;
    float startSpeed = 5;
    float coneAngle = 25;  // degrees from the forward axis
    float gravityModifier = 0;
    float startSize = 1;
    float sizeOverLifeStart = 1;  // size multipliers at birth and at death
    float sizeOverLifeEnd = 1;
    Color startColor;  // colour at birth, blending to endColor at death
    Color endColor;

    // Starts emitting from the beginning of a cycle; does nothing while already playing.
    void Play();
    // Stops emitting; live particles run to the end of their lifetime.
    void Stop();
    // From Play until Stop, or until a non-looping effect has emitted its cycle and its last particle died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    ParticleList particles() const { return ParticleList(particles_); }
    // A live particle's size and colour, from its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    // Ages and moves the live particles by `deltaTime`, then emits what is due.
    void Simulate(float deltaTime, Random& random);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(FieldList<ParticleEffect>& f) {
        f.Add("duration", &ParticleEffect::duration)
            .Add("looping", &ParticleEffect::looping)
            .Add("playOnAwake", &ParticleEffect::playOnAwake)
            .Add("rateOverTime", &ParticleEffect::rateOverTime)
            .Add("bursts", &ParticleEffect::bursts)
            .Add("maxParticles", &ParticleEffect::maxParticles)
            .Add("startLifetime", &ParticleEffect::startLifetime)
            .Add("startSpeed", &ParticleEffect::startSpeed)
            .Add("coneAngle", &ParticleEffect::coneAngle)
            .Add("gravityModifier", &ParticleEffect::gravityModifier)
            .Add("startSize", &ParticleEffect::startSize)
            .Add("sizeOverLifeStart", &ParticleEffect::sizeOverLifeStart)
            .Add("sizeOverLifeEnd", &ParticleEffect::sizeOverLifeEnd)
            .Add("startColor", &ParticleEffect::startColor)
            .Add("endColor", &ParticleEffect::endColor);
    }

private:
    friend class FxSystem;
    void Age(float deltaTime);
    void Emit(float deltaTime, Random& random);
    void Spawn(int count, Random& random);

    ParticleStore particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emissionDebt_ = 0;  // fractional particles owed by the rate
    FxSystem* fx_ = nullptr;  // the effects system it is enabled in
    uint64_t enabledAt_ = 0;  // that system's count of enablings when it was enabled
    bool awake_ = false;      // stepped by that system
};

}  // namespace engine
