/*
 * Wraps the engine's GUI in a full-screen frame with larger text. OnGui stores the GUI, prepares
 * the styles on the first pass and runs the caller's callback inside the area; the element methods
 * draw through the stored pointer, so they belong inside that callback. The number fields turn the
 * value into text, let the user edit it and parse it back.
 */
#include "game/phases/sample_gui_window.h"

#include <fmt/format.h>
#include <charconv>

namespace Client {
namespace {

// The whole text as a number, or nothing (also when it does not fit the type).
template <class T>
bool ParseWhole(const std::string& text, T& out) {
    // Parsed into a local so that a rejected text leaves the caller's number alone: "12a" stops at
    // the "a", short of the end, and fails.
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || ptr != end || text.empty()) return false;
    out = value;
    return true;
}

}  // namespace

void SampleGuiWindow::OnGui(engine::Gui& gui, const std::function<void()>& drawCallback) {
    _gui = &gui;
    // The styles derive from the skin, which is reachable only through a GUI, so they wait for the
    // first pass.
    if (!_isStylesInit) {
        StylesInit();
        _isStylesInit = true;
    }
    const engine::GuiRect screen{{0, 0}, gui.screenSize()};
    gui.Box(screen, gui.skin().box);
    gui.Box(screen, gui.skin().box);
    gui.BeginArea(screen);
    if (drawCallback) drawCallback();
    gui.EndArea();
}

void SampleGuiWindow::StylesInit() {
    _labelStyle = _gui->skin().label.WithFontSize(kFontSize);
    _textFieldStyle = _gui->skin().textField.WithFontSize(kFontSize);
    _buttonStyle = _gui->skin().button.WithFontSize(kFontSize);
}

bool SampleGuiWindow::Button(std::string_view name) {
    return _gui->Button(name, _buttonStyle);
}

void SampleGuiWindow::Label(std::string_view text) {
    _gui->Label(text, _labelStyle);
}

bool SampleGuiWindow::Toggle(std::string_view name, bool value) {
    _gui->BeginHorizontal();
    Label(name);
    const bool clicked = Button(value ? "True" : "False");
    _gui->EndHorizontal();
    // The button shows the current value and a click returns its opposite; the caller must store
    // the result.
    return clicked ? !value : value;
}

int SampleGuiWindow::IntField(std::string_view name, int value) {
    std::string text = std::to_string(value);
    // With value 5, typing "7" returns 7, while an emptied field fails to parse and returns 5.
    if (BaseField(name, text)) ParseWhole(text, value);
    return value;
}

float SampleGuiWindow::FloatField(std::string_view name, float value) {
    std::string text = fmt::format("{}", value);
    if (BaseField(name, text)) ParseWhole(text, value);
    return value;
}

bool SampleGuiWindow::BaseField(std::string_view name, std::string& text) {
    _gui->BeginHorizontal();
    if (!name.empty()) {
        Label(name);
        _gui->Space(kLabelGap);
    }
    const bool changed = _gui->TextField(text, _textFieldStyle, kFieldMinWidth);
    _gui->EndHorizontal();
    return changed;
}

}  // namespace Client
