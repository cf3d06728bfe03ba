/*
 * Builds interface scenes in two phases: NewCanvas, AddElement and AddImage fill a pending scene,
 * then Start moves it into the engine and Frame advances it. The pointer and key helpers only push
 * events into the engine's input; stepping is left to the caller, except in Tap, which steps one
 * frame itself.
 */
#pragma once
// A running engine with the screen interface and one code-built scene, plus helpers to add elements and
// to feed pointer events through the same input path as a finger.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_dispatcher.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"

namespace test {

// The defaults centre a 100 by 100 element on the middle of its parent. Tests fill this by
// position in braces, so reordering the fields would silently change their layouts.
struct Placement {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0}, size{100};
};

class UiFixture : public ::testing::Test {
protected:
    UiFixture() : ui(engine::AddScreenInterface(engine)) {
        engine::log::SetQuiet(true);
        engine::log::ClearProblems();
    }

    engine::SceneObject& NewCanvas(const std::string& name, int sortOrder = 0) {
        auto& object = Scene().CreateObject(name);
        object.AddComponent<engine::RectTransform>();
        object.AddComponent<engine::Canvas>().SetSortOrder(sortOrder);
        return object;
    }
    static engine::SceneObject& AddElement(engine::SceneObject& parent, const std::string& name,
                                           const Placement& p) {
        auto& object = parent.AddChild(name);
        auto& rt = object.AddComponent<engine::RectTransform>();
        rt.SetAnchorMin(p.anchorMin);
        rt.SetAnchorMax(p.anchorMax);
        rt.SetPivot(p.pivot);
        rt.SetAnchoredPosition(p.position);
        rt.SetSizeDelta(p.size);
        return object;
    }
    // An element with a raycast target image.
    static engine::SceneObject& AddImage(engine::SceneObject& parent, const std::string& name,
                                         const Placement& p) {
        auto& object = AddElement(parent, name, p);
        object.AddComponent<engine::UiImage>();
        return object;
    }
    // Creates the scene on first use. Once Start has moved it out, the next call begins a new,
    // empty scene, so a canvas made then does not join the running one.
    engine::Scene& Scene() {
        if (!pending) pending = std::make_unique<engine::Scene>("Ui");
        return *pending;
    }
    void Start() { engine.StartScene(std::move(pending)); }
    void Frame() { engine.Step(1.f / 60); }
    void Pointer(engine::InputEvent::Type type, glm::vec2 at) {
        engine.input().Push({.type = type, .position = at});
    }
    void Down(glm::vec2 at) { Pointer(engine::InputEvent::Type::PointerDown, at); }
    void Move(glm::vec2 at) { Pointer(engine::InputEvent::Type::PointerMove, at); }
    void Up(glm::vec2 at) { Pointer(engine::InputEvent::Type::PointerUp, at); }
    void PressKey(engine::Key key, bool down) {
        engine.input().Push(
            {.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp, .key = key});
    }
    // Press and release are pushed before the step, so a single frame has to handle both.
    void Tap(glm::vec2 at) {
        Down(at);
        Up(at);
        Frame();
    }
    engine::InputDispatcher& dispatcher() { return engine.Get<engine::InputDispatcher>(); }

    // Must stay declared before ui: members are initialised in declaration order, and ui is a
    // reference obtained from this engine.
    engine::Engine engine;
    engine::UiSystem& ui;
    std::unique_ptr<engine::Scene> pending;
};

}  // namespace test
