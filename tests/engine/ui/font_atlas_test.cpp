#include <gtest/gtest.h>

#include "engine/ui/font_atlas.h"

namespace {

// Summed coverage of one atlas row between two u coordinates.
int RowCoverage(const engine::Image& atlas, float v, float u0, float u1) {
    const int y = std::clamp(int(v * atlas.height), 0, atlas.height - 1);
    int sum = 0;
    for (int x = int(u0 * atlas.width); x < int(u1 * atlas.width); ++x)
        sum += atlas.pixels[(size_t(y) * atlas.width + x) * 4 + 3];
    return sum;
}

TEST(FontAtlas, GlyphQuadsSampleTheirGlyphUpright) {
    engine::FontLibrary fonts;
    for (bool bold : {false, true}) {
        const engine::FontAtlas* font = fonts.Get(bold);
        ASSERT_NE(font, nullptr);
        const auto& t = font->glyph(U'T');
        // The bar of a T is at its top: the quad's top edge (uvMax.y) must land on the bar.
        const float texel = 1.f / font->image().height;
        const int top = RowCoverage(font->image(), t.uvMax.y - 2 * texel, t.uvMin.x, t.uvMax.x);
        const int bottom = RowCoverage(font->image(), t.uvMin.y + 2 * texel, t.uvMin.x, t.uvMax.x);
        EXPECT_GT(top, 3 * bottom) << (bold ? "bold" : "regular");
        EXPECT_GT(t.max.y, 0.5f * font->ascent()) << "capitals rise above the baseline";
        EXPECT_NEAR(t.min.y, 0, 2);
        EXPECT_GT(font->glyph(U'W').advance, font->glyph(U'i').advance);
        EXPECT_EQ(&font->glyph(U'\u4E2D'), &font->glyph(U'?')) << "outside the baked range";
    }
}

TEST(FontAtlas, FileThatIsNoFontFailsWithTheReason) {
    EXPECT_THROW(engine::FontAtlas("/etc/hostname"), std::runtime_error);
    EXPECT_THROW(engine::FontAtlas("/no/such/font.ttf"), std::runtime_error);
}

}  // namespace
