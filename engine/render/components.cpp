/*
 * Registers the two component types and has each one join the engine's Renderer when enabled and
 * leave it when disabled; if no Renderer is found, both steps do nothing.
 */
#include "engine/core/engine.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

namespace engine {

KESTRUM_REGISTER(MeshRenderer, Component, "MeshRenderer")
KESTRUM_REGISTER(DirectionalLight, Component, "DirectionalLight")

void MeshRenderer::SetMesh(std::vector<glm::vec3> newVertices, std::vector<uint32_t> newIndices) {
    // Replaces the geometry and switches to a custom mesh; raising the version is what makes
    // CollectMeshes upload the new data.
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    mesh = PrimitiveMesh::Custom;
    ++meshVersion_;
}

void MeshRenderer::OnEnable() {
    if (auto* renderer = engine().Find<Renderer>()) renderer->Register(*this);
}

void MeshRenderer::OnDisable() {
    if (auto* renderer = engine().Find<Renderer>()) renderer->Unregister(*this);
}

void DirectionalLight::OnEnable() {
    if (auto* renderer = engine().Find<Renderer>()) renderer->Register(*this);
}

void DirectionalLight::OnDisable() {
    if (auto* renderer = engine().Find<Renderer>()) renderer->Unregister(*this);
}

}  // namespace engine
