// The game's own level template: which of its screen elements show in which moment of a level.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/content_database.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/content/template.h"
#include "engine/fx/particle_effect.h"
#include "engine/ui/font_atlas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_lookup.h"
#include "engine/ui/ui_system.h"
#include "framework/links/scene_link_registrator.h"
#include "framework/motion/swipe_input.h"
#include "game/ui/ui_arc_span.h"
#include "game/phases/win.h"
#include "tests/game/game_fixture.h"

namespace {

// Puts the shipped level template into an empty scene, so the tests meet the real layout and
// wiring. They reach its elements by path or by label text, and they either send real pointer
// events or switch the level's phases by hand.
class LevelScreens : public test::GameFixture {
protected:
    LevelScreens() {
        engine::AddScreenInterface(engine_);
        engine_.Add(std::make_unique<engine::CameraBrain>());
        // The database reads the source tree's content directory, so renaming an element in the
        // template shows up here as a failing lookup.
        auto& content = engine::InstallContent(engine_, std::string(KESTRUM_SOURCE_DIR) + "/content");
        const engine::Template& level = content.LoadTemplate("templates/Level.template.json");
        StartScene("Level1", [](engine::Scene&) {});
        level_ = &engine_.Instantiate(level.root());
        Step();
    }
    engine::SceneObject& Find(const std::string& path) const {
        engine::SceneObject* found = level_->Find(path);
        // Throwing ends the test with the missing path in its message, where a null result would
        // crash at the first use.
        if (!found) throw std::runtime_error("no " + path + " in the level template");
        return *found;
    }
    // The first label below the level with this text.
    engine::SceneObject& Label(const std::string& text) const {
        // The search has to reach hidden labels as well: the steering hint is looked up in the
        // lobby, before it shows.
        for (engine::TextLabel* label : level_->GetComponentsInChildren<engine::TextLabel>(true))
            if (label->text == text) return label->sceneObject();
        throw std::runtime_error("no label \"" + text + "\" in the level template");
    }
    // A finger's tap at the named button's place on the screen: whatever is drawn on top there takes it.
    void TapOn(const char* button) {
        const auto spot = engine::FindButton(engine_, button);
        // A failed assertion leaves just this helper; the calling test runs on to its own checks.
        ASSERT_TRUE(spot) << button << " is not shown";
        // Press and release go into separate frames at one spot, as a finger would deliver them.
        engine_.input().Push({.type = engine::InputEvent::Type::PointerDown, .position = spot->centre});
        Step();
        engine_.input().Push({.type = engine::InputEvent::Type::PointerUp, .position = spot->centre});
        Step();
    }
    // Calls the button's handlers directly, without a pointer event, so it works whatever is drawn
    // over the button. Tests about covered buttons need TapOn instead.
    void ClickStart() {
        auto& start = *Find("Interface/LobbyScreen/StartButton").GetComponent<engine::Button>();
        start.onClick().Invoke(start);
        Step();
    }

