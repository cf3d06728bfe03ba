/*
 * Turns a UTF-8 string into textured glyph quads and hands them to the frame's geometry.
 * BuildGeometry compares the label's fields with the values saved at the last layout, runs Layout
 * when one differs, and then submits the cached quads, so a new colour or outline costs no layout.
 * Layout measures a line with LineWidth before placing it; both read the string through
 * NextCodePoint, so measuring and placing agree on malformed bytes too.
 */
#include "engine/ui/text_label.h"

#include "engine/ui/ui_resources.h"

namespace engine {

KESTRUM_REGISTER(TextLabel, Graphic, "TextLabel")

char32_t NextCodePoint(const std::string& text, size_t& i) {
    // Needs i < text.size(). At least one byte is consumed even on an error, so the callers' loops
    // end.
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + extra > text.size()) return U'\uFFFD';
    // The mask keeps the lead byte's payload bits: for E2 82 AC, extra is 2, the mask 0x0F leaves
    // 2, and the two tails make 0x20AC.
    char32_t c = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i]);
        // The byte that breaks the sequence is not consumed, so a newline there still ends the
        // line.
        if ((next & 0xC0) != 0x80) return U'\uFFFD';
        c = (c << 6) | (next & 0x3F);
        ++i;
    }
    return c;
}

namespace {

// Width of the line that starts at `i`, in baked font pixels.
float LineWidth(const FontAtlas& font, const std::string& text, size_t i) {
    float width = 0;
    while (i < text.size() && text[i] != '\n') width += font.glyph(NextCodePoint(text, i)).advance;
    return width;
}

}  // namespace

void TextLabel::Layout(const FontAtlas& font, const Rect& rect) {
    ++layoutCount_;
    quads_.clear();
    const float scale = fontSize / FontAtlas::kBakeSize;
    size_t lines = 1;
    // A trailing newline counts as one more, empty line, and the <= in the loop below visits it.
    for (char c : text) lines += c == '\n';
    const float lineHeight = font.lineHeight() * scale;
    const float blockHeight = lines * lineHeight;
    // Relies on the enumerators standing row by row: Right is 5, so column 2 and row 1.
    const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(alignment) / 3;     // 0 top, 1 middle, 2 bottom
    const float blockTop = row == 0   ? rect.max().y
                           : row == 1 ? rect.center().y + blockHeight / 2
                                      : rect.min.y + blockHeight;
    float baseline = blockTop - font.ascent() * scale;
    size_t i = 0;
    while (i <= text.size()) {
        const float width = LineWidth(font, text, i) * scale;
        float pen = column == 0   ? rect.min.x
                    : column == 1 ? rect.center().x - width / 2
                                  : rect.max().x - width;
        while (i < text.size() && text[i] != '\n') {
            const FontAtlas::Glyph& g = font.glyph(NextCodePoint(text, i));
            // A glyph without width adds no quad but still moves the pen.
            if (g.max.x > g.min.x)
                quads_.push_back({{pen + g.min.x * scale, baseline + g.min.y * scale},
                                  {pen + g.max.x * scale, baseline + g.max.y * scale},
                                  g.uvMin,
                                  g.uvMax});
            pen += g.advance * scale;
        }
        ++i;  // past the '\n' (or the end)
        baseline -= lineHeight;
    }
}

void TextLabel::BuildGeometry(UiGeometry& geometry) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const FontAtlas* font = geometry.resources().fonts().Get(bold);
    if (!font) return;
    const Rect rect = rt->rect();
    if (text != laidOutText_ || fontSize != laidOutSize_ || bold != laidOutBold_ ||
        alignment != laidOutAlignment_ || rect != laidOutRect_) {
        Layout(*font, rect);
        laidOutText_ = text;
        laidOutSize_ = fontSize;
        laidOutBold_ = bold;
        laidOutAlignment_ = alignment;
        laidOutRect_ = rect;
    }
    const Image* atlas = &font->image();
    // Goes in before the fill, because later quads cover earlier ones; a width of 2 shifts the
    // copies by 2 on both axes.
    if (outlineWidth > 0) {
        const glm::vec4 outline = outlineColor.rgba() * tint();
        const glm::vec2 offsets[] = {{outlineWidth, outlineWidth},
                                     {-outlineWidth, outlineWidth},
                                     {outlineWidth, -outlineWidth},
                                     {-outlineWidth, -outlineWidth}};
        for (glm::vec2 o : offsets)
            for (const Quad& q : quads_)
                geometry.AddQuad(atlas, q.min + o, q.max + o, outline, q.uvMin, q.uvMax);
    }
    const glm::vec4 fill = drawColor();
    for (const Quad& q : quads_) geometry.AddQuad(atlas, q.min, q.max, fill, q.uvMin, q.uvMax);
}

}  // namespace engine
