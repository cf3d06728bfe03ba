/*
 * Runs scenes and the components in them: it replaces scenes, copies and destroys object trees,
 * and steps the frame. Components entering a running scene pass through Awaken, which settles
 * their creation order and calls Awake; EnableComponent queues them for Start and for the update
 * lists, and Step works through those queues. Destroy just queues, and EndOfFrame does the
 * removing and any pending scene change, so a step can walk raw component pointers while its
 * callbacks ask for destruction. The update lists are kept in the order ComesFirst defines.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/tree_copy.h"
#include "engine/core/type_registry.h"

namespace engine {
namespace {

// The lower priority number goes first, and the earlier creation order decides between equals:
// (-5, order 9) comes before (0, order 2), which comes before (0, order 3).
bool ComesFirst(const Component* a, const Component* b) {
    return a->creationPriority() != b->creationPriority() ? a->creationPriority() < b->creationPriority()
                                                          : a->creationOrder() < b->creationOrder();
}

// Orders a batch whose creation orders already ascend by priority alone, keeping the order within each
// priority: few priorities are in use, so one counting pass places every component. False, touching
// nothing, when the batch holds too many priorities for that.
bool GroupByPriority(std::vector<Component*>& components) {
    constexpr size_t kMaxPriorities = 8;
    std::array<int, kMaxPriorities> priorities;
    std::array<size_t, kMaxPriorities> counts{};
    size_t used = 0;
    for (const Component* c : components) {
        const int p = c->creationPriority();
        size_t i = 0;
        while (i < used && priorities[i] != p) ++i;
        if (i == used) {
            if (used == kMaxPriorities) return false;
            priorities[used++] = p;
        }
        ++counts[i];
    }
    // Each priority's first place: after the count of every lower one.
    std::array<size_t, kMaxPriorities> next{};
    // Priorities 0, -5, 0 are found as {0, -5} with counts {2, 1}, so next becomes {1, 0}: the -5
    // goes to place 0 and the two zeros to places 1 and 2, in the order they came.
    for (size_t i = 0; i < used; ++i)
        for (size_t j = 0; j < used; ++j)
            if (priorities[j] < priorities[i]) next[i] += counts[j];
    // It calls nothing that could sort again meanwhile, so one list serves every call.
    static std::vector<Component*> sorted;
    sorted.resize(components.size());
    for (Component* c : components) {
        size_t i = 0;
        while (priorities[i] != c->creationPriority()) ++i;
        sorted[next[i]++] = c;
    }
    std::copy(sorted.begin(), sorted.end(), components.begin());
    return true;
}

// Merges the runs of `components` (each in creation order, `ends` their ends) two by two, through a scratch
// list, until one remains: O(n log runs).
void MergeRuns(std::vector<Component*>& components, std::vector<size_t>& ends) {
    // Like GroupByPriority, it calls nothing that could sort again meanwhile.
    static std::vector<Component*> scratch;
    scratch.resize(components.size());
    Component** from = components.data();
    Component** to = scratch.data();
    // Each pass halves the number of runs and swaps the two buffers. Ends {3, 5, 9} become {5, 9}
    // and then {9}.
    while (ends.size() > 1) {
        size_t kept = 0, begin = 0;
        for (size_t i = 0; i < ends.size(); i += 2) {
            const size_t middle = ends[i];
            // An odd run at the end is paired with an empty one, so the merge simply copies it. It
            // must still move, because the next pass reads from the other buffer.
            const size_t end = i + 1 < ends.size() ? ends[i + 1] : middle;
            std::merge(from + begin, from + middle, from + middle, from + end, to + begin, ComesFirst);
            ends[kept++] = end;
            begin = end;
        }
        ends.resize(kept);
        std::swap(from, to);
    }
    // After an odd number of passes the result lies in the scratch list and has to be copied back;
    // two runs take one pass, three take two.
    if (from != components.data()) std::copy(from, from + components.size(), components.data());
}

// Batches mostly come in creation order already (a scene's components are met in it): those need no sort,
// those whose priorities alone are out of order need no comparison sort, and the lists of newcomers, which
// come as a few runs in creation order (each tree an Awake or OnEnable made meanwhile starts one), are merged
// run by run.
void SortByCreation(std::vector<Component*>& components) {
    if (std::is_sorted(components.begin(), components.end(), ComesFirst)) return;
    const bool ordersAscend = std::is_sorted(components.begin(), components.end(), [](auto* a, auto* b) {
        return a->creationOrder() < b->creationOrder();
    });
    if (ordersAscend && GroupByPriority(components)) return;
    static std::vector<size_t> ends;
    ends.clear();
    // A run ends wherever a component sorts before the one ahead of it. The last run has no such
    // break, so its end is added after the loop.
    for (size_t i = 1; i < components.size(); ++i)
        if (ComesFirst(components[i], components[i - 1])) ends.push_back(i);
    ends.push_back(components.size());
    constexpr size_t kMaxRuns = 64;
    if (ends.size() <= kMaxRuns)
        MergeRuns(components, ends);
    else
        std::stable_sort(components.begin(), components.end(), ComesFirst);
}

// Visits a parent before its children, and the children in list order; creation orders follow from
// this. `f` must not change the children lists, as the loops are still walking them, so callers
// collect components here and run callbacks afterwards.
template <class F>
void ForEachObject(SceneObject& root, F&& f) {
    f(root);
    for (const auto& child : root.children()) ForEachObject(*child, f);
}

}  // namespace

Engine::Engine(uint64_t seed)
    : random_(seed),
      scheduler_([this](Component& c, const char* step, std::exception_ptr e) { ReportFailure(c, step, e); }),
      persistent_(std::make_unique<Scene>("KeepAlive")) {
    // The persistent scene counts as running from the start, so a copy made under one of its
    // objects gets its creation steps at once.
    persistent_->engine_ = this;
    persistent_->running_ = true;
}

Engine::~Engine() {
    // Both scenes go down while systems and services still exist, so OnDisable and OnDestroy can
    // use them. The system lists hold plain pointers into services_ and are emptied before their
    // targets are destroyed.
    if (active_) TearDown(*active_);
    TearDown(*persistent_);
    active_.reset();
    persistent_.reset();
    systems_.clear();
    for (auto& phase : phaseSystems_) phase.clear();
    // A service's destructor may look up those still there, but none that went before.
    while (!services_.empty()) {
        lastFound_ = {};
        services_.pop_back();
    }
    lastFound_ = {};
    while (!singletons_.empty()) singletons_.pop_back();
}

void Engine::ThrowMissingService(const std::type_info& type) {
    throw std::logic_error("the engine has no " + TypeRegistry::NameOf(type));
}

void Engine::AddService(std::type_index type, std::unique_ptr<Polymorphic> service) {
    // A system enters every phase list at first; RunPhase takes it out of those it turns out not
    // to use.
    if (auto* system = dynamic_cast<System*>(service.get())) {
        systems_.push_back(system);
        for (auto& phase : phaseSystems_) phase.push_back(system);
    }
    lastFound_ = {};
    for (auto& [t, s] : services_)
        if (t == type) {
            // The replaced system has to leave the lists before the assignment below destroys it.
            // The new service takes over the old slot in services_, and with it the place in the
            // teardown order, but a new system runs after those already listed.
            if (auto* replaced = dynamic_cast<System*>(s.get())) {
                std::erase(systems_, replaced);
                for (auto& phase : phaseSystems_) std::erase(phase, replaced);
            }
            s = std::move(service);
            return;
        }
    services_.emplace_back(type, std::move(service));
}

void Engine::ReportFailure(Component& component, const char* step, std::exception_ptr error) {
    std::string what = "unknown error";
    // Rethrowing is the way to reach the message inside an exception_ptr. Something thrown that is
    // not a std::exception keeps the "unknown error" text.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    log::Error("{} of {} on '{}' failed: {}", step, component.TypeName(), component.sceneObject().path(), what);
}

// ---- scenes -----------------------------------------------------------------------------------------------

bool Engine::LoadSceneNow(const std::string& name) {
    if (!sceneSource_) {
        log::Error("cannot load scene '{}': no scene source", name);
        ++failedSceneLoads_;
        return false;
    }
    std::unique_ptr<Scene> next;
    // The new scene is built in full before the current one is touched, so a failed build leaves
    // the current scene running.
    try {
        next = sceneSource_->Build(name);
    } catch (const std::exception& e) {
        log::Error("scene '{}' failed to load: {}", name, e.what());
        ++failedSceneLoads_;
        return false;
    }
    SwitchScene(std::move(next));
    return true;
}

// Stamps the object and its ancestors with a fresh version, so a change deep in a tree shows at
// its root as well. With a null object just the engine-wide version moves.
void Engine::HierarchyChanged(SceneObject* at) {
    ++hierarchyVersion_;
    for (SceneObject* o = at; o; o = o->parent_) o->treeVersion_ = hierarchyVersion_;
}

void Engine::StartScene(std::unique_ptr<Scene> scene) { SwitchScene(std::move(scene)); }

// The old scene is torn down completely before the new one takes its place, so `next` must not be
// null by then: it is used straight away.
void Engine::SwitchScene(std::unique_ptr<Scene> next) {
    if (active_) TearDown(*active_);
    active_ = std::move(next);
    active_->engine_ = this;
    HierarchyChanged();
    for (const auto& root : active_->roots_) root->JoinScene(active_.get());
    sceneLoads_.push_back({time_.frameCount, active_->name()});
    for (System* s : systems_) s->SceneStarted(*this, *active_);
    // Set after the systems have been told. An object that a system copies into the scene in
    // SceneStarted is therefore placed without callbacks, and the walk below collects it with the
    // rest, giving one sorted batch.
    active_->running_ = true;
    std::vector<Component*> components = TakeSceneList();
    for (const auto& root : active_->roots_)
        ForEachObject(*root, [&](SceneObject& o) {
            if (o.activeInHierarchy())
                for (const auto& c : o.components()) components.push_back(c.get());
        });
    Awaken(components);
    sceneList_ = std::move(components);
}

// Hands out the kept list by moving it, so its storage is reused from one large walk to the next.
// A nested call meanwhile gets an empty list of its own instead of overwriting the caller's.
std::vector<Component*> Engine::TakeSceneList() {
    std::vector<Component*> list = std::move(sceneList_);
    list.clear();
    return list;
}

void Engine::TearDown(Scene& scene) {
    std::vector<SceneObject*> roots;
    roots.reserve(scene.roots_.size());
    for (const auto& root : scene.roots_) roots.push_back(root.get());
    // Callbacks run while the whole scene still exists, so they can reach other objects in it; the
    // memory goes with roots_.clear() below.
    Retire(roots);
    scene.running_ = false;
    scene.roots_.clear();
    HierarchyChanged();
}

void Engine::Retire(const std::vector<SceneObject*>& roots) {
    std::vector<Component*> all = TakeSceneList();
    for (SceneObject* root : roots)
        ForEachObject(*root, [&](SceneObject& o) {
            // Marked during the walk, before any callback runs, so that a component added to one
            // of these objects by a destruction step is recognised as gone too.
            o.destroyed_ = true;
            for (const auto& c : o.components()) all.push_back(c.get());
        });
    RetireComponents(all);
    sceneList_ = std::move(all);
}

// Ends the life of a batch without freeing it: the caller still owns the components and removes
// them afterwards. The flag set first also keeps Awaken from waking or enabling one of them during
// these callbacks.
void Engine::RetireComponents(const std::vector<Component*>& all) {
    // Every one is disabled before any is destroyed, and none is reached by a list afterwards.
    for (Component* c : all) c->destroyPending_ = true;
    for (Component* c : all)
        if (c->live_) DisableComponent(*c);
    scheduler_.DropOwners([](const Component& c) { return c.destroyPending(); });
    // A component that never had Awake, such as one on an object that was never active, gets no
    // OnDestroy either.
    for (Component* c : all)
        if (c->awoken_) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
    // Also what a destruction step added to an object that is going away: that waits among the newcomers,
    // as nothing merges them meanwhile.
    auto gone = [](Component* c) { return c->destroyPending_ || c->owner_->destroyed_; };
    std::erase_if(pendingUpdate_, gone);
    std::erase_if(startQueue_, gone);
    // The update lists keep creation order: a few components (one destroyed in the middle of a level) are
    // found where they stand, without reading every other component listed.
    constexpr size_t kFew = 8;
    for (auto* list : {&updateList_, &updateStep_, &lateStep_}) {
        if (all.size() > kFew) {
            std::erase_if(*list, gone);
            continue;
        }
        // The binary search relies on priority and creation order staying fixed while a component
        // is listed.
        for (Component* c : all) {
            if (!c->listed_) continue;
            const auto at = std::lower_bound(list->begin(), list->end(), c, ComesFirst);
            // The search may land on a neighbour: a listed component can still be waiting in
            // pendingUpdate_, or be absent from a step list because its type has no such step.
            // Hence the identity check before erasing.
            if (at != list->end() && *at == c) list->erase(at);
        }
    }
}

void Engine::KeepAlive(SceneObject& object) {
    // The persistent scene will own the object as a root, so it must leave its parent first. Its
    // own children go with it.
    if (object.parent()) object.transform().SetParent(nullptr);
    if (object.scene() == persistent_.get()) return;
    if (!object.scene()) throw std::logic_error("cannot keep '" + object.name() + "' alive: it is in no scene");
    // Ownership moves from one scene's roots to the other's, but the object stays at its address,
    // so `object` remains valid and its components get no destroy or create steps here.
    std::unique_ptr<SceneObject> owned = object.scene()->Detach(object);
    persistent_->roots_.push_back(std::move(owned));
    object.AttachTo(persistent_.get());
    HierarchyChanged();
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    if (active_)
        if (SceneObject* found = active_->FindWithTag(tag)) return found;
    return persistent_->FindWithTag(tag);
}

// ---- objects ----------------------------------------------------------------------------------------------

SceneObject& Engine::Instantiate(const SceneObject& original, SceneObject* parent) {
    return Copy(original, parent, nullptr);
}

SceneObject& Engine::Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                                 SceneObject* parent) {
    const std::pair<glm::vec3, glm::quat> pose{position, rotation};
    return Copy(original, parent, &pose);
}

// Places the copy under `parent`, in the parent's scene, or as a root of the active scene when
// there is no parent. A parent that is in no scene is refused like a missing active scene.
SceneObject& Engine::Copy(const SceneObject& original, SceneObject* parent, const std::pair<glm::vec3, glm::quat>* pose) {
    Scene* target = parent ? parent->scene() : active_.get();
    if (!target) throw std::logic_error("cannot copy '" + original.name() + "': no scene is running");
    std::unique_ptr<SceneObject> clone = CopyTree(original);
    SceneObject& ref = *clone;
    // Joins the tree without callbacks first, so its creation steps see the final pose.
    ref.parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(clone));
    else
        target->roots_.push_back(std::move(clone));
    ref.JoinScene(target);
    HierarchyChanged(parent);
    // A fresh copy's world values are stale until first read, so they follow the new parent.
    if (pose) ref.transform().SetPositionAndRotation(pose->first, pose->second);
    // While a scene is still being started its objects get no callbacks here; SwitchScene wakes
    // them together with the others.
    if (target->running_) CreateTree(ref);
    return ref;
}

// A delay of zero or less queues the object for the end of this frame; a delay of 2 at time 10
// makes it due at time 12. destroyScheduled_ is set when the object is queued for removal, not
// while a delay is running.
void Engine::Destroy(SceneObject& object, float delay) {
    if (delay > 0) {
        delayedDestroys_.push_back({time_.time + delay, &object, nullptr});
    } else {
        object.destroyScheduled_ = true;
        destroyObjects_.emplace_back(&object);
    }
}

void Engine::Destroy(Component& component, float delay) {
    if (delay > 0)
        delayedDestroys_.push_back({time_.time + delay, nullptr, &component});
    else
        destroyComponents_.emplace_back(&component);
}

// ---- lifecycle --------------------------------------------------------------------------------------------

void Engine::CreateTree(SceneObject& root) {
    // A list of its own, not the shared scene list: an Awake called from here may copy another
    // tree and enter this method again.
    std::vector<Component*> components;
    ForEachObject(root, [&](SceneObject& o) {
        if (o.activeInHierarchy())
            for (const auto& c : o.components())
                if (!c->awoken_) components.push_back(c.get());
    });
    Awaken(components);
}

void Engine::Awaken(std::vector<Component*>& components) {
    // Order 0 means none given yet. Numbers are handed out in the order the caller collected,
    // before sorting: priorities 0, -10, 0 may get orders 5, 6, 7 and then run as 6, 5, 7. A
    // component that is woken again keeps its number.
    for (Component* c : components)
        if (c->order_ == 0) c->order_ = nextOrder_++;
    SortByCreation(components);
    for (Component* c : components) {
        // An earlier callback of this batch may have deactivated or destroyed it.
        if (c->destroyPending_ || !c->owner_->activeInHierarchy()) continue;
        if (!c->awoken_) {
            // Set before the call, so that Awake switching its own object off and on does not lead
            // to a second Awake.
            c->awoken_ = true;
            Guard(*c, "Awake", [&] { c->Awake(); });
        }
        // Everything is asked again because Awake may have disabled, deactivated or already
        // enabled the component. OnEnable follows directly, so one component is enabled before the
        // next one in the batch is awoken.
        if (c->enabled_ && !c->live_ && c->owner_->activeInHierarchy() && !c->destroyPending_) EnableComponent(*c);
    }
}

void Engine::ActivationChanged(SceneObject& root, bool nowActive) {
    std::vector<Component*> components;
    ForEachObject(root, [&](SceneObject& o) {
        for (const auto& c : o.components()) components.push_back(c.get());
    });
    if (nowActive) {
        std::vector<Component*> waking;
        // Activating a root does not reach below a descendant that is switched off itself, so each
        // owner is asked. Already awoken components that are disabled are left out.
        for (Component* c : components)
            if (c->owner_->activeInHierarchy() && (!c->awoken_ || (c->enabled_ && !c->live_))) waking.push_back(c);
        Awaken(waking);
    } else {
        for (Component* c : components)
            if (c->live_ && !c->owner_->activeInHierarchy()) DisableComponent(*c);
        // Routines stop for all components on inactive objects, including those that were not
        // live. DisableComponent alone leaves them be, so this is where deactivating an object
        // differs from disabling a component.
        for (Component* c : components)
            if (!c->owner_->activeInHierarchy()) scheduler_.StopAll(*c);
    }
}

void Engine::EnableComponent(Component& c) {
    // All bookkeeping comes before the callback, so an OnEnable that disables its own component
    // finds it live and gets the matching OnDisable.
    c.live_ = true;
    // listed_ stays set after a disable until the next merge, so switching off and on in between
    // does not enter the component twice.
    if (!c.listed_) {
        c.listed_ = true;
        pendingUpdate_.push_back(&c);
    }
    if (!c.started_ && !c.queuedForStart_) {
        c.queuedForStart_ = true;
        startQueue_.push_back(&c);
    }
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
}

void Engine::DisableComponent(Component& c) {
    c.live_ = false;
    // The component stays in the lists for now, as one of them may be in the middle of a walk; the
    // loops skip it by live_, and the next merge takes it out.
    disabledSinceMerge_ = true;
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    // The object must be active, but the component itself need not be enabled.
    if (!owner.owner_->activeInHierarchy())
        throw std::logic_error("cannot start a routine on " + owner.TypeName() + " of '" + owner.sceneObject().path() +
                               "': the object is inactive");
    return RoutineHandle{scheduler_.Start(owner, std::move(routine), time_.frameCount, time_.time)};
}

void Engine::DeliverFocus(bool focused) {
    MergeUpdateList();
    // Components enabled by a callback wait in pendingUpdate_, so this list does not grow during
    // the walk. Being live is enough here: a component can hear of focus before its Start.
    const size_t count = updateList_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updateList_[i];
        if (c->live_) Guard(*c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
    }
}

// ---- the frame --------------------------------------------------------------------------------------------

void Engine::Step(float deltaTime) {
    // The clock advances further down, so the frame about to begin is the current count plus one.
    injector_.Feed(time_.frameCount + 1);
    input_.Collect();
    for (const InputEvent& e : input_.frameEvents()) {
        if (e.type == InputEvent::Type::Focus) DeliverFocus(e.focused);
        // Quitting just sets a flag; the rest of this frame still runs.
        if (e.type == InputEvent::Type::Quit) quit_ = true;
    }
    time_.Advance(deltaTime);
    log::SetFrame(time_.frameCount);
    RunPhase(System::kAfterInput, &System::AfterInput);
    RunPhase(System::kPhysics, &System::Physics);
    RunStarts();
    RunUpdates(false);
    scheduler_.Run(time_.frameCount, time_.time);
    RunUpdates(true);
    RunPhase(System::kAfterLateUpdate, &System::AfterLateUpdate);
    RunPhase(System::kRender, &System::Render);
    EndOfFrame();
}

void Engine::RunPhase(System::Phase phase, void (System::*call)(Engine&)) {
    std::vector<System*>& list = phaseSystems_[phase];
    bool left = false;
    for (size_t i = 0; i < list.size(); ++i) {  // by index: a system may add another
        (list[i]->*call)(*this);
        // Asked after the call, since a system may show in it that it does not use the phase.
        // Removal waits until the loop is over, so no index shifts under it.
        left |= !list[i]->Uses(phase);
    }
    if (left) std::erase_if(list, [phase](const System* s) { return !s->Uses(phase); });
}

void Engine::RunStarts() {
    std::vector<Component*> batch;
    // A Start may create or enable further components, which land in the emptied queue. Looping
    // until it stays empty gives them their Start before this frame's updates.
    while (!startQueue_.empty()) {
        batch.swap(startQueue_);
        startQueue_.clear();
        SortByCreation(batch);
        for (Component* c : batch) {
            // Cleared even when the component is skipped below, so one disabled before its Start
            // can be queued again on its next enable.
            c->queuedForStart_ = false;
            if (!c->live_ || c->started_) continue;
            c->started_ = true;
            Guard(*c, "Start", [&] { c->Start(); });
        }
        batch.clear();
    }
}

void Engine::MergeUpdateList() {
    auto unlist = [](Component* c) {
        if (c->live_) return false;
        c->listed_ = false;
        return true;
    };
    // Only a disabled component leaves the lists.
    if (disabledSinceMerge_) {
        // Only this pass clears listed_; the step lists are subsets of updateList_ and merely drop
        // the same components. One that was disabled and enabled again since the last merge is
        // live and keeps its place.
        std::erase_if(updateList_, unlist);
        auto disabled = [](const Component* c) { return !c->live_; };
        std::erase_if(updateStep_, disabled);
        std::erase_if(lateStep_, disabled);
    }
    disabledSinceMerge_ = false;
    if (pendingUpdate_.empty()) return;
    // A newcomer can have been disabled again before it was ever merged; it is unlisted here, so a
    // later enable can queue it afresh.
    std::erase_if(pendingUpdate_, unlist);
    SortByCreation(pendingUpdate_);
    // Each list takes the newcomers it wants, in order: the step lists stay what filtering the whole list gives.
    auto merge = [&](std::vector<Component*>& list, auto wanted) {
        // With equal priorities, orders 1, 2, 5 followed by newcomers 3, 6 need the merge, as 3
        // sorts before 5; newcomers 6, 7 are simply left at the end.
        const size_t middle = list.size();
        for (Component* c : pendingUpdate_)
            if (wanted(c)) list.push_back(c);
        // Newcomers mostly come after everything listed: those need no merge.
        if (middle > 0 && middle < list.size() && ComesFirst(list[middle], list[middle - 1]))
            std::inplace_merge(list.begin(), list.begin() + ptrdiff_t(middle), list.end(), ComesFirst);
    };
    merge(updateList_, [](const Component*) { return true; });
    // The flag starts out true, so a type without an Update is listed too, until its first call
    // clears the flag.
    merge(updateStep_, [](const Component* c) { return c->updates_; });
    merge(lateStep_, [](const Component* c) { return c->lateUpdates_; });
    pendingUpdate_.clear();
}

void Engine::RunUpdates(bool late) {
    // Merging before each of the two passes lets a component enabled during Update, if already
    // started, still take part in this frame's LateUpdate.
    MergeUpdateList();
    std::vector<Component*>& list = late ? lateStep_ : updateStep_;
    bool dropped = false;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // A component created during Update is not started yet and waits for the next frame's
        // RunStarts before it gets either step.
        if (!c->live_ || !c->started_) continue;
        if (late) {
            if (!c->lateUpdates_) continue;
            Guard(*c, "LateUpdate", [&] { c->LateUpdate(); });
            // The base method cleared the flag during the call, so the list is filtered once after
            // the loop, when no index depends on it.
            if (!c->lateUpdates_) dropped = true;
        } else if (c->updates_) {
            Guard(*c, "Update", [&] { c->Update(); });
            if (!c->updates_) dropped = true;
        }
    }
    // A component found to have no such step leaves that list for good.
    if (dropped) std::erase_if(list, [&](const Component* c) { return late ? !c->lateUpdates_ : !c->updates_; });
}

void Engine::EndOfFrame() {
    if (!delayedDestroys_.empty()) {
        std::erase_if(delayedDestroys_, [&](Delayed& d) {
            // The small tolerance absorbs rounding: something due at 5.0000005 goes in the frame
            // at time 5 instead of one frame later.
            if (d.due > time_.time + 1e-6) return false;
            if (SceneObject* o = d.object.get()) {
                o->destroyScheduled_ = true;
                destroyObjects_.push_back(d.object);
            }
            if (d.component) destroyComponents_.push_back(d.component);
            return true;
        });
    }
    // OnDisable and OnDestroy may ask for more destruction, so this repeats until both queues stay
    // empty. Each round swaps the queues into local lists, which those requests cannot disturb.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(destroyComponents_);
        for (auto& c : components)
            if (Component* p = c.get()) DestroyNow(*p);
        std::vector<Ref<SceneObject>> objects;
        objects.swap(destroyObjects_);
        // If a parent and its child are both queued, destroying the parent frees the child, whose
        // reference then reads as null and is skipped.
        for (auto& o : objects)
            if (SceneObject* p = o.get(); p && !p->destroyed_) DestroyNow(*p);
    }
    if (!pendingScene_.empty()) {
        // The request is taken out before loading, so a scene change asked for during the load is
        // kept for the end of the next frame.
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        LoadSceneNow(name);
    }
}

void Engine::DestroyNow(Component& c) {
    if (c.destroyPending_) return;
    RetireComponents({&c});
    // Read before the erase below, which frees the component.
    SceneObject* owner = c.owner_;
    std::erase_if(owner->components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    HierarchyChanged(owner);
}

void Engine::DestroyNow(SceneObject& object) {
    Ref<SceneObject> self(&object);
    Retire({&object});
    // A callback in Retire may have led to the object being freed already; `object` must not be
    // touched then.
    if (!self) return;
    // Kept in a local because the erase frees the object, while the parent still has to be marked
    // as changed.
    SceneObject* parent = object.parent_;
    if (parent) {
        std::erase_if(parent->children_, [&](const std::unique_ptr<SceneObject>& p) { return p.get() == &object; });
    } else if (object.scene_) {
        object.scene_->Detach(object);  // the returned owner goes out of scope here
    }
    HierarchyChanged(parent);
}

}  // namespace engine
