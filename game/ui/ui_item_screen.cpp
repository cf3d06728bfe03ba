/*
 * Opens the item screen, animates its progress images and label together, and closes it on a
 * click. Show fills in the contents and starts BarProcess, which is static and works on its own
 * copies of the references.
 */
#include "game/ui/ui_item_screen.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace Client::Ui {

void UiItemScreen::RegisterMessages(
    engine::MessageList& messages) {
    messages.emplace_back("OnClick", [](engine::Component& c, engine::Object*) { static_cast<UiItemScreen&>(c).OnClick(); });
}

std::string UiItemScreen::PercentText(float value) {
    // A whole percentage held as a float may sit a hair above it (0.37f is 0.3700000048): absorb one step of
    // the float's own precision and no more, so 0.370001 still rounds up to 38.
    const double step = static_cast<double>(std::nextafter(value, std::numeric_limits<float>::infinity())) - static_cast<double>(value);
    // For 0.37f the step is about 0.00000003, so the product is just under 37 and rounds up to 37.
    // Zero ends a hair below zero, rounds up to zero and prints as "0 %".
    const double percent = (static_cast<double>(value) - step) * 100.0;
    return fmt::format("{} %", static_cast<long long>(std::ceil(percent)));
}

void UiItemScreen::Show(float start, float end, const std::string& itemName,
                        const engine::Template* modelTemplate, const std::string& sprite) {
    sceneObject().SetActive(true);
    StartRoutine(BarProcess(_progressImages, _progressLabel, start, end));
    _itemNameLabel->SetText(itemName);
    if (modelTemplate) {
        const engine::Transform& pose = modelTemplate->root().transform();
        engine::SceneObject& model = engine().Instantiate(modelTemplate->root(), _modelParent.get());
        // Copies the template root's local pose, so the model sits under _modelParent just as it
        // was laid out.
        model.transform().SetLocalPosition(pose.localPosition());
        model.transform().SetLocalRotation(pose.localRotation());
        model.transform().SetLocalScale(pose.localScale());
    }
    if (!sprite.empty()) {
        _image->SetSprite(sprite);
        _image->sceneObject().SetActive(true);
    } else {
        _image->sceneObject().SetActive(false);
    }
}

void UiItemScreen::OnClick() {
    // Hiding comes before the event, so a subscriber that shows the screen again is not undone.
    sceneObject().SetActive(false);
    if (onComplete.hasSubscribers()) onComplete.Invoke();
}

engine::Routine UiItemScreen::BarProcess(std::vector<engine::Ref<engine::UiImage>> images,
                                         engine::Ref<engine::TextLabel> label, float startValue,
                                         float endValue) {
    const engine::Time& clock = label->engine().time();
    float time = 0;
    while (true) {
        time += clock.deltaTime;
        // lerp is exact at its end, so the last write is endValue itself.
        const float value = std::lerp(startValue, endValue, std::min(time, kFillSeconds));
        for (const auto& image : images) image->SetFillAmount(value);
        label->SetText(PercentText(value));
        co_await engine::NextFrame{};
        // Tested after the write and the wait, so the full value is written before the routine
        // ends.
        if (time >= kFillSeconds) co_return;
    }
}

}  // namespace Client::Ui

KESTRUM_REGISTER(Client::Ui::UiItemScreen, engine::Component, "UiItemScreen")
