/*
 * Checks the draw list built from the canvases: the vertices, the indices and the commands that
 * say what is drawn, in which order and in which space. The tests set up canvases and images, call
 * Start and then BuildDrawList, which replaces the contents of a list used before. Draw order is
 * read from vertex colours, four vertices to a quad, because flat quads of one space share a
 * command; shape is read from the bounds of a command's vertices. Changes made between two builds
 * must show in the second.
 */
#include <algorithm>
#include <functional>

#include "engine/ui/button.h"
#include "ui_fixture.h"

namespace {

using engine::UiDrawList;

// Starts inside out, so the first vertex sets both corners. A command without indices would leave
// min above max.
struct Bounds {
    glm::vec2 min{1e9f}, max{-1e9f};
};

// The bounds of the vertices a command draws.
Bounds BoundsOf(const UiDrawList& list, const engine::UiDrawCommand& c) {
    Bounds b;
    // A command names a range of indices, not of vertices, so each position is looked up through
    // the index list.
    for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
        b.min = glm::min(b.min, list.vertices[list.indices[i]].position);
        b.max = glm::max(b.max, list.vertices[list.indices[i]].position);
    }
    return b;
}

using DrawList = test::UiFixture;

TEST_F(DrawList, ImageDrawsItsRectangleInScreenPixelsWithItsColour) {
    auto& canvas = NewCanvas("Canvas");
    // With the first three pairs at zero, the position 10,20 is the rectangle's low corner, and
    // adding the size 200 x 100 gives the far corner 210,120.
    auto& image = *AddImage(canvas, "E", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 100}})
                       .GetComponent<engine::UiImage>();
    image.color = {1, 0, 0, 0.5f};
    Start();
    UiDrawList list;
    ui.BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 1u);
    const auto& c = list.commands[0];
    EXPECT_EQ(c.image, nullptr);
    EXPECT_EQ(c.space, engine::kScreenSpace);
    // Two triangles of three indices each, sharing the quad's four vertices.
    EXPECT_EQ(c.indexCount, 6u);
    const Bounds b = BoundsOf(list, c);
    EXPECT_EQ(b.min, glm::vec2(10, 20));
    EXPECT_EQ(b.max, glm::vec2(210, 120));
    for (const auto& v : list.vertices) EXPECT_EQ(v.color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_TRUE(list.worldMatrices.empty());
}

TEST_F(DrawList, CanvasesGoBackToFrontAndChildrenOverParents) {
    auto& top = NewCanvas("Top", 3);
    AddImage(top, "TopImage", {.size = {10, 10}}).GetComponent<engine::UiImage>()->color = {0, 0, 1, 1};
    auto& bottom = NewCanvas("Bottom", 1);
    auto& parent = AddImage(bottom, "Parent", {.size = {10, 10}});
    parent.GetComponent<engine::UiImage>()->color = {1, 0, 0, 1};
    AddImage(parent, "Child", {.size = {10, 10}}).GetComponent<engine::UiImage>()->color = {0, 1, 0, 1};
    auto& hidden = AddImage(bottom, "Hidden", {.size = {10, 10}});
    Start();
    hidden.SetActive(false);
    UiDrawList list;
    ui.BuildDrawList(list);
    // Flat-colour quads merge into one command; the vertex order shows the draw order.
    ASSERT_EQ(list.commands.size(), 1u);
    // Three quads of four vertices: Parent from 0, Child from 4, TopImage from 8. Hidden would
    // make it 16. Bottom was created after Top, so its quads come first through the lower sort
    // order alone.
    ASSERT_EQ(list.vertices.size(), 12u);
    EXPECT_EQ(list.vertices[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(list.vertices[4].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(list.vertices[8].color, glm::vec4(0, 0, 1, 1));
}

TEST_F(DrawList, CanvasesKeepTheirDrawOrderThroughTreeChangesAndNewSortOrders) {
    auto& top = NewCanvas("Top", 3);
    AddImage(top, "TopImage", {.size = {10, 10}}).GetComponent<engine::UiImage>()->color = {0, 0, 1, 1};
    auto& bottom = NewCanvas("Bottom", 1);
    AddImage(bottom, "BottomImage", {.size = {10, 10}}).GetComponent<engine::UiImage>()->color = {1, 0, 0, 1};
    Start();
    UiDrawList list;
    // Builds the list anew and returns the colour of the quad drawn first, which belongs to the
    // lowest canvas. No Frame runs between a change and this call, so building the list has to
    // notice the change. On an empty list at() throws instead of reading past the end.
    auto firstColour = [&] {
        ui.BuildDrawList(list);
        return list.vertices.at(0).color;
    };
    EXPECT_EQ(firstColour(), glm::vec4(1, 0, 0, 1));
    AddElement(top, "Extra", {});  // the trees are read again
    EXPECT_EQ(firstColour(), glm::vec4(1, 0, 0, 1)) << "read again, the trees keep their order";
    bottom.GetComponent<engine::Canvas>()->SetSortOrder(5);
    EXPECT_EQ(firstColour(), glm::vec4(0, 0, 1, 1)) << "a new sort order sorts them again";
    AddElement(bottom, "Extra", {});
    EXPECT_EQ(firstColour(), glm::vec4(0, 0, 1, 1)) << "and a later read follows it";
}

TEST_F(DrawList, WorldCanvasComesFirstInItsOwnSpace) {
    auto& screen = NewCanvas("Screen");
    AddImage(screen, "Overlay", {});
    auto& world = Scene().CreateObject("World");
    world.AddComponent<engine::RectTransform>().SetSizeDelta({4, 2});
    world.AddComponent<engine::Canvas>().SetRenderMode(engine::CanvasRenderMode::World);
    world.transform().SetPosition({5, 1, 3});
    world.transform().SetLocalScale(glm::vec3(0.01f));
    // Anchored from 0,0 to 1,1 with no size of its own, the label fills the 4 x 2 canvas. Around
    // the centre that is -2,-1 to 2,1; the scale of 0.01 stays in the matrix and does not show in
    // the vertices.
    AddImage(world, "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Start();
    UiDrawList list;
    ui.BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 2u);
    ASSERT_EQ(list.worldMatrices.size(), 1u);
    // For a world canvas the space is an index into worldMatrices. The differing spaces also keep
    // the two flat quads from merging into one command.
    EXPECT_EQ(list.commands[0].space, 0);
    EXPECT_EQ(list.commands[1].space, engine::kScreenSpace);
    EXPECT_EQ(list.worldMatrices[0], world.transform().localToWorld());
    const Bounds b = BoundsOf(list, list.commands[0]);  // canvas units, through the inverse of its matrix
    EXPECT_NEAR(b.min.x, -2, 1e-4f);
    EXPECT_NEAR(b.min.y, -1, 1e-4f);
    EXPECT_NEAR(b.max.x, 2, 1e-4f);
    EXPECT_NEAR(b.max.y, 1, 1e-4f);
    EXPECT_EQ(world.transform().position(), glm::vec3(5, 1, 3)) << "a world canvas keeps its place";
}

TEST_F(DrawList, FillAndPressedTintShapeTheQuad) {
    auto& canvas = NewCanvas("Canvas");
    auto& object = AddImage(canvas, "Bar", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 50}});
    auto& image = *object.GetComponent<engine::UiImage>();
    image.fillMethod = engine::FillMethod::Horizontal;
    // A quarter of the 400 px width leaves a quad of 100 x 50. The press at 10,10 falls within it.
    image.fillAmount = 0.25f;
    auto& button = object.AddComponent<engine::Button>();
    button.pressedScale = 1;  // the quad's own shape, not the press-down
    Start();
    Down({10, 10});
    Frame();
    UiDrawList list;
    ui.BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 1u);
    const Bounds b = BoundsOf(list, list.commands[0]);
    EXPECT_EQ(b.max, glm::vec2(100, 50));
    // Vertex 2 is the far upper corner. Its u stops at 0.25 as well, so the picture is cut off and
    // not squeezed into the smaller quad.
    EXPECT_EQ(list.vertices[2].uv, glm::vec2(0.25f, 1));
    EXPECT_EQ(list.vertices[0].color, button.pressedColor.rgba());

    image.SetFillAmount(0);
    ui.BuildDrawList(list);
    EXPECT_TRUE(list.commands.empty());
}

