#pragma once
#include <array>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/system.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/routine/scheduler.h"

namespace engine {

struct SceneLoad {
    uint64_t frame;
    std::string name;
};

// The running game: scenes and their objects' lifecycle, the frame, time, random numbers, input, routines,
// and the engine-wide services and systems.
//
// One frame: collect input -> advance time -> physics -> start steps -> frame updates -> routines and delayed
// calls -> late updates -> cameras -> render -> end of frame (destructions, scene load).
class Engine {
public:
    explicit Engine(uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    // Plays taps, clicks, swipes and the like into the input as a player would (scripts, the built-in player).
    InputInjector& injector() { return injector_; }

    // Services: one object per type, owned by the engine. A service that is a System joins the frame.
    template <class T>
    T& Add(std::unique_ptr<T> service) {
        T& ref = *service;
        AddService(typeid(T), std::move(service));
        return ref;
    }
    template <class T>
    T* Find() const {
        return static_cast<T*>(FindService(typeid(T)));
    }
    template <class T>
    T& Get() const {
        if (T* s = Find<T>()) return *s;
        ThrowMissingService(typeid(T));
    }

    // What the layers above would otherwise keep in statics for the whole process (link registries, the game's
    // persistent services): one default-made T per engine, made on first use and destroyed with the engine,
    // after its scenes, so two engines share nothing and nothing outlives its engine.
    template <class T>
    T& Singleton() {
        static_assert(std::is_base_of_v<Polymorphic, T>);
        if (Polymorphic* state = FindIn(singletons_, typeid(T))) return static_cast<T&>(*state);
        return static_cast<T&>(*singletons_.emplace_back(typeid(T), std::make_unique<T>()).second);
    }

    // Scenes.
    void SetSceneSource(std::unique_ptr<SceneSource> source) { sceneSource_ = std::move(source); }
    // Loads the named scene at the end of this frame.
    void LoadScene(std::string name) { pendingScene_ = std::move(name); }
    // Builds and starts the named scene now (the first scene); false, with the error logged, when it fails.
    bool LoadSceneNow(const std::string& name);
    // Replaces the active scene with an already built one and starts it now.
    void StartScene(std::unique_ptr<Scene> scene);
    Scene* activeScene() const { return active_.get(); }
    Scene& persistentScene() { return *persistent_; }
    const std::vector<SceneLoad>& sceneLoads() const { return sceneLoads_; }
    // How many scene loads failed (each logged): the active scene then stays what it was.
    uint64_t failedSceneLoads() const { return failedSceneLoads_; }
    // Moves a root object into the scene that survives scene loads.
    void KeepAlive(SceneObject& object);
    // The first active object carrying `tag` in the active scene, then in the one kept alive; or nullptr.
    SceneObject* FindWithTag(std::string_view tag) const;

    // Objects.
    // Copies an object tree (a template's original or a live object) into the active scene, or under `parent`.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                             SceneObject* parent = nullptr);
    // Destroys at the end of the frame, or `delay` seconds of game time later.
    void Destroy(SceneObject& object, float delay = 0);
    void Destroy(Component& component, float delay = 0);

    // The frame.
    void Step(float deltaTime);
    // Delivers an application focus change to every enabled component.
    void DeliverFocus(bool focused);
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    // Routines.
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    Scheduler& scheduler() { return scheduler_; }

    // Runs one callback of a component inside the failure boundary: a throw is logged with the object path
    // and component type, and the caller goes on.
    template <class F>
    void Guard(Component& component, const char* step, F&& callback) {
        try {
            callback();
        } catch (...) {
            ReportFailure(component, step, std::current_exception());
        }
    }
    void ReportFailure(Component& component, const char* step, std::exception_ptr error);

    // Grows whenever an object or component joins or leaves a running scene's trees or an object moves to
    // another parent, so systems may cache what they found in the trees until it changes.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    // `at`: the object whose components or children changed, stamped with the new version along with its
    // ancestors (see SceneObject::treeVersion); null for a change at the roots of a scene.
    void HierarchyChanged(SceneObject* at = nullptr);

    // Lifecycle plumbing used by SceneObject and Component.
    void CreateTree(SceneObject& root);
    void ActivationChanged(SceneObject& root, bool nowActive);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);

private:
    using TypedList = std::vector<std::pair<std::type_index, std::unique_ptr<Polymorphic>>>;
    // Names are compared by address first: one type's name is one string in practice, while type_index
    // equality compares the text of every other type's name passed on the way.
    static Polymorphic* FindIn(const TypedList& list, const std::type_info& type) {
        for (const auto& [t, object] : list)
            if (t.name() == type.name()) return object.get();
        for (const auto& [t, object] : list)
            if (t == type) return object.get();
        return nullptr;
    }
    // Frames mostly look up one service (the main camera's brain) again and again: the last one found is
    // remembered, until the services change.
    Polymorphic* FindService(const std::type_info& type) const {
        if (type.name() == lastFound_.name) return lastFound_.service;
        Polymorphic* service = FindIn(services_, type);
        if (service) lastFound_ = {type.name(), service};
        return service;
    }
    [[noreturn]] static void ThrowMissingService(const std::type_info& type);
    void AddService(std::type_index type, std::unique_ptr<Polymorphic> service);
    void Awaken(std::vector<Component*>& components);
    void RunStarts();
    void RunUpdates(bool late);
    void MergeUpdateList();
    void EndOfFrame();
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component);
    void TearDown(Scene& scene);
    // Disables, then destroys, every component of the trees that are going away.
    void Retire(const std::vector<SceneObject*>& roots);
    void RetireComponents(const std::vector<Component*>& components);
    void SwitchScene(std::unique_ptr<Scene> next);
    // An empty list with the room sceneList_ had, for listing the components of whole trees.
    std::vector<Component*> TakeSceneList();
    void RunPhase(System::Phase phase, void (System::*call)(Engine&));
    SceneObject& Copy(const SceneObject& original, SceneObject* parent, const std::pair<glm::vec3, glm::quat>* pose);
    void StopRoutinesBelow(SceneObject& object);

