#pragma once
#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/debug_line.h"
#include "engine/core/color.h"

namespace engine {

// How the walkable area is voxelised and which agent it is eroded for.
struct NavBuildSettings {
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float maxSlopeDegrees = 45.0f;
    int tileCells = 32;
    // Every tile rebuild and every obstacle update walks the whole obstacle table, and each mesh clears one:
    // room for ten times the obstacles of the busiest level, not more.
    int maxObstacles = 256;

    bool operator==(const NavBuildSettings&) const = default;
};

// Solid geometry in world space; agents walk on the faces that are flat enough, whichever way they wind.
struct NavGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;  // three vertex indices per triangle

    bool operator==(const NavGeometry&) const = default;
};

// A polygon of a navigation mesh (0: none), and an obstacle carved into one (0: none).
using NavPolygonId = uint64_t;
using NavObstacleId = uint32_t;

// A point on the mesh: the polygon it lies in and the position.
struct NavPoint {
    NavPolygonId polygon = 0;
    glm::vec3 position{0};
};

enum class NavObstacleShape { Box, Cylinder };
constexpr auto EnumNames(NavObstacleShape) {
    return std::array{std::pair{NavObstacleShape::Box, "Box"},
                      std::pair{NavObstacleShape::Cylinder, "Cylinder"}};
}

// An obstacle's placement in world space, as the mesh carves it.
struct NavObstacleFootprint {
    NavObstacleShape shape = NavObstacleShape::Box;
    glm::vec3 center{0};
    glm::vec3 halfExtents{0};  // a cylinder's radius is x, its half height y
    float yawRadians = 0;
    bool operator==(const NavObstacleFootprint&) const = default;
};

// A mesh's finished tiles after some obstacle changes: a mesh of the same bake that goes through the same
// changes again takes its tiles from here by a copy instead of rebuilding them.
struct NavCarving {
    struct Tile {
        uint64_t ref;      // the tile's place and salt in the mesh
        uint64_t content;  // which build made the data: equal only for the same data
        std::vector<unsigned char> data;
    };
    std::vector<Tile> tiles;  // by their place in the mesh
};

// Tiles as obstacle changes rebuilt them, by the tile and the obstacles on it (a tile's mesh depends on
// nothing else): a mesh of the same bake that is to rebuild a tile with the same obstacles on it takes the
// tile from here instead. Shared by the meshes of one bake; forgotten wholesale when it grows too large.
struct NavTileResults {
    struct Key {
        uint64_t tile = 0;          // the tile's place in the tile cache
        std::vector<float> obstacles;  // each obstacle's kind and shape, in a fixed order
        auto operator<=>(const Key&) const = default;
    };
    static constexpr size_t kMaxTiles = 1024;
    std::map<Key, std::vector<unsigned char>> tiles;  // empty: no walkable polygon is left there
    uint64_t rebuilt = 0;  // tiles the meshes had to rebuild, not finding them here
};

// The voxel layers Recast makes of some geometry: the costly part of a mesh, immutable once baked, so
// meshes of the same surfaces and settings can share it.
struct NavBake;

// A tiled navigation mesh whose tiles are rebuilt from cached voxel layers when obstacles carve into them.
class NavMesh {
public:
    // Nullptr (with the reason logged) when the geometry has no walkable triangle or Recast fails.
    static std::shared_ptr<const NavBake> Bake(const NavGeometry& geometry, const NavBuildSettings& settings);
    // A fresh, uncarved mesh of baked layers; nullptr (logged) when Detour cannot set it up. With `results`
    // (of the same bake, outliving the mesh) its rebuilt tiles are kept there and taken from there.
    static std::unique_ptr<NavMesh> Create(const NavBake& bake, NavTileResults* results = nullptr);
    static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, const NavBuildSettings& settings);
    ~NavMesh();

    // Brings a mesh made of `bake` back to the state Create gives, so that it can serve another scene of the
    // bake: its obstacles leave, and the tiles that differ from the bake's are put back when it next rebuilds
    // (a replay puts its own instead). Till then `pristine`, made of the bake and never carved, answers its
    // queries; both must outlive this mesh.
    void Rewind(const NavBake& bake, const NavMesh& pristine);

    // Obstacles carve at the next Update, widened by the agents' radius as the walkable area is; an id of 0
    // means the cache is full (logged). Ids count the Add calls since the mesh was made or rewound.
    NavObstacleId Add(const NavObstacleFootprint& obstacle);
    void Remove(NavObstacleId obstacle);
    // Rebuilds every tile touched by obstacle changes; true when any tile changed.
    bool Update();

    // The tiles as they stand (call after Update).
    std::shared_ptr<const NavCarving> Snapshot() const;
    // Replays obstacle changes: the Add and Remove calls after BeginReplay register obstacles (with the ids
    // they had then) without rebuilding a tile, and EndReplay puts the tiles of `after` in place of those that
    // differ. Sound only when this mesh went through the same changes since it was made or rewound as the
    // mesh that took `after`, up to its snapshot. EndReplay returns what Update would have. The tile cache
    // learns of replayed changes only before it next rebuilds a tile or the mesh is rewound.
    void BeginReplay();
    bool EndReplay(const NavCarving& after);

    // The nearest mesh point within `halfExtents` of `position`.
    bool FindNearest(const glm::vec3& position, const glm::vec3& halfExtents, NavPoint& out) const;
    // Slides from `from` towards `target` along the mesh surface, stopping at its boundary edges.
    NavPoint MoveAlong(const NavPoint& from, const glm::vec3& target) const;
    // Corner points from `from` to `target` (or to the nearest reachable point); false when no path exists.
    bool FindPath(const NavPoint& from, const NavPoint& target, std::vector<glm::vec3>& corners) const;
    // Whether FindPath from `from` is certain to end at `target` itself: both lie on one island of the
    // mesh, and the mesh is small enough for a path to hold any route. False when it may not.
    bool Reaches(const NavPoint& from, const NavPoint& target) const;
    bool IsValid(NavPolygonId polygon) const;

    // Polygon edges: boundary edges in one colour, inner edges in another.
    std::vector<DebugLine> DebugLines() const;

private:
    struct Parts;
    NavMesh();
    // Asks the tile cache for the obstacle; its ref there (0: the cache is full, logged).
    NavObstacleId Carve(const NavObstacleFootprint& obstacle);
    NavObstacleId AddBox(const glm::vec3& center, const glm::vec3& halfExtents, float yawRadians);
    NavObstacleId AddCylinder(const glm::vec3& bottomCenter, float radius, float height);
    // Makes room for one more request: more than the tile cache can queue are processed first.
    void BeforeRequest();
    // Processes the queued obstacle requests.
    void Flush();
    // Hands the tile cache the obstacle changes replayed since it last heard of any, keeping the tiles.
    void Sync();
    // Takes the obstacle out of the tile cache (a request), if it is there.
    void Uncarve(NavObstacleId obstacle);
    // Gives the tiles whose refs a tile cache update changed a new content.
    void NoteRebuiltTiles();
    void MarkIslands() const;

    std::unique_ptr<Parts> parts_;
    int queuedRequests_ = 0;
    int requestsPerFlush_ = 8;
    NavObstacleId lastId_ = 0;
    bool replaying_ = false;
    int replayed_ = 0;  // changes replayed since BeginReplay
};

}  // namespace engine
