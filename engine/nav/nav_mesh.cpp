#include "engine/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/log.h"

namespace engine {

static_assert(sizeof(NavPolygonId) >= sizeof(dtPolyRef) && sizeof(NavObstacleId) >= sizeof(dtObstacleRef));

namespace {

constexpr int kExpectedLayersPerTile = 4;
constexpr int kMaxPathPolygons = 256;
constexpr int kMaxCorners = 64;
constexpr unsigned short kWalkableFlag = 1;
// The tile cache queues at most 64 obstacle changes and 64 distinct tiles to rebuild, and each obstacle
// touches at most 8 tiles: flushing every 8 changes keeps every tile, and a mesh of at most 64 tiles can
// take the full 64 changes, each tile rebuilt once for all of them.
constexpr int kMaxRequests = 64;
constexpr int kMaxQueuedTiles = 64;
constexpr int kRequestsPerFlushOfLargeMeshes = 8;

// The obstacles the tile cache marks into a tile as it rebuilds it, as a key of the tile's result.
NavTileResults::Key KeyOf(const dtTileCache& cache, const dtCompressedTile& tile) {
    NavTileResults::Key key{.tile = cache.getTileRef(&tile), .obstacles = {}};
    constexpr size_t kFloats = 9;  // the kind, then at most eight numbers of shape
    for (int i = 0; i < cache.getObstacleCount(); ++i) {
        const dtTileCacheObstacle& ob = *cache.getObstacle(i);
        if (ob.state == DT_OBSTACLE_EMPTY || ob.state == DT_OBSTACLE_REMOVING) continue;
        if (std::find(ob.touched, ob.touched + ob.ntouched, key.tile) == ob.touched + ob.ntouched) continue;
        std::array<float, kFloats> shape{float(ob.type)};
        if (ob.type == DT_OBSTACLE_CYLINDER)
            std::copy_n(ob.cylinder.pos, 3, &shape[1]), shape[4] = ob.cylinder.radius, shape[5] = ob.cylinder.height;
        else if (ob.type == DT_OBSTACLE_BOX)
            std::copy_n(ob.box.bmin, 3, &shape[1]), std::copy_n(ob.box.bmax, 3, &shape[4]);
        else
            std::copy_n(ob.orientedBox.center, 3, &shape[1]), std::copy_n(ob.orientedBox.halfExtents, 3, &shape[4]),
                std::copy_n(ob.orientedBox.rotAux, 2, &shape[7]);
        key.obstacles.insert(key.obstacles.end(), shape.begin(), shape.end());
    }
    if (key.obstacles.empty()) return key;
    // Marking clears cells whatever the order, so the obstacles are sorted, shape by shape.
    std::vector<std::array<float, kFloats>> shapes(key.obstacles.size() / kFloats);
    std::memcpy(shapes.data(), key.obstacles.data(), key.obstacles.size() * sizeof(float));
    std::sort(shapes.begin(), shapes.end());
    std::memcpy(key.obstacles.data(), shapes.data(), key.obstacles.size() * sizeof(float));
    return key;
}

// Layers are small and live in memory, so they are stored as they are. A layer is read only to rebuild its
// tile, which makes reading it the place to serve the tile from the kept results instead: the tile is put
// in as the rebuild would have put it, and the read fails, so the tile cache builds nothing.
// While `keepTiles` is set no layer is read (the mesh's allocator refuses the room for it), and the tile
// cache leaves the tiles it would rebuild as they are: a restored carving registers its obstacles that way.
struct StoreAsIs final : dtTileCacheCompressor {
    bool keepTiles = false;
    NavTileResults* results = nullptr;
    const dtTileCache* cache = nullptr;
    dtNavMesh* mesh = nullptr;
    bool served = false;  // the last read failed because its tile was served
    struct Built {
        NavTileResults::Key key;
        int tx, ty, layer;
    };
    std::vector<Built> built;  // rebuilt since the last Keep, to be kept

    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, bufferSize);
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        served = false;
        if (results && Serve(compressed)) return DT_FAILURE;
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, compressedSize);
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
    // Puts in the kept tile for this layer and its obstacles; false (noting the tile to keep) when none is.
    bool Serve(const unsigned char* compressed) {
        const dtCompressedTile* tile = nullptr;
        for (int i = 0; i < cache->getTileCount() && !tile; ++i)
            if (cache->getTile(i)->compressed == compressed) tile = cache->getTile(i);
        if (!tile) return false;
        NavTileResults::Key key = KeyOf(*cache, *tile);
        const dtTileCacheLayerHeader& h = *tile->header;
        const auto found = results->tiles.find(key);
        if (found == results->tiles.end()) {
            built.push_back({std::move(key), h.tx, h.ty, h.tlayer});
            return false;
        }
        mesh->removeTile(mesh->getTileRefAt(h.tx, h.ty, h.tlayer), nullptr, nullptr);
        if (!found->second.empty()) {
            const int size = static_cast<int>(found->second.size());
            auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
            std::copy(found->second.begin(), found->second.end(), data);
            if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                return false;
            }
        }
        served = true;
        return true;
    }
    // Keeps the tiles rebuilt since the last call.
    void Keep() {
        if (results && results->tiles.size() + built.size() > NavTileResults::kMaxTiles) results->tiles.clear();
        if (results) results->rebuilt += built.size();
        for (Built& b : built) {
            const dtMeshTile* tile = mesh->getTileAt(b.tx, b.ty, b.layer);
            results->tiles[std::move(b.key)] =
                tile ? std::vector<unsigned char>(tile->data, tile->data + tile->dataSize) : std::vector<unsigned char>{};
        }
        built.clear();
    }
};

