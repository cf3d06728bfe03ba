/*
 * Registers the three visual components and keeps the lists in Visuals in step with them: enabling
 * a component joins it to Visuals, disabling it leaves again. Visuals holds plain pointers to
 * them. Lights and skies stay in joining order, because the last entry is the one used, while
 * renderers may change places.
 */
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/visual/directional_light.h"
#include "engine/visual/mesh_renderer.h"
#include "engine/visual/sky.h"
#include "engine/visual/visuals.h"

namespace engine {

KESTRUM_REGISTER(MeshRenderer, Component, "MeshRenderer")
KESTRUM_REGISTER(DirectionalLight, Component, "DirectionalLight")
KESTRUM_REGISTER(Sky, Component, "Sky")

void MeshRenderer::SetMesh(std::vector<glm::vec3> newVertices, std::vector<uint32_t> newIndices) {
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    mesh = PrimitiveMesh::Custom;
    ++meshVersion_;
}

void MeshRenderer::OnEnable() {
    Join<Visuals>(*this);
}

void MeshRenderer::OnDisable() {
    Leave<Visuals>(*this);
}

void DirectionalLight::OnEnable() {
    Join<Visuals>(*this);
}

void DirectionalLight::OnDisable() {
    Leave<Visuals>(*this);
}

void Sky::OnEnable() {
    Join<Visuals>(*this);
}

void Sky::OnDisable() {
    Leave<Visuals>(*this);
}

void Visuals::Add(MeshRenderer& renderer) {
    renderer.listIndex_ = meshRenderers_.size();
    meshRenderers_.push_back(&renderer);
}

void Visuals::Remove(MeshRenderer& renderer) {
    // A renderer that is not listed can still carry an old or default index, so the slot must hold
    // this very renderer before anything is removed.
    const size_t i = renderer.listIndex_;
    if (i >= meshRenderers_.size() || meshRenderers_[i] != &renderer) return;
    // The last renderer fills the gap and takes over its index, so no search or shifting is
    // needed.
    meshRenderers_[i] = meshRenderers_.back();
    meshRenderers_[i]->listIndex_ = i;
    meshRenderers_.pop_back();
}

void Visuals::Add(DirectionalLight& light) {
    lights_.push_back(&light);
}

void Visuals::Remove(DirectionalLight& light) {
    std::erase(lights_, &light);
}

void Visuals::Add(Sky& sky) {
    skies_.push_back(&sky);
}

void Visuals::Remove(Sky& sky) {
    std::erase(skies_, &sky);
}

}  // namespace engine
