#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/image.h"

namespace engine {

// PNG sprites decoded once per content path. A file that cannot be read is reported once and draws as
// flat colour.
class SpriteCache {
public:
    explicit SpriteCache(std::filesystem::path root = "content") : root_(std::move(root)) {}
    void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
    // The decoded sprite at `path` (relative to the content root), or nullptr when it cannot be loaded.
    const Image* Get(const std::string& path);

private:
    std::filesystem::path root_;
    std::unordered_map<std::string, std::unique_ptr<Image>> sprites_;
};

// Decodes a PNG (or any format stb_image reads) into RGBA rows, bottom row first; throws with the reason.
Image DecodeImageFile(const std::filesystem::path& file);

}  // namespace engine