// While a replay keeps the tiles, a tile the tile cache would rebuild fails at its first allocation (the
// layer it would decompress), before the layer is cleared and read.
struct RefuseWhileKeeping final : dtTileCacheAlloc {
    explicit RefuseWhileKeeping(const StoreAsIs& store) : store(store) {}
    void* alloc(const size_t size) override { return store.keepTiles ? nullptr : dtTileCacheAlloc::alloc(size); }
    const StoreAsIs& store;
};

// Every polygon left walkable after carving can be walked on.
struct MarkWalkable final : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i)
            polyFlags[i] = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? kWalkableFlag : 0;
    }
};

// What a place of a mesh holds (ref 0: nothing).
struct PlacedTile {
    dtTileRef ref = 0;
    uint64_t content = 0;
};

struct Bounds {
    glm::vec3 min{INFINITY};
    glm::vec3 max{-INFINITY};
};

int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

int Log2(int v) {
    int r = 0;
    while (v > 1) v >>= 1, ++r;
    return r;
}

}  // namespace

struct NavBake {
    dtTileCacheParams tileCache{};
    dtNavMeshParams navMesh{};
    int tilesX = 0, tilesZ = 0;
    std::vector<std::vector<unsigned char>> layers;  // tile cache layers as dtBuildTileCacheLayer made them
    std::vector<NavCarving::Tile> tiles;             // the uncarved mesh, built once from the layers
};

struct NavMesh::Parts {
    StoreAsIs compressor;
    MarkWalkable process;
    RefuseWhileKeeping allocator{compressor};
    dtQueryFilter filter;
    dtNavMesh* navMesh = nullptr;
    dtTileCache* tileCache = nullptr;
    dtNavMeshQuery* query = nullptr;
    float agentRadius = 0;
    // The island of each walkable polygon (polygons joined by walkable links), made when first asked for
    // after the tiles changed; empty while a path could stop short of a polygon it reaches.
    std::unordered_map<dtPolyRef, uint32_t> islands;
    bool islandsStale = true;
    // What each place of the mesh holds, so a carving's tile can be told from the one there.
    std::vector<PlacedTile> placed;
    // The obstacles the tile cache holds, by their id here.
    struct Live {
        NavObstacleId id;
        dtObstacleRef ref;
    };
    std::vector<Live> live;
    // Replayed changes the tile cache has not heard of yet, in order.
    struct Deferred {
        NavObstacleId id;
        bool add;
        NavObstacleFootprint footprint;
    };
    std::vector<Deferred> deferred;
    // The tiles a rewind left the mesh to hold, put in only once the mesh rebuilds or is snapshot: the
    // replay that mostly follows a rewind puts its own tiles in place of those that differ instead. Until
    // then an uncarved mesh of the same bake answers the queries.
    const std::vector<NavCarving::Tile>* unsettled = nullptr;
    const NavMesh* standIn = nullptr;

