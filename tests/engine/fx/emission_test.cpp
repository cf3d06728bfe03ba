/*
 * Sets up emission on a particle effect, steps the engine in frames of a sixtieth of a second and
 * checks how many particles are alive afterwards. Settings go onto the effect first, then Start
 * hands the scene to the engine, then Play or playOnAwake begins the cycle. Long start lifetimes
 * make the live count equal the emitted count; short ones test how particles die off. The table of
 * bursts builds an engine for each case instead of using the fixture's.
 */
#include "fx_fixture.h"

namespace {

using test::FxFixture;
using Emission = FxFixture;

TEST_F(Emission, NothingIsEmittedBeforePlay) {
    // Both ways of emitting are set, so either one running before Play would leave particles
    // behind.
    effect->rateOverTime = 100;
    effect->bursts = {{0, 5}};
    Start();
    Frames(30);
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_TRUE(effect->particles().empty());
}

TEST_F(Emission, PlayOnAwakeStartsWhenEnabled) {
    effect->playOnAwake = true;
    effect->bursts = {{0, 4}};
    Start();
    EXPECT_TRUE(effect->isPlaying());
    Frames(1);
    EXPECT_EQ(effect->particles().size(), 4u);
}

TEST_F(Emission, RateOverTimeEmitsThatManyPerSecondCarryingFractions) {
    effect->rateOverTime = 25;  // 0.4166 a frame
    effect->startLifetime = 10;
    Start();
    effect->Play();
    Frames(30);
    EXPECT_EQ(effect->particles().size(), 12u);  // 12.5 owed, the half still pending
    // 90 frames owe 90 x 25 / 60 = 37.5 particles, so 37 are out. Dropping the fraction each frame
    // would emit none at all, and the lifetime of 10 s keeps deaths out of the count.
    Frames(60);
    EXPECT_EQ(effect->particles().size(), 37u);
}

struct BurstCase {
    const char* name;
    std::vector<engine::ParticleBurst> bursts;
    bool looping;
    int maxParticles;
    float seconds;
    size_t expected;
};

TEST_F(Emission, BurstsFireTheirCountAtTheirTimeOncePerCycle) {
    const BurstCase cases[] = {
        {"one at the start", {{0, 10}}, false, 1000, 0.1f, 10},
        {"before the second", {{0, 10}, {0.5f, 5}}, false, 1000, 0.45f, 10},
        {"after the second", {{0, 10}, {0.5f, 5}}, false, 1000, 0.6f, 15},
        {"not again without looping", {{0, 10}, {0.5f, 5}}, false, 1000, 3.2f, 15},
        {"again each cycle when looping", {{0, 3}}, true, 1000, 2.5f, 9},
        {"capped by the maximum", {{0, 50}}, false, 20, 0.1f, 20},
        {"a burst at the cycle's end never fires", {{1, 7}}, false, 1000, 1.5f, 0},
    };
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine run;
        run.Add(std::make_unique<engine::FxSystem>());
        auto made = std::make_unique<engine::Scene>("Fx");
        auto& fx = made->CreateObject("Fx").AddComponent<engine::ParticleEffect>();
        fx.playOnAwake = true;
        fx.rateOverTime = 0;
        fx.duration = 1;
        // No particle dies during a case, so the live count is the total emitted.
        fx.startLifetime = 100;
        fx.bursts = c.bursts;
        fx.looping = c.looping;
        fx.maxParticles = c.maxParticles;
        run.StartScene(std::move(made));
        // The added half rounds to the nearest frame, since a quotient just below a whole number
        // would otherwise lose one: 0.45 s gives 27 frames. The looping case runs 150 frames, in
        // which cycles begin at 0, 1 and 2 s, so its burst of 3 makes 9.
        for (int i = 0; i < static_cast<int>(c.seconds / kDt + 0.5f); ++i) run.Step(kDt);
        EXPECT_EQ(fx.particles().size(), c.expected);
    }
}

TEST_F(Emission, StopEndsEmissionAndLiveParticlesFinishTheirLifetime) {
    effect->rateOverTime = 60;
    effect->startLifetime = 0.5f;
    Start();
    effect->Play();
    Frames(60);
    const size_t live = effect->particles().size();
    EXPECT_NEAR(static_cast<float>(live), 30, 1.5f);  // lifetime times rate, once the first have died

    effect->Stop();
    EXPECT_FALSE(effect->isPlaying());
    size_t previous = live;
    int frames = 0;
    // The limit of 120 frames ends the loop even if particles never die; the check for an empty
    // list then fails.
    while (!effect->particles().empty() && frames < 120) {
        Frames(1);
        ++frames;
        ASSERT_LE(effect->particles().size(), previous);
        previous = effect->particles().size();
    }
    EXPECT_TRUE(effect->particles().empty());
    // The youngest particle was born just before Stop, so the list takes about one whole lifetime
    // to empty: 0.5 s, or 30 frames, give or take two.
    EXPECT_NEAR(frames * kDt, 0.5f, 2 * kDt);
}

