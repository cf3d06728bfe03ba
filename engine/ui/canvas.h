#pragma once
#include <array>
#include <glm/vec2.hpp>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/screen.h"

namespace engine {

class UiSystem;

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
//
// The mode and the sort order change through setters, so that the interface notices without asking every
// canvas every frame.
class Canvas : public Component {
public:
    static void Reflect(FieldList<Canvas>& f) {
        f.Add("renderMode", &Canvas::renderMode_).Add("sortOrder", &Canvas::sortOrder_);
    }

    CanvasRenderMode renderMode() const { return renderMode_; }
    int sortOrder() const { return sortOrder_; }
    void SetRenderMode(CanvasRenderMode mode);
    void SetSortOrder(int order);
    bool coversScreen() const { return renderMode_ != CanvasRenderMode::World; }

    // Something in this canvas's tree may be placed differently now; the next layout pass lays it all out.
    void MarkLayoutStale();
    // Only the element at `node` of the interface's flat tree of this canvas, and those below it, may be
    // placed differently; past a handful of these the whole tree is laid out.
    void MarkNodeStale(uint32_t node);
    bool layoutStale() const { return layoutStale_ || !staleNodes_.empty(); }
    bool wholeLayoutStale() const { return layoutStale_; }
    const std::vector<uint32_t>& staleNodes() const { return staleNodes_; }
    void LayoutDone() {
        layoutStale_ = false;
        staleNodes_.clear();
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenOverlay;
    int sortOrder_ = 0;
    bool layoutStale_ = true;
    std::vector<uint32_t> staleNodes_;
    UiSystem* ui_ = nullptr;  // the interface it is enabled in
};

// Scales a screen canvas so that its reference resolution fits the screen: `matchWidthOrHeight` 0 follows
// the width, 1 the height, values between blend the two logarithmically.
// A change through the setters lays out again the canvas the interface found it on.
class CanvasScaler : public Component {
public:
    static void Reflect(FieldList<CanvasScaler>& f) {
        f.Add("referenceResolution", &CanvasScaler::referenceResolution_)
            .Add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight_);
    }

    glm::vec2 referenceResolution() const { return referenceResolution_; }
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetReferenceResolution(glm::vec2 resolution);
    void SetMatchWidthOrHeight(float match);

    // Screen pixels per canvas unit.
    float ScaleFactor(glm::vec2 screenSize) const;

private:
    friend class UiSystem;
    void Changed();

    Ref<Canvas> canvas_;  // set when the interface reads its canvas's tree
    glm::vec2 referenceResolution_ = kReferenceScreenSize;
    float matchWidthOrHeight_ = 0;
    // The last factor and what it was worked out from: every frame asks, and it takes logarithms.
    struct Scaled {
        glm::vec2 screen{-1}, reference{-1};
        float match = -1, factor = 1;
    };
    mutable Scaled scaled_;
};

}  // namespace engine
