/*
 * Checks a text label from layout to draw list: how many quads come out, where they land in the
 * label's rectangle and when the layout is computed again. The fixture builds a canvas with one
 * label and starts the scene; a test then edits the label and calls Draw, which fills a fresh list
 * without stepping a frame. Placement is judged by the bounding box of the list's vertices, with y
 * growing upwards. The UTF-8 test at the end needs no engine.
 */
#include "engine/ui/text_label.h"
#include "ui_fixture.h"

namespace {

using engine::TextAlignment;
using engine::TextLabel;
using engine::UiDrawList;

struct Box {
    // Starts inside out, so the first vertex sets both corners. An empty list leaves it that way,
    // so check for vertices separately.
    glm::vec2 min{1e9f}, max{-1e9f};
};

Box BoundsOf(const UiDrawList& list) {
    Box b;
    for (const auto& v : list.vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

// A label in a 400 x 200 box with its bottom-left corner at (100, 100).
class Text : public test::UiFixture {
protected:
    Text() {
        auto& canvas = NewCanvas("Canvas");
        // With both anchors and the pivot at zero, position is the bottom-left corner and size is
        // the full extent. The box therefore spans 100 to 500 in x and 100 to 300 in y, the edges
        // the tests below compare with.
        object = &AddElement(canvas, "Label", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200}});
        label = &object->AddComponent<TextLabel>();
        label->text = "Hello";
        label->fontSize = 40;
        // Comes last because it hands the finished scene to the engine; the object and label
        // pointers stay valid.
        Start();
    }
    UiDrawList Draw() {
        UiDrawList list;
        ui.BuildDrawList(list);
        return list;
    }

    engine::SceneObject* object = nullptr;
    TextLabel* label = nullptr;
};

TEST_F(Text, DrawsOneAtlasQuadPerVisibleGlyph) {
    label->text = "Hi you";  // the space has no quad
    const UiDrawList list = Draw();
    ASSERT_EQ(list.commands.size(), 1u);
    ASSERT_NE(list.commands[0].image, nullptr);
    EXPECT_EQ(list.commands[0].image->width, 1024);
    // Five visible letters at two triangles each give 30 indices. That they fit in one command
    // shows the glyphs share a texture.
    EXPECT_EQ(list.commands[0].indexCount, 5u * 6);
}

TEST_F(Text, LayoutIsKeptUntilTextSizeOrRectangleChanges) {
    Draw();
    const uint64_t first = label->layoutCount();
    EXPECT_EQ(first, 1u);
    Draw();
    object->transform().Translate({50, 0, 0});  // a move alone keeps the layout, the quads follow
    const Box moved = BoundsOf(Draw());
    EXPECT_EQ(label->layoutCount(), first);
    EXPECT_GE(moved.min.x, 150);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes pile up on one label and each costs exactly one layout, so the count runs from 1
    // to 6. The second draw after each change must leave it alone.
    const Change changes[] = {
        {"text", [&] { label->SetText("World"); }},
        {"font size", [&] { label->fontSize = 20; }},
        {"face", [&] { label->bold = true; }},
        {"alignment", [&] { label->alignment = TextAlignment::Left; }},
        {"rectangle",
         [&] {
             object->GetComponent<engine::RectTransform>()->SetSizeDelta({300, 200});
         }},
    };
    uint64_t expected = first;
    for (const Change& c : changes) {
        c.apply();
        Draw();
        EXPECT_EQ(label->layoutCount(), ++expected) << c.what;
        Draw();
        EXPECT_EQ(label->layoutCount(), expected) << c.what << ", unchanged since";
    }
    label->color = {1, 0, 0, 1};  // colour is no layout change
    Draw();
    EXPECT_EQ(label->layoutCount(), expected);
}

struct AlignCase {
    TextAlignment alignment;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
};

class TextAlign : public Text, public testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlign, PutsTheTextAgainstTheChosenEdges) {
    label->alignment = GetParam().alignment;
    const Box b = BoundsOf(Draw());
    // At font size 40 this allows 10 units between the glyphs and the edge they are aligned to.
    const float slack = 0.25f * label->fontSize;  // side bearings and the space above capitals
    EXPECT_GE(b.min.x, 100 - 1);
    EXPECT_LE(b.max.x, 500 + 1);
    EXPECT_GE(b.min.y, 100 - 1);
    EXPECT_LE(b.max.y, 300 + 1);
    switch (GetParam().column) {
        case 0:
            EXPECT_LT(b.min.x - 100, slack);
            break;
        case 1:
            // 300 is halfway between the edges at 100 and 500; the middle row below uses 200,
            // halfway between 100 and 300.
            EXPECT_NEAR((b.min.x + b.max.x) / 2, 300, slack);
            break;
        default:
            EXPECT_LT(500 - b.max.x, slack);
            break;
    }
    switch (GetParam().row) {
        case 0:
            EXPECT_LT(300 - b.max.y, slack);
            break;
        case 1:
            EXPECT_NEAR((b.min.y + b.max.y) / 2, 200, slack);
            break;
        default:
            EXPECT_LT(b.min.y - 100, slack);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextAlign,
    testing::Values(AlignCase{TextAlignment::TopLeft, 0, 0}, AlignCase{TextAlignment::Top, 1, 0},
                    AlignCase{TextAlignment::Right, 2, 1}, AlignCase{TextAlignment::Center, 1, 1},
                    AlignCase{TextAlignment::BottomLeft, 0, 2}, AlignCase{TextAlignment::BottomRight, 2, 2}));

TEST_F(Text, SecondLineGoesBelowTheFirst) {
    label->text = "Ab";
    const Box one = BoundsOf(Draw());
    label->text = "Ab\nAb";
    const Box two = BoundsOf(Draw());
    // The second line should add about 1.1 font sizes, 44 units here, give or take 12. The width
    // must not change, because both lines hold the same letters.
    EXPECT_NEAR((one.max.y - one.min.y) + label->fontSize * 1.1f, two.max.y - two.min.y,
                label->fontSize * 0.3f);
    EXPECT_NEAR(one.max.x - one.min.x, two.max.x - two.min.x, 1e-3f);
}

TEST_F(Text, OutlineDrawsFourOffsetCopiesBehindTheText) {
    label->text = "Go";
    label->outlineWidth = 3;
    label->outlineColor = {0, 0, 0, 1};
    label->color = {1, 1, 1, 1};
    const UiDrawList list = Draw();
    ASSERT_EQ(list.vertices.size(), 5u * 2 * 4);
    // Two glyphs of four vertices make 8 per copy. Four outline copies fill vertices 0 to 31 and
    // the text itself 32 to 39; later quads cover earlier ones, so this order keeps the outline
    // behind.
    for (size_t i = 0; i < 32; ++i) EXPECT_EQ(list.vertices[i].color, glm::vec4(0, 0, 0, 1));
    for (size_t i = 32; i < 40; ++i) EXPECT_EQ(list.vertices[i].color, glm::vec4(1));
    // Both indices are the same corner of the "G", so their difference is the first copy's offset:
    // the outline width along each axis.
    EXPECT_EQ(list.vertices[0].position, list.vertices[32].position + glm::vec2(3, 3));
}

TEST_F(Text, EmptyTextDrawsNothing) {
    label->text = "";
    EXPECT_TRUE(Draw().vertices.empty());
}

TEST(Utf8, DecodesCodePointsAndReplacesMalformedBytes) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xFF\xC3";
    std::vector<char32_t> got;
    // NextCodePoint moves i past what it read, so the loop has no step of its own. It must advance
    // on malformed bytes too, or the loop would not end. Here FF can start no sequence and the
    // final C3 lacks its second byte; each yields one U+FFFD.
    for (size_t i = 0; i < text.size();) got.push_back(engine::NextCodePoint(text, i));
    EXPECT_EQ(got, (std::vector<char32_t>{U'a', U'\u00E9', U'\u20AC', U'\uFFFD', U'\uFFFD'}));
}

}  // namespace
