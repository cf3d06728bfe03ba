/*
 * Checks when a pick-up item opens, when it blocks the way and which outline it shows, and also
 * when the help hint goes away. Item tests call Build first, since AddItem puts its item into the
 * running scene, then move the character or set the score and step frames. The results are read
 * from the item, its obstacle, its view and the renderer.
 */
#include <gtest/gtest.h>

#include "game/environment/pick_up_item.h"
#include "game/ui/ui_help.h"
#include "tests/game/characters/character_fixture.h"

namespace {

using Client::Environment::PickUpItem;
using Look = Client::Environment::PickUpItemView::MaterialState;

const engine::Color kRed{1, 0, 0, 1}, kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1}, kGreen{0, 1, 0, 1};

engine::Material Colour(engine::Color c) {
    engine::Material m;
    m.baseColor = c;
    return m;
}

class PickUpItemTest : public test::CharacterFixture {
protected:
    // An item at (0, 0, 5) with one view; the character starts at the origin. It wakes, as a loaded one
    // does, with its fields set.
    PickUpItem& AddItem(int minLevel, float radius) {
        engine::SceneObject& object = engine_.activeScene()->CreateObject("Item");
        object.SetActive(false);
        object.transform().SetPosition({0, 0, 5});
        object.AddComponent<SharedObject>();
        obstacle_ = &object.AddComponent<engine::NavObstacle>();
        engine::SceneObject& mesh = object.AddChild("Mesh");
        renderer_ = &mesh.AddComponent<engine::MeshRenderer>();
        renderer_->material = Colour(kRed);
        view_ = &mesh.AddComponent<Client::Environment::PickUpItemView>();
        view_->_meshRenderer = renderer_;
        view_->_defaultMaterial = Colour(kRed);
        view_->_outlineMaterial = Colour(kWhite);
        view_->_blackOutlineMaterial = Colour(kBlack);
        auto& item = object.AddComponent<PickUpItem>();
        item._evolutionMinLevel = minLevel;
        item._navMeshObstacle = obstacle_;
        item._outlineTriggerRadius = radius;
        object.SetActive(true);
        return item;
    }
    // The item is at z 5, so the distance is 5 - z: 4 puts the character 1 away, 3.5 puts it 1.5
    // away, and 3 exactly 2, the radius these tests use.
    void PlaceCharacter(float z) { character_->transform().SetPosition({0, 0, z}); }
    // Reads the renderer, not the view's record, so a look that was recorded but not applied can
    // be told from one that was.
    engine::Color Shown() const { return renderer_->material.baseColor; }

    // These three refer to the item added last; a second AddItem replaces them.
    engine::NavObstacle* obstacle_ = nullptr;
    engine::MeshRenderer* renderer_ = nullptr;
    Client::Environment::PickUpItemView* view_ = nullptr;
};

TEST_F(PickUpItemTest, ATakeableItemOpensInItsFirstFrameAndShowsItsLookFromTheNext) {
    Build();
    PickUpItem& item = AddItem(1, 2);
    PlaceCharacter(4);
    Step();
    EXPECT_TRUE(item.isOpen());
    EXPECT_FALSE(obstacle_->enabled());
    EXPECT_EQ(view_->materialState(), Look::Default) << "no look in the frame it opens";
    Step();
    EXPECT_EQ(view_->materialState(), Look::WhiteOutline);
    EXPECT_EQ(Shown(), kWhite);
    PlaceCharacter(0);
    Step();
    EXPECT_EQ(Shown(), kRed);
}

