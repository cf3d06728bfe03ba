#include <gtest/gtest.h>

#include "game/ui/ui_labels.h"
#include "tests/game/level_scene.h"

namespace {

using Client::Controllers::UiLevelLabel;
using Client::Controllers::UiMoney;

class Labels : public test::LevelFixture {
protected:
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
    money.Take(40);
    Step();
    EXPECT_EQ(text.text, "15");
    text.sceneObject().SetActive(true);
    Step();
    EXPECT_EQ(text.text, "-25");
}

}  // namespace
