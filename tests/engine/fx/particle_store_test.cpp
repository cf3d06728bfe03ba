#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"
#include "engine/fx/particle_store.h"

namespace {

// The plain list the store must match: every particle moves, the dead leave, the rest keep their order.
void AgeReference(std::vector<engine::Particle>& list, float dt, float fall) {
    std::vector<engine::Particle> kept;
    for (engine::Particle p : list) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity.y += fall;
        p.position += p.velocity * dt;
        kept.push_back(p);
    }
    list = kept;
}

void ExpectSame(const engine::ParticleStore& store, const std::vector<engine::Particle>& reference,
                int step) {
    ASSERT_EQ(store.size(), reference.size()) << "step " << step;
    for (size_t i = 0; i < reference.size(); ++i) {
        const engine::Particle p = store[i];
        ASSERT_EQ(p.position, reference[i].position) << "step " << step << ", particle " << i;
        ASSERT_EQ(p.velocity, reference[i].velocity) << "step " << step << ", particle " << i;
        ASSERT_EQ(p.age, reference[i].age) << "step " << step << ", particle " << i;
        ASSERT_EQ(p.lifetime, reference[i].lifetime) << "step " << step << ", particle " << i;
    }
}

struct Case {
    const char* name;
    float shortest, longest;  // lifetimes drawn from this range
    int mostPerStep;
};

TEST(ParticleStore, MatchesAPlainListThroughBirthsAndDeaths) {
    // One shared lifetime (the oldest die first), mixed lifetimes (deaths in the middle), and bursts far
    // apart (the store empties, slides its range back and grows).
    for (const Case& c : {Case{"shared lifetime", 0.3f, 0.3f, 3}, Case{"mixed lifetimes", 0.05f, 0.6f, 4},
                          Case{"rare bursts", 0.2f, 0.2f, 0}}) {
        SCOPED_TRACE(c.name);
        engine::Random random(11);
        engine::ParticleStore store;
        std::vector<engine::Particle> reference;
        for (int step = 0; step < 400; ++step) {
            const int born = c.mostPerStep > 0 ? random.Range(0, c.mostPerStep + 1) : (step % 50 == 0 ? 90 : 0);
            store.Reserve(size_t(born) / 2);  // less than needed: adding must still make room
            for (int i = 0; i < born; ++i) {
                const glm::vec3 position(random.Range(-1.f, 1.f), random.Range(-1.f, 1.f), 0);
                const glm::vec3 velocity(random.Range(-3.f, 3.f), random.Range(0.f, 5.f), 1);
                const float lifetime = random.Range(c.shortest, c.longest);
                store.Add(position, velocity, lifetime);
                reference.push_back({position, velocity, 0, lifetime});
            }
            const float dt = 1.f / 60;
            store.Age(dt, -9.81f * dt);
            AgeReference(reference, dt, -9.81f * dt);
            ExpectSame(store, reference, step);
        }
    }
}

TEST(ParticleStore, TheListViewReadsTheLiveParticlesInOrder) {
    engine::ParticleStore store;
    for (int i = 0; i < 3; ++i) store.Add({float(i), 0, 0}, {0, 0, 0}, 1 + float(i));
    store.Age(1.5f, 0);  // the first dies
    const engine::ParticleList list(store);
    std::vector<float> xs;
    for (const engine::Particle& p : list) xs.push_back(p.position.x);
    EXPECT_EQ(xs, (std::vector<float>{1, 2}));
    EXPECT_EQ(list.front().lifetime, 2);
    EXPECT_THROW(list.at(2), std::out_of_range);
}

}  // namespace
