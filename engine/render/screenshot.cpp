#include "engine/render/screenshot.h"

#include <stb_image_write.h>

#include <cstring>

#include "engine/core/log.h"

namespace engine {

bool WritePng(const std::string& path, const Image& image) {
    const size_t row = size_t(image.width) * 4;
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != row * size_t(image.height)) {
        log::Error("cannot write {}: the image is {}x{} with {} bytes", path, image.width, image.height,
                   image.pixels.size());
        return false;
    }
    std::vector<uint8_t> topDown(image.pixels.size());
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&topDown[size_t(y) * row], &image.pixels[size_t(image.height - 1 - y) * row], row);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, topDown.data(), int(row))) {
        log::Error("cannot write the PNG file {}", path);
        return false;
    }
    return true;
}

}  // namespace engine
