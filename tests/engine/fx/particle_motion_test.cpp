/*
 * Checks where particles go and how they look as they age, and that a seed and authored JSON give
 * the expected effect. The motion tests emit a burst in the first frame and then count the frames
 * after it, because a particle starts moving and ageing one frame after its birth. Two tests stand
 * apart from the fixture's effect: one runs whole engines to compare seeds, the other reads fields
 * with no engine at all.
 */
#include <glm/geometric.hpp>

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "fx_fixture.h"

namespace {

using test::FxFixture;
using ParticleMotion = FxFixture;

TEST_F(ParticleMotion, WithoutSpreadParticlesFlyAlongTheForwardAxisAtStartSpeed) {
    effect->coneAngle = 0;
    effect->startSpeed = 3;
    effect->bursts = {{0, 4}};
    auto& t = effect->transform();
    t.SetPosition({1, 2, 3});
    t.SetEulerAngles({0, 90, 0});  // forward is +x
    Start();
    effect->Play();
    Frames(31);  // emitted in the first frame, then moved for 30
    for (const engine::Particle& p : effect->particles()) {
        EXPECT_NEAR(glm::distance(p.velocity, glm::vec3(3, 0, 0)), 0, 1e-4f);
        // 30 frames of movement are 0.5 s, so at speed 3 along x the particle is 1.5 from its
        // start.
        EXPECT_NEAR(glm::distance(p.position, glm::vec3(1 + 3 * 0.5f, 2, 3)), 0, 1e-4f);
        EXPECT_NEAR(p.age, 0.5f, 1e-4f);
    }
}

TEST_F(ParticleMotion, SpreadStaysInsideTheConeAndFillsIt) {
    effect->coneAngle = 30;
    // Unit speed makes the dot product with the forward axis the cosine of the angle itself.
    effect->startSpeed = 1;
    effect->bursts = {{0, 200}};
    Start();
    effect->Play();
    Frames(1);
    float widest = 0;
    for (const engine::Particle& p : effect->particles()) {
        // Rounding can push the dot product slightly past 1, where acos returns NaN, so it is
        // clamped first.
        const float angle =
            glm::degrees(std::acos(std::clamp(glm::dot(p.velocity, engine::kForward), -1.f, 1.f)));
        EXPECT_LE(angle, 30.01f);
        widest = std::max(widest, angle);
    }
    // Staying inside the cone would also hold if all particles flew straight ahead; 200 of them
    // must also reach out near its edge.
    EXPECT_GT(widest, 25);
}

TEST_F(ParticleMotion, GravityModifierPullsDownAtThatShareOfGravity) {
    effect->coneAngle = 0;
    effect->startSpeed = 0;
    effect->gravityModifier = 0.5f;
    effect->bursts = {{0, 1}};
    Start();
    effect->Play();
    // One frame to emit and 60 to fall: after one second at half of 9.81 the speed is 4.905
    // downwards.
    Frames(61);
    EXPECT_NEAR(effect->particles().at(0).velocity.y, -9.81f * 0.5f, 1e-3f);
}

TEST_F(ParticleMotion, SizeAndColourBlendOverLife) {
    effect->startLifetime = 1;
    effect->startSize = 2;
    effect->sizeOverLifeStart = 1;
    effect->sizeOverLifeEnd = 0;
    effect->startColor = {1, 0, 0, 1};
    effect->endColor = {0, 0, 1, 0};
    effect->bursts = {{0, 1}};
    Start();
    effect->Play();
    Frames(1);
    EXPECT_EQ(effect->SizeOf(effect->particles().at(0)), 2);
    EXPECT_EQ(effect->ColorOf(effect->particles().at(0)), (engine::Color{1, 0, 0, 1}));
    Frames(15);  // a quarter of its life
    const engine::Particle& p = effect->particles().at(0);
    // A quarter of the way from 1 to 0 the size factor is 0.75, and the start size of 2 makes that
    // 1.5. Each colour channel blends by the same quarter, so red falls to 0.75 while blue rises
    // to 0.25.
    EXPECT_NEAR(effect->SizeOf(p), 1.5f, 1e-4f);
    const engine::Color color = effect->ColorOf(p);
    EXPECT_NEAR(color.r, 0.75f, 1e-4f);
    EXPECT_NEAR(color.b, 0.25f, 1e-4f);
    EXPECT_NEAR(color.a, 0.75f, 1e-4f);
}

TEST_F(ParticleMotion, TheSameSeedGivesTheSameParticles) {
    // Each call builds its own engine, so the seed is the only thing that differs between runs.
    // Half a second at 40 a second gives the 20 particles expected below, and positions are
    // compared exactly, without tolerance.
    auto run = [](uint64_t seed) {
        engine::Engine e(seed);
        e.Add(std::make_unique<engine::FxSystem>());
        auto made = std::make_unique<engine::Scene>("Fx");
        auto& fx = made->CreateObject("Fx").AddComponent<engine::ParticleEffect>();
        fx.coneAngle = 45;
        fx.rateOverTime = 40;
        e.StartScene(std::move(made));
        for (int i = 0; i < 30; ++i) e.Step(1.f / 60);
        std::vector<glm::vec3> positions;
        for (const auto& p : fx.particles()) positions.push_back(p.position);
        return positions;
    };
    const auto first = run(7);
    EXPECT_EQ(first.size(), 20u);
    EXPECT_EQ(first, run(7));
    EXPECT_NE(first, run(8));
}

// Turns a failed read into an exception the test can catch. Fail may not return, so it throws, and
// references resolve to null because there is no scene to look in.
class JsonOnly final : public engine::LoadContext {
public:
    [[noreturn]] void Fail(const std::string& message) override { throw std::runtime_error(message); }
    engine::Object* ResolveReference(const engine::Json&, const std::type_info&) override { return nullptr; }
};

TEST(ParticleContent, EffectsLoadTheirAuthoredFields) {
    const auto* type = engine::TypeRegistry::FindByContentName("ParticleEffect");
    ASSERT_NE(type, nullptr);
    engine::ParticleEffect fx;
    JsonOnly ctx;
    engine::ReadObjectFields(*type, fx,
                             engine::Json::parse(R"({"looping": false, "bursts": [{"time": 0.5, "count": 3}],
        "startColor": "#ff000080", "maxParticles": 50})"),
                             ctx);
    EXPECT_FALSE(fx.looping);
    ASSERT_EQ(fx.bursts.size(), 1u);
    EXPECT_EQ(fx.bursts[0].count, 3);
    EXPECT_EQ(fx.startColor.r, 1);
    EXPECT_EQ(fx.maxParticles, 50);
    // A fraction is refused for a whole-number field instead of being cut down to 1.
    EXPECT_THROW(engine::ReadObjectFields(*type, fx, engine::Json::parse(R"({"maxParticles": 1.5})"), ctx),
                 std::runtime_error);
}

}  // namespace
