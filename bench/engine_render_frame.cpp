// One frame of a busy level: 500 mesh renderers and 50 world-space text labels, drawn offscreen.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>

#include <glm/ext/matrix_transform.hpp>

#include "bench/support/allocation_counter.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/visual/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/visual/visuals.h"
#include "engine/render/window.h"

namespace {

constexpr int kMeshRenderers = 500;
constexpr int kLabels = 50;
constexpr int kGlyphsPerLabel = 12;

// A level-like scene, with the world labels a screen interface would hand over each frame.
struct BusyLevel {
    engine::Window window{engine::WindowOptions{.offscreen = true, .vsync = false}};
    engine::Engine engine;
    engine::Renderer* renderer;
    engine::Image atlas;
    std::vector<engine::UiDrawList> labels;
    std::vector<glm::mat4> labelPlaces;
    std::vector<engine::Transform*> movers;

    BusyLevel() {
        engine::log::SetQuiet(true);
        engine.Add(std::make_unique<engine::CameraBrain>());
        engine.Add(std::make_unique<engine::Visuals>());
        renderer = &engine.Add(std::make_unique<engine::Renderer>(window));
        auto scene = std::make_unique<engine::Scene>("Bench");
        auto& cameraObject = scene->CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition({0, 12, -18});
        cameraObject.transform().LookAt({0, 0, 6});
        cameraObject.AddComponent<engine::Camera>();
        const engine::PrimitiveMesh shapes[] = {engine::PrimitiveMesh::Box, engine::PrimitiveMesh::Sphere,
                                                engine::PrimitiveMesh::Capsule,
                                                engine::PrimitiveMesh::Cylinder, engine::PrimitiveMesh::Cone};
        for (int i = 0; i < kMeshRenderers; ++i) {
            auto& object = scene->CreateObject("Item");
            object.transform().SetPosition({float(i % 25) - 12, 0.5f, float(i / 25) * 1.5f});
            object.transform().SetLocalScale(glm::vec3(0.6f));
            auto& r = object.AddComponent<engine::MeshRenderer>();
            r.mesh = shapes[i % 5];
            r.material.baseColor = {0.3f + 0.1f * float(i % 7), 0.5f, 0.8f - 0.1f * float(i % 5), 1};
            r.material.outlineWidth = i % 4 == 0 ? 0.03f : 0;
            if (i % 10 == 0) movers.push_back(&object.transform());
        }
        engine.StartScene(std::move(scene));

        atlas.width = atlas.height = 64;
        atlas.pixels.assign(64 * 64 * 4, 255);
        labels.resize(kLabels);
        for (int l = 0; l < kLabels; ++l) {
            auto& list = labels[size_t(l)];
            for (int g = 0; g < kGlyphsPerLabel; ++g) {
                auto base = uint32_t(list.vertices.size());
                float x = float(g) * 10;
                glm::vec4 white{1, 1, 1, 1};
                list.vertices.push_back({{x, 0}, {0, 0}, white});
                list.vertices.push_back({{x + 9, 0}, {0.1f, 0}, white});
                list.vertices.push_back({{x + 9, 16}, {0.1f, 0.1f}, white});
                list.vertices.push_back({{x, 16}, {0, 0.1f}, white});
                list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            list.commands.push_back({&atlas, 0, uint32_t(list.indices.size())});
            labelPlaces.push_back(
                glm::translate(glm::mat4(1), glm::vec3(float(l % 10) * 2 - 10, 2, float(l / 10) * 6)) *
                glm::scale(glm::mat4(1), glm::vec3(0.02f)));
        }
        for (int i = 0; i < 5; ++i) Frame();  // uploads and caches warm up
    }

    void Submit() {
        float t = float(engine.time().time);
        for (size_t i = 0; i < movers.size(); ++i) movers[i]->SetLocalEulerAngles({0, t * 90 + float(i), 0});
        for (size_t l = 0; l < labels.size(); ++l) renderer->SubmitWorldUi(labels[l], labelPlaces[l]);
    }
    void Frame() {
        Submit();
        engine.Step(1.f / 60);
        window.Present();
    }
};

// Update and submit: the engine's frame (cameras, renderer) on the main thread; presenting, where the
// rasteriser finishes the frame, is left out.
void BM_FrameUpdateAndSubmit(benchmark::State& state) {
    BusyLevel level;
    for (auto _ : state) {
        level.Submit();
        level.engine.Step(1.f / 60);
        state.PauseTiming();
        level.window.Present();
        state.ResumeTiming();
    }
    state.counters["instances"] = double(level.renderer->stats().meshInstances);
    state.counters["batches"] = double(level.renderer->stats().meshBatches);
}
BENCHMARK(BM_FrameUpdateAndSubmit)->Unit(benchmark::kMillisecond);

// The same with the software rasteriser told to drop every primitive: on llvmpipe the main thread also sets
// up and bins each triangle, work a GPU does, which would otherwise hide the engine's own cost.
void BM_FrameUpdateAndSubmitWithoutRasterising(benchmark::State& state) {
    BusyLevel level;
    glEnable(GL_RASTERIZER_DISCARD);
    for (auto _ : state) {
        level.Submit();
        level.engine.Step(1.f / 60);
        state.PauseTiming();
        level.window.Present();
        state.ResumeTiming();
    }
    glDisable(GL_RASTERIZER_DISCARD);
}
BENCHMARK(BM_FrameUpdateAndSubmitWithoutRasterising)->Unit(benchmark::kMillisecond);

// The renderer's own work in a steady frame must not touch the heap. The software driver under it allocates
// through malloc while it transforms and bins the triangles, work a GPU does on the device: the renderer's
// own allocations are its C++ ones, and the driver's are counted beside them for information.
void BM_RendererHeapAllocationsPerFrame(benchmark::State& state) {
    BusyLevel level;
    size_t own = 0, all = 0;
    size_t frames = 0;
    for (auto _ : state) {
        const size_t newsBefore = bench::NewCount(), allBefore = bench::AllocationCount();
        level.Submit();
        level.renderer->Render(level.engine);
        own += bench::NewCount() - newsBefore;
        all += bench::AllocationCount() - allBefore;
        ++frames;
        state.PauseTiming();
        level.window.Present();
        state.ResumeTiming();
    }
    state.counters["allocations_per_frame"] = double(own) / double(frames);
    state.counters["driver_c_allocations_per_frame"] = double(all - std::min(all, own)) / double(frames);
    if (own != 0) state.SkipWithError("the renderer allocated on the heap in a steady frame");
}
BENCHMARK(BM_RendererHeapAllocationsPerFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
