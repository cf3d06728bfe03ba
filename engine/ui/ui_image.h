#pragma once
#include <array>
#include <string>
#include <utility>

#include "engine/ui/graphic.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
constexpr auto EnumNames(FillMethod) {
    return std::array{std::pair{FillMethod::None, "None"}, std::pair{FillMethod::Horizontal, "Horizontal"},
                      std::pair{FillMethod::Vertical, "Vertical"},
                      std::pair{FillMethod::Radial360, "Radial360"}};
}

// Where a fill starts: a horizontal fill from Left or Right, a vertical one from Bottom or Top, a radial one
// from the middle of that edge.
enum class FillOrigin { Bottom, Right, Top, Left };
constexpr auto EnumNames(FillOrigin) {
    return std::array{std::pair{FillOrigin::Bottom, "Bottom"}, std::pair{FillOrigin::Right, "Right"},
                      std::pair{FillOrigin::Top, "Top"}, std::pair{FillOrigin::Left, "Left"}};
}

// A sprite (or flat colour) stretched over the element's rectangle, optionally showing only a filled part.
// The pixel image type is engine::Image; this component is "Image" in content.
class UiImage : public Graphic {
public:
    std::string sprite;  // content path of a PNG; empty draws flat colour
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1;
    bool fillClockwise = true;

    static void Reflect(FieldList<UiImage>& f) {
        f.Add("sprite", &UiImage::sprite)
            .Add("fillMethod", &UiImage::fillMethod)
            .Add("fillOrigin", &UiImage::fillOrigin)
            .Add("fillAmount", &UiImage::fillAmount)
            .Add("fillClockwise", &UiImage::fillClockwise);
    }

    void SetSprite(std::string path) { sprite = std::move(path); }
    // Kept within 0..1.
    void SetFillAmount(float amount);

    void BuildGeometry(UiGeometry& geometry) override;

private:
    const Image* resolved_ = nullptr;
    std::string resolvedPath_;
};

// The filled part of the unit square (0..1 on both axes) as one fan from points[0]: a rectangle for linear
// fills, the centre and the swept edge points for a radial fill. No points when nothing is filled.
struct FillShape {
    std::array<glm::vec2, 8> points{};
    size_t count = 0;
};
FillShape ComputeFill(FillMethod method, FillOrigin origin, float amount, bool clockwise);

}  // namespace engine