    // Makes the tiles `tiles` (ordered by place): those of the same ref and content stay.
    void PutTiles(const std::vector<NavCarving::Tile>& tiles);
    void Settle() {
        standIn = nullptr;
        if (const std::vector<NavCarving::Tile>* tiles = std::exchange(unsettled, nullptr)) PutTiles(*tiles);
    }

    ~Parts() {
        dtFreeNavMeshQuery(query);
        dtFreeTileCache(tileCache);
        dtFreeNavMesh(navMesh);
    }
};

NavMesh::NavMesh() : parts_(std::make_unique<Parts>()) {
    parts_->filter.setIncludeFlags(kWalkableFlag);
}

NavMesh::~NavMesh() = default;

namespace {

// A content no tile has had before.
uint64_t NewContent() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

std::vector<NavCarving::Tile> TilesOf(const dtNavMesh& mesh, const std::vector<PlacedTile>& placed) {
    std::vector<NavCarving::Tile> tiles;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (tile->header)
            tiles.push_back({placed[t].ref, placed[t].content, {tile->data, tile->data + tile->dataSize}});
    }
    return tiles;
}

// The tile goes back to its own place under its own ref; false (logged) when it does not fit.
bool PutTile(dtNavMesh& mesh, const NavCarving::Tile& tile) {
    // The mesh owns and frees its copy.
    const int size = static_cast<int>(tile.data.size());
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    std::copy(tile.data.begin(), tile.data.end(), data);
    if (dtStatusFailed(mesh.addTile(data, size, DT_TILE_FREE_DATA, dtTileRef(tile.ref), nullptr))) {
        dtFree(data);
        log::Error("navigation: a stored tile does not fit the mesh");
        return false;
    }
    return true;
}

// Voxelises one tile (with a border wide enough for erosion) into tile cache layers.
bool BuildTileLayers(rcContext& ctx, std::vector<std::vector<unsigned char>>& out,
                     dtTileCacheCompressor& compressor, const NavGeometry& geometry, const std::vector<float>& vertices,
                     const std::vector<unsigned char>& areas, const std::vector<Bounds>& triangleBounds,
                     const rcConfig& base, int tx, int ty) {
    rcConfig cfg = base;
    const float tileWorld = cfg.tileSize * cfg.cs;
    cfg.bmin[0] = base.bmin[0] + tx * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmin[2] = base.bmin[2] + ty * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = base.bmin[0] + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
    cfg.bmax[2] = base.bmin[2] + (ty + 1) * tileWorld + cfg.borderSize * cfg.cs;

    std::vector<int> tris;
    std::vector<unsigned char> triAreas;
    const size_t triangleCount = geometry.triangles.size() / 3;
    for (size_t t = 0; t < triangleCount; ++t) {
        const Bounds& b = triangleBounds[t];
        if (b.max.x < cfg.bmin[0] || b.min.x > cfg.bmax[0] || b.max.z < cfg.bmin[2] || b.min.z > cfg.bmax[2])
            continue;
        tris.insert(tris.end(), geometry.triangles.begin() + 3 * t, geometry.triangles.begin() + 3 * t + 3);
        triAreas.push_back(areas[t]);
    }
    if (tris.empty()) return true;

    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* layers = rcAllocHeightfieldLayerSet();
    bool ok =
        solid && compact && layers &&
        rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
        rcRasterizeTriangles(&ctx, vertices.data(), static_cast<int>(vertices.size() / 3), tris.data(),
                             triAreas.data(), static_cast<int>(triAreas.size()), *solid, cfg.walkableClimb);
    if (ok) {
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact) &&
             (cfg.walkableRadius == 0 || rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) &&
             rcBuildHeightfieldLayers(&ctx, *compact, cfg.borderSize, cfg.walkableHeight, *layers);
    }
    for (int i = 0; ok && i < layers->nlayers; ++i) {
        const rcHeightfieldLayer& layer = layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = ty;
        header.tlayer = i;
        std::copy_n(layer.bmin, 3, header.bmin);
        std::copy_n(layer.bmax, 3, header.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        ok = dtStatusSucceed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas,
                                                   layer.cons, &data, &size));
        if (ok) out.emplace_back(data, data + size);
        dtFree(data);
    }
    rcFreeHeightfieldLayerSet(layers);
    rcFreeCompactHeightfield(compact);
    rcFreeHeightField(solid);
    return ok;
}

}  // namespace

