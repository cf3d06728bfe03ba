#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// Layers are numbered 0..31; the ones code asks for by name are listed here.
inline constexpr int kDefaultLayer = 0;

// The layer of that name, or -1 when no layer has it.
constexpr int NameToLayer(std::string_view name) {
    return name == "Default" ? kDefaultLayer : -1;
}
// The mask of the one named layer; 0 for an unknown name.
constexpr uint32_t LayerMaskOf(std::string_view name) {
    const int layer = NameToLayer(name);
    return layer < 0 ? 0u : 1u << layer;
}

}  // namespace engine
