#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/image.h"

namespace engine {

// PNG sprites decoded once per content path. A file that cannot be read, or whose path leaves the content
// root, is reported once and draws as flat colour.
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

// The widest and tallest image decoded: 4096 pixels a side, 64 MB of RGBA.
inline constexpr int kMaxImageSide = 4096;

// Decodes a PNG (or any format stb_image reads) into RGBA rows, bottom row first; throws with the reason, and
// for a file or an image larger than the limits.
Image DecodeImageFile(const std::filesystem::path& file);

}  // namespace engine
