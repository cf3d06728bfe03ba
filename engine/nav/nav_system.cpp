/*
 * Keeps the running scene's navigation mesh, sized for its agents and carved by its obstacles.
 * Build reads the scene and retires the old mesh, and MakeMesh takes a spare or fresh one from a
 * matching bake. Obstacle changes only set flags until UpdateObstacles gathers them into step_,
 * which Carve applies. Bakes, rebuilt tiles and recorded carvings stay in baked_, so a start or a
 * sequence of changes seen before can be copied rather than rebuilt; Prepare fills that store
 * without touching the live mesh. While mesh_ is set, bakeIndex_ must name the bake it came from.
 */
#include "engine/nav/nav_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"

namespace engine {

// The nearest of the three types up the bases decides, so a class derived from NavAgent counts as
// an agent. The static casts in Read rely on this.
NavSystem::NavKind NavSystem::KindOf(const TypeInfo& type) const {
    return kinds_.Get(type, [&] {
        const TypeInfo& surfaceType = TypeRegistry::Of<NavSurface>();
        const TypeInfo& agentType = TypeRegistry::Of<NavAgent>();
        const TypeInfo& obstacleType = TypeRegistry::Of<NavObstacle>();
        const TypeInfo* at = &type;
        while (at && at != &surfaceType && at != &agentType && at != &obstacleType) at = at->base();
        return !at                  ? NavKind::None
               : at == &surfaceType ? NavKind::Surface
               : at == &agentType   ? NavKind::Agent
                                    : NavKind::Obstacle;
    });
}

NavSystem::SceneNav NavSystem::Read(const Scene& scene) const {
    SceneNav nav;
    nav.settings = settings_;
    auto shapeFor = [&](const NavAgent& agent) {
        // The first agent replaces the configured size and later ones can only raise it: with 0.4
        // configured, agents of 0.3 and 0.5 give 0.5, and one of 0.3 alone gives 0.3. Meeting an
        // agent twice, in the scene and in agents_, is therefore harmless.
        nav.settings.agentRadius = nav.anyAgent ? std::max(nav.settings.agentRadius, agent.radius) : agent.radius;
        nav.settings.agentHeight = nav.anyAgent ? std::max(nav.settings.agentHeight, agent.height) : agent.height;
        nav.anyAgent = true;
    };
    // One walk over the scene, surfaces and obstacles on active objects and agents on any, each component
    // known by its registered type, looked up by the type's index: a scene of a thousand components is read
    // without a cast or a walk up the bases.
    auto visit = [&](const SceneObject& object, auto& self) -> void {
        for (const auto& c : object.components()) {
            if (c->destroyPending() || !c->typeInfo()) continue;
            const NavKind kind = KindOf(*c->typeInfo());
            if (kind == NavKind::None) continue;
            const bool on = object.activeInHierarchy() && c->enabled();
            if (kind == NavKind::Surface) {
                if (on) static_cast<const NavSurface&>(*c).AppendTo(nav.geometry);
            } else if (kind == NavKind::Agent) {
                shapeFor(static_cast<const NavAgent&>(*c));
            } else if (object.activeInHierarchy()) {
                (c->enabled() ? nav.obstacles : nav.off).push_back(static_cast<const NavObstacle*>(c.get()));
            }
        }
        for (const auto& child : object.children()) self(*child, self);
    };
    for (const auto& root : scene.roots()) visit(*root, visit);
    // Agents kept alive across scene loads walk the new scene too.
    for (const Ref<NavAgent>& agent : agents_)
        if (agent) shapeFor(*agent);
    return nav;
}

void NavSystem::Build(Scene& scene) {
    SceneNav nav = Read(scene);
    geometry_ = std::move(nav.geometry);
    sceneSettings_ = nav.settings;
    // This must come before MakeMesh, while bakeIndex_ still names the old mesh's bake. It also
    // leaves mesh_ null, which is how a scene without agents or surfaces stays.
    if (mesh_) baked_[bakeIndex_].spare = std::move(mesh_);
    meshMade_ = false;
    if (nav.anyAgent) MakeMesh();
    ++generation_;
    // The new mesh carries no carving yet: every live obstacle is carved again at the next update.
    std::erase_if(obstacles_, [](const PlacedObstacle& e) { return e.removed; });
    anyRemoved_ = false;
    for (PlacedObstacle& entry : obstacles_) {
        // Ids of the old mesh mean nothing in the new one. Clearing placed makes UpdateObstacles
        // add the obstacle again even if it has not moved.
        entry.carved = 0;
        entry.placed = false;
    }
}

void NavSystem::Prepare(const Scene& scene) {
    const SceneNav nav = Read(scene);
    if (!nav.anyAgent || nav.geometry.triangles.empty()) return;
    Baked& baked = baked_[FindOrBake(nav.geometry, nav.settings)];
    if (!baked.bake || (nav.obstacles.empty() && nav.off.empty())) return;
    const std::unique_ptr<NavMesh> mesh = NavMesh::Create(*baked.bake, baked.tiles.get());
    if (!mesh) return;
    // The first update of a start: each obstacle put in, in the order the scene enables them.
    std::vector<ObstacleChange> changes;
    for (const NavObstacle* obstacle : nav.obstacles) {
        changes.push_back({.removed = 0, .added = true, .footprint = obstacle->footprint()});
        mesh->Add(changes.back().footprint);
    }
    // An empty change closes each update, as in Carve. The list must equal what Carve will record
    // at the real start, or the carving kept here is never found.
    changes.push_back({});
    mesh->Update();
    const bool known = std::any_of(baked.carvings.begin(), baked.carvings.end(),
                                   [&](const Carved& c) { return c.changes == changes; });
    // A start that long is not kept either.
    if (!nav.obstacles.empty() && !known && changes.size() <= kChangesRecorded)
        Keep(baked, std::move(changes), mesh->Snapshot());
    // Each disabled obstacle is carved alone on top of the enabled ones and taken out again, so
    // the tiles it would change are already in baked.tiles if it is switched on later. Updating
    // after the removal keeps it out of the next one's tiles.
    for (const NavObstacle* obstacle : nav.off) {
        const NavObstacleId id = mesh->Add(obstacle->footprint());
        mesh->Update();
        mesh->Remove(id);
        mesh->Update();
    }
}

// Matches on exactly equal geometry and settings. A failed bake is stored too, with a null bake,
// so the same input is not tried again and callers must check for it. The tiles live on the heap
// because meshes hold their address while baked_ grows.
size_t NavSystem::FindOrBake(const NavGeometry& geometry, const NavBuildSettings& settings) {
    auto same = [&](const Baked& b) { return b.settings == settings && b.geometry == geometry; };
    auto found = std::find_if(baked_.begin(), baked_.end(), same);
    if (found != baked_.end()) return static_cast<size_t>(found - baked_.begin());
    ++bakes_;
    baked_.push_back({.geometry = geometry,
                      .settings = settings,
                      .bake = NavMesh::Bake(geometry, settings),
                      .tiles = std::make_unique<NavTileResults>(),
                      .carvings = {},
                      .spare = {},
                      .pristine = {}});
    return baked_.size() - 1;
}

void NavSystem::Keep(Baked& baked, std::vector<ObstacleChange> changes, std::shared_ptr<const NavCarving> tiles) {
    // The front has gone unused longest, because Carve moves a match to the back: with a, b, c
    // kept, using a gives b, c, a, and a full list then drops b.
    if (baked.carvings.size() >= kCarvingsKept) baked.carvings.erase(baked.carvings.begin());
    baked.carvings.push_back({std::move(changes), std::move(tiles)});
}

void NavSystem::MakeMesh() {
    meshMade_ = true;
    if (geometry_.triangles.empty()) return;
    bakeIndex_ = FindOrBake(geometry_, sceneSettings_);
    Baked& found = baked_[bakeIndex_];
    // A spare exists only where a mesh was made from this bake, so bake is not null here. If no
    // pristine mesh can be made, the spare stays put and a fresh mesh is tried below.
    if (found.spare && !found.pristine) found.pristine = NavMesh::Create(*found.bake);
    if (found.spare && found.pristine) {
        mesh_ = std::move(found.spare);
        mesh_->Rewind(*found.bake, *found.pristine);
    } else {
        mesh_ = found.bake ? NavMesh::Create(*found.bake, found.tiles.get()) : nullptr;
    }
    // The history has to start with the mesh, since a carving fits only a mesh that went through
    // the same changes from its beginning.
    changes_.clear();
    recording_ = true;
    obstaclesChanged_ = true;  // every obstacle is carved into the new mesh
}

bool NavSystem::Remeasure(PlacedObstacle& entry, const NavObstacle& owner) {
    // Read each time, so the owner is told of its next move.
    const uint64_t version = owner.transform().version();
    if (entry.version == version && entry.shape == owner.shape_ && entry.center == owner.center_ &&
        entry.size == owner.size_)
        return false;
    entry.version = version;
    entry.shape = owner.shape_;
    entry.center = owner.center_;
    entry.size = owner.size_;
    const NavObstacleFootprint now = owner.footprint();
    // A new version need not mean a new footprint: an obstacle moved and put back between two
    // updates is not carved again.
    if (now == entry.footprint) return false;
    entry.footprint = now;
    return true;
}

void NavSystem::UpdateObstacles() {
    // Most frames nothing comes, moves or leaves: the table is then not walked at all.
    if (!obstaclesChanged_ && !anyRemoved_) return;
    const bool anyRemoved = anyRemoved_;
    anyRemoved_ = false;
    obstaclesChanged_ = false;
    if (!mesh_) {
        if (anyRemoved) std::erase_if(obstacles_, [](const PlacedObstacle& e) { return e.removed; });
        return;
    }
    step_.clear();
    placing_.clear();
    if (anyRemoved) {
        for (const PlacedObstacle& entry : obstacles_)
            if (entry.removed) step_.push_back({.removed = entry.carved, .added = false, .footprint = {}});
        // Erasing may shift entries, so it has to be done before placing_ takes their addresses.
        std::erase_if(obstacles_, [](const PlacedObstacle& e) { return e.removed; });
    }
    for (PlacedObstacle& entry : obstacles_) {
        const NavObstacle* owner = entry.owner.get();
        if (!owner) continue;
        // Remeasure goes first even for an entry not yet placed, because it brings the footprint
        // used below up to date.
        if (!Remeasure(entry, *owner) && entry.placed) continue;
        step_.push_back({.removed = entry.placed ? entry.carved : 0, .added = true, .footprint = entry.footprint});
        placing_.push_back(&entry);
    }
    if (!step_.empty()) Carve();
}

void NavSystem::Carve() {
    const Carved* before = nullptr;
    if (recording_) {
        // Placing A and B, then moving A, records +A, +B, empty, A's old id with +A', empty: five
        // changes. The empty ones keep two updates apart from one update with the same changes.
        // Ids count Add calls, so equal histories name the same obstacles. Once the history is too
        // long, recording stops until the next MakeMesh and every step is carved by Update.
        changes_.insert(changes_.end(), step_.begin(), step_.end());
        changes_.push_back({});
        recording_ = changes_.size() <= kChangesRecorded;
        auto& carvings = baked_[bakeIndex_].carvings;
        const auto same = std::find_if(carvings.begin(), carvings.end(),
                                       [&](const Carved& c) { return c.changes == changes_; });
        if (same != carvings.end()) {
            std::rotate(same, same + 1, carvings.end());  // the most recently used go last
            before = &carvings.back();
        }
    }
    if (before) mesh_->BeginReplay();
    size_t placed = 0;
    for (const ObstacleChange& change : step_) {
        mesh_->Remove(change.removed);
        if (!change.added) continue;
        // placing_ holds one entry for each change with added set, in the order of step_.
        PlacedObstacle& entry = *placing_[placed++];
        // Set even if Add returns 0, so a full cache is not asked again until the obstacle changes
        // or a new mesh is made.
        entry.placed = true;
        entry.carved = mesh_->Add(change.footprint);
    }
    const bool changed = before ? mesh_->EndReplay(*before->tiles) : mesh_->Update();
    if (!changed) return;
    ++generation_;
    if (before) return;
    ++carvings_;
    if (recording_) Keep(baked_[bakeIndex_], changes_, mesh_->Snapshot());
}

void NavSystem::Physics(Engine& engine) {
    const float dt = engine.time().deltaTime;
    for (size_t i = 0; i < agents_.size(); ++i)
        if (NavAgent* agent = agents_[i].get(); agent && agent->hasPath()) agent->FollowPath(dt);
}

uint64_t NavSystem::tilesRebuilt() const {
    uint64_t rebuilt = 0;
    for (const Baked& b : baked_) rebuilt += b.tiles->rebuilt;
    return rebuilt;
}

std::vector<DebugLine> NavSystem::DebugLines() const {
    return mesh_ ? mesh_->DebugLines() : std::vector<DebugLine>{};
}

void NavSystem::Add(NavAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.emplace_back(agent);
    // Later agents, even larger ones, join without altering the mesh; their sizes count at the
    // next Build.
    if (!meshMade_) {
        // The scene's first agent came after it started: its size shapes the mesh.
        sceneSettings_.agentRadius = agent.radius;
        sceneSettings_.agentHeight = agent.height;
        MakeMesh();
        ++generation_;
    }
}

void NavSystem::Remove(NavAgent& agent) {
    // Refs that have gone null are swept out as well.
    std::erase_if(agents_, [&](const Ref<NavAgent>& a) { return a == &agent || a == nullptr; });
}

NavSystem::~NavSystem() {
    // Obstacles can outlive the system, and their Changed would otherwise call into it after its
    // end.
    for (PlacedObstacle& entry : obstacles_)
        if (NavObstacle* owner = entry.owner.get(); owner && !entry.removed) {
            owner->transform().Unfollow(*owner);
            owner->system_ = nullptr;
        }
}

void NavSystem::Add(NavObstacle& obstacle) {
    PlacedObstacle entry;
    entry.owner = obstacle;
    entry.identity = &obstacle;
    obstacles_.push_back(entry);
    obstacle.system_ = this;
    obstacle.transform().Follow(obstacle);
    obstaclesChanged_ = true;
}

void NavSystem::Remove(NavObstacle& obstacle) {
    for (PlacedObstacle& entry : obstacles_)
        if (entry.identity == &obstacle && !entry.removed) {
            // The entry is only flagged, because the next update still needs its carved id to take
            // the obstacle out of the mesh. An obstacle disabled and enabled again before that
            // update has two entries, and the flag tells the leaving one from the new one.
            entry.removed = true;
            anyRemoved_ = true;
            obstacle.transform().Unfollow(obstacle);
            obstacle.system_ = nullptr;
        }
}

}  // namespace engine
