#pragma once
#include "engine/ui/font_atlas.h"
#include "engine/ui/sprite_cache.h"

namespace engine {

// The decoded sprites and glyph atlases the screen interface draws with; they live as long as the interface.
class UiResources {
public:
    SpriteCache& sprites() { return sprites_; }
    FontLibrary& fonts() { return fonts_; }

private:
    SpriteCache sprites_;
    FontLibrary fonts_;
};

}  // namespace engine
