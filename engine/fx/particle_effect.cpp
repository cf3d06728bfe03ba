/*
 * Runs one particle effect: Play starts an emission cycle and wakes the effect in its FxSystem,
 * which then calls Simulate once a frame. Simulate moves the live particles through the store,
 * then turns the elapsed time into bursts and a steady rate of new ones. playing_ can outlast
 * emitting_, because a one-shot effect counts as playing until its last particle is gone.
 */
#include "engine/fx/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/fx/fx_system.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
// Shorter cycles would make a looping effect spin through many cycles a frame.
constexpr float kShortestCycle = 0.01f;

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void ParticleEffect::Play() {
    // A one-shot effect that has finished emitting but still has particles also returns here;
    // after Stop, Play starts a new cycle at once.
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    emissionDebt_ = 0;
    if (fx_) fx_->Wake(*this);
}

void ParticleEffect::Stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleEffect::Simulate(float deltaTime, Random& random) {
    // Ageing comes first, so particles emitted in this step stay at their origin until the next
    // one.
    Age(deltaTime);
    if (emitting_) Emit(deltaTime, random);
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleEffect::Age(float deltaTime) {
    particles_.Age(deltaTime, -kGravity * gravityModifier * deltaTime);
}

float ParticleEffect::SizeOf(const Particle& p) const {
    const float t = p.age / p.lifetime;
    return startSize * (sizeOverLifeStart + (sizeOverLifeEnd - sizeOverLifeStart) * t);
}

Color ParticleEffect::ColorOf(const Particle& p) const {
    return Mix(startColor, endColor, p.age / p.lifetime);
}

void ParticleEffect::Emit(float deltaTime, Random& random) {
    const float cycle = std::max(duration, kShortestCycle);
    float from = cycleTime_;
    float to = cycleTime_ + deltaTime;
    // Each round covers the part of the step that lies in one cycle. With a looping duration of 5,
    // cycleTime_ 4.9 and a step of 0.2, the first round covers 4.9 to 5 and the second 0 to 0.1.
    // The ranges exclude their end, so a burst on a boundary fires once.
    for (;;) {
        const float end = std::min(to, cycle);
        for (const ParticleBurst& burst : bursts)
            if (burst.time >= from && burst.time < end) Spawn(burst.count, random);
        // Carries the fraction over: at 10 per second and steps of 0.016 the debt grows by 0.16,
        // so the seventh step reaches 1.12, spawns one and keeps 0.12.
        emissionDebt_ += std::max(rateOverTime, 0.f) * (end - from);
        const int due = static_cast<int>(emissionDebt_);
        emissionDebt_ -= due;
        Spawn(due, random);
        if (to < cycle) {
            cycleTime_ = to;
            return;
        }
        if (!looping) {
            cycleTime_ = cycle;
            emitting_ = false;
            return;
        }
        from = 0;
        to -= cycle;
    }
}

void ParticleEffect::Spawn(int count, Random& random) {
    // Particles beyond the limit are dropped, not owed: Emit has already taken them off the debt.
    count = std::min(count, maxParticles - static_cast<int>(particles_.size()));
    if (count <= 0) return;
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    const glm::quat rotation = t.rotation();
    const float cosSpread = std::cos(glm::radians(std::clamp(coneAngle, 0.f, 180.f)));
    particles_.Reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap around +z.
        const float cosTheta = random.Range(cosSpread, 1.f);
        const float sinTheta = std::sqrt(std::max(0.f, 1 - cosTheta * cosTheta));
        const float phi = random.Range(0.f, 6.2831853f);
        const glm::vec3 direction =
            rotation * glm::vec3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        particles_.Add(origin, direction * startSpeed, startLifetime);
    }
}

void ParticleEffect::OnEnable() {
    Join<FxSystem>(*this);
    if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
    // Playing state and particles are kept, so FxSystem::Add wakes an unfinished effect when it
    // joins again.
    Leave<FxSystem>(*this);
}

KESTRUM_REGISTER(ParticleEffect, Component, "ParticleEffect")

}  // namespace engine
