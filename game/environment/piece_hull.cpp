/*
 * Chooses the points for a broken piece's collider from its renderer, returned as a separate copy.
 */
#include "game/environment/piece_hull.h"

#include "engine/visual/mesh.h"
#include "engine/visual/mesh_renderer.h"

namespace Client::Environment {

std::vector<glm::vec3> PieceHull(const engine::SceneObject& piece) {
    const auto* view = piece.GetComponent<engine::MeshRenderer>();
    if (!view) return engine::MakePrimitive(engine::PrimitiveMesh::Box).positions;
    // Custom meshes keep their points in the renderer; built-in shapes are generated below.
    if (view->mesh == engine::PrimitiveMesh::Custom) return view->vertices;
    return engine::MakePrimitive(view->mesh).positions;
}

}  // namespace Client::Environment
