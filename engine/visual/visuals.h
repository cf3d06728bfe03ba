#pragma once
#include <vector>

#include "engine/core/object.h"

namespace engine {

class DirectionalLight;
class MeshRenderer;
class Sky;

// The enabled mesh renderers, lights and skies of an engine, which join it as they are enabled. A renderer draws
// what it lists; headless runs keep the list and draw nothing.
class Visuals final : public Polymorphic {
public:
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
    // The sun: the last light enabled, or nullptr.
    const DirectionalLight* sun() const { return lights_.empty() ? nullptr : lights_.back(); }
    // The last sky enabled, or nullptr.
    const Sky* sky() const { return skies_.empty() ? nullptr : skies_.back(); }

    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Add(DirectionalLight& light);
    void Remove(DirectionalLight& light);
    void Add(Sky& sky);
    void Remove(Sky& sky);

private:
    std::vector<MeshRenderer*> meshRenderers_;  // any order: each knows its place
    std::vector<DirectionalLight*> lights_;
    std::vector<Sky*> skies_;
};

}  // namespace engine
