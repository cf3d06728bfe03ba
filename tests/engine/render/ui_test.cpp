/*
 * Checks how interface triangles reach the picture, both as lists handed straight to the renderer
 * and as canvases that the interface system turns into lists. Most tests fill a UiDrawList with
 * AddQuad, submit it before Frame() and read pixels back. Screen lists are in reference pixels,
 * counted from the bottom left and shown at half scale in the window; world lists come with a
 * matrix that places them in the scene.
 */
#include <glm/ext/matrix_transform.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "render_fixture.h"

namespace {

using test::Rgb;

// A quad of reference-screen pixels, optionally textured.
void AddQuad(engine::UiDrawList& list, glm::vec2 min, glm::vec2 max, glm::vec4 color,
             const engine::Image* image) {
    // Indices count from the start of the whole list, so a second quad starts at 4 and uses 4, 5,
    // 6 and 4, 6, 7.
    auto base = uint32_t(list.vertices.size());
    list.vertices.push_back({min, {0, 0}, color});
    list.vertices.push_back({{max.x, min.y}, {1, 0}, color});
    list.vertices.push_back({max, {1, 1}, color});
    list.vertices.push_back({{min.x, max.y}, {0, 1}, color});
    // The command must be added before the indices, while indices.size() is still the place where
    // its six begin.
    list.commands.push_back({image, uint32_t(list.indices.size()), 6});
    list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

engine::Image Solid(uint8_t r, uint8_t g, uint8_t b) {
    engine::Image image;
    image.width = image.height = 2;
    // Two by two pixels of 4 bytes each.
    image.pixels.resize(16);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = r;
        image.pixels[i + 1] = g;
        image.pixels[i + 2] = b;
        image.pixels[i + 3] = 255;
    }
    return image;
}

class Interface : public test::RenderTest {};

TEST_F(Interface, ScreenTrianglesDrawOverTheSceneInReferencePixels) {
    Add(engine::PrimitiveMesh::Box, {0, 0, 0}, test::kRed);
    engine::Image green = Solid(0, 255, 0);
    engine::UiDrawList list;
    // The quad's centre (540, 960) is window pixel (270, 480). With white vertex colours the
    // image's green must come through unchanged.
    AddQuad(list, {440, 860}, {640, 1060}, {1, 1, 1, 1}, &green);  // over the box in the middle
    AddQuad(list, {0, 0}, {200, 200}, {0, 0, 1, 1}, nullptr);      // bottom left, flat colour
    renderer->SubmitScreenUi(list);
    Frame();
    EXPECT_EQ(renderer->stats().uiCommands, 2u);
    Rgb middle = At({270, 480});
    EXPECT_GT(middle.g, 240);
    EXPECT_LT(middle.r, 15);
    Rgb corner = At({50, 50});  // reference (100, 100) at half scale
    EXPECT_GT(corner.b, 240);
    EXPECT_LT(corner.r + corner.g, 20);
}

TEST_F(Interface, AnImageIsUploadedOncePerVersion) {
    engine::Image image = Solid(0, 255, 0);
    engine::UiDrawList list;
    AddQuad(list, {0, 0}, {1080, 1920}, {1, 1, 1, 1}, &image);
    // The list is submitted anew for each frame in which it should show.
    auto frame = [&] {
        renderer->SubmitScreenUi(list);
        Frame();
        return At({270, 480});
    };
    EXPECT_GT(frame().g, 240);
    // New pixels in the same buffer under the same version: the uploaded texture is reused.
    const engine::Image magenta = Solid(255, 0, 255);
    std::copy(magenta.pixels.begin(), magenta.pixels.end(), image.pixels.begin());
    EXPECT_GT(frame().g, 240);
    // The version is what makes the renderer upload again, so code that changes an image's pixels
    // has to raise it.
    ++image.version;
    Rgb changed = frame();
    EXPECT_GT(changed.r, 240);
    EXPECT_LT(changed.g, 15);
}

TEST_F(Interface, WorldCanvasesArePlacedInTheWorldAndHiddenBehindNearerSurfaces) {
    engine::UiDrawList label;
    AddQuad(label, {0, 0}, {100, 100}, {0, 0, 1, 1}, nullptr);
    // 100 canvas pixels make one world unit; the label spans (-1..0, 0..1) at z = 0.
    glm::mat4 canvasToWorld =
        glm::translate(glm::mat4(1), glm::vec3(-1, 0, 0)) * glm::scale(glm::mat4(1), glm::vec3(0.01f));
    // The box spans x -0.5..0 and y 0..0.5, with its front at z -1.25. Seen from z -5, that front
    // hides the label as far as x -0.5 * 5 / 3.75 = -0.67, so the point at -0.8 stays in view.
    Add(engine::PrimitiveMesh::Box, {-0.25f, 0.25f, -1}, test::kRed)
        .transform()
        .SetLocalScale(glm::vec3(0.5f));
    renderer->SubmitWorldUi(label, canvasToWorld);
    Frame();
    Rgb shown = At(PixelOf({-0.8f, 0.8f, 0}));
    EXPECT_GT(shown.b, 240);
    EXPECT_LT(shown.r, 15);
    Rgb covered = At(PixelOf({-0.25f, 0.25f, -1.25f}));
    EXPECT_GT(covered.r, 240);
}

TEST_F(Interface, TheScreenInterfacesWorldCanvasesAreDrawnInTheWorldNotOverTheScreen) {
    // The fixture's engine has no interface system of its own, and without one the canvas would
    // not be drawn.
    engine::AddScreenInterface(*engine);
    auto& canvasObject = scene->CreateObject("WorldCanvas");
    canvasObject.transform().SetLocalScale(glm::vec3(0.01f));  // 100 canvas units per world unit
    canvasObject.AddComponent<engine::Canvas>().SetRenderMode(engine::CanvasRenderMode::World);
    canvasObject.AddComponent<engine::RectTransform>().SetSizeDelta({100, 100});
    auto& panel = canvasObject.AddChild("Panel");
    auto& rect = panel.AddComponent<engine::RectTransform>();
    // Anchors at (0, 0) and (1, 1) tie the panel to the whole canvas, which is 100 * 0.01 = 1
    // world unit wide.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    panel.AddComponent<engine::UiImage>().color = {0, 0, 1, 1};
    Frame();
    // A unit square around the world origin; were it drawn as screen pixels it would sit in the bottom left.
    Rgb shown = At(PixelOf({0.3f, 0.3f, 0}));
    EXPECT_GT(shown.b, 240);
    EXPECT_LT(shown.r, 15);
    Rgb corner = At({2, 2});
    EXPECT_LT(corner.b, 240) << "nothing of the canvas lands at the screen's origin";

    // Its front face is at z -1 - 0.2 = -1.2, between the camera and the canvas.
    Add(engine::PrimitiveMesh::Box, {0.3f, 0.3f, -1}, test::kRed).transform().SetLocalScale(glm::vec3(0.4f));
    Frame();
    EXPECT_GT(At(PixelOf({0.3f, 0.3f, -1.2f})).r, 240) << "a nearer box hides the canvas";
}

TEST_F(Interface, AListPointingPastItsVerticesIsReportedAndNotDrawn) {
    engine::UiDrawList list;
    AddQuad(list, {0, 0}, {1080, 1920}, {0, 0, 0, 1}, nullptr);
    // The quad has only vertices 0 to 3. One bad index must drop the whole list, so no command is
    // counted and the scene shows where the black quad would have covered the screen.
    list.indices[2] = 99;
    renderer->SubmitScreenUi(list);
    Frame();
    EXPECT_EQ(renderer->stats().uiCommands, 0u);
    EXPECT_GT(At({270, 480}).sum(), 300);
    ASSERT_EQ(engine::log::Problems().size(), 1u);
    EXPECT_NE(engine::log::Problems()[0].message.find("past its vertices"), std::string::npos);
}

}  // namespace
