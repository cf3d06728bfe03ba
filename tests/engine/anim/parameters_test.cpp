/*
 * Checks the controller's bool parameters and the transitions that wait on them. Values start from
 * the graph's defaults, with walk false and grounded true, and are changed by name through
 * SetBool. An Advance then takes the first transition of the current state whose bool has the
 * wanted value, and the same step already counts towards its fade.
 */
#include "anim_fixture.h"

namespace {

using test::AnimFixture;
using Parameters = AnimFixture;

TEST_F(Parameters, BoolsStartAtTheirDefaultsAndKeepWhatIsSet) {
    Start();
    EXPECT_FALSE(animator->GetBool("walk"));
    // The two defaults differ, so a controller that simply starts with everything false would fail
    // here.
    EXPECT_TRUE(animator->GetBool("grounded"));
    animator->SetBool("walk", true);
    animator->SetBool("grounded", false);
    EXPECT_TRUE(animator->GetBool("walk"));
    EXPECT_FALSE(animator->GetBool("grounded"));
    EXPECT_TRUE(engine::log::Problems().empty());
}

TEST_F(Parameters, UnknownParametersAreReportedAndReadFalse) {
    Start();
    animator->SetBool("jump", true);
    EXPECT_FALSE(animator->GetBool("jump"));
    // One entry for the write and one for the read: setting an unknown name does not create it.
    EXPECT_EQ(engine::log::Problems().size(), 2u);
}

TEST_F(Parameters, ATransitionCrossFadesWhileItsBoolHasItsValue) {
    auto& states = graph.states;
    states[0].transitions = {{.parameter = "walk", .value = true, .to = "Walk", .duration = 0.2f}};
    states[1].transitions = {{.parameter = "walk", .value = false, .to = "Idle", .duration = 0.2f}};
    Start();
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle");

    animator->SetBool("walk", true);
    // Half of the 0.2 s fade, hence a weight of 0.5.
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    EXPECT_NEAR(animator->crossFadeWeight(), 0.5f, 1e-5f);
    // Goes past the end of the fade. Walk's own transition waits for false, so with walk still
    // true the state stays.
    animator->Advance(0.2f);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    EXPECT_FALSE(animator->inCrossFade());

    animator->SetBool("walk", false);
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

// Transitions that can never leave (an unknown parameter, the state itself) are passed over for the next.
TEST_F(Parameters, TheFirstTransitionThatCanLeaveIsTaken) {
    // The third one names a known parameter and another state, but grounded is true by default, so
    // its condition is not met. Only the fourth can be taken once walk is set.
    graph.states[0].transitions = {{.parameter = "fly", .value = true, .to = "Run", .duration = 0},
                                   {.parameter = "walk", .value = true, .to = "Idle", .duration = 0},
                                   {.parameter = "grounded", .value = false, .to = "Run", .duration = 0},
                                   {.parameter = "walk", .value = true, .to = "Walk", .duration = 0.3f}};
    Start();
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetBool("walk", true);
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    // 0.1 s of 0.3 s. This weight also tells the fourth transition from the others, whose duration
    // is 0.
    EXPECT_NEAR(animator->crossFadeWeight(), 1.f / 3, 1e-5f);
}

}  // namespace
