#pragma once
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/ui_image.h"

namespace Client::Ui {

// The score bar shown while the character walks: a filled image.
class UiPlayerBar final : public engine::Component {
public:
    engine::Ref<engine::UiImage> _image;

    void SetFillAmount(float value) { _image->SetFillAmount(value); }

    static void Reflect(engine::FieldList<UiPlayerBar>& f) { f.Add("_image", &UiPlayerBar::_image); }
};

}  // namespace Client::Ui
