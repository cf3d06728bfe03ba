#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// RGBA8 pixels in CPU memory, rows bottom-up like screen points. The renderer uploads an image to the GPU
// once per version; bump the version after changing the pixels.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4
    uint32_t version = 1;
};

}  // namespace engine
