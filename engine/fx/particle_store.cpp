/*
 * Stores particles as parallel columns in a single buffer, with the live ones in the same range of
 * every column. Add appends at the end of the range, and Age moves all particles in one pass and
 * calls Bury only if some died. Pointers from Column depend on capacity_ and first_, so they must
 * be taken again after Reserve.
 */
#include "engine/fx/particle_store.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Particle ParticleStore::operator[](size_t i) const {
    return {.position = {Column(kX)[i], Column(kY)[i], Column(kZ)[i]},
            .velocity = {Column(kVx)[i], Column(kVy)[i], Column(kVz)[i]},
            .age = Column(kAge)[i],
            .lifetime = Column(kLifetime)[i]};
}

void ParticleStore::Add(const glm::vec3& position, const glm::vec3& velocity, float lifetime) {
    Reserve(1);
    const size_t i = count_++;
    Column(kX)[i] = position.x;
    Column(kY)[i] = position.y;
    Column(kZ)[i] = position.z;
    Column(kVx)[i] = velocity.x;
    Column(kVy)[i] = velocity.y;
    Column(kVz)[i] = velocity.z;
    Column(kAge)[i] = 0;
    Column(kLifetime)[i] = lifetime;
}

namespace {

// Columns never overlap; saying so lets the loop run several particles at a time. Returns how many died.
unsigned Step(float* __restrict x, float* __restrict y, float* __restrict z, const float* __restrict vx,
              float* __restrict vy, const float* __restrict vz, float* __restrict age,
              const float* __restrict lifetime, size_t n, float deltaTime, float fall) {
    unsigned dead = 0;
    for (size_t i = 0; i < n; ++i) {
        age[i] += deltaTime;
        dead += age[i] >= lifetime[i] ? 1u : 0u;
        // The fall is added, so a downward pull is negative; it changes the speed before the
        // position uses it.
        vy[i] += fall;
        x[i] += vx[i] * deltaTime;
        y[i] += vy[i] * deltaTime;
        z[i] += vz[i] * deltaTime;
    }
    return dead;
}

}  // namespace

void ParticleStore::Age(float deltaTime, float fall) {
    const unsigned dead = Step(Column(kX), Column(kY), Column(kZ), Column(kVx), Column(kVy), Column(kVz),
                               Column(kAge), Column(kLifetime), count_, deltaTime, fall);
    if (dead > 0) Bury(dead);
}

void ParticleStore::Bury(size_t dead) {
    const float* age = Column(kAge);
    const float* lifetime = Column(kLifetime);
    size_t oldest = 0;
    while (oldest < dead && age[oldest] >= lifetime[oldest]) ++oldest;
    // All the dead sit at the front, so the range just starts later: with 5 particles and the
    // first 2 dead, first_ grows by 2 and 3 remain.
    if (oldest == dead) {
        first_ += dead;
        count_ -= dead;
        if (count_ == 0) first_ = 0;
        return;
    }
    // Closes the gaps in place. kept never passes i, so the ages and lifetimes still to be tested
    // have not been overwritten.
    size_t kept = 0;
    for (size_t i = 0; i < count_; ++i) {
        if (age[i] >= lifetime[i]) continue;
        if (kept != i)
            for (int f = 0; f < kFields; ++f) Column(Field(f))[kept] = Column(Field(f))[i];
        ++kept;
    }
    count_ = kept;
}

void ParticleStore::Reserve(size_t more) {
    if (first_ + count_ + more <= capacity_) return;
    // With capacity 1000, first_ 600 and 390 live, 20 more do not fit at the end, but 410 is
    // within half, so the range slides to the front. first_ is reset after the loop because Column
    // still needs the old start.
    if (count_ + more <= capacity_ / 2) {
        // At least half the room is free at the front: sliding the range back keeps this rare.
        for (int f = 0; f < kFields; ++f) {
            const float* from = Column(Field(f));
            std::copy(from, from + count_, buffer_.data() + size_t(f) * capacity_);
        }
        first_ = 0;
        return;
    }
    // Doubling keeps growth rare, and an empty store starts at 16. Column offsets scale with the
    // capacity, so every column is copied to its new place before capacity_ changes.
    const size_t grown = std::max({capacity_ * 2, count_ + more, size_t(16)});
    std::vector<float> bigger(grown * kFields);
    for (int f = 0; f < kFields; ++f) {
        const float* from = Column(Field(f));
        std::copy(from, from + count_, bigger.data() + size_t(f) * grown);
    }
    buffer_.swap(bigger);
    capacity_ = grown;
    first_ = 0;
}

Particle ParticleList::at(size_t i) const {
    if (i >= size()) throw std::out_of_range("no such live particle");
    return (*store_)[i];
}

}  // namespace engine
