/*
 * Bakes a font file into one square alpha image with a metrics table, and hands out one such atlas
 * per face. The constructor reads the file, checks it, packs the glyphs into a coverage buffer,
 * then converts both pixels and glyph boxes from stb_truetype's y-down layout to the y-up one used
 * here. Any failure throws; FontLibrary::Get catches it, logs it and returns nullptr from then on.
 */
#include "engine/ui/font_atlas.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

#include <stb_truetype.h>

namespace engine {
namespace {

constexpr int kAtlasSize = 1024;
constexpr const char* kFaceFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

std::vector<unsigned char> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open the file");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool HasFontSignature(const std::vector<unsigned char>& data) {
    // The size test comes first, as the tag below reads four bytes without looking at the length.
    if (data.size() < 256) return false;
    const std::string_view tag(reinterpret_cast<const char*>(data.data()), 4);
    return tag == std::string_view("\0\1\0\0", 4) || tag == "true" || tag == "OTTO" || tag == "ttcf";
}

}  // namespace

FontAtlas::FontAtlas(const std::filesystem::path& file) {
    const std::vector<unsigned char> data = ReadFile(file);
    // stb_truetype trusts its input, so anything without a font's signature stops here.
    if (!HasFontSignature(data)) throw std::runtime_error("not a TrueType font");
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
        throw std::runtime_error("not a TrueType font");
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = ascent * scale;
    descent_ = descent * scale;
    // Descent is negative, so subtracting it adds its depth: 1900 and -500 with no gap span 2400
    // font units. The scale maps that span to kBakeSize, so a line is 64 pixels plus the scaled
    // gap.
    lineHeight_ = (ascent - descent + gap) * scale;

    std::vector<unsigned char> coverage(size_t(kAtlasSize) * kAtlasSize);
    std::array<stbtt_packedchar, kLast - kFirst + 1> packed{};
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, coverage.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr))
        throw std::runtime_error("cannot start the glyph atlas");
    const int fitted =
        stbtt_PackFontRange(&pack, data.data(), 0, kBakeSize, kFirst, int(packed.size()), packed.data());
    stbtt_PackEnd(&pack);
    if (!fitted) throw std::runtime_error("the glyphs do not fit the atlas");

    // Atlas rows are stored bottom-up like every engine image.
    image_.width = image_.height = kAtlasSize;
    image_.pixels.assign(size_t(kAtlasSize) * kAtlasSize * 4, 255);
    // Coverage row 0 is the top of the atlas and lands in pixel row 1023; only the alpha byte is
    // overwritten, the colour stays white.
    for (int y = 0; y < kAtlasSize; ++y)
        for (int x = 0; x < kAtlasSize; ++x)
            image_.pixels[(size_t(kAtlasSize - 1 - y) * kAtlasSize + x) * 4 + 3] =
                coverage[size_t(y) * kAtlasSize + x];

    const float texel = 1.f / kAtlasSize;
    for (size_t i = 0; i < packed.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        // Negating y swaps the roles of the two edges: yoff -40 and yoff2 5 give min.y -5 and
        // max.y 40. The texture rows follow the same flip, so y1 64 becomes 1 - 64/1024 = 0.9375.
        glyphs_[i] = {.min = {p.xoff, -p.yoff2},
                      .max = {p.xoff2, -p.yoff},
                      .uvMin = {p.x0 * texel, 1 - p.y1 * texel},
                      .uvMax = {p.x1 * texel, 1 - p.y0 * texel},
                      .advance = p.xadvance};
    }
}

const FontAtlas::Glyph& FontAtlas::glyph(char32_t c) const {
    if (c < kFirst || c > kLast) c = U'?';
    return glyphs_[c - kFirst];
}

const FontAtlas* FontLibrary::Get(bool bold) {
    const int face = bold ? 1 : 0;
    if (!tried_[face]) {
        // Set before loading, so a face that throws is not loaded and logged again on each call.
        tried_[face] = true;
        try {
            faces_[face] = std::make_unique<FontAtlas>(kFaceFiles[face]);
        } catch (const std::exception& e) {
            log::Error("font {}: {}", kFaceFiles[face], e.what());
        }
    }
    return faces_[face].get();
}

}  // namespace engine
