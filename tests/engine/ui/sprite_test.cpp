#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/ui/sprite_cache.h"

namespace {

class Sprites : public testing::Test {
protected:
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
    EXPECT_EQ(std::vector<uint8_t>(image->pixels.begin(), image->pixels.begin() + 8),
              (std::vector<uint8_t>{0, 0, 255, 255, 0, 0, 255, 128}));
    EXPECT_EQ(image->pixels[8], 255);
    EXPECT_EQ(cache.Get("bar.png"), image);
}

TEST_F(Sprites, MissingOrDamagedFileIsReportedOnceAndDrawsFlat) {
    std::ofstream(root / "broken.png") << "not a png";
    engine::SpriteCache cache(root);
    for (const char* name : {"missing.png", "broken.png"}) {
        engine::log::ClearProblems();
        EXPECT_EQ(cache.Get(name), nullptr);
        EXPECT_EQ(cache.Get(name), nullptr);
        ASSERT_EQ(engine::log::Problems().size(), 1u) << name;
        EXPECT_NE(engine::log::Problems()[0].message.find(name), std::string::npos);
    }
}

}  // namespace
