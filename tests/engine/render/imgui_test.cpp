#include <imgui.h>

#include "render_fixture.h"

namespace {

using test::Rgb;

// Dear ImGui output built here the way the debug GUI builds it: its own context, its display the screen.
class ImGuiDrawing : public test::RenderTest {
protected:
    void SetUp() override {
        test::RenderTest::SetUp();
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // no imgui.ini in the working folder
        io.DisplaySize = {1080, 1920};
        io.Fonts->GetTexDataAsRGBA32(&font, &fontWidth, &fontHeight);
        renderer->SetImGuiSource([this] {
            return engine::ImGuiFrame{ImGui::GetDrawData(), font, fontWidth, fontHeight};
        });
    }
    void TearDown() override {
        test::RenderTest::TearDown();
        ImGui::DestroyContext(context);
    }
    ImGuiContext* context = nullptr;
    unsigned char* font = nullptr;
    int fontWidth = 0, fontHeight = 0;
};

TEST_F(ImGuiDrawing, TrianglesShowFromTheTopLeftAndStayInsideTheirClipRectangles) {
    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetForegroundDrawList();
    list->AddRectFilled({0, 0}, {200, 200}, IM_COL32(0, 255, 0, 255));
    list->PushClipRect({400, 0}, {600, 200});
    list->AddRectFilled({400, 0}, {800, 200}, IM_COL32(0, 0, 255, 255));
    list->PopClipRect();
    ImGui::Render();
    Frame();
    EXPECT_EQ(renderer->stats().guiCommands, 2u);
    // Display (100, 100) from the top left is reference (100, 1820), window (50, 910) at half scale.
    Rgb topLeft = At({50, 910});
    EXPECT_GT(topLeft.g, 240);
    EXPECT_LT(topLeft.r + topLeft.b, 20);
    EXPECT_LT(At({50, 50}).g, 240);  // the bottom of the screen is untouched
    Rgb clipped = At({250, 910}), cut = At({350, 910});
    EXPECT_GT(clipped.b, 240);
    EXPECT_LT(clipped.r + clipped.g, 20);
    EXPECT_GT(cut.r, 60);  // sky, not the rectangle's pure blue
}

TEST_F(ImGuiDrawing, NoDrawDataDrawsNothing) {
    renderer->SetImGuiSource([] { return engine::ImGuiFrame{}; });
    Frame();
    EXPECT_EQ(renderer->stats().guiCommands, 0u);
}

}  // namespace