std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry& geometry, const NavBuildSettings& settings) {
    const std::shared_ptr<const NavBake> bake = Bake(geometry, settings);
    return bake ? Create(*bake) : nullptr;
}

std::shared_ptr<const NavBake> NavMesh::Bake(const NavGeometry& geometry, const NavBuildSettings& s) {
    const size_t triangleCount = geometry.triangles.size() / 3;
    const float cosSlope = std::cos(glm::radians(s.maxSlopeDegrees));
    std::vector<float> vertices;
    vertices.reserve(geometry.vertices.size() * 3);
    for (const glm::vec3& v : geometry.vertices) vertices.insert(vertices.end(), {v.x, v.y, v.z});
    std::vector<unsigned char> areas(triangleCount, RC_NULL_AREA);
    std::vector<Bounds> triangleBounds(triangleCount);
    Bounds walkableBounds;
    for (size_t t = 0; t < triangleCount; ++t) {
        Bounds& b = triangleBounds[t];
        for (int k = 0; k < 3; ++k) {
            const glm::vec3& v = geometry.vertices[geometry.triangles[3 * t + k]];
            b.min = glm::min(b.min, v);
            b.max = glm::max(b.max, v);
        }
        const glm::vec3& a = geometry.vertices[geometry.triangles[3 * t]];
        const glm::vec3 n = glm::cross(geometry.vertices[geometry.triangles[3 * t + 1]] - a,
                                       geometry.vertices[geometry.triangles[3 * t + 2]] - a);
        const float length = glm::length(n);
        if (length > 0 && std::abs(n.y) / length >= cosSlope) {
            areas[t] = RC_WALKABLE_AREA;
            walkableBounds.min = glm::min(walkableBounds.min, b.min);
            walkableBounds.max = glm::max(walkableBounds.max, b.max);
        }
    }
    if (walkableBounds.min.x > walkableBounds.max.x) {
        log::Warning("navigation: no walkable surface to build a mesh from");
        return nullptr;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlopeDegrees;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileCells;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + 2 * cfg.borderSize;
    cfg.height = cfg.tileSize + 2 * cfg.borderSize;
    // Obstacles stand on the floor and reach up to an agent's height above it.
    const glm::vec3 bmin = walkableBounds.min - glm::vec3(0, s.agentHeight, 0);
    const glm::vec3 bmax = walkableBounds.max + glm::vec3(0, s.agentHeight, 0);
    std::copy_n(&bmin.x, 3, cfg.bmin);
    std::copy_n(&bmax.x, 3, cfg.bmax);
    int gridWidth = 0, gridHeight = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gridWidth, &gridHeight);
    const int tilesX = (gridWidth + cfg.tileSize - 1) / cfg.tileSize;
    const int tilesZ = (gridHeight + cfg.tileSize - 1) / cfg.tileSize;

    auto bake = std::make_shared<NavBake>();
    bake->tilesX = tilesX;
    bake->tilesZ = tilesZ;
    dtTileCacheParams& tcp = bake->tileCache;
    std::copy_n(cfg.bmin, 3, tcp.orig);
    tcp.cs = cfg.cs;
    tcp.ch = cfg.ch;
    tcp.width = cfg.tileSize;
    tcp.height = cfg.tileSize;
    tcp.walkableHeight = s.agentHeight;
    tcp.walkableRadius = s.agentRadius;
    tcp.walkableClimb = s.agentMaxClimb;
    tcp.maxSimplificationError = cfg.maxSimplificationError;
    tcp.maxTiles = tilesX * tilesZ * kExpectedLayersPerTile;
    tcp.maxObstacles = s.maxObstacles;

    const int tileBits = std::min(Log2(NextPowerOfTwo(tcp.maxTiles)), 14);
    dtNavMeshParams& params = bake->navMesh;
    std::copy_n(cfg.bmin, 3, params.orig);
    params.tileWidth = cfg.tileSize * cfg.cs;
    params.tileHeight = cfg.tileSize * cfg.cs;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);

    rcContext context(false);
    StoreAsIs compressor;
    for (int ty = 0; ty < tilesZ; ++ty)
        for (int tx = 0; tx < tilesX; ++tx)
            if (!BuildTileLayers(context, bake->layers, compressor, geometry, vertices, areas, triangleBounds,
                                 cfg, tx, ty)) {
                log::Error("navigation: building tile ({}, {}) failed", tx, ty);
                return nullptr;
            }
    // Every mesh of this bake starts from copies of these tiles.
    if (const std::unique_ptr<NavMesh> mesh = Create(*bake))
        bake->tiles = TilesOf(*mesh->parts_->navMesh, mesh->parts_->placed);
    return bake;
}

