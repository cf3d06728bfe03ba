#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/graphic.h"

namespace engine {

class FontAtlas;

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
constexpr auto EnumNames(TextAlignment) {
    return std::array{
        std::pair{TextAlignment::TopLeft, "TopLeft"},        std::pair{TextAlignment::Top, "Top"},
        std::pair{TextAlignment::TopRight, "TopRight"},      std::pair{TextAlignment::Left, "Left"},
        std::pair{TextAlignment::Center, "Center"},          std::pair{TextAlignment::Right, "Right"},
        std::pair{TextAlignment::BottomLeft, "BottomLeft"},  std::pair{TextAlignment::Bottom, "Bottom"},
        std::pair{TextAlignment::BottomRight, "BottomRight"}};
}

// Text (UTF-8, lines split at '\n', no wrapping) in DejaVu Sans, aligned in the element's rectangle, with an
// optional outline drawn as four offset copies behind it. The glyph layout is kept until the text, the
// font size, the face, the alignment or the rectangle's size changes.
class TextLabel : public Graphic {
public:
    std::string text;
    float fontSize = 36;
    bool bold = false;
    TextAlignment alignment = TextAlignment::Center;
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;  // pixels of the label's canvas; 0 draws no outline

    TextLabel() { raycastTarget = false; }

    static void Reflect(FieldList<TextLabel>& f) {
        f.Add("text", &TextLabel::text)
            .Add("fontSize", &TextLabel::fontSize)
            .Add("bold", &TextLabel::bold)
            .Add("alignment", &TextLabel::alignment)
            .Add("outlineColor", &TextLabel::outlineColor)
            .Add("outlineWidth", &TextLabel::outlineWidth);
    }

    void SetText(std::string value) { text = std::move(value); }

    // How many times the glyph layout was computed.
    uint64_t layoutCount() const { return layoutCount_; }

    void BuildGeometry(UiGeometry& geometry) override;

private:
    struct Quad {
        glm::vec2 min, max, uvMin, uvMax;
    };
    void Layout(const FontAtlas& font, const Rect& rect);

    std::vector<Quad> quads_;
    std::string laidOutText_;
    float laidOutSize_ = -1;
    bool laidOutBold_ = false;
    TextAlignment laidOutAlignment_ = TextAlignment::Center;
    Rect laidOutRect_;
    uint64_t layoutCount_ = 0;
};

// Decodes one UTF-8 code point at `i` and moves past it; a malformed byte reads as U+FFFD.
char32_t NextCodePoint(const std::string& text, size_t& i);

}  // namespace engine
