#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

namespace engine {

class Engine;

// How one kind of GUI element looks; copy one from the skin and change it.
struct GuiStyle {
    float fontSize = 20;
    GuiStyle WithFontSize(float size) const {
        GuiStyle copy = *this;
        copy.fontSize = size;
        return copy;
    }
};

// The base styles of the GUI's elements.
struct GuiSkin {
    GuiStyle box, label, button, textField;
};

// A rectangle in screen pixels, origin bottom left like every screen point.
struct GuiRect {
    glm::vec2 position{0};
    glm::vec2 size{0};
};

// An immediate-mode GUI: each pass draws the elements again, and the calls report what the user did to
// them since the last pass. Elements inside an area flow top to bottom, or left to right inside a row.
class Gui {
public:
    virtual ~Gui() = default;

    virtual void BeginPass(Engine& engine) = 0;
    virtual void EndPass() = 0;

    virtual const GuiSkin& skin() const = 0;
    virtual glm::vec2 screenSize() const = 0;

    // An empty framed box at a fixed place.
    virtual void Box(const GuiRect& rect, const GuiStyle& style) = 0;
    // The automatic layout's region until EndArea.
    virtual void BeginArea(const GuiRect& rect) = 0;
    virtual void EndArea() = 0;
    // Elements side by side until EndHorizontal.
    virtual void BeginHorizontal() = 0;
    virtual void EndHorizontal() = 0;
    // A gap of `pixels` along the current flow (across inside a row, down otherwise).
    virtual void Space(float pixels) = 0;
    virtual void Label(std::string_view text, const GuiStyle& style) = 0;
    // True in the pass in which the button was clicked.
    virtual bool Button(std::string_view text, const GuiStyle& style) = 0;
    // A one-line text field showing `text`, at least `minWidth` wide. When the user changed it in this pass,
    // `text` holds the new content and the call returns true.
    virtual bool TextField(std::string& text, const GuiStyle& style, float minWidth) = 0;
};

}  // namespace engine
