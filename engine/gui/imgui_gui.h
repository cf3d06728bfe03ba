#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/screen.h"
#include "engine/gui/gui.h"

struct ImDrawData;
struct ImGuiContext;

namespace engine {

struct InputEvent;

// The GUI over Dear ImGui, with its own context. It reads the frame's input events and produces ImDrawData
// for the renderer (positions in pixels from the top left, as ImGui draws) together with its font atlas.
class ImGuiGui : public Gui {
public:
    ImGuiGui();
    ~ImGuiGui() override;
    ImGuiGui(const ImGuiGui&) = delete;
    ImGuiGui& operator=(const ImGuiGui&) = delete;

    // What the renderer needs: the last pass's triangles and the font atlas they sample (RGBA, top row
    // first).
    struct FontTexture {
        const unsigned char* pixels = nullptr;
        int width = 0, height = 0;
    };
    const ImDrawData* drawData() const;
    FontTexture fontTexture() const;

    void BeginPass(Engine& engine) override;
    void EndPass() override;
    const GuiSkin& skin() const override { return skin_; }
    glm::vec2 screenSize() const override { return screenSize_; }
    void Box(const GuiRect& rect, const GuiStyle& style) override;
    void BeginArea(const GuiRect& rect) override;
    void EndArea() override;
    void BeginHorizontal() override;
    void EndHorizontal() override;
    void Space(float pixels) override;
    void Label(std::string_view text, const GuiStyle& style) override;
    bool Button(std::string_view text, const GuiStyle& style) override;
    bool TextField(std::string& text, const GuiStyle& style, float minWidth) override;

private:
    void Feed(const InputEvent& event);
    // Puts the next element or nested row beside the previous one when inside a row.
    void PlaceInRow();
    // Starts an element: the row's flow, its font size and a per-pass id so equal texts stay apart.
    void BeginElement(const GuiStyle& style);
    void EndElement();

    ImGuiContext* context_;
    GuiSkin skin_;
    glm::vec2 screenSize_ = kReferenceScreenSize;
    struct Row {
        bool first = true;
    };
    std::vector<Row> rows_;
    int nextId_ = 0;
    bool pressedThisPass_ = false;
    bool releaseNextPass_ = false;  // a press and release in one frame: held this pass, released the next
};

// The GUI of the engine's GUI pass when it is the ImGui one (what the renderer draws), or nullptr.
ImGuiGui* FindImGuiGui(Engine& engine);

}  // namespace engine
