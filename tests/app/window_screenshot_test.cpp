// The real program in a real window (under Xvfb), photographed: colours at known places, not golden images.
#include <gtest/gtest.h>

#include <stb_image.h>

#include "run_kestrum.h"

namespace {

struct Pixel {
    int r, g, b;
};

TEST(WindowScreenshot, TheLobbyShowsItsGreenStartButtonUnderTheSky) {
    const auto dir = test::ScratchDir("window_screenshot");
    const auto shot = dir / "lobby.png";
    // Frame 120 is well into the first level's lobby whatever the real frame times are.
    const auto run = test::RunCommand("xvfb-run -a " + test::KestrumPath() + " --window 540x960 --frames 130" +
                                      " --content " + std::string(KESTRUM_SOURCE_DIR) + "/content --save " +
                                      (dir / "save.db").string() + " --analytics " + (dir / "e.jsonl").string() +
                                      " --screenshot " + shot.string() + " --screenshot-frame 120");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no screenshot: " << run.output;
    ASSERT_EQ(width, 540);
    ASSERT_EQ(height, 960);
    auto at = [&](int x, int yFromTop) {
        const unsigned char* p = pixels + (size_t(yFromTop) * size_t(width) + size_t(x)) * 3;
        return Pixel{p[0], p[1], p[2]};
    };
    // The start button sits 600 reference pixels below the centre of the 1080 x 1920 screen, shown at half size.
    const Pixel button = at(270 - 60, 480 + 300);
    const Pixel floorBeside = at(40, 480 + 300);  // the lobby's floor, left of the button
    EXPECT_GT(button.g, button.r + 40) << button.r << "," << button.g << "," << button.b;
    EXPECT_GT(button.g, button.b + 40);
    EXPECT_GT(floorBeside.r, button.r + 40) << "the button's deep green stands out from the lighter floor: "
                                            << floorBeside.r << "," << floorBeside.g << "," << floorBeside.b;
    const Pixel sky = at(8, 8);
    EXPECT_GE(sky.b, sky.r) << "the top corner is sky: " << sky.r << "," << sky.g << "," << sky.b;
    EXPECT_LT(sky.g, button.g);
    stbi_image_free(pixels);
}

}  // namespace
