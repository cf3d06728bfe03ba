/*
 * Checks two labels that show game state: one takes the level number when it is enabled, the other
 * follows the money balance frame by frame. Each test starts a level, adds its label through
 * AddLabel, changes the level or money service and reads the text. The last test watches the scale
 * of the money label, which must swell on income and return to rest.
 */
#include <gtest/gtest.h>

#include "game/ui/ui_feel.h"
#include "game/ui/ui_labels.h"
#include "tests/game/level_scene.h"

namespace {

using Client::Controllers::UiLevelLabel;
using Client::Controllers::UiMoney;

class Labels : public test::LevelFixture {
protected:
    // StartLevel must have run, since the label is hung under the active scene's "Level" object. T
    // needs a _label field that takes a text label.
    template <class T>
    engine::TextLabel& AddLabel(const char* name) {
        // Made inactive, so the label is wired before its creation step runs.
        engine::SceneObject& object = engine_.activeScene()->Find("Level")->AddChild(name);
        object.SetActive(false);
        auto& text = object.AddComponent<engine::TextLabel>();
        object.AddComponent<T>()._label = &text;
        object.SetActive(true);
        return text;
    }
};

TEST_F(Labels, LevelLabelShowsTheOneBasedNumberWhenEnabled) {
    StartLevel();
    engine::TextLabel& text = AddLabel<UiLevelLabel>("LevelLabel");
    EXPECT_EQ(text.text, "LEVEL 1");
    // The loader counts from zero, so index 2 reads "LEVEL 3" once the label is enabled again.
    static_cast<Client::IDebugLevelLoader*>(Client::InitService::levelSystem(engine_))->LoadLevel(2);
    EXPECT_EQ(text.text, "LEVEL 1") << "written on enabling only";
    text.sceneObject().SetActive(false);
    text.sceneObject().SetActive(true);
    EXPECT_EQ(text.text, "LEVEL 3");
}

TEST_F(Labels, MoneyLabelFollowsEveryChangeAndCatchesUpWhenEnabledAgain) {
    StartLevel();
    Client::Money& money = *Client::InitService::money(engine_);
    engine::TextLabel& text = AddLabel<UiMoney>("MoneyLabel");
    Step();
    EXPECT_EQ(text.text, "0");
    money.Add(15);
    Step();
    EXPECT_EQ(text.text, "15");
    text.sceneObject().SetActive(false);
    // The balance may go below zero: 15 - 40 = -25. The disabled label keeps its old text
    // meanwhile.
    money.Take(40);
    Step();
    EXPECT_EQ(text.text, "15");
    text.sceneObject().SetActive(true);
    Step();
    EXPECT_EQ(text.text, "-25");
}

TEST_F(Labels, MoneyLabelPunchesWhenCoinsArriveAndSettlesBack) {
    StartLevel();
    Client::Money& money = *Client::InitService::money(engine_);
    engine::TextLabel& text = AddLabel<UiMoney>("MoneyLabel");
    // Added when the money label is already enabled, and it must still answer the first Add.
    auto& punch = text.sceneObject().AddComponent<Client::Ui::UiPunch>();
    punch._scale = 1.5f;
    punch._seconds = 0.2f;
    engine::Transform& t = text.transform();
    Step();
    EXPECT_EQ(t.localScale(), glm::vec3(1)) << "showing the first amount is no arrival";
    money.Add(5);
    StepSeconds(0.1f);
    EXPECT_GT(t.localScale().x, 1.3f);
    money.Add(5);  // another coin mid-punch starts it over from the resting size
    Step(3);
    EXPECT_LT(t.localScale().x, 1.5f);
    // Longer than the 0.2 s punch, so the scale must be back at exactly 1.
    StepSeconds(0.3f);
    EXPECT_EQ(t.localScale(), glm::vec3(1));
    money.Take(3);
    Step(5);
    EXPECT_EQ(t.localScale(), glm::vec3(1)) << "spending is no arrival";
}

}  // namespace
