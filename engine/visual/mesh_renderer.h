#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/visual/material.h"
#include "engine/visual/mesh.h"

namespace engine {

// Draws a built-in shape, or the authored `vertices` and `indices` (triangles wound clockwise seen from
// outside) when the mesh is Custom, with one material, at its object's transform.
class MeshRenderer : public Component {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Material material;
    bool castShadows = true;
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;

    static void Reflect(FieldList<MeshRenderer>& f) {
        f.Add("mesh", &MeshRenderer::mesh)
            .Add("material", &MeshRenderer::material)
            .Add("castShadows", &MeshRenderer::castShadows)
            .Add("vertices", &MeshRenderer::vertices)
            .Add("indices", &MeshRenderer::indices);
    }

    // Replaces the custom mesh; the renderer uploads it again.
    void SetMesh(std::vector<glm::vec3> newVertices, std::vector<uint32_t> newIndices);
    uint32_t meshVersion() const { return meshVersion_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Visuals;
    uint32_t meshVersion_ = 1;
    size_t listIndex_ = 0;  // place in the Visuals' list while enabled
};

}  // namespace engine
