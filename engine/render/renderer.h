#pragma once
#include <functional>
#include <glm/mat4x4.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/debug_line.h"
#include "engine/core/color.h"
#include "engine/core/image.h"
#include "engine/core/system.h"
#include "engine/input/input.h"
#include "engine/render/render_settings.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class Window;
class Visuals;
struct FrameView;
struct Gpu;
}  // namespace engine
struct ImDrawData;
namespace engine {


struct Billboard {
    glm::vec3 position{0};
    float size = 1;
    Color color{1, 1, 1, 1};
};

// One frame of Dear ImGui output: its draw data (pixels from the top left of its display) and the font
// atlas the triangles sample (RGBA, top row first). A null draw data draws nothing.
struct ImGuiFrame {
    const ImDrawData* drawData = nullptr;
    const uint8_t* fontPixels = nullptr;
    int fontWidth = 0, fontHeight = 0;
};

// What the last frame drew, for tests and the debug window.
struct RenderStats {
    size_t meshInstances = 0;
    size_t meshBatches = 0;
    size_t uiCommands = 0;
    size_t guiCommands = 0;
    size_t debugLines = 0;
};

// Draws the frame in the Render hook, in passes: the view (camera and sun), the scene (shadow map, sky,
// shadowed and fogged meshes of the engine's Visuals batched by mesh and material, their outlines), particles
// (the effects system's live effects) and other billboards, world-space interface and debug lines, the
// screen interface (the engine's UiSystem, then submitted lists), the debug GUI, and a requested screenshot.
// Needs the window's OpenGL context. Submissions hold for the next Render only: make them earlier in the
// frame (late updates, cameras, or a system added before the renderer).
class Renderer : public System {
public:
    explicit Renderer(Window& window);
    ~Renderer() override;

    RenderSettings settings;
    Key debugLinesKey = Key::F4;  // F3 opens the debug window
    bool debugLinesVisible = false;

    void AfterInput(Engine& engine) override;
    void Render(Engine& engine) override;

    // The draw list must stay unchanged until this frame is rendered.
    void SubmitScreenUi(const UiDrawList& list);
    // A world canvas: `canvasToWorld` places its pixels in the world.
    void SubmitWorldUi(const UiDrawList& list, const glm::mat4& canvasToWorld);
    void SubmitBillboards(std::span<const Billboard> billboards);
    // One segment for this frame's debug lines, drawn while they are switched on.
    void DrawLine(const DebugLine& line);
    // Called every frame the debug lines are shown, to append its segments (physics shapes, nav mesh, ...).
    void AddDebugLineSource(std::function<void(std::vector<DebugLine>&)> source);
    // The debug GUI's Dear ImGui triangles, drawn last over the screen each frame (the GUI pass must run
    // before the renderer's Render hook for them to be this frame's).
    void SetImGuiSource(std::function<ImGuiFrame()> source) { imguiSource_ = std::move(source); }

    // Writes the frame numbered `frame` (or the first one drawn after it) as a PNG to `path`.
    void RequestScreenshot(uint64_t frame, std::string path);
    // The pixels drawn so far this frame, rows bottom-up, the window's drawable size.
    Image ReadPixels() const;

    const RenderStats& stats() const { return stats_; }

private:
    struct DrawEntry {
        uint64_t key;
        uint32_t renderer;
    };
    struct WorldUi {
        const UiDrawList* list;
        glm::mat4 canvasToWorld;
    };

    // The passes, in drawing order.
    FrameView SetUpView(Engine& engine, const Visuals* visuals);
    void DrawScene(const FrameView& view, const Visuals* visuals, uint64_t frame);
    void DrawParticles(Engine& engine, const FrameView& view);
    // Lays out the screen interface and takes its triangles for the interface passes below.
    void BuildInterface(Engine& engine);
    void DrawWorldOverlays(const FrameView& view, uint64_t frame);
    void DrawScreenInterface(const glm::vec2& reference, uint64_t frame);
    void DrawGui(const FrameView& view);
    void TakeScreenshot(uint64_t frame);

    void CollectMeshes(const Visuals& visuals, uint64_t frame);
    void CollectDebugLines();
    void ClearSubmissions();

    Window& window_;
    std::unique_ptr<Gpu> gpu_;
    std::vector<DrawEntry> entries_;
    std::vector<const UiDrawList*> screenUi_;
    std::vector<WorldUi> worldUi_;
    std::vector<Billboard> billboards_;
    UiDrawList interface_;  // the UiSystem's triangles of this frame
    std::vector<DebugLine> lines_;
    std::vector<std::function<void(std::vector<DebugLine>&)>> lineSources_;
    std::function<ImGuiFrame()> imguiSource_;
    uint64_t screenshotFrame_ = 0;
    std::string screenshotPath_;
    RenderStats stats_;
    bool interfaceBuilt_ = false;  // interface_ holds this frame's UiSystem triangles
};

}  // namespace engine
