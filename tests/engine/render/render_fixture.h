/*
 * Gives rendering tests a running engine and the helpers to place meshes, step a frame and read
 * its pixels. A test changes the scene, calls Frame() and then compares At(PixelOf(point)) with
 * the colour it expects there. The window and the engine are owned here; renderer, scene and
 * camera point into the engine and must not be used after TearDown().
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/visual/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/visual/visuals.h"

namespace test {

struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

// An offscreen window with a renderer and a main camera at (0, 0, -5) looking along +z. Without a GL
// context every test fails: rendering is never skipped silently.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetQuiet(true);
        // The list of problems outlives a test, and some tests expect an exact count, so it has to
        // start empty.
        engine::log::ClearProblems();
        try {
            window =
                std::make_unique<engine::Window>(engine::WindowOptions{.offscreen = true, .vsync = false});
        } catch (const std::exception& e) {
            // FAIL() returns from SetUp(); GoogleTest then skips the test body but still runs
            // TearDown(), where resetting the empty pointers does nothing.
            FAIL() << "cannot render offscreen: " << e.what();
        }
        engine = std::make_unique<engine::Engine>();
        engine->Add(std::make_unique<engine::CameraBrain>());
        engine->Add(std::make_unique<engine::Visuals>());
        renderer = &engine->Add(std::make_unique<engine::Renderer>(*window));
        auto built = std::make_unique<engine::Scene>("Render");
        // Kept before the scene is moved into the engine below, since built is empty after that.
        scene = built.get();
        auto& main = scene->CreateObject("Main Camera");
        main.SetTag("MainCamera");
        main.transform().SetPosition({0, 0, -5});
        camera = &main.AddComponent<engine::Camera>();
        engine->StartScene(std::move(built));
    }
    void TearDown() override {
        // The engine goes first because its renderer was built on the window.
        engine.reset();
        window.reset();
    }

    engine::MeshRenderer& Add(engine::PrimitiveMesh mesh, glm::vec3 position, engine::Color color,
                              bool lit = false) {
        auto& object = scene->CreateObject("Mesh");
        object.transform().SetPosition(position);
        auto& r = object.AddComponent<engine::MeshRenderer>();
        r.mesh = mesh;
        r.material.baseColor = color;
        r.material.lit = lit;
        return r;
    }
    void Frame() { engine->Step(1.f / 60); }
    // Window pixel (origin bottom left) where a world point shows.
    glm::ivec2 PixelOf(glm::vec3 world) const {
        // Screen points are in reference units: with a 1080 x 1920 screen in a 540 x 960 window,
        // (100, 100) becomes pixel (50, 50).
        glm::vec3 screen = camera->WorldToScreenPoint(world);
        glm::vec2 scale = glm::vec2(window->drawableSize()) / engine->input().screenSize();
        return glm::ivec2(glm::vec2(screen) * scale);
    }
    static Rgb At(const engine::Image& image, glm::ivec2 p) {
        // Four bytes per pixel with the bottom row first: in an image 540 wide, (2, 1) starts at
        // (540 + 2) * 4 = 2168. The point must lie inside the image.
        const uint8_t* px = &image.pixels[(size_t(p.y) * size_t(image.width) + size_t(p.x)) * 4];
        return {px[0], px[1], px[2]};
    }
    Rgb At(glm::ivec2 p) const { return At(renderer->ReadPixels(), p); }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Engine> engine;
    engine::Renderer* renderer = nullptr;
    engine::Scene* scene = nullptr;
    engine::Camera* camera = nullptr;
};

inline const engine::Color kRed{1, 0, 0, 1};
inline const engine::Color kWhite{1, 1, 1, 1};

}  // namespace test
