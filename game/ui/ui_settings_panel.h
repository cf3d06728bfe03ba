#pragma once
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/click_event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_label.h"

namespace Client::Ui {

// The lobby's settings: a button opens the panel, another closes it.
class UiSettingsPanel final : public engine::Component {
public:
    engine::Ref<engine::Button> _openButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::SceneObject> _panel;

    static void Reflect(engine::FieldList<UiSettingsPanel>& f) {
        f.Add("_openButton", &UiSettingsPanel::_openButton)
            .Add("_closeButton", &UiSettingsPanel::_closeButton)
            .Add("_panel", &UiSettingsPanel::_panel);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Open() { _panel->SetActive(true); }
    void Close() { _panel->SetActive(false); }

private:
    engine::ListenerId openListener_;
    engine::ListenerId closeListener_;
};

// One switch of the settings panel: its button flips a stored feedback switch ("sound", "music" or
// "vibration"), which applies at once; its label and colour show the switch's state.
class UiSettingToggle final : public engine::Component {
public:
    std::string _key;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::TextLabel> _label;
    std::string _onText;
    std::string _offText;
    engine::Ref<engine::Graphic> _graphic;
    engine::Color _onColor;
    engine::Color _offColor{0.6f, 0.64f, 0.7f, 1};

    static void Reflect(engine::FieldList<UiSettingToggle>& f) {
        f.Add("_key", &UiSettingToggle::_key)
            .Add("_button", &UiSettingToggle::_button)
            .Add("_label", &UiSettingToggle::_label)
            .Add("_onText", &UiSettingToggle::_onText)
            .Add("_offText", &UiSettingToggle::_offText)
            .Add("_graphic", &UiSettingToggle::_graphic)
            .Add("_onColor", &UiSettingToggle::_onColor)
            .Add("_offColor", &UiSettingToggle::_offColor);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool isOn() const;

private:
    void Flip();
    void Show();

    const char* storedKey_ = nullptr;  // one of the feedback keys; null for an unknown `_key`
    engine::ListenerId listener_;
};

}  // namespace Client::Ui
