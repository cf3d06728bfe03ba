/*
 * Loads images by content path and keeps the outcome of the first request for each path.
 * DecodeImageFile checks the limits, decodes to RGBA and flips the rows, throwing on failure;
 * SpriteCache::Get turns that into a log line and a stored nullptr, so a bad path is reported once
 * and not tried again.
 */
#include "engine/ui/sprite_cache.h"

#include <cstring>
#include <stdexcept>

#include "engine/content/content_path.h"
#include "engine/content/json_text.h"
#include "engine/core/log.h"

#include <stb_image.h>

namespace engine {

Image DecodeImageFile(const std::filesystem::path& file) {
    int width = 0, height = 0, channels = 0;
    // The header tells the size before any pixel is decoded: a small file may claim a huge image.
    std::error_code error;
    // A failed size query is not an error here; the load below then reports what is wrong.
    if (const auto bytes = std::filesystem::file_size(file, error); !error && bytes > kMaxContentFileBytes)
        throw std::runtime_error("the file is " + std::to_string(bytes) + " bytes, more than the limit of " +
                                 std::to_string(kMaxContentFileBytes));
    if (stbi_info(file.c_str(), &width, &height, &channels) && (width > kMaxImageSide || height > kMaxImageSide))
        throw std::runtime_error("the image is " + std::to_string(width) + "x" + std::to_string(height) +
                                 " pixels, more than the limit of " + std::to_string(kMaxImageSide) + "x" +
                                 std::to_string(kMaxImageSide));
    // The last argument forces four channels whatever the file holds, which the buffer size and
    // row length below rely on.
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!pixels) throw std::runtime_error(stbi_failure_reason() ? stbi_failure_reason() : "unreadable image");
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * height * 4);
    const size_t row = size_t(width) * 4;
    // The decoder puts the top row first, the engine the bottom one: with height 3, row 0 is
    // copied to row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.pixels.data() + size_t(height - 1 - y) * row, pixels + size_t(y) * row, row);
    stbi_image_free(pixels);
    return image;
}

const Image* SpriteCache::Get(const std::string& path) {
    if (auto found = sprites_.find(path); found != sprites_.end()) return found->second.get();
    std::unique_ptr<Image> image;
    try {
        // Checked like every other content reference: no absolute path, nothing outside the root.
        image = std::make_unique<Image>(DecodeImageFile(ResolveContentPath(root_, path).file));
    } catch (const std::exception& e) {
        log::Error("sprite {}: {}", (root_ / path).string(), e.what());
    }
    return sprites_.emplace(path, std::move(image)).first->second.get();
}

}  // namespace engine
