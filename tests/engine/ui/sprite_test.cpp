/*
 * Checks how a sprite cache turns paths under its root folder into decoded images, and how it
 * answers a path it cannot use. The fixture gives a test a temporary folder and an empty problem
 * log; the test writes files there and asks the cache for them. Asking twice is the point of both
 * tests: the second request must return the same pointer, or null again without another logged
 * problem.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/content/json_text.h"
#include "engine/core/log.h"
#include "engine/ui/sprite_cache.h"

namespace {

class Sprites : public testing::Test {
protected:
    // The process id in the folder name keeps test processes that run side by side out of each
    // other's files. The log outlives a single test, so leftover problems are cleared before the
    // counts below can be right.
    Sprites()
        : root(std::filesystem::temp_directory_path() / ("kestrum-sprites-" + std::to_string(::getpid()))) {
        engine::log::SetQuiet(true);
        engine::log::ClearProblems();
        std::filesystem::create_directories(root);
    }
    ~Sprites() override { std::filesystem::remove_all(root); }

    std::filesystem::path root;
};

TEST_F(Sprites, DecodesOncePerPathWithTheBottomRowFirst) {
    // Top row red, bottom row blue, as a PNG file stores them (top row first).
    const unsigned char pixels[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 128};
    ASSERT_TRUE(stbi_write_png((root / "bar.png").c_str(), 2, 2, 4, pixels, 8));
    engine::SpriteCache cache(root);
    const engine::Image* image = cache.Get("bar.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    // Eight bytes are one row of two RGBA pixels. Finding the blue row here, with alphas 255 and
    // 128 in file order, shows that rows are flipped but not mirrored.
    EXPECT_EQ(std::vector<uint8_t>(image->pixels.begin(), image->pixels.begin() + 8),
              (std::vector<uint8_t>{0, 0, 255, 255, 0, 0, 255, 128}));
    EXPECT_EQ(image->pixels[8], 255);
    EXPECT_EQ(cache.Get("bar.png"), image);
}

TEST_F(Sprites, AnUnusableFileIsReportedOnceWithTheReasonAndDrawsFlat) {
    const std::filesystem::path content = root / "content";
    std::filesystem::create_directories(content);
    std::ofstream(content / "broken.png") << "not a png";
    const unsigned char pixel[] = {1, 2, 3, 4};
    ASSERT_TRUE(stbi_write_png((root / "secret.png").c_str(), 1, 1, 4, pixel, 4));
    // A tiny file claiming a huge image: only its header (a one-row PNG of 16000 pixels) is read.
    std::vector<unsigned char> row(16000 * 4, 0);
    ASSERT_TRUE(stbi_write_png((content / "huge.png").c_str(), 16000, 1, 4, row.data(), 16000 * 4));
    std::ofstream(content / "big.png").close();
    // One byte over the limit is the smallest size that must be refused. Resizing grows the empty
    // file without writing its contents.
    std::filesystem::resize_file(content / "big.png", engine::kMaxContentFileBytes + 1);
    const std::string absoluteSecret = (root / "secret.png").string();
    struct Case {
        std::string path;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"missing.png", "names no file"},
        {"broken.png", ""},
        {"../secret.png", "leaves the content root"},
        {absoluteSecret, "must be relative to the content root"},
        {"huge.png", "16000x1 pixels, more than the limit of 4096x4096"},
        {"big.png", "more than the limit of " + std::to_string(engine::kMaxContentFileBytes)},
    };
    // The root is the subfolder, so "../secret.png" names a file that exists; the refusal must
    // come from where it lies, not from its absence.
    engine::SpriteCache cache(content);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::log::ClearProblems();
        EXPECT_EQ(cache.Get(c.path), nullptr);
        EXPECT_EQ(cache.Get(c.path), nullptr);
        ASSERT_EQ(engine::log::Problems().size(), 1u);
        const std::string& message = engine::log::Problems()[0].message;
        EXPECT_NE(message.find(std::filesystem::path(c.path).filename().string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

}  // namespace