TEST_F(Emission, PlayWhilePlayingDoesNotRestartTheCycle) {
    effect->duration = 1;
    effect->looping = false;
    effect->startLifetime = 100;
    effect->bursts = {{0, 5}};
    Start();
    effect->Play();
    Frames(10);
    // Only 10 of the cycle's 60 frames have passed. A restart here would fire the burst at time 0
    // again and leave 10 particles instead of 5.
    effect->Play();
    Frames(10);
    EXPECT_EQ(effect->particles().size(), 5u);
    // After a stop it plays from the start again.
    effect->Stop();
    effect->Play();
    Frames(1);
    // Stop leaves the first 5 alive, and the new cycle's burst adds 5 more.
    EXPECT_EQ(effect->particles().size(), 10u);
}

TEST_F(Emission, ANonLoopingEffectStopsPlayingOnceItsLastParticleDies) {
    effect->duration = 0.5f;
    effect->looping = false;
    effect->startLifetime = 1;
    effect->bursts = {{0.25f, 3}};
    Start();
    effect->Play();
    Frames(45);  // 0.75 s: done emitting, particles still alive
    EXPECT_FALSE(effect->isEmitting());
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_EQ(effect->particles().size(), 3u);
    Frames(35);  // 1.33 s: the burst's particles are 1.08 s old
    EXPECT_TRUE(effect->particles().empty());
    EXPECT_FALSE(effect->isPlaying());
}

TEST_F(Emission, AnEffectThatWentQuietPlaysAgainAndOneReEnabledGoesOn) {
    effect->duration = 0.1f;
    effect->looping = false;
    effect->startLifetime = 0.1f;
    effect->bursts = {{0, 4}};
    Start();
    effect->Play();
    // Half a second outlasts the 0.1 s of emission plus the 0.1 s its particles live, so the
    // effect has gone quiet by itself, without Stop.
    Frames(30);
    ASSERT_FALSE(effect->isPlaying());
    effect->Play();
    Frames(1);
    EXPECT_EQ(effect->particles().size(), 4u) << "a quiet effect is stepped again once it plays";

    effect->startLifetime = 10;
    effect->looping = true;
    Frames(30);
    effect->Play();  // the earlier cycle has ended: this starts a looping one
    Frames(1);
    effect->SetEnabled(false);
    effect->SetEnabled(true);
    const size_t before = effect->particles().size();
    // Six frames are 0.1 s, one whole cycle, so a burst falls among them. With a lifetime of 10 s
    // no death can hide the growth.
    Frames(6);  // the next cycle's burst
    EXPECT_GT(effect->particles().size(), before) << "re-enabled while playing, it is still stepped";
}

TEST_F(Emission, ACopyOfAnEffectTemplatePlaysOnCreationWithItsAuthoredSettings) {
    // The template belongs to no scene and is never played itself. It leaves playOnAwake
    // untouched, so the copy playing at once relies on that field's default.
    engine::SceneObject original("HitFx");
    auto& authored = original.AddComponent<engine::ParticleEffect>();
    authored.rateOverTime = 0;
    authored.bursts = {{0, 6}};
    authored.startLifetime = 2;
    Start();
    auto& copy = engine.Instantiate(original, glm::vec3(0, 3, 0), glm::quat(1, 0, 0, 0));
    auto* fx = copy.GetComponent<engine::ParticleEffect>();
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->isPlaying());
    Frames(1);
    ASSERT_EQ(fx->particles().size(), 6u);
    EXPECT_EQ(fx->particles()[0].lifetime, 2);
    // A particle does not move in the frame that emits it, so it still sits exactly where the copy
    // was placed.
    EXPECT_EQ(fx->particles()[0].position, glm::vec3(0, 3, 0));
}

TEST_F(Emission, ADisabledEffectIsNotStepped) {
    effect->rateOverTime = 60;
    effect->startLifetime = 10;
    Start();
    effect->Play();
    Frames(10);
    const size_t before = effect->particles().size();
    // Ten frames at 60 a second have emitted particles, so front has one to read. Count and
    // position together show that both emission and motion stand still.
    const glm::vec3 firstPosition = effect->particles().front().position;
    effect->SetEnabled(false);
    Frames(10);
    EXPECT_EQ(effect->particles().size(), before);
    EXPECT_EQ(effect->particles().front().position, firstPosition);
}

}  // namespace
