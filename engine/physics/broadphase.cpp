#include <utility>

#include "engine/physics/world_state.h"

namespace engine {
namespace {

// Records the pairs a new object makes with those already in a tree, as Bullet does when it inserts one.
struct NewPairs final : btDbvt::ICollide {
    NewPairs(btDbvtBroadphase& broadphase, btDbvtProxy& proxy) : broadphase(broadphase), proxy(proxy) {}
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        if (other == &proxy) return;
        btBroadphaseProxy* a = &proxy;
        btBroadphaseProxy* b = other;
        if (a->m_uniqueId > b->m_uniqueId) std::swap(a, b);
        broadphase.m_paircache->addOverlappingPair(a, b);
        ++broadphase.m_newpairs;
    }
    btDbvtBroadphase& broadphase;
    btDbvtProxy& proxy;
};

}  // namespace

btBroadphaseProxy* Broadphase::createProxy(const btVector3& low, const btVector3& high, int shapeType,
                                           void* object, int group, int mask, btDispatcher* dispatcher) {
    const bool trigger = group == kStaticTrigger;
    if ((group != kStatic && !trigger) || m_deferedcollide)
        return btDbvtBroadphase::createProxy(low, high, shapeType, object, group, mask, dispatcher);
    // A trigger of its own is measured by the step it is woken for: its bounds grow by the distance at which
    // contacts are kept, and its tree node by Bullet's margin for a move. It gets them now, so that step has
    // nothing to refresh.
    const btVector3 grow = trigger ? btVector3(1, 1, 1) * gContactBreakingThreshold : btVector3(0, 0, 0);
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(low - grow, high + grow, object, group, mask);
    btDbvtVolume bounds = btDbvtVolume::FromMM(low - grow, high + grow);
    if (trigger) bounds.Expand(btVector3(1, 1, 1) * gDbvtMargin);
    proxy->m_uniqueId = ++m_gid;
    proxy->stage = STAGECOUNT;
    proxy->leaf = m_sets[1].insert(bounds, proxy);
    btDbvtProxy*& resting = m_stageRoots[STAGECOUNT];
    proxy->links[0] = nullptr;
    proxy->links[1] = resting;
    if (resting) resting->links[0] = proxy;
    resting = proxy;
    NewPairs pairs(*this, *proxy);
    m_sets[0].collideTV(m_sets[0].m_root, bounds, pairs);
    m_sets[1].collideTV(m_sets[1].m_root, bounds, pairs);
    // As after Bullet's own move between the trees: the resting tree is tidied over the next steps, and
    // pairs that no longer overlap are looked for.
    m_fixedleft = m_sets[1].m_leaves;
    m_needcleanup = true;
    return proxy;
}

}  // namespace engine
