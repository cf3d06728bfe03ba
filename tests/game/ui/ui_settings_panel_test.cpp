/*
 * Checks that a settings toggle ties together a button, a stored integer, an audio channel and its
 * own label and colour. AddToggle assembles one on a single object while the scene is being built,
 * and Click fires the button's event. The tests then read the store, the audio service and the
 * label to see that one click reached all of them.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"
#include "game/ui/ui_settings_panel.h"
#include "tests/game/game_fixture.h"

namespace {

using Client::Ui::UiSettingToggle;

class SettingsPanel : public test::GameFixture {
protected:
    SettingsPanel() {
        // The engine owns the audio service; audio_ only points to it. The silent output lets
        // muting be tested without a sound device.
        audio_ = &engine_.Add(std::make_unique<engine::Audio>(engine_.time(), root_,
                                                              std::make_unique<engine::SilentOutput>()));
    }
    UiSettingToggle& AddToggle(engine::Scene& scene, const std::string& key) {
        auto& object = scene.CreateObject(key + "Toggle");
        object.AddComponent<engine::UiImage>();
        object.AddComponent<engine::Button>().clickSound = "";
        auto& toggle = object.AddComponent<UiSettingToggle>();
        toggle._key = key;
        toggle._label = &object.AddComponent<engine::TextLabel>();
        // The image has to be on the object already, as it is looked up here.
        toggle._graphic = object.GetComponent<engine::UiImage>();
        toggle._onText = key + " on";
        toggle._offText = key + " off";
        toggle._onColor = {0, 1, 0, 1};
        return toggle;
    }
    static void Click(UiSettingToggle& toggle) {
        auto& button = *toggle.sceneObject().GetComponent<engine::Button>();
        // Invokes the click event directly, without pointer input or hit testing.
        button.onClick().Invoke(button);
    }
    engine::Audio* audio_ = nullptr;
};

TEST_F(SettingsPanel, ATogglesClickFlipsItsStoredSwitchAppliesItAndShowsIt) {
    UiSettingToggle* sound = nullptr;
    StartScene("Lobby", [&](engine::Scene& s) { sound = &AddToggle(s, "sound"); });
    auto& label = *sound->sceneObject().GetComponent<engine::TextLabel>();
    EXPECT_EQ(label.text, "sound on") << "on by default";
    Click(*sound);
    // The fallback -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store_->GetInt("sound", -1), 0);
    EXPECT_TRUE(audio_->muted(engine::AudioChannel::Sound));
    EXPECT_EQ(label.text, "sound off");
    // AddToggle sets just the on colour, so this compares with the toggle's default off colour.
    EXPECT_EQ(sound->sceneObject().GetComponent<engine::UiImage>()->color, sound->_offColor);
    Click(*sound);
    EXPECT_EQ(store_->GetInt("sound", -1), 1);
    EXPECT_FALSE(audio_->muted(engine::AudioChannel::Sound));
    EXPECT_EQ(label.text, "sound on");
}

TEST_F(SettingsPanel, AToggleOfAnUnknownSwitchSaysSoAndStoresNothing) {
    UiSettingToggle* toggle = nullptr;
    StartScene("Lobby", [&](engine::Scene& s) { toggle = &AddToggle(s, "volume"); });
    ASSERT_EQ(Problems().size(), 1u);
    EXPECT_NE(Problems()[0].find("'volume'"), std::string::npos) << Problems()[0];
    // The toggle still takes the click after the reported problem, but must not create a key for
    // it.
    Click(*toggle);
    EXPECT_FALSE(store_->HasKey("volume"));
}

}  // namespace
