#pragma once
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/system.h"
#include "engine/core/type_table.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_obstacle.h"

namespace engine {

class NavAgent;
struct TypeInfo;

// Gives each scene the navigation mesh of its NavSurface boxes, carves the enabled obstacles at the start
// of every frame and walks the agents' paths. A scene gets a mesh only once something in it navigates: an
// agent when the scene starts, or the first agent enabled later. Baked surfaces are kept by their geometry
// and build settings, so a scene built again from the same surfaces reuses them and Recast runs once; with
// each bake go the tiles its meshes had after each update of their obstacles, keyed by every obstacle
// change since the mesh was made, so a replayed level whose obstacles come and go as before gets its
// carved tiles back without rebuilding one. A scene's mesh outlives it, to serve the next scene of its bake.
class NavSystem : public System {
public:
    explicit NavSystem(NavBuildSettings settings = {}) : settings_(settings) {}
    ~NavSystem() override;

    void SceneStarted(Engine&, Scene& scene) override { Build(scene); }
    void AfterInput(Engine&) override { UpdateObstacles(); }
    void Physics(Engine& engine) override;

    // Reads the scene's surfaces and builds its mesh when the scene has an agent. The agents' largest radius
    // and height in the scene (or the settings' when it has none) shape the mesh.
    void Build(Scene& scene);
    // For a scene built but not started (start-up reads every level so): bakes its surfaces and carves the
    // obstacles it was authored with into the kept carvings, so that its first start finds both. A start
    // whose first obstacles differ from the authored ones (moved, or switched on or off while starting)
    // misses that carving and carves as it would have. Each obstacle authored off is carved on its own with
    // them too, into the kept tiles, for when it comes on (an item's while the item is closed).
    void Prepare(const Scene& scene);
    // Carves added or moved obstacles and frees the mesh under removed ones.
    void UpdateObstacles();

    NavMesh* mesh() const { return mesh_.get(); }
    // How many times Recast has baked surfaces (a cache miss) since the system was made.
    uint64_t bakes() const { return bakes_; }
    // How many obstacle updates rebuilt tiles (not found among the carvings kept) since the system was made.
    uint64_t carvings() const { return carvings_; }
    // How many tiles obstacle updates rebuilt (not found among the tiles kept) since the system was made.
    uint64_t tilesRebuilt() const;
    // Grows whenever the mesh is rebuilt or carved, which invalidates mesh points and paths.
    uint64_t generation() const { return generation_; }
    std::vector<DebugLine> DebugLines() const;

    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    void Add(NavObstacle& obstacle);
    void Remove(NavObstacle& obstacle);
    // An obstacle moved or changed its shape: the next update measures the obstacles again.
    void ObstacleChanged() { obstaclesChanged_ = true; }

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
    // One obstacle change as the mesh took it: an obstacle taken out (by its id), one put in, or both (a
    // move); one with neither ends an update.
    struct ObstacleChange {
        NavObstacleId removed = 0;
        bool added = false;
        NavObstacleFootprint footprint;
        bool operator==(const ObstacleChange&) const = default;
    };
    struct Carved {
        std::vector<ObstacleChange> changes;  // every change since the mesh was made
        std::shared_ptr<const NavCarving> tiles;
    };
    struct Baked {
        NavGeometry geometry;
        NavBuildSettings settings;
        std::shared_ptr<const NavBake> bake;  // null: nothing walkable there
        std::unique_ptr<NavTileResults> tiles;  // tiles its meshes rebuilt
        // Carvings of meshes of this bake (some kilobytes each), the least recently used first.
        std::vector<Carved> carvings;
        // The mesh of the last scene of this bake, to be rewound for the next one rather than made again, and
        // an uncarved one that stands in for it until it is.
        std::unique_ptr<NavMesh> spare;
        std::unique_ptr<NavMesh> pristine;
    };
    // Room for a loop of ten levels with a few obstacle updates each (its start, items opening up).
    static constexpr size_t kCarvingsKept = 128;
    // A mesh whose obstacles keep changing stops being recorded after this many changes.
    static constexpr size_t kChangesRecorded = 128;
    // Hands this update's changes to the mesh, from a kept carving when the same changes made one before.
    void Carve();
    // Measures the obstacle's footprint again unless nothing it depends on changed; true when it did.
    static bool Remeasure(PlacedObstacle& entry, const NavObstacle& owner);
    // Makes the mesh of the surfaces read last, from the cache when they were baked before.
    void MakeMesh();
    // What a scene gives navigation: its surfaces, the shape of its agents, the obstacles it starts with.
    struct SceneNav {
        NavGeometry geometry;
        NavBuildSettings settings;
        bool anyAgent = false;
        std::vector<const NavObstacle*> obstacles;  // enabled ones on active objects, in tree order
        std::vector<const NavObstacle*> off;        // disabled ones on active objects
    };
    SceneNav Read(const Scene& scene) const;
    // What navigation makes of components of a type (or of a type derived from it).
    enum class NavKind : uint8_t { None, Surface, Agent, Obstacle };
    NavKind KindOf(const TypeInfo& type) const;
    mutable TypeTable<NavKind> kinds_;  // filled as types are met (bases never change)
    // The entry of baked_ for these surfaces and settings, baking them on a miss.
    size_t FindOrBake(const NavGeometry& geometry, const NavBuildSettings& settings);
    static void Keep(Baked& baked, std::vector<ObstacleChange> changes, std::shared_ptr<const NavCarving> tiles);

    NavBuildSettings settings_;
    NavGeometry geometry_;        // the surfaces of the running scene
    NavBuildSettings sceneSettings_;
    bool meshMade_ = false;       // for the running scene
    size_t bakeIndex_ = 0;        // the running scene's entry of baked_
    std::vector<Baked> baked_;
    uint64_t bakes_ = 0;
    uint64_t carvings_ = 0;
    std::vector<ObstacleChange> changes_;  // the running mesh's, while it is recorded
    bool recording_ = false;
    // This update's changes, and the obstacles they put in, in order.
    std::vector<ObstacleChange> step_;
    std::vector<PlacedObstacle*> placing_;
    std::unique_ptr<NavMesh> mesh_;
    uint64_t generation_ = 1;
    std::vector<Ref<NavAgent>> agents_;
    std::vector<PlacedObstacle> obstacles_;
    bool anyRemoved_ = false;  // an entry of obstacles_ is marked removed
    // Since the last update, an obstacle came, moved or changed, or the mesh is new: without it, every
    // obstacle stands as it was carved.
    bool obstaclesChanged_ = false;
};

}  // namespace engine
