#pragma once
#include <array>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>

#include "engine/core/image.h"

namespace engine {

// One font's printable Latin-1 glyphs rasterised once into an alpha atlas (white, coverage in alpha).
// Metrics are for a font size of kBakeSize pixels; callers scale them.
class FontAtlas {
public:
    static constexpr float kBakeSize = 64;
    static constexpr char32_t kFirst = 32, kLast = 255;

    struct Glyph {
        glm::vec2 min, max;      // quad relative to the pen on the baseline, y up
        glm::vec2 uvMin, uvMax;  // atlas coordinates of min and max
        float advance = 0;
    };

    // Throws with the reason when the file cannot be read or is not a font.
    explicit FontAtlas(const std::filesystem::path& file);

    const Image& image() const { return image_; }
    // A glyph outside the baked range draws as '?'.
    const Glyph& glyph(char32_t c) const;
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative: below the baseline
    float lineHeight() const { return lineHeight_; }

private:
    Image image_;
    std::array<Glyph, kLast - kFirst + 1> glyphs_{};
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
};

// The two faces labels use, loaded on first use; a face that fails is reported once and draws nothing.
class FontLibrary {
public:
    const FontAtlas* Get(bool bold);

private:
    std::unique_ptr<FontAtlas> faces_[2];
    bool tried_[2] = {false, false};
};

}  // namespace engine
