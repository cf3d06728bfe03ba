#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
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
    int maxObstacles = 1024;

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

// The voxel layers Recast makes of some geometry: the costly part of a mesh, immutable once baked, so
// meshes of the same surfaces and settings can share it.
struct NavBake;

// A tiled navigation mesh whose tiles are rebuilt from cached voxel layers when obstacles carve into them.
class NavMesh {
public:
    // Nullptr (with the reason logged) when the geometry has no walkable triangle or Recast fails.
    static std::shared_ptr<const NavBake> Bake(const NavGeometry& geometry, const NavBuildSettings& settings);
    // A fresh, uncarved mesh of baked layers; nullptr (logged) when Detour cannot set it up.
    static std::unique_ptr<NavMesh> Create(const NavBake& bake);
    static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, const NavBuildSettings& settings);
    ~NavMesh();

    // Obstacles carve at the next Update, widened by the agents' radius as the walkable area is; an id of 0
    // means the cache is full (logged).
    NavObstacleId AddBox(const glm::vec3& center, const glm::vec3& halfExtents, float yawRadians);
    NavObstacleId AddCylinder(const glm::vec3& bottomCenter, float radius, float height);
    void Remove(NavObstacleId obstacle);
    // Rebuilds every tile touched by obstacle changes; true when any tile changed.
    bool Update();

    // The nearest mesh point within `halfExtents` of `position`.
    bool FindNearest(const glm::vec3& position, const glm::vec3& halfExtents, NavPoint& out) const;
    // Slides from `from` towards `target` along the mesh surface, stopping at its boundary edges.
    NavPoint MoveAlong(const NavPoint& from, const glm::vec3& target) const;
    // Corner points from `from` to `target` (or to the nearest reachable point); false when no path exists.
    bool FindPath(const NavPoint& from, const NavPoint& target, std::vector<glm::vec3>& corners) const;
    bool IsValid(NavPolygonId polygon) const;

    // Polygon edges: boundary edges in one colour, inner edges in another.
    std::vector<DebugLine> DebugLines() const;

private:
    struct Parts;
    NavMesh();

    std::unique_ptr<Parts> parts_;
    int queuedRequests_ = 0;
};

}  // namespace engine
