/*
 * Runs one frame: sets up camera and sun, collects and draws the meshes, then layers particles,
 * world interfaces, debug lines, the screen interface and ImGui on top. Other systems submit
 * interface lists, billboards and lines before Render, which clears them at the end, so they must
 * be submitted again each frame. Meshes are sorted by a packed key so that equal neighbours become
 * one instanced batch. Gpu holds the OpenGL objects, the instance list and the batches.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/fx/fx_system.h"
#include "engine/fx/particle_effect.h"
#include "engine/render/gpu.h"
#include "engine/render/screenshot.h"
#include "engine/render/window.h"
#include "engine/ui/ui_system.h"
#include "engine/visual/directional_light.h"
#include "engine/visual/sky.h"
#include "engine/visual/mesh_renderer.h"
#include "engine/visual/visuals.h"

namespace engine {

namespace {

// Caches are scanned only every 60 frames, so an idle entry may outlive its limit by up to that
// long.
constexpr uint64_t kEvictEveryFrames = 60;
// Offset for custom meshes in the sort key, above the indices 0..5 of the six primitives.
constexpr uint32_t kFirstCustomMesh = 16;

glm::vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// Slot index in the high half and generation in the low half, so a new object in a reused slot
// does not find the old object's mesh. Slot 3, generation 5 gives (3 << 32) | 5.
uint64_t SlotKey(const Object& o) {
    return (uint64_t(o.slotIndex()) << 32) | o.slotGeneration();
}

// An orthographic box along the sun that covers `distance` units in front of the camera, moved in whole
// shadow-map texels so the shadows do not shimmer as the camera moves.
glm::mat4 SunViewProjection(const glm::vec3& travel, const glm::vec3& cameraPosition,
                            const glm::vec3& cameraForward, float distance, int mapSize) {
    float half = distance * 0.5f;
    // A look-at matrix breaks down when its up vector is parallel to the view direction, so a
    // nearly vertical sun uses the z axis.
    glm::vec3 up = std::abs(travel.y) > 0.99f ? glm::vec3{0, 0, 1} : glm::vec3{0, 1, 0};
    // The eye stays at the origin, so the texel grid moves with neither the camera nor the box;
    // following the camera here would undo the snapping below.
    glm::mat4 view = glm::lookAtLH(glm::vec3{0}, travel, up);
    glm::vec3 centre = glm::vec3(view * glm::vec4(cameraPosition + cameraForward * half, 1));
    // For a distance of 40 and a 1024 map, a texel is 40 / 1024 = 0.0390625 units. A centre at x =
    // 1 is 25.6 texels, floored to 25, and becomes 0.9765625.
    float texel = 2 * half / float(mapSize);
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;
    // The box reaches this far both ways along the light, so casters well outside the visible area
    // towards the sun still throw shadows into it.
    float depth = distance * 2;
    return glm::orthoLH_NO(centre.x - half, centre.x + half, centre.y - half, centre.y + half,
                           centre.z - depth, centre.z + depth) *
           view;
}

}  // namespace

Renderer::Renderer(Window& window) : window_(window), gpu_(std::make_unique<Gpu>()) {}

Renderer::~Renderer() = default;

// Keeps only a pointer: the list must stay alive and in place until Render has drawn it.
// SubmitWorldUi does the same but copies its matrix, and SubmitBillboards copies everything.
void Renderer::SubmitScreenUi(const UiDrawList& list) {
    screenUi_.push_back(&list);
}
void Renderer::SubmitWorldUi(const UiDrawList& list, const glm::mat4& canvasToWorld) {
    worldUi_.push_back({&list, canvasToWorld});
}
void Renderer::SubmitBillboards(std::span<const Billboard> billboards) {
    billboards_.insert(billboards_.end(), billboards.begin(), billboards.end());
}
void Renderer::DrawLine(const DebugLine& line) {
    // Lines sent while debug lines are hidden are dropped, not kept for later.
    if (debugLinesVisible) lines_.push_back(line);
}
void Renderer::AddDebugLineSource(std::function<void(std::vector<DebugLine>&)> source) {
    lineSources_.push_back(std::move(source));
}

// A new request replaces one still pending. The shot is taken in the first Render whose frame
// count has reached `frame`; an empty path means none is pending.
void Renderer::RequestScreenshot(uint64_t frame, std::string path) {
    screenshotFrame_ = frame;
    screenshotPath_ = std::move(path);
}

void Renderer::AfterInput(Engine& engine) {
    if (engine.input().GetKeyDown(debugLinesKey)) debugLinesVisible = !debugLinesVisible;
}

// The order here is the layering, as later passes draw over earlier ones. BuildInterface must come
// before both interface passes, since it resets the command count and fills the list they share.
void Renderer::Render(Engine& engine) {
    const uint64_t frame = engine.time().frameCount;
    const Visuals* visuals = engine.Find<Visuals>();
    const FrameView view = SetUpView(engine, visuals);
    DrawScene(view, visuals, frame);
    DrawParticles(engine, view);
    BuildInterface(engine);
    DrawWorldOverlays(view, frame);
    DrawScreenInterface(engine.input().screenSize(), frame);
    DrawGui(view);
    glDisable(GL_SCISSOR_TEST);
    stats_.meshInstances = gpu_->instances.size();
    stats_.meshBatches = gpu_->batches.size();
    stats_.debugLines = debugLinesVisible ? lines_.size() : 0;
    // Read after all layers are drawn, so the picture includes the interface and ImGui.
    if (!screenshotPath_.empty() && frame >= screenshotFrame_) TakeScreenshot(frame);
    ClearSubmissions();
    if (frame % kEvictEveryFrames == 0) gpu_->Evict(frame);
}

// Works out the viewport, camera matrices and sun for the frame. Without a camera it looks along
// +z from the origin with a 60 degree field of view; a DirectionalLight, if present, replaces the
// sun from the settings.
FrameView Renderer::SetUpView(Engine& engine, const Visuals* visuals) {
    const glm::vec2 reference = engine.input().screenSize();
    const ScreenRect rect = FitScreen(window_.drawableSize(), reference);
    FrameView view;
    view.origin = glm::ivec2(glm::round(rect.origin));
    // A tiny window could round to zero pixels, so each side is at least 1.
    view.size = glm::max(glm::ivec2(glm::round(rect.size)), glm::ivec2(1));
    glm::mat4 cameraView, projection;
    glm::vec3 cameraForward{0, 0, 1};
    if (const Camera* camera = Camera::main(engine)) {
        cameraView = camera->worldToCameraMatrix();
        projection = camera->projectionMatrix();
        const Transform& t = camera->transform();
        view.cameraPosition = t.position();
        cameraForward = t.forward();
        view.cameraRight = t.right();
        view.cameraUp = t.up();
    } else {
        cameraView = glm::lookAtLH(glm::vec3{0}, cameraForward, glm::vec3{0, 1, 0});
        projection = glm::perspectiveLH_NO(glm::radians(60.f), reference.x / reference.y, 0.3f, 1000.f);
    }
    view.viewProjection = projection * cameraView;

    glm::vec3 travel = settings.sunDirection;
    view.lightColor = Rgb(settings.sunColor);
    view.shadowStrength = settings.sunShadowStrength;
    if (const DirectionalLight* sun = visuals ? visuals->sun() : nullptr) {
        travel = sun->transform().forward();
        view.lightColor = Rgb(sun->color) * sun->intensity;
        view.shadowStrength = sun->shadowStrength;
    }
    // A zero direction cannot be normalised, so such a sun shines straight down.
    travel = glm::dot(travel, travel) > 0 ? glm::normalize(travel) : glm::vec3{0, -1, 0};
    view.toLight = -travel;
    // Must come before SunViewProjection, which snaps to texels of the size actually allocated
    // after clamping.
    gpu_->SizeShadowMap(settings.shadowMapSize);
    view.lightViewProjection = SunViewProjection(travel, view.cameraPosition, cameraForward,
                                                 settings.shadowDistance, gpu_->shadowMapSize);
    return view;
}

void Renderer::DrawScene(const FrameView& view, const Visuals* visuals, uint64_t frame) {
    if (visuals) {
        CollectMeshes(*visuals, frame);
    } else {
        // Without Visuals, last frame's instances and batches would otherwise be drawn again.
        gpu_->instances.clear();
        gpu_->batches.clear();
    }
    const glm::ivec2 drawable = window_.drawableSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Clearing obeys the scissor rectangle and the depth mask, so both are reset first. The whole
    // window is cleared, which leaves black bars where the fitted viewport does not reach.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawable.x, drawable.y);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gpu_->DrawShadowMap(view);

    glViewport(view.origin.x, view.origin.y, view.size.x, view.size.y);
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.origin.x, view.origin.y, view.size.x, view.size.y);
    // A copy, so a Sky overrides the colours for this frame without changing the settings.
    RenderSettings look = settings;
    if (const Sky* sky = visuals ? visuals->sky() : nullptr) {
        look.skyTop = sky->top;
        look.skyHorizon = sky->horizon;
        look.skyBottom = sky->bottom;
    }
    gpu_->DrawSky(glm::inverse(view.viewProjection), look);
    gpu_->DrawMeshes(view, look);
}

// Turns the mesh renderers into sorted instances and batches. The first loop refreshes custom
// meshes and builds the keys; the second writes one instance per entry and merges neighbours with
// equal keys.
void Renderer::CollectMeshes(const Visuals& visuals, uint64_t frame) {
    entries_.clear();
    const std::vector<MeshRenderer*>& renderers = visuals.meshRenderers();
    for (uint32_t i = 0; i < renderers.size(); ++i) {
        const MeshRenderer& r = *renderers[i];
        uint64_t mesh = uint64_t(r.mesh);
        if (r.mesh == PrimitiveMesh::Custom) {
            CustomMesh& custom = gpu_->customMeshes[SlotKey(r)];
            custom.lastFrame = frame;
            // A new cache entry starts at version 0 with no indices, so a renderer still at
            // version 0 uploads nothing and is skipped below.
            if (custom.version != r.meshVersion()) {
                custom.version = r.meshVersion();
                custom.failed = false;
                try {
                    custom.gpu.Upload(MakeMesh(r.vertices, r.indices), gpu_->instanceBuffer);
                } catch (const std::exception& e) {
                    // The version is already recorded, so a bad mesh is reported once and left out
                    // until its version changes.
                    custom.failed = true;
                    log::Error("{}: the mesh renderer's mesh is not drawn: {}", r.sceneObject().path(),
                               e.what());
                }
            }
            if (custom.failed || custom.gpu.indexCount == 0) continue;
            mesh = kFirstCustomMesh + r.slotIndex();
        }
        const Material& m = r.material;
        bool transparent = m.baseColor.a < 1;
        bool outline = m.outlineWidth > 0;
        // Bit 63 puts transparent meshes last, the mesh number sits from bit 8 up, and the low
        // bits hold lit, outline and shadow casting. An opaque, lit, shadow-casting primitive 2
        // without outline gives (2 << 8) | 4 | 1 = 517. Colours are left out because they travel
        // per instance and need not split a batch.
        uint64_t key = (uint64_t(transparent) << 63) | (mesh << 8) | (uint64_t(m.lit) << 2) |
                       (uint64_t(outline) << 1) | uint64_t(r.castShadows);
        entries_.push_back({key, i});
    }
    std::sort(entries_.begin(), entries_.end(), [](const DrawEntry& a, const DrawEntry& b) {
        // Equal keys fall back to the renderer's index, which keeps the drawing order the same
        // from frame to frame.
        return a.key != b.key ? a.key < b.key : a.renderer < b.renderer;
    });

    gpu_->instances.clear();
    gpu_->batches.clear();
    for (const DrawEntry& e : entries_) {
        const MeshRenderer& r = *renderers[e.renderer];
        const Material& m = r.material;
        auto first = uint32_t(gpu_->instances.size());
        const glm::mat4& model = r.transform().localToWorld();
        // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
        // scales a normal's x by 0.5.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        gpu_->instances.push_back(
            {model,
             {glm::vec4(normal[0], 0), glm::vec4(normal[1], 0), glm::vec4(normal[2], 0)},
             m.baseColor.rgba(),
             m.emissive.rgba(),
             glm::vec4(Rgb(m.outlineColor), m.outlineWidth)});
        // Each entry adds exactly one instance, so `first` is also this entry's index and first -
        // 1 the previous one. Keys A, A, B give a batch of two starting at 0 and a batch of one
        // starting at 2.
        if (!gpu_->batches.empty() && first > 0 && entries_[first - 1].key == e.key) {
            ++gpu_->batches.back().count;
            continue;
        }
        // The batch keeps this pointer; adding to an unordered_map does not move its elements, and
        // the mesh was marked as used this frame, so Evict leaves it alone.
        const GpuMesh* mesh = r.mesh == PrimitiveMesh::Custom ? &gpu_->customMeshes[SlotKey(r)].gpu
                                                              : &gpu_->primitives[size_t(r.mesh)];
        gpu_->batches.push_back(
            {mesh, first, 1, m.lit, m.outlineWidth > 0, r.castShadows, m.baseColor.a < 1});
    }
}

// Adds live particles behind the billboards submitted by others, then draws them all in one call;
// effects that are gone or disabled are skipped.
void Renderer::DrawParticles(Engine& engine, const FrameView& view) {
    if (const FxSystem* fx = engine.Find<FxSystem>())
        for (const Ref<ParticleEffect>& ref : fx->effects())
            if (const ParticleEffect* effect = ref.get(); effect && effect->isActiveAndEnabled())
                for (const Particle& p : effect->particles())
                    billboards_.push_back({p.position, effect->SizeOf(p), effect->ColorOf(p)});
    gpu_->DrawBillboards(view, billboards_);
}

void Renderer::BuildInterface(Engine& engine) {
    stats_.uiCommands = 0;
    interfaceBuilt_ = false;
    if (UiSystem* ui = engine.Find<UiSystem>()) {
        interface_.Clear();
        ui->BuildDrawList(interface_);
        interfaceBuilt_ = true;
    }
}

// Drawn with the depth test on so that the world can hide these layers; it is switched off at the
// end for the screen interface.
void Renderer::DrawWorldOverlays(const FrameView& view, uint64_t frame) {
    glEnable(GL_DEPTH_TEST);
    for (const WorldUi& ui : worldUi_)
        stats_.uiCommands += gpu_->DrawUi(*ui.list, view.viewProjection * ui.canvasToWorld, frame);
    // The screen interface's world canvases, hidden behind nearer objects like the rest of the world.
    for (size_t space = 0; space < interface_.worldMatrices.size() && interfaceBuilt_; ++space)
        stats_.uiCommands += gpu_->DrawUi(interface_, view.viewProjection * interface_.worldMatrices[space], frame,
                                          static_cast<int32_t>(space));
    CollectDebugLines();
    if (debugLinesVisible) gpu_->DrawLines(view, lines_);
    glDisable(GL_DEPTH_TEST);
}

// Maps the reference resolution onto the viewport with y = 0 at the bottom. Submitted lists come
// after the built interface and so cover it.
void Renderer::DrawScreenInterface(const glm::vec2& reference, uint64_t frame) {
    const glm::mat4 screen = glm::ortho(0.f, reference.x, 0.f, reference.y, -1.f, 1.f);
    if (interfaceBuilt_) stats_.uiCommands += gpu_->DrawUi(interface_, screen, frame);
    for (const UiDrawList* list : screenUi_) stats_.uiCommands += gpu_->DrawUi(*list, screen, frame);
}

void Renderer::DrawGui(const FrameView& view) {
    stats_.guiCommands = imguiSource_ ? gpu_->DrawImGui(imguiSource_(), view) : 0;
}

void Renderer::CollectDebugLines() {
    if (!debugLinesVisible) return;
    // A source that throws is logged and the others still run; lines it added before failing stay
    // in the list.
    for (auto& source : lineSources_) {
        try {
            source(lines_);
        } catch (const std::exception& e) {
            log::Error("a debug line source failed: {}", e.what());
        }
    }
}

void Renderer::ClearSubmissions() {
    screenUi_.clear();
    worldUi_.clear();
    billboards_.clear();
    lines_.clear();
}

// The path is cleared even if writing fails, so a failed screenshot is not tried again.
void Renderer::TakeScreenshot(uint64_t frame) {
    if (WritePng(screenshotPath_, ReadPixels()))
        log::Info("screenshot of frame {} written to {}", frame, screenshotPath_);
    screenshotPath_.clear();
}

// Reads the back buffer, so it must run before the window swaps. OpenGL delivers the bottom row
// first, and the image keeps that order.
Image Renderer::ReadPixels() const {
    glm::ivec2 size = window_.drawableSize();
    Image image;
    image.width = size.x;
    image.height = size.y;
    image.pixels.resize(size_t(size.x) * size_t(size.y) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return image;
}

}  // namespace engine
