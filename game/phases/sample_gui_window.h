#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/gui/gui.h"

namespace Client {

// Draws a full-screen debug frame with enlarged labels, buttons and number fields. The element calls draw
// into the GUI of the OnGui call they are made from.
class SampleGuiWindow {
public:
    static constexpr float kFontSize = 30;
    static constexpr float kLabelGap = 20;
    static constexpr float kFieldMinWidth = 150;

    void OnGui(engine::Gui& gui, const std::function<void()>& drawCallback);

    bool Button(std::string_view name);
    void Label(std::string_view text);
    bool Toggle(std::string_view name, bool value);
    int IntField(std::string_view name, int value);
    float FloatField(std::string_view name, float value);
    // The layout of the GUI being drawn into, for the window's users.
    void Space(float pixels) { _gui->Space(pixels); }
    void BeginRow() { _gui->BeginHorizontal(); }
    void EndRow() { _gui->EndHorizontal(); }

    bool stylesReady() const { return _isStylesInit; }

private:
    void StylesInit();
    // True when the user changed the field in this pass; `text` then holds its content.
    bool BaseField(std::string_view name, std::string& text);

    engine::Gui* _gui = nullptr;
    engine::GuiStyle _labelStyle;
    engine::GuiStyle _buttonStyle;
    engine::GuiStyle _textFieldStyle;
    bool _isStylesInit = false;
};

}  // namespace Client
