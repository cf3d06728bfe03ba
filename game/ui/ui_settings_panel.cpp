/*
 * Connects buttons to a panel's visibility and to stored feedback switches. Both components add
 * click listeners on enabling and remove them by saved id on disabling, so enabling again does not
 * stack handlers. A toggle keeps no on/off copy of its own: isOn asks the settings store.
 */
#include "game/ui/ui_settings_panel.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/services/feedback_settings.h"

namespace Client::Ui {

void UiSettingsPanel::OnEnable() {
    openListener_ = _openButton->onClick().AddListener([this] { Open(); });
    closeListener_ = _closeButton->onClick().AddListener([this] { Close(); });
}

void UiSettingsPanel::OnDisable() {
    // The lobby going away takes the panel with it; it opens closed next time.
    if (auto* open = _openButton.get()) open->onClick().RemoveListener(openListener_);
    if (auto* close = _closeButton.get()) close->onClick().RemoveListener(closeListener_);
    if (auto* panel = _panel.get()) panel->SetActive(false);
}

void UiSettingToggle::Awake() {
    // storedKey_ points at the matching constant, not into _key. Without a match it stays null, so
    // isOn reports false and Flip does nothing.
    for (const char* key : std::array{Services::kSoundKey, Services::kMusicKey, Services::kVibrationKey})
        if (_key == key) storedKey_ = key;
    if (!storedKey_)
        engine::log::Error("{}: UiSettingToggle switches '{}', which is none of \"sound\", \"music\", \"vibration\"",
                           sceneObject().name(), _key);
    // With no button assigned, the one on the same object is used; OnEnable needs one or the
    // other.
    if (!_button) _button = sceneObject().GetComponent<engine::Button>();
}

void UiSettingToggle::OnEnable() {
    listener_ = _button->onClick().AddListener([this] { Flip(); });
    Show();
}

void UiSettingToggle::OnDisable() {
    if (auto* button = _button.get()) button->onClick().RemoveListener(listener_);
}

bool UiSettingToggle::isOn() const {
    return storedKey_ && Services::IsFeedbackOn(engine().Get<engine::SettingsStore>(), storedKey_);
}

void UiSettingToggle::Flip() {
    if (!storedKey_) return;
    Services::SetFeedbackOn(engine(), storedKey_, !isOn());
    // Reads the state back from the store, so the label and colour follow what was stored.
    Show();
}

void UiSettingToggle::Show() {
    const bool on = isOn();
    if (auto* label = _label.get()) label->SetText(on ? _onText : _offText);
    if (auto* graphic = _graphic.get()) graphic->color = on ? _onColor : _offColor;
}

}  // namespace Client::Ui

KESTRUM_REGISTER(Client::Ui::UiSettingsPanel, engine::Component, "UiSettingsPanel")
KESTRUM_REGISTER(Client::Ui::UiSettingToggle, engine::Component, "UiSettingToggle")
