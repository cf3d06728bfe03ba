#pragma once
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/system.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_obstacle.h"

namespace engine {

class NavAgent;

// Builds the navigation mesh of each scene from its NavSurface boxes when it starts, carves the enabled
// obstacles at the start of every frame and walks the agents' paths.
class NavSystem : public System {
public:
    explicit NavSystem(NavBuildSettings settings = {}) : settings_(settings) {}

    void SceneStarted(Engine&, Scene& scene) override { Build(scene); }
    void AfterInput(Engine&) override { UpdateObstacles(); }
    void Physics(Engine& engine) override;

    // The agents' largest radius and height in the scene (or the settings' when it has none) shape the mesh.
    void Build(Scene& scene);
    // Carves added or moved obstacles and frees the mesh under removed ones.
    void UpdateObstacles();

    NavMesh* mesh() const { return mesh_.get(); }
    // Grows whenever the mesh is rebuilt or carved, which invalidates mesh points and paths.
    uint64_t generation() const { return generation_; }
    std::vector<DebugLine> DebugLines() const;

    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    void Add(NavObstacle& obstacle);
    void Remove(NavObstacle& obstacle);

private:
    struct PlacedObstacle {
        Ref<NavObstacle> owner;
        const NavObstacle* identity = nullptr;  // compared only, never used: the owner may be gone
        dtObstacleRef carved = 0;
        NavObstacleFootprint footprint;
        bool placed = false;
        bool removed = false;
    };
    void Carve(PlacedObstacle& entry);

    NavBuildSettings settings_;
    std::unique_ptr<NavMesh> mesh_;
    uint64_t generation_ = 1;
    std::vector<Ref<NavAgent>> agents_;
    std::vector<PlacedObstacle> obstacles_;
};

}  // namespace engine
