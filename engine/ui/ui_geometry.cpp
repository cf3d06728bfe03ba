/*
 * Converts local polygons into the vertices, fan indices and commands of a draw list. AddQuad
 * passes its corners to AddPolygon, which applies the matrix last given to SetPlacement, so the
 * placement must be set before an element draws.
 */
#include "engine/ui/ui_geometry.h"

namespace engine {

void UiGeometry::AddPolygon(const Image* image, std::span<const glm::vec2> positions,
                            std::span<const glm::vec2> uvs, const glm::vec4& color) {
    // Returning here leaves no empty command behind that would split a batch.
    if (positions.size() < 3 || color.w <= 0) return;
    const auto first = static_cast<uint32_t>(list_.vertices.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        const glm::vec4 p = matrix_ * glm::vec4(positions[i], 0, 1);
        list_.vertices.push_back({{p.x, p.y}, uvs[i], color});
    }
    const auto startIndex = static_cast<uint32_t>(list_.indices.size());
    // Four points give the triangles 0 1 2 and 0 2 3.
    for (uint32_t i = 1; i + 1 < positions.size(); ++i) {
        list_.indices.push_back(first);
        list_.indices.push_back(first + i);
        list_.indices.push_back(first + i + 1);
    }
    const auto added = static_cast<uint32_t>(list_.indices.size()) - startIndex;
    // Looks at the last command alone: joining an earlier one would change the draw order.
    if (!list_.commands.empty() && list_.commands.back().image == image &&
        list_.commands.back().space == space_) {
        list_.commands.back().indexCount += added;
        return;
    }
    list_.commands.push_back({image, startIndex, added, space_});
}

void UiGeometry::AddQuad(const Image* image, glm::vec2 min, glm::vec2 max, const glm::vec4& color,
                         glm::vec2 uvMin, glm::vec2 uvMax) {
    const glm::vec2 positions[] = {min, {min.x, max.y}, max, {max.x, min.y}};
    const glm::vec2 uvs[] = {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}};
    AddPolygon(image, positions, uvs, color);
}

}  // namespace engine
