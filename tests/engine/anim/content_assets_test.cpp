/*
 * Loads animation graphs, clips and a template from fixture files through a ContentDatabase and
 * checks that they arrive whole. Sharing is tested by address: two graphs that name one clip file
 * have to point at the same object, not at equal copies. The template test then carries a loaded
 * graph into a running scene and plays it. The last test checks that a failed load leaves the
 * assets already handed out where they were.
 */
#include <gtest/gtest.h>

#include "engine/anim/animation_controller.h"
#include "engine/content/content_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/math.h"

namespace {

using engine::AnimationClip;
using engine::AnimationGraph;

class ContentAssets : public ::testing::Test {
protected:
    // The problem list outlives a single test, so it is emptied here; otherwise a leftover entry
    // would fail the later check that nothing was reported.
    ContentAssets() {
        engine::log::SetQuiet(true);
        engine::log::ClearProblems();
    }
    engine::ContentDatabase db{std::string(KESTRUM_SOURCE_DIR) + "/tests/engine/anim/fixtures/content"};
};

TEST_F(ContentAssets, GraphsLoadWithTheirClipsSharedByReference) {
    const auto& hero = db.Load<AnimationGraph>("anim/Hero.asset.json");
    EXPECT_EQ(hero.hipsBone, "Pelvis");
    EXPECT_EQ(hero.entryState, "Idle");
    ASSERT_EQ(hero.parameters.size(), 1u);
    EXPECT_EQ(hero.parameters[0].name, "walk");
    ASSERT_EQ(hero.states.size(), 2u);
    ASSERT_EQ(hero.states[0].transitions.size(), 1u);
    EXPECT_EQ(hero.states[0].transitions[0].to, "Walk");
    EXPECT_FLOAT_EQ(hero.states[0].transitions[0].duration, 0.5f);

    const auto& walk = db.Load<AnimationClip>("anim/Walk.asset.json");
    // Compares addresses, so a clip that was loaded a second time would fail here even with the
    // same content.
    EXPECT_EQ(hero.states[1].clip.get(), &walk);
    EXPECT_EQ(db.Load<AnimationGraph>("anim/Sidekick.asset.json").states[0].clip.get(), &walk);
    EXPECT_EQ(hero.states[0].clip.get(), &db.Load<AnimationClip>("anim/Idle.asset.json"));
    EXPECT_EQ(walk.name, "Walk");
    EXPECT_TRUE(walk.loop);
    ASSERT_EQ(walk.bones.size(), 1u);
    EXPECT_NEAR(engine::ToEulerDegrees(walk.bones[0].rotations[0].value).y, 90, 1e-3f);
}

TEST_F(ContentAssets, ACopiedTemplatePlaysItsGraphAsset) {
    engine::Engine engine;
    engine.StartScene(std::make_unique<engine::Scene>("Anim"));
    engine::SceneObject& hero = engine.Instantiate(db.LoadTemplate("templates/Hero.template.json").root());
    auto& animator = *hero.GetComponent<engine::AnimationController>();
    EXPECT_EQ(animator.graph.get(), &db.Load<AnimationGraph>("anim/Hero.asset.json"));
    // The hips bone has to be the one in the instantiated copy, not its counterpart in the
    // template.
    EXPECT_EQ(animator.hipsBone(), &hero.Find("Pelvis")->transform());

    animator.Advance(0.1f);
    EXPECT_EQ(animator.currentStateName(), "Idle");
    animator.SetBool("walk", true);
    // The step that sees the bool also counts towards the fade: 0.25 s of the 0.5 s transition
    // gives a weight of 0.5.
    animator.Advance(0.25f);
    EXPECT_EQ(animator.currentStateName(), "Walk");
    EXPECT_NEAR(animator.crossFadeWeight(), 0.5f, 1e-5f);
    animator.Advance(0.25f);
    EXPECT_FALSE(animator.inCrossFade());
    EXPECT_NEAR(hero.Find("Pelvis/Arm")->transform().localPosition().y, 1, 1e-5f);
    EXPECT_TRUE(engine::log::Problems().empty());
}

// A file to load and the text that its error has to contain besides the path.
struct BadFile {
    const char* path;
    const char* mentions;
};

TEST_F(ContentAssets, BadFilesFailWithOneClearMessageAndLoseNothing) {
    const auto& hero = db.Load<AnimationGraph>("anim/Hero.asset.json");
    // ClipTooLong must name LongClip as well as itself: an error in a file it depends on has to
    // show both ends of the chain.
    const BadFile cases[] = {
        {"anim/LongClip.asset.json", "/length: expected a number"},
        {"anim/ClipTooLong.asset.json", "anim/LongClip.asset.json"},
        {"anim/ClipIsGraph.asset.json", "not a AnimationClip"},
        {"anim/ClipNowhere.asset.json", "anim/Nowhere.asset.json"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            db.Load<AnimationGraph>(c.path);
            // Reached only when the load did not throw. It marks the test as failed but lets the
            // remaining cases run.
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.path), std::string::npos) << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        }
    }
    // The same addresses as before the failures: neither the graph nor its clip was dropped or
    // loaded anew.
    EXPECT_EQ(&db.Load<AnimationGraph>("anim/Hero.asset.json"), &hero);
    EXPECT_EQ(hero.states[1].clip.get(), &db.Load<AnimationClip>("anim/Walk.asset.json"));
}

}  // namespace
