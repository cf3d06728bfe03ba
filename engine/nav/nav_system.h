#pragma once
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/system.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_obstacle.h"

namespace engine {

class NavAgent;

// Gives each scene the navigation mesh of its NavSurface boxes, carves the enabled obstacles at the start
// of every frame and walks the agents' paths. A scene gets a mesh only once something in it navigates: an
// agent when the scene starts, or the first agent enabled later. Baked surfaces are kept by their geometry
// and build settings, so a scene built again from the same surfaces reuses them and Recast runs once; with
// each bake go the meshes as their scenes' obstacles first carved them, restored when the same obstacles
// come again.
class NavSystem : public System {
public:
    explicit NavSystem(NavBuildSettings settings = {}) : settings_(settings) {}

    void SceneStarted(Engine&, Scene& scene) override { Build(scene); }
    void AfterInput(Engine&) override { UpdateObstacles(); }
    void Physics(Engine& engine) override;

    // Reads the scene's surfaces and builds its mesh when the scene has an agent. The agents' largest radius
    // and height in the scene (or the settings' when it has none) shape the mesh.
    void Build(Scene& scene);
    // Carves added or moved obstacles and frees the mesh under removed ones.
    void UpdateObstacles();

    NavMesh* mesh() const { return mesh_.get(); }
    // How many times Recast has baked surfaces (a cache miss) since the system was made.
    uint64_t bakes() const { return bakes_; }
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
        NavObstacleId carved = 0;
        NavObstacleFootprint footprint;
        // What the footprint was made from, so an unmoved, unchanged obstacle is not measured again.
        uint64_t version = ~uint64_t{0};
        NavObstacleShape shape = NavObstacleShape::Box;
        glm::vec3 center{0}, size{0};
        bool placed = false;
        bool removed = false;
    };
    struct Baked {
        NavGeometry geometry;
        NavBuildSettings settings;
        std::shared_ptr<const NavBake> bake;  // null: nothing walkable there
        // First carvings of meshes of this bake, the least recently used first: a level of its own obstacle
        // set each (a few kilobytes), and replayed levels find theirs.
        std::vector<std::shared_ptr<const NavCarving>> carvings;
    };
    static constexpr size_t kCarvingsKept = 32;
    // Carves every obstacle into a mesh that none has touched, or restores the mesh they carved before.
    void CarveFirst();
    // Measures the obstacle's footprint again unless nothing it depends on changed; true when it did.
    static bool Remeasure(PlacedObstacle& entry, const NavObstacle& owner);
    // Makes the mesh of the surfaces read last, from the cache when they were baked before.
    void MakeMesh();

    NavBuildSettings settings_;
    NavGeometry geometry_;        // the surfaces of the running scene
    NavBuildSettings sceneSettings_;
    bool meshMade_ = false;       // for the running scene
    bool meshUncarved_ = false;   // no obstacle has carved the running scene's mesh yet
    size_t bakeIndex_ = 0;        // the running scene's entry of baked_
    std::vector<Baked> baked_;
    uint64_t bakes_ = 0;
    std::unique_ptr<NavMesh> mesh_;
    uint64_t generation_ = 1;
    std::vector<Ref<NavAgent>> agents_;
    std::vector<PlacedObstacle> obstacles_;
};

}  // namespace engine