std::unique_ptr<NavMesh> NavMesh::Create(const NavBake& bake, NavTileResults* results) {
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    Parts& parts = *mesh->parts_;
    parts.agentRadius = bake.tileCache.walkableRadius;
    mesh->requestsPerFlush_ =
        bake.layers.size() <= size_t(kMaxQueuedTiles) ? kMaxRequests : kRequestsPerFlushOfLargeMeshes;
    parts.tileCache = dtAllocTileCache();
    parts.navMesh = dtAllocNavMesh();
    parts.query = dtAllocNavMeshQuery();
    if (!parts.tileCache || !parts.navMesh || !parts.query ||
        dtStatusFailed(parts.tileCache->init(&bake.tileCache, &parts.allocator, &parts.compressor, &parts.process)) ||
        dtStatusFailed(parts.navMesh->init(&bake.navMesh)) ||
        dtStatusFailed(parts.query->init(parts.navMesh, kMaxPathPolygons * 8))) {
        log::Error("navigation: could not set up a mesh of {} x {} tiles", bake.tilesX, bake.tilesZ);
        return nullptr;
    }
    parts.placed.resize(size_t(parts.navMesh->getMaxTiles()));
    for (const std::vector<unsigned char>& layer : bake.layers) {
        // The tile cache owns and frees its copy.
        auto* data = static_cast<unsigned char*>(dtAlloc(int(layer.size()), DT_ALLOC_PERM));
        std::copy(layer.begin(), layer.end(), data);
        if (dtStatusFailed(
                parts.tileCache->addTile(data, int(layer.size()), DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(data);
            log::Error("navigation: a baked tile does not fit the mesh");
            return nullptr;
        }
    }
    if (!bake.tiles.empty()) {
        parts.PutTiles(bake.tiles);
        parts.compressor.results = results;
        parts.compressor.cache = parts.tileCache;
        parts.compressor.mesh = parts.navMesh;
        return mesh;
    }
    for (int ty = 0; ty < bake.tilesZ; ++ty)
        for (int tx = 0; tx < bake.tilesX; ++tx) parts.tileCache->buildNavMeshTilesAt(tx, ty, parts.navMesh);
    mesh->NoteRebuiltTiles();
    return mesh;
}

void NavMesh::Rewind(const NavBake& bake, const NavMesh& pristine) {
    Parts& parts = *parts_;
    replaying_ = false;
    parts.deferred.clear();
    if (!parts.live.empty() || queuedRequests_ > 0) {
        // The tile cache lets its obstacles go without a rebuild: the bake's tiles come back later.
        parts.compressor.keepTiles = true;
        while (!parts.live.empty()) Uncarve(parts.live.back().id);
        Flush();
        parts.compressor.keepTiles = false;
    }
    lastId_ = 0;
    parts.unsettled = &bake.tiles;
    parts.standIn = &pristine;
}

NavObstacleId NavMesh::Add(const NavObstacleFootprint& f) {
    const NavObstacleId id = ++lastId_;
    Parts& parts = *parts_;
    if (replaying_) {
        parts.deferred.push_back({id, true, f});
        ++replayed_;
        return id;
    }
    Sync();
    const NavObstacleId ref = Carve(f);
    if (!ref) return 0;
    parts.live.push_back({id, ref});
    return id;
}

void NavMesh::Sync() {
    Parts& parts = *parts_;
    if (parts.deferred.empty()) return;
    parts.compressor.keepTiles = true;
    for (const Parts::Deferred& change : parts.deferred) {
        if (!change.add) {
            Uncarve(change.id);
            continue;
        }
        if (const NavObstacleId ref = Carve(change.footprint)) parts.live.push_back({change.id, ref});
    }
    parts.deferred.clear();
    Flush();
    parts.compressor.keepTiles = false;
}

NavObstacleId NavMesh::Carve(const NavObstacleFootprint& f) {
    return f.shape == NavObstacleShape::Box
               ? AddBox(f.center, f.halfExtents, f.yawRadians)
               : AddCylinder(f.center - glm::vec3(0, f.halfExtents.y, 0), f.halfExtents.x, 2 * f.halfExtents.y);
}

void NavMesh::BeforeRequest() {
    if (queuedRequests_ < requestsPerFlush_) return;
    if (parts_->compressor.keepTiles)
        Flush();
    else
        Update();
}

NavObstacleId NavMesh::AddBox(const glm::vec3& center, const glm::vec3& halfExtents, float yawRadians) {
    BeforeRequest();
    dtObstacleRef ref = 0;
    const glm::vec3 widened = halfExtents + glm::vec3(parts_->agentRadius, 0, parts_->agentRadius);
    if (dtStatusFailed(parts_->tileCache->addBoxObstacle(&center.x, &widened.x, yawRadians, &ref))) {
        log::Warning("navigation: too many obstacles (at most {}); one is ignored",
                     parts_->tileCache->getParams()->maxObstacles);
        return 0;
    }
    ++queuedRequests_;
    return ref;
}

NavObstacleId NavMesh::AddCylinder(const glm::vec3& bottomCenter, float radius, float height) {
    BeforeRequest();
    dtObstacleRef ref = 0;
    if (dtStatusFailed(parts_->tileCache->addObstacle(&bottomCenter.x, radius + parts_->agentRadius, height, &ref))) {
        log::Warning("navigation: too many obstacles (at most {}); one is ignored",
                     parts_->tileCache->getParams()->maxObstacles);
        return 0;
    }
    ++queuedRequests_;
    return ref;
}

void NavMesh::Remove(NavObstacleId obstacle) {
    if (!obstacle) return;
    if (replaying_) {
        parts_->deferred.push_back({obstacle, false, {}});
        ++replayed_;
        return;
    }
    Sync();
    Uncarve(obstacle);
}

void NavMesh::Uncarve(NavObstacleId obstacle) {
    auto& live = parts_->live;
    const auto found = std::find_if(live.begin(), live.end(), [&](const Parts::Live& l) { return l.id == obstacle; });
    if (found == live.end()) return;
    const dtObstacleRef ref = found->ref;
    *found = live.back();
    live.pop_back();
    BeforeRequest();
    if (dtStatusSucceed(parts_->tileCache->removeObstacle(ref))) ++queuedRequests_;
}

bool NavMesh::Update() {
    if (queuedRequests_ == 0) return false;
    Flush();
    return true;
}

void NavMesh::Flush() {
    queuedRequests_ = 0;
    const bool keeping = parts_->compressor.keepTiles;
    if (!keeping) parts_->Settle();  // tiles are rebuilt from the ones in place
    bool upToDate = false;
    StoreAsIs& store = parts_->compressor;
    while (!upToDate)
        if (dtStatusFailed(parts_->tileCache->update(0, parts_->navMesh, &upToDate)) && !keeping && !store.served) {
            log::Error("navigation: rebuilding a tile after an obstacle change failed");
            store.built.clear();
            break;
        }
    store.served = false;
    store.Keep();
    if (keeping) return;  // no tile changed
    parts_->islandsStale = true;
    NoteRebuiltTiles();
}

void NavMesh::NoteRebuiltTiles() {
    const dtNavMesh& mesh = *parts_->navMesh;
    std::vector<PlacedTile>& placed = parts_->placed;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        const dtTileRef ref = tile->header ? mesh.getTileRef(tile) : 0;
        // A tile rebuilt or taken out gets a new salt in its ref.
        if (ref != placed[t].ref) placed[t] = {ref, ref ? NewContent() : 0};
    }
}

void NavMesh::Parts::PutTiles(const std::vector<NavCarving::Tile>& tiles) {
    dtNavMesh& mesh = *navMesh;
    size_t next = 0;
    for (size_t t = 0; t < placed.size(); ++t) {
        PlacedTile& now = placed[t];
        if (!now.ref) continue;
        while (next < tiles.size() && mesh.decodePolyIdTile(dtTileRef(tiles[next].ref)) < t) ++next;
        if (next < tiles.size() && tiles[next].ref == now.ref && tiles[next].content == now.content) continue;
        mesh.removeTile(now.ref, nullptr, nullptr);
        now = {};
    }
    for (const NavCarving::Tile& tile : tiles) {
        PlacedTile& at = placed[mesh.decodePolyIdTile(dtTileRef(tile.ref))];
        if (at.ref == tile.ref) continue;  // it stayed
        if (PutTile(mesh, tile)) at = {dtTileRef(tile.ref), tile.content};
    }
    islandsStale = true;
}

std::shared_ptr<const NavCarving> NavMesh::Snapshot() const {
    parts_->Settle();
    auto carving = std::make_shared<NavCarving>();
    carving->tiles = TilesOf(*parts_->navMesh, parts_->placed);
    return carving;
}

void NavMesh::BeginReplay() {
    replaying_ = true;
    replayed_ = 0;
}

bool NavMesh::EndReplay(const NavCarving& after) {
    replaying_ = false;
    parts_->unsettled = nullptr;
    parts_->standIn = nullptr;
    parts_->PutTiles(after.tiles);
    return replayed_ > 0;
}

bool NavMesh::IsValid(NavPolygonId polygon) const {
    if (const NavMesh* in = parts_->standIn) return in->IsValid(polygon);
    return polygon && parts_->navMesh->isValidPolyRef(dtPolyRef(polygon));
}

bool NavMesh::FindNearest(const glm::vec3& position, const glm::vec3& halfExtents, NavPoint& out) const {
    if (const NavMesh* in = parts_->standIn) return in->FindNearest(position, halfExtents, out);
    dtPolyRef polygon = 0;
    glm::vec3 nearest;
    if (dtStatusFailed(
            parts_->query->findNearestPoly(&position.x, &halfExtents.x, &parts_->filter, &polygon, &nearest.x)) ||
        !polygon)
        return false;
    out = {polygon, nearest};
    return true;
}

NavPoint NavMesh::MoveAlong(const NavPoint& from, const glm::vec3& target) const {
    if (const NavMesh* in = parts_->standIn) return in->MoveAlong(from, target);
    dtPolyRef visited[16];
    int visitedCount = 0;
    NavPoint to = from;
    if (dtStatusFailed(parts_->query->moveAlongSurface(from.polygon, &from.position.x, &target.x, &parts_->filter,
                                                &to.position.x, visited, &visitedCount, 16)) ||
        visitedCount == 0)
        return from;
    to.polygon = visited[visitedCount - 1];
    float height = to.position.y;
    if (dtStatusSucceed(parts_->query->getPolyHeight(to.polygon, &to.position.x, &height))) to.position.y = height;
    return to;
}

namespace {
// The query filter's own test, which this Detour keeps out of its interface.
bool Passes(const dtQueryFilter& filter, const dtPoly& poly) {
    return (poly.flags & filter.getIncludeFlags()) && !(poly.flags & filter.getExcludeFlags());
}
}  // namespace

void NavMesh::MarkIslands() const {
    Parts& parts = *parts_;
    parts.islandsStale = false;
    parts.islands.clear();
    const dtNavMesh& mesh = *parts.navMesh;
    int polygons = 0;
    for (int t = 0; t < mesh.getMaxTiles(); ++t)
        if (const dtMeshTile* tile = mesh.getTile(t); tile->header) polygons += tile->header->polyCount;
    // A longer path than FindPath keeps, or more polygons than its search holds, could stop short.
    if (polygons > kMaxPathPolygons) return;
    std::vector<dtPolyRef> open;
    uint32_t island = 0;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile->header) continue;
        const dtPolyRef base = mesh.getPolyRefBase(tile);
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPolyRef seed = base | dtPolyRef(p);
            if (!Passes(parts.filter, tile->polys[p]) || parts.islands.count(seed)) continue;
            ++island;
            parts.islands.emplace(seed, island);
            open.assign(1, seed);
            while (!open.empty()) {
                const dtPolyRef ref = open.back();
                open.pop_back();
                const dtMeshTile* at = nullptr;
                const dtPoly* poly = nullptr;
                mesh.getTileAndPolyByRefUnsafe(ref, &at, &poly);
                for (unsigned int l = poly->firstLink; l != DT_NULL_LINK; l = at->links[l].next) {
                    const dtPolyRef next = at->links[l].ref;
                    const dtMeshTile* nextTile = nullptr;
                    const dtPoly* nextPoly = nullptr;
                    if (!next || parts.islands.count(next)) continue;
                    mesh.getTileAndPolyByRefUnsafe(next, &nextTile, &nextPoly);
                    if (!Passes(parts.filter, *nextPoly)) continue;
                    parts.islands.emplace(next, island);
                    open.push_back(next);
                }
            }
        }
    }
}

