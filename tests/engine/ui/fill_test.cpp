/*
 * Checks ComputeFill, which turns a fill method, origin, amount and direction into a polygon
 * inside the unit square. Each case is judged by the polygon's area, the mean of its points and
 * its bounds, since none of these alone would pin down the shape. A separate test covers the
 * clamping done by the image's setter.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/ui/ui_image.h"

namespace {

using engine::FillMethod;
using engine::FillOrigin;

// Shoelace formula, wrapping from the last point to the first; the absolute value makes the
// winding irrelevant. For a quarter filled from the left the cross products add up to 0.5, so the
// area is 0.25. No points give 0.
float Area(const engine::FillShape& s) {
    float twice = 0;
    for (size_t i = 0; i < s.count; ++i) {
        const glm::vec2 a = s.points[i], b = s.points[(i + 1) % s.count];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

// Plain mean of the points, not the centre of the area, so an extra or repeated point shifts it.
// Needs at least one point, or it divides by zero.
glm::vec2 Centroid(const engine::FillShape& s) {
    glm::vec2 sum{0};
    for (size_t i = 0; i < s.count; ++i) sum += s.points[i];
    return sum / float(s.count);
}

struct FillCase {
    const char* name;
    FillMethod method;
    FillOrigin origin;
    // May lie outside 0 to 1: some cases pass 1.5 or -0.5 to see them treated as full and empty.
    float amount;
    bool clockwise;
    float area;          // of the unit square
    glm::vec2 centroid;  // mean of the polygon's points: tells which side is filled
};

class Fill : public testing::TestWithParam<FillCase> {};

TEST_P(Fill, CoversTheFilledPartOfTheRectangle) {
    const FillCase& c = GetParam();
    const engine::FillShape shape = engine::ComputeFill(c.method, c.origin, c.amount, c.clockwise);
    EXPECT_NEAR(Area(shape), c.area, 1e-5f);
    if (shape.count) {
        EXPECT_TRUE(glm::all(glm::epsilonEqual(Centroid(shape), c.centroid, 1e-5f)));
    }
    // Area and mean could still agree for a shape that sticks out of the square, so the points are
    // checked one by one, with a little room for rounding.
    for (size_t i = 0; i < shape.count; ++i) {
        EXPECT_GE(shape.points[i].x, -1e-6f);
        EXPECT_LE(shape.points[i].x, 1 + 1e-6f);
        EXPECT_GE(shape.points[i].y, -1e-6f);
        EXPECT_LE(shape.points[i].y, 1 + 1e-6f);
    }
}

// Radial means follow from the point list. Half clockwise from the bottom has 0.5,0.5 then 0.5,0
// then 0,0 then 0,1 then 0.5,1, so the mean is 0.3,0.5. The eighth ends exactly on the corner 1,1,
// which must appear once: a repeat would keep the area but move the mean x from 2/3 to 0.75. The
// last argument names each test, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fill,
    testing::Values(
        FillCase{"NoFillIgnoresAmount", FillMethod::None, FillOrigin::Left, 0.2f, true, 1, {0.5f, 0.5f}},
        FillCase{"HorizontalQuarterFromLeft",
                 FillMethod::Horizontal,
                 FillOrigin::Left,
                 0.25f,
                 true,
                 0.25f,
                 {0.125f, 0.5f}},
        FillCase{"HorizontalQuarterFromRight",
                 FillMethod::Horizontal,
                 FillOrigin::Right,
                 0.25f,
                 true,
                 0.25f,
                 {0.875f, 0.5f}},
        FillCase{"VerticalHalfFromBottom",
                 FillMethod::Vertical,
                 FillOrigin::Bottom,
                 0.5f,
                 true,
                 0.5f,
                 {0.5f, 0.25f}},
        FillCase{"VerticalFromTop", FillMethod::Vertical, FillOrigin::Top, 0.1f, true, 0.1f, {0.5f, 0.95f}},
        FillCase{"AboveOneIsFull", FillMethod::Horizontal, FillOrigin::Left, 1.5f, true, 1, {0.5f, 0.5f}},
        FillCase{"ZeroIsEmpty", FillMethod::Vertical, FillOrigin::Bottom, 0, true, 0, {}},
        FillCase{"NegativeIsEmpty", FillMethod::Radial360, FillOrigin::Bottom, -0.5f, true, 0, {}},
        // Radial: the centre, the start edge point, the corners passed, the end point.
        FillCase{"RadialHalfClockwiseFromBottomIsTheLeftHalf",
                 FillMethod::Radial360,
                 FillOrigin::Bottom,
                 0.5f,
                 true,
                 0.5f,
                 {0.3f, 0.5f}},
        FillCase{"RadialHalfAntiClockwiseFromBottomIsTheRightHalf",
                 FillMethod::Radial360,
                 FillOrigin::Bottom,
                 0.5f,
                 false,
                 0.5f,
                 {0.7f, 0.5f}},
        FillCase{"RadialEighthEndsOnACorner",
                 FillMethod::Radial360,
                 FillOrigin::Top,
                 0.125f,
                 true,
                 0.125f,
                 {2.f / 3, 5.f / 6}},
        FillCase{"RadialQuarterFromLeft",
                 FillMethod::Radial360,
                 FillOrigin::Left,
                 0.25f,
                 true,
                 0.25f,
                 {0.25f, 0.75f}},
        FillCase{"RadialThreeQuarters",
                 FillMethod::Radial360,
                 FillOrigin::Right,
                 0.75f,
                 false,
                 0.75f,
                 {0.5f, 0.5f}},
        FillCase{"RadialFull", FillMethod::Radial360, FillOrigin::Bottom, 1, true, 1, {0.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FillAmount, SetterKeepsTheAmountWithinZeroAndOne) {
    engine::UiImage image;
    for (auto [given, kept] : {std::pair{-0.5f, 0.f}, {0.3f, 0.3f}, {4.f, 1.f}}) {
        // The clamp belongs to the setter; fillAmount can also be written directly, without
        // passing through it.
        image.SetFillAmount(given);
        EXPECT_EQ(image.fillAmount, kept);
    }
}

}  // namespace