// After a hierarchy change, trees that look the same may be kept as read: every change to the objects or
// components of one must still show in the next list, whatever changed in the others.
TEST_F(DrawList, EveryChangeToTheTreesShowsInTheNextList) {
    auto& canvas = NewCanvas("Canvas");
    auto& other = NewCanvas("Other", 1);
    auto& box = AddElement(canvas, "Box", {.size = {10, 10}});
    // Set by one step and used by the next, so the steps must run in the order listed.
    engine::SceneObject* inner = nullptr;
    Start();
    Frame();
    struct Step {
        const char* what;
        std::function<void()> change;
        // Total expected after the step, counted over both canvases. Box starts without an image,
        // so the count begins at 0.
        size_t quads;
    };
    const Step steps[] = {
        {"an image joins the box", [&] { box.AddComponent<engine::UiImage>(); }, 1},
        {"another canvas gains an image", [&] { AddImage(other, "Far", {}); }, 2},
        {"the box's image goes", [&] { engine.Destroy(*box.GetComponent<engine::UiImage>()); }, 1},
        {"a new image takes its place", [&] { box.AddComponent<engine::UiImage>(); }, 2},
        {"an element joins under the box", [&] { inner = &AddImage(box, "Inner", {}); }, 3},
        {"it moves to the other canvas", [&] { inner->transform().SetParent(&other.transform()); }, 3},
        {"the other canvas goes under the box",
         [&] { other.transform().SetParent(&box.transform()); }, 3},
        {"the box goes with all below it", [&] { engine.Destroy(box); }, 0},
    };
    UiDrawList list;
    for (const Step& step : steps) {
        step.change();
        Frame();
        ui.BuildDrawList(list);
        EXPECT_EQ(list.vertices.size(), step.quads * 4) << step.what;
    }
}

TEST_F(DrawList, TransparentRaycastAreaDrawsNothing) {
    auto& canvas = NewCanvas("Canvas");
    // Zero alpha drops the quad from the list, yet the image must still catch a hit at the screen
    // centre.
    AddImage(canvas, "Area", {}).GetComponent<engine::UiImage>()->color.a = 0;
    Start();
    UiDrawList list;
    ui.BuildDrawList(list);
    EXPECT_TRUE(list.vertices.empty());
    ui.UpdateLayout();
    EXPECT_NE(ui.Raycast({540, 960}), nullptr);
}

}  // namespace