    engine::SceneObject* level_ = nullptr;
};

TEST_F(LevelScreens, TheSteeringHintShowsOnlyWhileTheBallTakesSwipes) {
    engine::SceneObject& hint = Label("SWIPE TO STEER");
    engine::SceneObject& swipeArea = Kestrum::SceneLinkRegistrator::GetLink<Kestrum::SwipeInput>(engine_)->sceneObject();
    EXPECT_FALSE(hint.activeInHierarchy()) << "in the lobby";
    ClickStart();
    ASSERT_TRUE(Find("Run").activeSelf());
    EXPECT_FALSE(hint.activeInHierarchy()) << "the run begins with the walk through the lobby";
    // Switching the area by hand stands for the whole walk and roll, and ties the hint to the
    // swipe area alone and not to the run having begun.
    swipeArea.SetActive(true);  // what the ball does when it starts rolling down the track
    Step();
    EXPECT_TRUE(hint.activeInHierarchy());
    swipeArea.SetActive(false);  // and at the rack
    Step();
    EXPECT_FALSE(hint.activeInHierarchy()) << "nothing to steer at the boss";
}

TEST_F(LevelScreens, TheOpenSettingsCoverTheLobbysOtherButtons) {
    engine::SceneObject& skins = Find("Interface/SkinsPopup");
    // Opening and closing the skins first proves that the button works, so its silence later can
    // be put down to the settings.
    TapOn("SkinsButton");
    ASSERT_TRUE(skins.activeSelf()) << "the button works on its own";
    TapOn("CloseSkinsButton");
    ASSERT_FALSE(skins.activeSelf());
    TapOn("SettingsButton");
    // TapOn still demands that the covered button is shown. The tap therefore lands on its place,
    // and what is drawn above has to swallow it.
    TapOn("SkinsButton");
    EXPECT_FALSE(skins.activeSelf()) << "a second popup opened over the settings";
    TapOn("StartButton");
    EXPECT_TRUE(Find("Lobby").activeSelf()) << "the run started behind the settings";
}

TEST_F(LevelScreens, TheWinEffectBurstsWhereTheCameraLooks) {
    engine::Camera& camera = *engine::Camera::main(engine_);
    // The camera is moved before the win begins, so an effect left at a fixed place near the start
    // of the track would fall outside the view.
    camera.transform().SetPosition({4, 12, 300});  // far down the track, over the boss
    Find("Lobby").SetActive(false);
    Find("Win").SetActive(true);
    Step();
    const engine::ParticleEffect& fx = *Find("Win").GetComponent<Client::Game::Win>()->_fx;
    EXPECT_TRUE(fx.isPlaying());
    const glm::vec3 onScreen = camera.WorldToScreenPoint(fx.transform().position());
    const glm::vec2 size = camera.screenSize();
    // Checked along with x and y, because a point behind the camera can still project to
    // coordinates inside the screen.
    EXPECT_GT(onScreen.z, 0) << "in front of the camera";
    EXPECT_GT(onScreen.x, 0);
    EXPECT_LT(onScreen.x, size.x);
    EXPECT_GT(onScreen.y, 0);
    EXPECT_LT(onScreen.y, size.y);
}

// Where a one-line label's text lies across the screen, from its glyphs' advances and its alignment.
struct Span {
    float min, max;
};

// Sums the advances at the font's bake size, scales them to the label's size and then by how much
// wider the rect is on the screen than in its own units. Advances of 400, a font at half the bake
// size and a screen scale of 1.5 give 400 * 0.5 * 1.5 = 300.
Span TextSpan(const engine::TextLabel& label) {
    // Shared by the calls, so a font fetched for one label serves the next as well.
    static engine::FontLibrary fonts;
    const engine::FontAtlas* font = fonts.Get(label.bold);
    float width = 0;
    // Plain char may be signed, and without the cast a byte above 127 would ask for a negative
    // glyph.
    for (char c : label.text) width += font->glyph(static_cast<unsigned char>(c)).advance;
    const auto& rect = *label.sceneObject().GetComponent<engine::RectTransform>();
    const auto corners = rect.worldCorners();
    const float toScreen = (corners[2].x - corners[0].x) / rect.rect().size.x;
    width *= label.fontSize / engine::FontAtlas::kBakeSize * toScreen;
    if (label.alignment == engine::TextAlignment::Left) return {corners[0].x, corners[0].x + width};
    // An alignment other than left is measured as centred, so long text sticks out equally on both
    // sides: a rect from 100 to 300 with text 240 wide gives 80 to 320.
    const float centre = (corners[0].x + corners[2].x) / 2;
    return {centre - width / 2, centre + width / 2};
}

// Corners 0 and 2 are opposite ones, the lower left and the upper right, so their x values bound
// the rect.
Span RectSpan(const engine::SceneObject& object) {
    const auto corners = object.GetComponent<engine::RectTransform>()->worldCorners();
    return {corners[0].x, corners[2].x};
}

TEST_F(LevelScreens, TheTopBarsTextsKeepClearOfTheIconsAtLongValues) {
    auto& level = *Find("Interface/TopBar/LevelLabel").GetComponent<engine::TextLabel>();
    auto& money = *Find("Interface/TopBar/Money/Amount").GetComponent<engine::TextLabel>();
    // The texts are set on the labels themselves, so no level 100 or fortune has to be played for.
    // Text can outgrow its rect, hence TextSpan for the labels and RectSpan for the pictures.
    level.SetText("LEVEL 100");
    money.SetText("1234567");
    Step();
    const Span levelText = TextSpan(level), moneyText = TextSpan(money);
    const Span gear = RectSpan(Find("Interface/LobbyScreen/Settings/SettingsButton"));
    const Span panel = RectSpan(Find("Interface/TopBar/Money"));
    const Span coin = RectSpan(Find("Interface/TopBar/Money/CoinIcon"));
    EXPECT_GT(levelText.min, gear.max) << "the level number runs into the settings button";
    EXPECT_LT(levelText.max, panel.min) << "the level number runs into the money";
    EXPECT_GT(moneyText.min, coin.max) << "the amount runs over the coin";
    EXPECT_LT(moneyText.max, panel.max) << "the amount runs out of its panel";
}

TEST_F(LevelScreens, TheHintsStayOnTheScreenOfEveryShape) {
    // The meter and the swipe area are brought up by hand, so no level has to be played to the
    // moments that use them.
    Kestrum::SceneLinkRegistrator::GetLink<Client::UiArcSpan>(engine_)->Show();
    Find("Interface/SwipeArea").SetActive(true);
    // The shapes run from the squat 3:4 of 768x1024 over 9:16 to the tall 9:20 of 1080x2400, so
    // both a short and a narrow screen are tried.
    for (const glm::vec2 screen : {glm::vec2{1080, 1920}, glm::vec2{768, 1024}, glm::vec2{1080, 2400}}) {
        engine_.input().SetScreenSize(screen);
        // The corners are read after a frame at the new size; before it they would still belong to
        // the last shape.
        Step();
        for (const char* text : {"TAP TO STRIKE!", "SWIPE TO STEER", "MOVE TO COLLECT ITEMS"}) {
            SCOPED_TRACE(testing::Message() << text << " on " << screen.x << "x" << screen.y);
            const auto corners = Label(text).GetComponent<engine::RectTransform>()->worldCorners();
            EXPECT_GE(corners[0].x, 0);
            EXPECT_GE(corners[0].y, 0);
            EXPECT_LE(corners[2].x, screen.x);
            EXPECT_LE(corners[2].y, screen.y);
        }
    }
}

}  // namespace