TEST_F(PickUpItemTest, AClosedItemBlocksAndOutlinesBlackOnlyStrictlyInsideItsRadius) {
    Build();
    PickUpItem& item = AddItem(2, 2);
    PlaceCharacter(3);  // exactly at the radius
    Step();
    EXPECT_FALSE(item.isOpen());
    EXPECT_TRUE(obstacle_->enabled());
    EXPECT_EQ(view_->materialState(), Look::Default) << "the exact radius counts as far";
    // Switched off behind the item's back, to show that a closed item sets its obstacle while
    // running and not just when it wakes.
    obstacle_->SetEnabled(false);
    Step();
    EXPECT_TRUE(obstacle_->enabled()) << "a closed item switches its obstacle on again";
    PlaceCharacter(3.5f);
    Step();
    EXPECT_EQ(view_->materialState(), Look::BlackOutline);

    Score().value = 4;  // level 2: the item opens, keeping its black outline for that frame
    Step();
    EXPECT_TRUE(item.isOpen());
    EXPECT_FALSE(obstacle_->enabled());
    EXPECT_EQ(view_->materialState(), Look::BlackOutline);
    Step();
    EXPECT_EQ(view_->materialState(), Look::WhiteOutline);
    // The level falls below the item's minimum of 2 again, so only the memory of having opened can
    // keep it open.
    Score().value = 0;
    Step();
    EXPECT_TRUE(item.isOpen()) << "an open item never closes again";
    EXPECT_FALSE(obstacle_->enabled());
}

TEST_F(PickUpItemTest, OnlyAClosedItemCarvesTheWalkMesh) {
    Build();
    // Lets the mesh settle before its generation is read, so that a later rise can be put down to
    // an item.
    Step();
    const engine::NavSystem& nav = *engine_.Find<engine::NavSystem>();
    const uint64_t settled = nav.generation();
    AddItem(1, 2);
    Step(3);
    EXPECT_EQ(nav.generation(), settled) << "an item takeable from the start leaves the mesh alone";
    AddItem(2, 2);
    Step(3);
    // This is now the second item's obstacle; its minimum level of 2 is out of reach at score 0.
    EXPECT_TRUE(obstacle_->enabled());
    EXPECT_GT(nav.generation(), settled) << "a closed item is carved out";
}

TEST_F(PickUpItemTest, ALookIsAppliedOnlyOnAChangeAndAMissingOutlineKeepsTheRenderer) {
    Build();
    AddItem(5, 2);
    view_->SetMetrialState(Look::Default);
    // Green is none of the view's materials, so it serves as a marker: if the view applied its
    // default look again, the renderer would turn red.
    renderer_->material = Colour(kGreen);
    view_->SetMetrialState(Look::Default);
    EXPECT_EQ(Shown(), kGreen) << "the recorded look is not applied again";
    // With no material to show, the new state is still recorded while the renderer keeps what it
    // had.
    view_->_blackOutlineMaterial.reset();
    view_->SetMetrialState(Look::BlackOutline);
    EXPECT_EQ(view_->materialState(), Look::BlackOutline);
    EXPECT_EQ(Shown(), kGreen);
}

TEST_F(PickUpItemTest, TheHintStaysUntilTheStickPassesThreeTenths) {
    Client::Controllers::UiHelp* help = nullptr;
    engine::SceneObject* hint = nullptr;
    Build([&](engine::Scene& s) {
        engine::SceneObject& ui = s.CreateObject("Interface");
        ui.AddComponent<SharedObject>();
        engine::SceneObject& helper = ui.AddChild("Help");
        hint = &helper.AddChild("Hint");
        // Hidden at first, so finding it active after Build shows that the helper switched it on.
        hint->SetActive(false);
        help = &helper.AddComponent<Client::Controllers::UiHelp>();
        help->_helpObject = hint;
    });
    EXPECT_TRUE(hint->activeSelf());
    Push({0.3f, 0});
    Step(2);
    EXPECT_TRUE(help->enabled()) << "exactly 0.3 keeps the hint";
    EXPECT_TRUE(hint->activeSelf());
    // A drag of 46.5 against 45 before, just past the threshold of 0.3.
    Push({0.31f, 0});
    Step();
    EXPECT_FALSE(help->enabled());
    EXPECT_FALSE(hint->activeSelf());
    // The stick goes back below the threshold, but the helper has switched itself off by then and
    // does not bring the hint back.
    Release();
    Step();
    EXPECT_FALSE(hint->activeSelf()) << "and stays hidden";
}

}  // namespace