    Time time_;
    Random random_;
    Input input_;
    InputInjector injector_{*this};
    Scheduler scheduler_;
    TypedList services_;
    struct FoundService {
        const char* name = nullptr;
        Polymorphic* service = nullptr;
    };
    mutable FoundService lastFound_;
    std::vector<System*> systems_;
    // Per place in the frame, the systems not yet seen to leave it unused.
    std::array<std::vector<System*>, System::kPhaseCount> phaseSystems_;
    TypedList singletons_;
    std::unique_ptr<SceneSource> sceneSource_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::string pendingScene_;
    std::vector<SceneLoad> sceneLoads_;
    uint64_t failedSceneLoads_ = 0;

    std::vector<Component*> updateList_;  // live components by (priority, order)
    // Those of updateList_ whose types have an Update, and those with a LateUpdate, as far as seen: most
    // have neither, and few have a LateUpdate. Kept in step with it as components come and go.
    std::vector<Component*> updateStep_;
    std::vector<Component*> lateStep_;
    std::vector<Component*> pendingUpdate_;
    std::vector<Component*> startQueue_;
    // Kept from one scene-wide listing to the next so that each reuses the room of the last; a listing made
    // inside another (a callback loading a scene) takes it empty and makes its own.
    std::vector<Component*> sceneList_;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    struct Delayed {
        double due;
        Ref<SceneObject> object;
        Ref<Component> component;
    };
    std::vector<Delayed> delayedDestroys_;
    bool disabledSinceMerge_ = false;
    uint64_t nextOrder_ = 1;
    uint64_t hierarchyVersion_ = 1;
    bool quit_ = false;
};

}  // namespace engine
