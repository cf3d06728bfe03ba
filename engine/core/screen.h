#pragma once
#include <glm/vec2.hpp>

namespace engine {

// The portrait screen the game is laid out for, in pixels: headless runs use it as is, canvas scalers take it
// as their reference, and a window shows it scaled.
inline constexpr glm::vec2 kReferenceScreenSize{1080, 1920};
// A window's size in points unless told otherwise: the reference screen at half size, to fit a desktop.
inline constexpr glm::vec2 kDefaultWindowSize{kReferenceScreenSize.x / 2, kReferenceScreenSize.y / 2};

}  // namespace engine
