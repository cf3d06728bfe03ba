#include "engine/nav/nav_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"

namespace engine {

void NavSystem::Build(Scene& scene) {
    geometry_ = {};
    sceneSettings_ = settings_;
    bool anyAgent = false;
    auto shapeFor = [&](const NavAgent& agent) {
        sceneSettings_.agentRadius = anyAgent ? std::max(sceneSettings_.agentRadius, agent.radius) : agent.radius;
        sceneSettings_.agentHeight = anyAgent ? std::max(sceneSettings_.agentHeight, agent.height) : agent.height;
        anyAgent = true;
    };
    for (const auto& root : scene.roots()) {
        for (NavSurface* surface : root->GetComponentsInChildren<NavSurface>())
            if (surface->enabled()) surface->AppendTo(geometry_);
        for (NavAgent* agent : root->GetComponentsInChildren<NavAgent>(true)) shapeFor(*agent);
    }
    // Agents kept alive across scene loads walk the new scene too.
    for (const Ref<NavAgent>& agent : agents_)
        if (agent) shapeFor(*agent);
    mesh_.reset();
    meshMade_ = false;
    if (anyAgent) MakeMesh();
    ++generation_;
    // The new mesh carries no carving yet: every live obstacle is carved again at the next update.
    std::erase_if(obstacles_, [](const PlacedObstacle& e) { return e.removed; });
    for (PlacedObstacle& entry : obstacles_) {
        entry.carved = 0;
        entry.placed = false;
    }
}

void NavSystem::MakeMesh() {
    meshMade_ = true;
    if (geometry_.triangles.empty()) return;
    auto same = [&](const Baked& b) { return b.settings == sceneSettings_ && b.geometry == geometry_; };
    auto found = std::find_if(baked_.begin(), baked_.end(), same);
    if (found == baked_.end()) {
        ++bakes_;
        baked_.push_back({geometry_, sceneSettings_, NavMesh::Bake(geometry_, sceneSettings_), {}});
        found = baked_.end() - 1;
    }
    bakeIndex_ = static_cast<size_t>(found - baked_.begin());
    mesh_ = found->bake ? NavMesh::Create(*found->bake) : nullptr;
    meshUncarved_ = true;
}

void NavSystem::CarveFirst() {
    std::vector<PlacedObstacle*> carving;
    std::vector<NavObstacleFootprint> footprints;
    for (PlacedObstacle& entry : obstacles_)
        if (const NavObstacle* owner = entry.owner.get()) {
            Remeasure(entry, *owner);
            entry.placed = true;
            carving.push_back(&entry);
            footprints.push_back(entry.footprint);
        }
    if (carving.empty()) return;
    meshUncarved_ = false;
    ++generation_;
    auto& carvings = baked_[bakeIndex_].carvings;
    const auto same = std::find_if(carvings.begin(), carvings.end(),
                                   [&](const auto& c) { return c->obstacles == footprints; });
    std::vector<NavObstacleId> ids;
    if (same != carvings.end() && mesh_->Restore(**same, ids)) {
        for (size_t i = 0; i < carving.size(); ++i) carving[i]->carved = ids[i];
        std::rotate(same, same + 1, carvings.end());  // the most recently used go last
        return;
    }
    for (PlacedObstacle* entry : carving) entry->carved = mesh_->Add(entry->footprint);
    mesh_->Update();
    if (carvings.size() >= kCarvingsKept) carvings.erase(carvings.begin());
    carvings.push_back(mesh_->Snapshot(std::move(footprints)));
}

bool NavSystem::Remeasure(PlacedObstacle& entry, const NavObstacle& owner) {
    const uint64_t version = owner.transform().version();
    if (entry.version == version && entry.shape == owner.shape && entry.center == owner.center &&
        entry.size == owner.size)
        return false;
    entry.version = version;
    entry.shape = owner.shape;
    entry.center = owner.center;
    entry.size = owner.size;
    const NavObstacleFootprint now = owner.footprint();
    if (now == entry.footprint) return false;
    entry.footprint = now;
    return true;
}

void NavSystem::UpdateObstacles() {
    if (!mesh_) {
        std::erase_if(obstacles_, [](const PlacedObstacle& e) { return e.removed; });
        return;
    }
    for (PlacedObstacle& entry : obstacles_)
        if (entry.removed) mesh_->Remove(entry.carved);
    std::erase_if(obstacles_, [](const PlacedObstacle& e) { return e.removed; });
    if (meshUncarved_) {
        CarveFirst();
        return;
    }
    for (PlacedObstacle& entry : obstacles_) {
        const NavObstacle* owner = entry.owner.get();
        if (!owner) continue;
        if (!Remeasure(entry, *owner) && entry.placed) continue;
        mesh_->Remove(entry.carved);
        entry.placed = true;
        entry.carved = mesh_->Add(entry.footprint);
    }
    if (mesh_->Update()) ++generation_;
}

void NavSystem::Physics(Engine& engine) {
    const float dt = engine.time().deltaTime;
    for (size_t i = 0; i < agents_.size(); ++i)
        if (NavAgent* agent = agents_[i].get(); agent && agent->hasPath()) agent->FollowPath(dt);
}

std::vector<DebugLine> NavSystem::DebugLines() const {
    return mesh_ ? mesh_->DebugLines() : std::vector<DebugLine>{};
}

void NavSystem::Add(NavAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.emplace_back(agent);
    if (!meshMade_) {
        // The scene's first agent came after it started: its size shapes the mesh.
        sceneSettings_.agentRadius = agent.radius;
        sceneSettings_.agentHeight = agent.height;
        MakeMesh();
        ++generation_;
    }
}

void NavSystem::Remove(NavAgent& agent) {
    std::erase_if(agents_, [&](const Ref<NavAgent>& a) { return a == &agent || a == nullptr; });
}

void NavSystem::Add(NavObstacle& obstacle) {
    PlacedObstacle entry;
    entry.owner = obstacle;
    entry.identity = &obstacle;
    obstacles_.push_back(entry);
}

void NavSystem::Remove(NavObstacle& obstacle) {
    for (PlacedObstacle& entry : obstacles_)
        if (entry.identity == &obstacle && !entry.removed) entry.removed = true;
}

}  // namespace engine
