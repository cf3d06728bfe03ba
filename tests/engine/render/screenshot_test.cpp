/*
 * Checks the PNG files that the renderer and WritePng leave on disk: their pixels, size and row
 * order, the frame at which they are taken, and what is logged when one cannot be written. A test
 * asks for a screenshot of a numbered frame, steps the engine that far, loads the file with
 * stb_image and deletes it. Images in memory start with the bottom row and files with the top one,
 * so Png::At turns the rows round and the tests can count from the bottom left.
 */
#include "engine/render/screenshot.h"

#include <stb_image.h>
#include <unistd.h>

#include <filesystem>

#include "render_fixture.h"

namespace {

using test::Rgb;

// The process id keeps test programs that run at the same time from sharing a file.
std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".png");
}

struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // top row first, as stored
    explicit Png(const std::filesystem::path& path) {
        int channels = 0;
        // The 4 asks stb_image for RGBA whatever the file holds, which fixes the size of the copy.
        // The buffer belongs to stb_image and is given back once copied.
        if (uint8_t* data = stbi_load(path.c_str(), &width, &height, &channels, 4)) {
            pixels.assign(data, data + size_t(width) * size_t(height) * 4);
            stbi_image_free(data);
        }
    }
    // Pixel at (x, y) counted from the bottom left, like screen points.
    Rgb At(int x, int y) const {
        // In an image 960 high, y 959 is stored row 0 and y 0 is row 959.
        const uint8_t* p = &pixels[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
};

// Takes the two bounds in either order, as a gradient may rise or fall, and widens them by 3 steps
// of 255 for rounding: 0.2 and 0.6 allow 48 to 156.
bool Between(int v, float a, float b) {
    float lo = std::min(a, b) * 255 - 3, hi = std::max(a, b) * 255 + 3;
    return v >= lo && v <= hi;
}

class Screenshot : public test::RenderTest {};

TEST_F(Screenshot, ARedBoxInTheMiddleOfTheViewUnderASkyGradient) {
    Add(engine::PrimitiveMesh::Box, {0, 0, 0}, test::kRed);
    auto path = TempFile("kestrum-red-box");
    renderer->RequestScreenshot(1, path.string());
    Frame();
    ASSERT_TRUE(std::filesystem::exists(path));
    Png png(path);
    std::filesystem::remove(path);
    ASSERT_EQ(png.width, 540);
    ASSERT_EQ(png.height, 960);

    Rgb middle = png.At(270, 480);
    EXPECT_GT(middle.r, 240);
    EXPECT_LT(middle.g, 15);
    EXPECT_LT(middle.b, 15);

    // Both top corners look upwards into the gradient between the horizon and the zenith colours.
    const auto& s = renderer->settings;
    for (int x : {0, 539}) {
        Rgb corner = png.At(x, 959);
        EXPECT_TRUE(Between(corner.r, s.skyHorizon.r, s.skyTop.r)) << corner.r;
        EXPECT_TRUE(Between(corner.g, s.skyHorizon.g, s.skyTop.g)) << corner.g;
        EXPECT_TRUE(Between(corner.b, s.skyHorizon.b, s.skyTop.b)) << corner.b;
        EXPECT_GT(corner.b, corner.r);
    }
    // Just past the box's edge is sky again.
    Rgb beside = png.At(PixelOf({0.8f, 0, -0.5f}).x, 480);
    EXPECT_GT(beside.b, beside.r);
}

// Frames count from 1, so a request for frame 3 leaves no file after two steps. The file is
// deleted after the third, so that a fourth step would show if it were written again.
TEST_F(Screenshot, IsTakenAtTheRequestedFrameOnlyOnce) {
    auto path = TempFile("kestrum-frame");
    renderer->RequestScreenshot(3, path.string());
    Frame();
    Frame();
    EXPECT_FALSE(std::filesystem::exists(path));
    Frame();
    ASSERT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
    Frame();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ScreenshotSize, FollowsTheWindowSize) {
    // Declared outside the try block and the scope below, so that it outlives the engine whose
    // renderer draws to it.
    std::unique_ptr<engine::Window> window;
    try {
        window = std::make_unique<engine::Window>(
            engine::WindowOptions{.width = 360, .height = 500, .offscreen = true});
    } catch (const std::exception& e) {
        FAIL() << "cannot render offscreen: " << e.what();
    }
    {
        engine::Engine engine;
        auto& renderer = engine.Add(std::make_unique<engine::Renderer>(*window));
        auto path = TempFile("kestrum-size");
        renderer.RequestScreenshot(1, path.string());
        engine.Step(1.f / 60);
        Png png(path);
        std::filesystem::remove(path);
        EXPECT_EQ(png.width, 360);
        EXPECT_EQ(png.height, 500);
        // 360 x 500 is wider than the portrait screen: the bars beside it stay black, the screen shows sky.
        EXPECT_EQ(png.At(0, 250).sum(), 0);
        // At a height of 500 the 1080 x 1920 screen is 500 * 1080 / 1920 = 281 wide, which leaves
        // bars of about 39 on each side: x 0 is in a bar and x 180 in the middle of the screen.
        EXPECT_GT(png.At(180, 250).sum(), 300);
    }
}

TEST(WritePng, ReportsWhatCannotBeWritten) {
    engine::log::SetQuiet(true);
    engine::log::ClearProblems();
    engine::Image broken;
    broken.width = broken.height = 4;
    // A 4 x 4 image needs 4 * 4 * 4 = 64 bytes, so the sizes disagree and nothing may be written.
    broken.pixels.resize(10);
    EXPECT_FALSE(engine::WritePng(TempFile("kestrum-broken").string(), broken));
    // This image is sound, so the second failure can only come from the folder.
    engine::Image fine;
    fine.width = fine.height = 1;
    fine.pixels = {1, 2, 3, 255};
    EXPECT_FALSE(engine::WritePng("/nonexistent-folder/shot.png", fine));
    ASSERT_EQ(engine::log::Problems().size(), 2u);
    EXPECT_NE(engine::log::Problems()[0].message.find("4x4 with 10 bytes"), std::string::npos);
    EXPECT_NE(engine::log::Problems()[1].message.find("/nonexistent-folder/shot.png"), std::string::npos);
}

TEST(WritePng, StoresTheTopRowFirst) {
    // Two rows, bottom-up: black at the bottom, white at the top.
    engine::Image image;
    image.width = 1;
    image.height = 2;
    image.pixels = {0, 0, 0, 255, 255, 255, 255, 255};
    auto path = TempFile("kestrum-rows");
    ASSERT_TRUE(engine::WritePng(path.string(), image));
    Png png(path);
    std::filesystem::remove(path);
    ASSERT_EQ(png.height, 2);
    // Each row is one pixel of 4 bytes, so byte 0 belongs to the stored top row and byte 4 to the
    // bottom one.
    EXPECT_EQ(png.pixels[0], 255);
    EXPECT_EQ(png.pixels[4], 0);
}

}  // namespace
