#pragma once
#include <string>

#include "engine/core/image.h"

namespace engine {

// Writes the image (rows bottom-up) as a PNG with the top row first; false, with the reason logged, on
// failure.
bool WritePng(const std::string& path, const Image& image);

}  // namespace engine
