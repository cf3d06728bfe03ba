#pragma once
#include <nlohmann/json.hpp>

namespace engine {
// Ordered, so records keep their declaration order when written.
using Json = nlohmann::ordered_json;
}  // namespace engine
