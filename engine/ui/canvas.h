#pragma once
#include <array>
#include <glm/vec2.hpp>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/screen.h"

namespace engine {

enum class CanvasRenderMode { ScreenOverlay, Camera, World };
constexpr auto EnumNames(CanvasRenderMode) {
    return std::array{std::pair{CanvasRenderMode::ScreenOverlay, "ScreenOverlay"},
                      std::pair{CanvasRenderMode::Camera, "Camera"},
                      std::pair{CanvasRenderMode::World, "World"}};
}

// The root of a screen interface tree. Screen overlay and camera canvases cover the screen and their
// elements live in screen pixels (a camera canvas is drawn like an overlay until cameras drive it); a world
// canvas keeps its own Transform and RectTransform size and is drawn in the scene. Lower sort orders are
// drawn first; a canvas below another canvas is part of that one's tree.
class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenOverlay;
    int sortOrder = 0;

    static void Reflect(FieldList<Canvas>& f) {
        f.Add("renderMode", &Canvas::renderMode).Add("sortOrder", &Canvas::sortOrder);
    }

    bool coversScreen() const { return renderMode != CanvasRenderMode::World; }

    // Something in this canvas's tree may be placed differently now; the next layout pass lays it out.
    void MarkLayoutStale() { layoutStale_ = true; }
    bool layoutStale() const { return layoutStale_; }
    void LayoutDone() { layoutStale_ = false; }

    void OnEnable() override;
    void OnDisable() override;

private:
    bool layoutStale_ = true;
};

// Scales a screen canvas so that its reference resolution fits the screen: `matchWidthOrHeight` 0 follows
// the width, 1 the height, values between blend the two logarithmically.
class CanvasScaler : public Component {
public:
    glm::vec2 referenceResolution = kReferenceScreenSize;
    float matchWidthOrHeight = 0;

    static void Reflect(FieldList<CanvasScaler>& f) {
        f.Add("referenceResolution", &CanvasScaler::referenceResolution)
            .Add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    }

    // Screen pixels per canvas unit.
    float ScaleFactor(glm::vec2 screenSize) const;

private:
    // The last factor and what it was worked out from: every frame asks, and it takes logarithms.
    struct Scaled {
        glm::vec2 screen{-1}, reference{-1};
        float match = -1, factor = 1;
    };
    mutable Scaled scaled_;
};

}  // namespace engine
