#pragma once
#include <string>
#include <vector>

#include "engine/content/template.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"
#include "game/ui/event.h"

namespace Client::Ui {

// The new-item screen: a title, the item's picture or model, and progress images that fill from the old
// progress to the new one in one second with a percentage label. Its button closes it and raises onComplete.
class UiItemScreen final : public engine::Component {
public:
    static constexpr float kFillSeconds = 1;

    engine::Ref<engine::TextLabel> _itemNameLabel;
    engine::Ref<engine::TextLabel> _progressLabel;
    engine::Ref<engine::UiImage> _image;
    std::vector<engine::Ref<engine::UiImage>> _progressImages;
    engine::Ref<engine::SceneObject> _modelParent;

    Event<> onComplete;

    static void Reflect(engine::FieldList<UiItemScreen>& f) {
        f.Add("_itemNameLabel", &UiItemScreen::_itemNameLabel)
            .Add("_progressLabel", &UiItemScreen::_progressLabel)
            .Add("_image", &UiItemScreen::_image)
            .Add("_progressImages", &UiItemScreen::_progressImages)
            .Add("_modelParent", &UiItemScreen::_modelParent);
    }
    // The screen's button sends this message.
    static void RegisterMessages(engine::MessageList& messages);

    // `modelTemplate` null: no model; `sprite` empty: no picture.
    void Show(float start, float end, const std::string& itemName, const engine::Template* modelTemplate,
              const std::string& sprite);
    void OnClick();

    // The label's text for a progress fraction: the percentage rounded up ("38 %" for 0.371). Products within
    // a ten-thousandth of a whole percentage count as that percentage, so float noise never adds one.
    static std::string PercentText(float value);

private:
    static engine::Routine BarProcess(std::vector<engine::Ref<engine::UiImage>> images,
                                      engine::Ref<engine::TextLabel> label, float startValue, float endValue);
};

}  // namespace Client::Ui
