/*
 * Checks a content database against the fixture folder: scenes, templates and assets are built
 * from JSON, compared with expected values, written back to JSON and copied into a running engine.
 * The first fixture gives each test its own database; the one derived from it also starts a scene,
 * so that templates can be instantiated into it. The last two tests install a database into an
 * engine and load scenes by name, one of them from a scratch copy whose files it deletes on the
 * way. Expected numbers and paths come from the fixture files, so the two must change together.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <glm/gtc/epsilon.hpp>
#include <string>
#include <vector>

#include "content_types.h"
#include "engine/content/content_database.h"
#include "engine/content/content_writer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

using engine::SceneObject;
using test::Marker;
using test::Skin;
using test::Spin;

bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

class ContentLoading : public ::testing::Test {
protected:
    // The problem list belongs to the log, not to the fixture, so entries left by an earlier test
    // would still be there without the clearing.
    void SetUp() override {
        engine::log::SetQuiet(true);
        engine::log::ClearProblems();
    }
    engine::ContentDatabase db{test::FixtureRoot()};
};

TEST_F(ContentLoading, SceneObjectsGetTheirAuthoredProperties) {
    auto scene = db.BuildScene("Level");
    ASSERT_EQ(scene->roots().size(), 3u);
    EXPECT_EQ(scene->name(), "Level");
    const SceneObject& player = *scene->Find("Player");
    EXPECT_EQ(player.tag(), "Player");
    EXPECT_EQ(player.layer(), 8);
    EXPECT_TRUE(player.activeSelf());
    EXPECT_TRUE(Near(player.transform().localPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(player.transform().localEulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(Near(player.transform().localScale(), {2, 2, 2}));
    // Head has no x or z offset of its own, and Player's turn about y leaves heights alone. Its
    // height is scaled by 2 before Player's 2 is added, so 5 means a local height of 1.5.
    EXPECT_TRUE(Near(scene->Find("Player/Head")->transform().position(), {1, 5, 3}));

    const SceneObject& enemy = *scene->Find("Enemy");
    EXPECT_FALSE(enemy.activeSelf());
    EXPECT_TRUE(Near(enemy.transform().localEulerAngles(), {0, 0, 90}));
    EXPECT_EQ(enemy.tag(), "Untagged");
    EXPECT_FALSE(enemy.GetComponent<Spin>()->enabled());
    // Building a scene does not start it; that takes an engine.
    EXPECT_FALSE(scene->running());
}

TEST_F(ContentLoading, ComponentFieldsAndReferencesAreRead) {
    auto scene = db.BuildScene("Level");
    const Spin& spin = *scene->Find("Player")->GetComponent<Spin>();
    EXPECT_FLOAT_EQ(spin.speed, 45.5f);
    EXPECT_EQ(spin.count, 3);
    EXPECT_EQ(spin.label, "hero");
    EXPECT_EQ(spin.ids, (std::vector<int>{4, 5}));
    EXPECT_EQ(spin.curve.keys().size(), 2u);
    // References are compared by address: each must lead to the very object in this scene, not to
    // one that looks the same.
    EXPECT_EQ(spin.target.get(), scene->Find("Player/Head"));
    // "@Enemy" for a Ref<Spin> is the first Spin on Enemy, an object further down the file.
    EXPECT_EQ(spin.other.get(), scene->Find("Enemy")->GetComponent<Spin>());
    EXPECT_EQ(spin.marker.get(), scene->Find("Player/Head")->GetComponent<Marker>());
    EXPECT_EQ(spin.skin.get(), &db.Load<Skin>("assets/Gold.asset.json"));
    EXPECT_EQ(spin.spawn.get(), &db.LoadTemplate("templates/Coin.template.json"));
    // This one points back up to Player while Player's `other` points forward to Enemy, so no
    // single order of building the objects would let both be resolved on the spot.
    EXPECT_EQ(scene->Find("Enemy")->GetComponent<Spin>()->target.get(), scene->Find("Player"));
}

TEST_F(ContentLoading, IncludedTemplatesAreCopiedWithTheirOverridesAndInnerReferences) {
    auto scene = db.BuildScene("Level");
    const SceneObject& crate = *scene->Find("Crate1");
    EXPECT_TRUE(Near(crate.transform().localPosition(), {5, 0, 0}));
    ASSERT_NE(crate.GetComponent<Marker>(), nullptr);
    const SceneObject* coin = scene->Find("Crate1/Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->tag(), "Pickup");
    // The scene moves only the crate; the coin gets its x of 5 through its parent.
    EXPECT_TRUE(Near(coin->transform().position(), {5, 1, 0}));
    // Speed is set at three levels: 180 in the Coin template, 360 where the crate includes it and
    // 7 in the scene. The outermost wins.
    const Spin& spin = *coin->GetComponent<Spin>();
    EXPECT_FLOAT_EQ(spin.speed, 7);  // the scene's override wins over the crate's 360
    // In the Coin template `target` leads to the coin's own Shine; the scene replaces it with an
    // object outside the crate.
    EXPECT_EQ(spin.target.get(), scene->Find("Player/Head"));
    EXPECT_EQ(spin.other.get(), &spin);  // led to the template's own Spin, so re-pointed to the copy
    EXPECT_EQ(spin.skin.get(), &db.Load<Skin>("assets/Silver.asset.json"));
    // A reference to the template as a whole is not an inner reference, so it keeps leading to the
    // shared template, unlike `other` above.
    EXPECT_EQ(spin.spawn.get(), &db.LoadTemplate("templates/Coin.template.json"));
}

TEST_F(ContentLoading, AnIncludeCanAddComponentsAndChildren) {
    const engine::Template& crate = db.LoadTemplate("templates/Crate.template.json");
    const SceneObject& coin = *crate.root().Find("Coin");
    EXPECT_FLOAT_EQ(coin.GetComponent<Spin>()->speed, 360);
    // The Coin template has one child, and what an include adds goes behind it, so index 1 is the
    // new one.
    ASSERT_EQ(coin.children().size(), 2u);
    EXPECT_EQ(coin.children()[1]->name(), "Sparkle");
    ASSERT_EQ(coin.components().size(), 2u);
    EXPECT_EQ(coin.components()[1]->TypeName(), "TestMarker");
    // The original template is untouched by what the include added.
    EXPECT_EQ(db.LoadTemplate("templates/Coin.template.json").root().children().size(), 1u);
}

TEST_F(ContentLoading, AssetsAreLoadedOnceAndSharedEvenInACycle) {
    Skin& gold = db.Load<Skin>("assets/Gold.asset.json");
    // The "./" must be dropped before the lookup, or this would be a second Silver and the check
    // of `gold.next` below would fail.
    Skin& silver = db.Load<Skin>("assets/./Silver.asset.json");
    EXPECT_EQ(gold.title, "Gold");
    EXPECT_EQ(gold.contentPath(), "assets/Gold.asset.json");
    EXPECT_EQ(silver.contentPath(), "assets/Silver.asset.json");
    // Gold and Silver refer to each other. An asset still being read must already be found when
    // the other asks for it, or the two would load each other without end.
    EXPECT_EQ(gold.next.get(), &silver);
    EXPECT_EQ(silver.next.get(), &gold);
    EXPECT_EQ(gold.look.get(), &db.LoadTemplate("templates/Coin.template.json"));
    auto a = db.BuildScene("Level");
    auto b = db.BuildScene("Level");
    EXPECT_EQ(a->Find("Player")->GetComponent<Spin>()->skin.get(), &gold);
    EXPECT_EQ(b->Find("Player")->GetComponent<Spin>()->skin.get(), &gold);
}

TEST_F(ContentLoading, TemplateRootIsDormantAndRefersToItself) {
    // The counter is static and runs on across tests, so only the difference means anything.
    const int awakened = Marker::awakened;
    const engine::Template& coin = db.LoadTemplate("templates/Coin.template.json");
    EXPECT_EQ(coin.root().scene(), nullptr);
    // Coin's file names Coin itself as `spawn`, so the reference must lead to the template being
    // loaded and not to a second one.
    EXPECT_EQ(coin.root().GetComponent<Spin>()->spawn.get(), &coin);
    EXPECT_EQ(coin.root().GetComponent<Spin>()->target.get(), coin.root().Find("Shine"));
    EXPECT_EQ(Marker::awakened, awakened);
}

TEST_F(ContentLoading, WrittenContentLoadsBackToTheSameContent) {
    auto scene = db.BuildScene("Level");
    const engine::Json written = engine::WriteSceneJson(*scene);
    const engine::Json& player = written["objects"][0];
    EXPECT_EQ(player["components"][0]["target"], "@Player/Head");
    // A reference to a component carries its type name after the colon; one to an object is the
    // path alone.
    EXPECT_EQ(player["components"][0]["other"], "@Enemy:TestSpin");
    EXPECT_EQ(player["components"][0]["skin"], "assets/Gold.asset.json");
    EXPECT_EQ(written["objects"][1]["components"][0]["enabled"], false);
    EXPECT_EQ(written["objects"][2]["children"][0]["components"][0]["target"], "@Player/Head");

    // The process id keeps test processes running side by side out of each other's folder. The
    // removal that follows clears what an earlier run with the same id may have left.
    const auto copyRoot =
        std::filesystem::temp_directory_path() / ("kestrum-written-" + std::to_string(getpid()));
    std::filesystem::remove_all(copyRoot);
    // The written scene names assets and templates by path, so the new database needs the whole
    // folder and not just the scene.
    std::filesystem::copy(test::FixtureRoot(), copyRoot, std::filesystem::copy_options::recursive);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the database reads it.
    std::ofstream(copyRoot / "scenes" / "Written.scene.json") << written.dump(2);
    engine::ContentDatabase again(copyRoot);
    auto reloaded = again.BuildScene("Written");
    std::filesystem::remove_all(copyRoot);
    // Comparing the JSON of both scenes covers each written field at once, without a list of
    // fields to keep up to date here.
    engine::Json rewritten = engine::WriteSceneJson(*reloaded);
    EXPECT_EQ(rewritten, written);
}

// Paths after "@" start at the root of the written tree. An object outside it has no such path, so
// writing must throw and not drop the reference.
TEST_F(ContentLoading, WritingAReferenceOutOfTheWrittenTreeFails) {
    const engine::Json coin =
        engine::WriteTemplateJson(db.LoadTemplate("templates/Coin.template.json").root());
    EXPECT_EQ(coin["components"][0]["target"], "@Coin/Shine");
    EXPECT_EQ(coin["components"][0]["spawn"], "templates/Coin.template.json");
    auto scene = db.BuildScene("Level");
    EXPECT_THROW(engine::WriteTemplateJson(*scene->Find("Player")), engine::ContentError);  // leads to Enemy
}

class TemplateCopies : public ContentLoading {
protected:
    void SetUp() override {
        ContentLoading::SetUp();
        // Copies go into the active scene, so one must be running before a test instantiates
        // anything. Holder stands at x = 10 to tell local from world positions.
        engine.StartScene(std::make_unique<engine::Scene>("Test"));
        holder = &engine.activeScene()->CreateObject("Holder");
        holder->transform().SetLocalPosition({10, 0, 0});
    }
    engine::Engine engine;
    SceneObject* holder = nullptr;
    // Bound while the fixture is constructed, which works because the base class has built `db` by
    // then. On the way out the engine and its copies go before the database they refer to.
    const engine::Template& coin = db.LoadTemplate("templates/Coin.template.json");
};

TEST_F(TemplateCopies, CopyAtAPoseRunsCreationAndRepointsInnerReferences) {
    const int awakened = Marker::awakened;
    SceneObject& copy = engine.Instantiate(coin.root(), {1, 2, 3}, engine::EulerDegrees({0, 45, 0}));
    EXPECT_EQ(copy.scene(), engine.activeScene());
    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_TRUE(Near(copy.transform().position(), {1, 2, 3}));
    EXPECT_TRUE(Near(copy.transform().eulerAngles(), {0, 45, 0}));
    // No frame has run, so the copy's one Marker was awakened inside Instantiate itself.
    EXPECT_EQ(Marker::awakened, awakened + 1);
    const Spin& spin = *copy.GetComponent<Spin>();
    EXPECT_EQ(spin.target.get(), copy.Find("Shine"));
    EXPECT_EQ(spin.other.get(), &spin);
    EXPECT_EQ(spin.spawn.get(), &coin);  // outside the tree: kept
    // This is the template's value; a component left at its defaults would show 90.
    EXPECT_FLOAT_EQ(spin.speed, 180);
}

TEST_F(TemplateCopies, CopyUnderAParentKeepsTheTemplatesLocalPose) {
    SceneObject& copy = engine.Instantiate(coin.root(), holder);
    EXPECT_EQ(copy.parent(), holder);
    EXPECT_TRUE(Near(copy.transform().position(), {10, 0, 0}));
    // Holder gives the 10 and Shine's own offset the 0.5.
    EXPECT_TRUE(Near(copy.Find("Shine")->transform().position(), {10, 0.5f, 0}));
}

TEST_F(TemplateCopies, CopyAtTheSceneRootAndCopiesAreIndependent) {
    SceneObject& first = engine.Instantiate(coin.root());
    SceneObject& second = engine.Instantiate(coin.root());
    first.GetComponent<Spin>()->speed = 1;
    EXPECT_FLOAT_EQ(second.GetComponent<Spin>()->speed, 180);
    EXPECT_FLOAT_EQ(coin.root().GetComponent<Spin>()->speed, 180);
    EXPECT_EQ(first.parent(), nullptr);
    // Holder and the two copies.
    EXPECT_EQ(engine.activeScene()->roots().size(), 3u);
}

// Start-up reads everything once: later loads need no file, a failure is reported and the rest still loads,
// and a file that failed is read again when next asked for.
TEST(ContentLoadAll, ReadsEveryFileOnceReportsFailuresAndRereadsOnlyWhatFailed) {
    engine::log::SetQuiet(true);
    const auto root = std::filesystem::temp_directory_path() / ("kestrum-load-all-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::copy(test::FixtureRoot(), root, std::filesystem::copy_options::recursive);
    engine::Engine engine;
    engine::ContentDatabase& db = engine::InstallContent(engine, root);
    std::vector<std::string> failures, built;
    EXPECT_EQ(db.LoadAll([&](const std::string& m) { failures.push_back(m); },
                         [&](const engine::Scene& scene) { built.push_back(scene.name()); }),
              6u);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("scenes/Broken.scene.json: /objects/0/components/0/speed: expected a number"),
              std::string::npos)
        << failures[0];
    // Broken was reported above, so it must not turn up here as built.
    EXPECT_EQ(built, std::vector<std::string>{"Level"});

    // With these files gone a second read would fail, so loading Level below proves that it comes
    // from memory.
    std::filesystem::remove_all(root / "templates");
    std::filesystem::remove(root / "scenes/Level.scene.json");
    std::filesystem::remove(root / "assets/Gold.asset.json");
    ASSERT_TRUE(engine.LoadSceneNow("Level")) << "read at start-up";
    EXPECT_NE(engine.activeScene()->Find("Crate1/Coin"), nullptr);

    // The new text is valid, so the load succeeds only if the earlier failure was not remembered.
    std::ofstream(root / "scenes/Broken.scene.json") << R"({"objects": [{"name": "A"}]})";
    EXPECT_TRUE(engine.LoadSceneNow("Broken")) << "a scene that failed is read again";
    std::filesystem::remove_all(root);
}

TEST(ContentSceneSource, LoadsByNameAndKeepsTheRunningSceneWhenALoadFails) {
    engine::log::SetQuiet(true);
    engine::log::ClearProblems();
    engine::Engine engine;
    engine::ContentDatabase& db = engine::InstallContent(engine, test::FixtureRoot());
    EXPECT_EQ(&engine.Get<engine::ContentDatabase>(), &db);
    ASSERT_TRUE(engine.LoadSceneNow("Level"));
    engine::Scene* level = engine.activeScene();
    EXPECT_TRUE(level->running());
    EXPECT_TRUE(level->Find("Player")->GetComponent<Spin>()->isActiveAndEnabled());

    // Counted with Level running. Broken fails inside a component of its first object, so the same
    // count afterwards shows that the half-built scene was destroyed.
    const int spins = Spin::live;
    EXPECT_FALSE(engine.LoadSceneNow("Broken"));
    EXPECT_EQ(engine.activeScene(), level);
    EXPECT_EQ(Spin::live, spins);
    ASSERT_EQ(engine::log::Problems().size(), 1u);
    EXPECT_NE(
        engine::log::Problems()[0].message.find("scenes/Broken.scene.json: /objects/0/components/0/speed: "
                                                "expected a number"),
        std::string::npos)
        << engine::log::Problems()[0].message;

    EXPECT_FALSE(engine.LoadSceneNow("Missing"));
    // Broken's problem is still in the list, so the newest entry is the one to look at.
    EXPECT_NE(engine::log::Problems().back().message.find("no scene \"Missing\""), std::string::npos);
    EXPECT_EQ(engine.activeScene(), level);
}

}  // namespace