bool NavMesh::Reaches(const NavPoint& from, const NavPoint& target) const {
    if (const NavMesh* in = parts_->standIn) return in->Reaches(from, target);
    if (parts_->islandsStale) MarkIslands();
    const auto& islands = parts_->islands;
    const auto a = islands.find(dtPolyRef(from.polygon));
    const auto b = islands.find(dtPolyRef(target.polygon));
    return a != islands.end() && b != islands.end() && a->second == b->second;
}

bool NavMesh::FindPath(const NavPoint& from, const NavPoint& target, std::vector<glm::vec3>& corners) const {
    if (const NavMesh* in = parts_->standIn) return in->FindPath(from, target, corners);
    dtPolyRef path[kMaxPathPolygons];
    int pathCount = 0;
    if (dtStatusFailed(parts_->query->findPath(from.polygon, target.polygon, &from.position.x, &target.position.x,
                                        &parts_->filter, path, &pathCount, kMaxPathPolygons)) ||
        pathCount == 0)
        return false;
    // A partial path ends in the reachable polygon nearest the target.
    glm::vec3 end = target.position;
    if (path[pathCount - 1] != target.polygon)
        parts_->query->closestPointOnPoly(path[pathCount - 1], &target.position.x, &end.x, nullptr);
    float points[kMaxCorners * 3];
    int count = 0;
    if (dtStatusFailed(parts_->query->findStraightPath(&from.position.x, &end.x, path, pathCount, points, nullptr,
                                                nullptr, &count, kMaxCorners)))
        return false;
    corners.clear();
    for (int i = 0; i < count; ++i) corners.emplace_back(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
    return true;
}

std::vector<DebugLine> NavMesh::DebugLines() const {
    constexpr Color kBoundary{0.1f, 0.9f, 0.3f, 1};
    constexpr Color kInner{0.1f, 0.5f, 0.9f, 0.5f};
    if (const NavMesh* in = parts_->standIn) return in->DebugLines();
    std::vector<DebugLine> lines;
    const dtNavMesh& mesh = *parts_->navMesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            for (int e = 0; e < poly.vertCount; ++e) {
                const unsigned short neighbour = poly.neis[e];
                const bool boundary = neighbour == 0;
                // Inner edges shared inside a tile are drawn once, from the lower-numbered polygon.
                if (!boundary && !(neighbour & DT_EXT_LINK) && neighbour - 1 < p) continue;
                const float* a = &tile->verts[poly.verts[e] * 3];
                const float* b = &tile->verts[poly.verts[(e + 1) % poly.vertCount] * 3];
                lines.push_back({{a[0], a[1], a[2]}, {b[0], b[1], b[2]}, boundary ? kBoundary : kInner});
            }
        }
    }
    return lines;
}

}  // namespace engine
