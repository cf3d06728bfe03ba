/*
 * Steps an engine by hand and checks the order of component callbacks, along with destruction,
 * lookups, copies, scene changes, messages, services and systems. The usual path is NewScene, then
 * adding objects and recorders, then Run to hand the scene to the engine, then Frame for each
 * step. Recorders append entries such as "a.Update" to one shared log, and tests compare either
 * the whole log or, through Only, the callbacks they name. Since that log outlives a test, the
 * fixture clears it first, and tests clear it again where only later events matter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/core/log.h"
#include "recorder.h"

using test::AddRecorder;
using test::Log;
using test::Only;
using test::Recorder;
using Strings = std::vector<std::string>;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        engine::log::SetQuiet(true);
        engine::log::ClearProblems();
    }
    // The reference stays good after Run, because only the ownership moves to the engine, not the
    // scene itself.
    engine::Scene& NewScene(const std::string& name = "Test") {
        pending = std::make_unique<engine::Scene>(name);
        return *pending;
    }
    // Leaves `pending` empty, so each call needs a NewScene before it.
    void Run() { engine.StartScene(std::move(pending)); }
    // The step is fixed, so game time can be counted in frames: 30 of them make half a second.
    void Frame() { engine.Step(1.f / 60); }

    engine::Engine engine;
    std::unique_ptr<engine::Scene> pending;
};

TEST_F(Lifecycle, CreationRunsByPriorityThenHierarchyEachFollowedByItsEnabling) {
    auto& scene = NewScene();
    auto& a = scene.CreateObject("A");
    AddRecorder(a, "a");
    AddRecorder<test::LateRecorder>(a.AddChild("A1"), "late");
    AddRecorder(a.AddChild("A2"), "a2");
    AddRecorder<test::EarlyRecorder>(scene.CreateObject("B"), "early");
    Run();
    // Priority beats position: B was made last yet goes first, and A1 goes after A2. Each OnEnable
    // follows its own Awake at once and does not wait for the other Awakes.
    EXPECT_EQ(Log(), (Strings{"early.Awake", "early.OnEnable", "a.Awake", "a.OnEnable", "a2.Awake", "a2.OnEnable",
                              "late.Awake", "late.OnEnable"}));
}

TEST_F(Lifecycle, CreationKeepsItsOrderWhenABatchMixesManyPriorities) {
    // Nine priorities met highest first, each on two objects: creation goes lowest first, and in hierarchy
    // order within one priority; starts follow the same order.
    auto& scene = NewScene();
    Strings expected;
    // The priority is a template argument and must be known at compile time, so it travels in the
    // type of the parameter.
    const auto add = [&]<int P>(std::integral_constant<int, P>) {
        AddRecorder<test::RankedRecorder<P>>(scene.CreateObject("A"), "a" + std::to_string(P));
        AddRecorder<test::RankedRecorder<P>>(scene.CreateObject("B"), "b" + std::to_string(P));
    };
    // P runs from 0 to 8, so 9 - P runs from 9 down to 1. The comma fold works from left to right,
    // which makes the objects of priority 9 first.
    [&]<int... P>(std::integer_sequence<int, P...>) { (add(std::integral_constant<int, 9 - P>{}), ...); }(
        std::make_integer_sequence<int, 9>{});
    for (int p = 1; p <= 9; ++p)
        for (const char* o : {"a", "b"}) expected.push_back(o + std::to_string(p) + ".Awake");
    Run();
    Frame();
    EXPECT_EQ(Only({"Awake"}), expected);
    // Cuts from the dot onwards, so "a1.Awake" becomes "a1.Start".
    for (auto& e : expected) e.replace(e.find('.'), std::string::npos, ".Start");
    EXPECT_EQ(Only({"Start"}), expected);
}

// Makes a copy of `original` in its Awake, so the copy's creation runs inside the batch of the scene start.
class Spawner : public Recorder {
public:
    const engine::SceneObject* original = nullptr;
    void Awake() override {
        Recorder::Awake();
        // The name marks the copy for the test, which looks for the ending and takes the maker
        // from the first two letters.
        engine().Instantiate(*original).SetName(label + "'s copy");
    }
};

TEST_F(Lifecycle, StartsAndUpdatesKeepCreationOrderWhenAwakeMakesObjectsMidBatch) {
    // Each copy's components are enabled between their maker's Awake and OnEnable: the lists of newcomers
    // come in several runs, each in creation order, which must come out as one.
    engine::SceneObject original("Original");
    AddRecorder<test::EarlyRecorder>(original, "made-early");
    AddRecorder(original, "made");
    AddRecorder<test::LateRecorder>(original, "made-late");
    auto& scene = NewScene();
    for (const char* name : {"s1", "s2", "s3"}) {
        auto& spawner = AddRecorder<Spawner>(scene.CreateObject(name), name);
        spawner.original = &original;
    }
    AddRecorder<test::LateRecorder>(scene.CreateObject("L"), "late");
    AddRecorder<test::EarlyRecorder>(scene.CreateObject("E"), "early");
    Run();
    // Done after creation and before the first frame, so Start and Update are logged as "s1-made"
    // and so on, while the Awakes already in the log keep the bare label. The cast holds because
    // the copies carry nothing but recorders.
    for (auto& o : engine.activeScene()->roots())
        if (o->name().ends_with("'s copy"))
            for (auto& c : o->components()) static_cast<Recorder&>(*c).label.insert(0, o->name().substr(0, 2) + "-");
    Frame();
    // Within a priority the order is that of creation, not of enabling. s1, s2 and s3 were in the
    // scene before any copy, so they come before s1-made, although s1-made was enabled before s1.
    // The same goes for "late" and the late copies.
    const Strings expected{"early", "s1-made-early", "s2-made-early", "s3-made-early", "s1",
                           "s2",    "s3",            "s1-made",       "s2-made",       "s3-made",
                           "late",  "s1-made-late",  "s2-made-late",  "s3-made-late"};
    Strings starts = expected, updates = expected;
    for (auto& e : starts) e += ".Start";
    for (auto& e : updates) e += ".Update";
    EXPECT_EQ(Only({"Start"}), starts);
    EXPECT_EQ(Only({"Update"}), updates);
}

TEST_F(Lifecycle, StartComesBeforeTheFirstUpdateAndLateUpdateAfterAllUpdates) {
    auto& scene = NewScene();
    AddRecorder(scene.CreateObject("A"), "a");
    AddRecorder(scene.CreateObject("B"), "b");
    Run();
    Frame();
    Frame();
    // The second frame adds no Start. In both frames the Updates are finished before the first
    // LateUpdate, instead of running in pairs per component.
    EXPECT_EQ(Only({"Start", "Update", "LateUpdate"}),
              (Strings{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.Update",
                       "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

// Enables its partner from inside its own frame update.
class EnablingRecorder : public Recorder {
public:
    void Update() override {
        Recorder::Update();
        // The check makes this happen once. The base class has logged the update by now, so
        // "a.Update" stands before "b.OnEnable".
        if (partner && !partner->enabled()) partner->SetEnabled(true);
    }
};

TEST_F(Lifecycle, ComponentEnabledDuringUpdateStartsAndUpdatesFromTheNextFrame) {
    auto& scene = NewScene();
    auto& a = AddRecorder<EnablingRecorder>(scene.CreateObject("A"), "a");
    // b comes after a in update order, so a loop that took in newcomers while running would still
    // reach it in the same frame.
    auto& b = AddRecorder(scene.CreateObject("B"), "b");
    b.SetEnabled(false);
    a.partner = &b;
    Run();
    Frame();
    EXPECT_EQ(Only({"Start", "Update", "OnEnable"}), (Strings{"a.OnEnable", "a.Start", "a.Update", "b.OnEnable"}))
        << "enabled during a's update, b neither starts nor updates in that frame";
    Frame();
    EXPECT_EQ(Only({"Start", "Update", "OnEnable"}),
              (Strings{"a.OnEnable", "a.Start", "a.Update", "b.OnEnable", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(Lifecycle, UpdatesKeepPriorityThenCreationOrderAsComponentsComeAndGo) {
    auto& scene = NewScene();
    auto& a = AddRecorder(scene.CreateObject("A"), "a");
    AddRecorder<test::LateRecorder>(scene.CreateObject("L"), "late");
    auto& holder = scene.CreateObject("B");
    AddRecorder(holder, "b");
    Run();
    Frame();
    // A whole frame passes without a, so it really has left the lists before it comes back.
    a.SetEnabled(false);
    Frame();
    Log().clear();
    a.SetEnabled(true);                                 // back in its own place, not at the end
    AddRecorder<test::EarlyRecorder>(holder, "early");  // made last, yet first by priority
    AddRecorder(holder, "c");
    Frame();
    EXPECT_EQ(Only({"Update", "LateUpdate"}),
              (Strings{"early.Update", "a.Update", "b.Update", "c.Update", "late.Update", "early.LateUpdate",
                       "a.LateUpdate", "b.LateUpdate", "c.LateUpdate", "late.LateUpdate"}));
    Log().clear();
    // early, b and c all sit on this object, so one switch takes out three components that are not
    // next to each other.
    holder.SetActive(false);
    Frame();
    EXPECT_EQ(Only({"Update"}), (Strings{"a.Update", "late.Update"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesEachDescendantOnceAndReactivatingEnablesThem) {
    auto& scene = NewScene();
    auto& root = scene.CreateObject("Root");
    auto& child = root.AddChild("Child");
    AddRecorder(child, "child");
    auto& inactive = child.AddChild("Off");
    inactive.SetActive(false);
    AddRecorder(inactive, "off");
    Run();
    EXPECT_EQ(Only({"Awake"}), (Strings{"child.Awake"})) << "an inactive object's components wait to be created";
    Log().clear();
    child.SetActive(false);  // already inactive below the root once we switch it off
    // Child's own switch is off already, so turning the root off and on changes nothing for it: no
    // second OnDisable and no OnEnable.
    root.SetActive(false);
    root.SetActive(true);
    EXPECT_EQ(Log(), (Strings{"child.OnDisable"}));
    // Off keeps its own switch, so activating its parent does not create its component yet.
    child.SetActive(true);
    EXPECT_EQ(Log(), (Strings{"child.OnDisable", "child.OnEnable"}));
    Log().clear();
    inactive.SetActive(true);  // first activation: created, then enabled
    EXPECT_EQ(Log(), (Strings{"off.Awake", "off.OnEnable"}));
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotEnabled) {
    auto& scene = NewScene();
    auto& r = AddRecorder(scene.CreateObject("A"), "a");
    r.SetEnabled(false);
    Run();
    Frame();
    // Start waits until a component is enabled, so even after a frame Awake is the only entry.
    EXPECT_EQ(Log(), (Strings{"a.Awake"}));
    EXPECT_FALSE(r.isActiveAndEnabled());
}

TEST_F(Lifecycle, ThrowingUpdateIsLoggedWithPathAndTypeAndTheNextComponentStillUpdates) {
    auto& scene = NewScene();
    auto& thrower = AddRecorder(scene.CreateObject("Root").AddChild("Bad"), "bad");
    thrower.throwInUpdate = true;
    AddRecorder(scene.CreateObject("Good"), "good");
    Run();
    Frame();
    // The throwing update is in the list too, because the recorder logs the call before it throws.
    EXPECT_EQ(Only({"Update"}), (Strings{"bad.Update", "good.Update"}));
    ASSERT_EQ(engine::log::Problems().size(), 1u);
    const std::string& message = engine::log::Problems()[0].message;
    EXPECT_NE(message.find("Root/Bad"), std::string::npos) << message;
    EXPECT_NE(message.find("Recorder"), std::string::npos) << message;
    EXPECT_NE(message.find("boom"), std::string::npos) << message;
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndEveryRefReadsAbsentAfterwards) {
    auto& scene = NewScene();
    auto& a = scene.CreateObject("A");
    auto& child = a.AddChild("Child");
    auto& r = AddRecorder(child, "child");
    Run();
    // Three kinds of reference lead into the same tree: to the object, to a component, and to that
    // component through its base class. All must notice the end of their target.
    engine::Ref<engine::SceneObject> objectRef(&a);
    engine::Ref<Recorder> componentRef(&r);
    engine::Ref<engine::Component> baseRef(componentRef);
    EXPECT_FALSE(child.destroyScheduled());
    engine.Destroy(a);
    EXPECT_TRUE(objectRef) << "still there until the frame ends";
    EXPECT_TRUE(child.destroyScheduled()) << "a child goes with its parent";
    // From here on `a`, `child` and `r` must not be used. The refs and the scene still can be.
    Frame();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(baseRef);
    EXPECT_THROW(componentRef->Ping(), engine::MissingReferenceError);
    // Destroy was called for A alone, yet the component on its child gets both callbacks.
    EXPECT_EQ(Only({"OnDisable", "OnDestroy"}), (Strings{"child.OnDisable", "child.OnDestroy"}));
    EXPECT_EQ(scene.Find("A"), nullptr);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
    auto& scene = NewScene();
    auto& a = scene.CreateObject("A");
    Run();
    engine::Ref<engine::SceneObject> ref(&a);
    engine.Destroy(a, 0.5f);
    // 29 frames make about 0.483 seconds, short of the 0.5 asked for; the next one reaches it.
    for (int i = 0; i < 29; ++i) Frame();
    EXPECT_TRUE(ref);
    Frame();
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    auto& scene = NewScene();
    auto& a = scene.CreateObject("A");
    auto& r = AddRecorder(a, "a");
    Run();
    engine.Destroy(r);
    EXPECT_EQ(a.GetComponent<Recorder>(), &r) << "until the end of the frame";
    Frame();
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Only({"OnDisable", "OnDestroy"}), (Strings{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyedComponentsLeaveTheUpdatesAndTheRestKeepTheirOrder) {
    // A few at once are taken out where they stand, a larger tree in one pass over each list: either way
    // every other component updates as before.
    auto& scene = NewScene();
    auto& a = scene.CreateObject("A");
    Recorder& early = AddRecorder<test::EarlyRecorder>(a, "early");
    AddRecorder(a, "a1");
    Recorder& a2 = AddRecorder(a, "a2");
    AddRecorder<test::LateRecorder>(a, "late");
    Recorder& lateGone = AddRecorder<test::LateRecorder>(a, "lateGone");
    auto& small = scene.CreateObject("Small");
    AddRecorder(small, "small");
    auto& big = scene.CreateObject("Big");
    // Twelve components leave together with their parent, to bring about the larger removal.
    for (int i = 0; i < 12; ++i) AddRecorder<test::RankedRecorder<1>>(big.AddChild("Part"), "big" + std::to_string(i));
    AddRecorder(scene.CreateObject("Z"), "z");
    Run();
    Frame();
    // These four go in one frame. a1 and late survive on the same object as three of them, so a
    // removal that took a neighbour or upset the order would show below.
    engine.Destroy(early);
    engine.Destroy(a2);
    engine.Destroy(lateGone);
    engine.Destroy(small);
    Frame();
    engine.Destroy(big);
    Frame();
    // Cleared once the removals are over, so the last frame shows the lists as they settled.
    Log().clear();
    Frame();
    EXPECT_EQ(Only({"Update", "LateUpdate"}), (Strings{"a1.Update", "z.Update", "late.Update", "a1.LateUpdate",
                                                         "z.LateUpdate", "late.LateUpdate"}));
}

TEST_F(Lifecycle, ATreeChangeStampsTheChangedObjectAndItsAncestorsOnly) {
    auto& scene = NewScene();
    auto& root = scene.CreateObject("Root");
    auto& panel = root.AddChild("Panel");
    auto& item = panel.AddChild("Item");
    auto& other = root.AddChild("Other");
    Run();
    // The name goes into failure messages, as one loop checks all the changes.
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    // Set by one change and destroyed by a later one, so it has to live outside both.
    engine::SceneObject* copy = nullptr;
    // The steps build on each other and must stay in this order. The second destroys the component
    // the first added, the fifth the copy the fourth made, and the last moves the child named New,
    // the one left by then.
    const std::vector<Change> changes{
        {"component added", [&] { item.AddComponent<Recorder>(); }},
        {"component destroyed",
         [&] {
             engine.Destroy(*item.GetComponent<Recorder>());
             // Destruction waits for the end of a frame, so without this step the tree would not
             // have changed yet.
             Frame();
         }},
        {"child added", [&] { item.AddChild("New"); }},
        {"copy made under it", [&] { copy = &engine.Instantiate(other, &item); }},
        {"child destroyed",
         [&] {
             engine.Destroy(*copy);
             Frame();
         }},
        {"child moved away", [&] { item.children().front()->transform().SetParent(&other.transform()); }},
    };
    for (const Change& change : changes) {
        // A stamp above the version read here can only come from the change about to be made.
        const uint64_t before = engine.hierarchyVersion();
        const uint64_t otherStamp = other.treeVersion();
        // Other stands beside the changed branch. Even serving as the source of the copy must not
        // stamp it; only receiving the moved child does.
        change.make();
        EXPECT_GT(item.treeVersion(), before) << change.name;
        EXPECT_EQ(panel.treeVersion(), item.treeVersion()) << change.name;
        // Root lies above each of these changes, so it carries the newest version the engine has
        // given out.
        EXPECT_EQ(root.treeVersion(), engine.hierarchyVersion()) << change.name;
        if (std::string(change.name) == "child moved away")
            EXPECT_EQ(other.treeVersion(), engine.hierarchyVersion()) << "the new parent is stamped too";
        else
            EXPECT_EQ(other.treeVersion(), otherStamp) << change.name;
    }
}

TEST_F(Lifecycle, ComponentLookupsSearchInTheDocumentedOrder) {
    auto& scene = NewScene();
    auto& root = scene.CreateObject("Root");
    auto& left = root.AddChild("Left");
    auto& leftLeaf = left.AddChild("Leaf");
    auto& right = root.AddChild("Right");
    auto& rootR = AddRecorder(root, "root");
    auto& leafR = AddRecorder(leftLeaf, "leaf");
    auto& rightR = AddRecorder(right, "right");
    Run();
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &rootR);
    EXPECT_EQ(left.GetComponentInChildren<Recorder>(), &leafR);
    // Depth first: the leaf under Left comes before Right, although Right is nearer to the root.
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{&rootR, &leafR, &rightR}));
    EXPECT_EQ(leftLeaf.GetComponentInParent<Recorder>(), &leafR);
    // Left has no recorder, so the search goes on upwards. The leaf, just above, is its own first
    // answer.
    EXPECT_EQ(left.GetComponentInParent<Recorder>(), &rootR);
    EXPECT_EQ(leftLeaf.GetComponentsInParent<Recorder>(), (std::vector<Recorder*>{&leafR, &rootR}));
    left.SetActive(false);
    // The leaf's own switch is still on; it is left out because its parent is off. Passing true
    // brings it back.
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{&rootR, &rightR}));
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 3u);
    EXPECT_EQ(scene.Find("Root/Left/Leaf"), &leftLeaf);
    EXPECT_EQ(leftLeaf.path(), "Root/Left/Leaf");
}

// An interface beside the component hierarchy, and a recorder that implements it.
class Greeter {
public:
    virtual ~Greeter() = default;
    virtual std::string Greet() const = 0;
};
class GreetingRecorder : public Recorder, public Greeter {
public:
    std::string Greet() const override { return label; }
};
// Left out of the registration at the end on purpose: lookups must work for such a class too.
class UnregisteredRecorder : public Recorder {};

TEST_F(Lifecycle, ComponentLookupsAnswerByEachComponentsOwnClassEveryTime) {
    auto& o = NewScene().CreateObject("O");
    auto& plain = AddRecorder(o, "plain");
    auto& early = AddRecorder<test::EarlyRecorder>(o, "early");
    auto& unregistered = AddRecorder<UnregisteredRecorder>(o, "unregistered");
    auto& greeting = AddRecorder<GreetingRecorder>(o, "greeting");
    for (int pass = 0; pass < 2; ++pass) {  // the second pass meets types already looked at
        SCOPED_TRACE(pass);
        // Asking for the base class also gives the derived ones, in the order they were added.
        EXPECT_EQ(o.GetComponents<Recorder>(), (std::vector<Recorder*>{&plain, &early, &unregistered, &greeting}));
        EXPECT_EQ(o.GetComponents<test::EarlyRecorder>(), std::vector<test::EarlyRecorder*>{&early});
        EXPECT_EQ(o.GetComponent<UnregisteredRecorder>(), &unregistered);
        EXPECT_EQ(o.GetComponent<test::LateRecorder>(), nullptr);
        Greeter* greeter = o.GetComponent<Greeter>();
        // With two base classes the Greeter part may lie at another address than the component, so
        // the cast supplies the right pointer to compare with.
        ASSERT_EQ(greeter, static_cast<Greeter*>(&greeting));
        EXPECT_EQ(greeter->Greet(), "greeting");
    }
}

TEST_F(Lifecycle, FindWithTagTakesTheFirstActiveTaggedObjectOfTheActiveSceneThenTheKeptOne) {
    auto& scene = NewScene();
    auto& hidden = scene.CreateObject("Hidden");
    hidden.SetTag("Player");
    hidden.SetActive(false);
    auto& holder = scene.CreateObject("Holder");
    auto& nested = holder.AddChild("Nested");
    nested.SetTag("Player");
    auto& later = scene.CreateObject("Later");
    later.SetTag("Player");
    auto& kept = scene.CreateObject("Kept");
    kept.SetTag("Keeper");
    Run();
    // Takes the object out of the active scene, so finding "Keeper" below shows that the search
    // goes on past that scene.
    engine.KeepAlive(kept);
    EXPECT_EQ(engine.FindWithTag("Player"), &nested) << "inactive objects are skipped, depth first";
    EXPECT_EQ(engine.FindWithTag("player"), nullptr) << "tags match exactly";
    EXPECT_EQ(engine.FindWithTag("Keeper"), &kept);
    // Nested is still switched on itself but now inactive through its parent, which leaves Later
    // as the first match.
    holder.SetActive(false);
    EXPECT_EQ(engine.FindWithTag("Player"), &later);
}

TEST_F(Lifecycle, SceneLoadDisablesAndDestroysTheOldSceneBeforeCreatingTheNewAndKeepsKeptAliveObjects) {
    struct Source : engine::SceneSource {
        std::unique_ptr<engine::Scene> Build(const std::string& name) override {
            // Throwing is how a source reports that it cannot build a scene; the message must turn
            // up in the problem list.
            if (name == "Missing") throw std::runtime_error("no such scene");
            auto scene = std::make_unique<engine::Scene>(name);
            AddRecorder(scene->CreateObject("N"), "new");
            return scene;
        }
    };
    engine.SetSceneSource(std::make_unique<Source>());
    auto& scene = NewScene("First");
    AddRecorder(scene.CreateObject("Old1"), "old1");
    AddRecorder(scene.CreateObject("Old2"), "old2");
    auto& kept = scene.CreateObject("Kept");
    AddRecorder(kept, "kept");
    Run();
    engine.KeepAlive(kept);
    Frame();
    Log().clear();
    engine.LoadScene("Second");
    EXPECT_EQ(engine.activeScene()->name(), "First") << "loading waits for the end of the frame";
    Frame();
    // Both old recorders are disabled before either is destroyed, and the new scene is created
    // after that. The kept one has no entry, since a scene change does not touch it.
    EXPECT_EQ(Only({"OnDisable", "OnDestroy", "Awake", "OnEnable"}),
              (Strings{"old1.OnDisable", "old2.OnDisable", "old1.OnDestroy", "old2.OnDestroy", "new.Awake",
                       "new.OnEnable"}));
    EXPECT_EQ(engine.activeScene()->name(), "Second");
    EXPECT_EQ(engine.persistentScene().Find("Kept"), &kept);

    engine.LoadScene("Missing");
    Frame();
    EXPECT_EQ(engine.activeScene()->name(), "Second") << "a failed load leaves the running scene";
    ASSERT_FALSE(engine::log::Problems().empty());
    EXPECT_NE(engine::log::Problems().back().message.find("no such scene"), std::string::npos);
    // The failed load is not recorded. The two entries are First, started at frame 0 before any
    // step, and Second.
    ASSERT_EQ(engine.sceneLoads().size(), 2u);
    EXPECT_EQ(engine.sceneLoads()[0].frame, 0u);
    EXPECT_EQ(engine.sceneLoads()[1].name, "Second");
}

TEST_F(Lifecycle, CopyingATreeCopiesFieldsRepointsInnerReferencesAndRunsCreation) {
    auto& scene = NewScene();
    auto& outside = AddRecorder(scene.CreateObject("Outside"), "outside");
    engine::SceneObject original("Original");
    auto& top = AddRecorder(original, "top");
    auto& inner = AddRecorder(original.AddChild("Inner"), "inner");
    // Sits on the same object as `inner`, behind it, so looking up a plain Recorder there still
    // gives `inner`.
    auto& late = AddRecorder<test::LateRecorder>(*original.Find("Inner"), "late");  // fields of its base class
    // One reference of each kind: down within the tree, out of the tree, and back up to the root.
    // The first and last must be led into the copy, the middle one kept.
    top.partner = &inner;
    inner.partner = &outside;
    late.partner = &top;
    original.transform().SetLocalPosition({1, 2, 3});
    Run();
    Log().clear();
    // glm takes w first, so this quaternion is no rotation. The position given here replaces the
    // original's (1, 2, 3).
    auto& copy = engine.Instantiate(original, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    auto* copyTop = copy.GetComponent<Recorder>();
    auto* copyInner = copy.Find("Inner")->GetComponent<Recorder>();
    ASSERT_NE(copyTop, &top);
    EXPECT_EQ(copyTop->label, "top");
    EXPECT_EQ(copyTop->partner.get(), copyInner) << "a reference inside the tree points into the copy";
    EXPECT_EQ(copyInner->partner.get(), &outside) << "a reference outside the tree is kept";
    auto* copyLate = copy.Find("Inner")->GetComponent<test::LateRecorder>();
    ASSERT_NE(copyLate, nullptr);
    EXPECT_EQ(copyLate->label, "late");
    EXPECT_EQ(copyLate->partner.get(), copyTop);
    EXPECT_EQ(copy.transform().position(), glm::vec3(5, 0, 0));
    // Creation is finished when Instantiate returns, with no frame in between.
    EXPECT_EQ(Log(), (Strings{"top.Awake", "top.OnEnable", "inner.Awake", "inner.OnEnable", "late.Awake",
                              "late.OnEnable"}));
    EXPECT_TRUE(top.partner) << "the original is untouched";
    EXPECT_EQ(top.partner.get(), &inner);
}

TEST_F(Lifecycle, NamedMessagesReachEveryComponentThatHandlesThem) {
    auto& scene = NewScene();
    auto& a = scene.CreateObject("A");
    AddRecorder(a, "one");
    AddRecorder<test::EarlyRecorder>(a, "two");
    // A plain component handles no messages, so the call must pass over it.
    a.AddComponent<engine::Component>();
    Run();
    Log().clear();
    a.SendMessage("Ping");
    // A name that nobody handles is no error and leaves no entry.
    a.SendMessage("Nobody");
    EXPECT_EQ(Log(), (Strings{"one.Ping", "two.Ping"}));
}

TEST_F(Lifecycle, FocusReachesEnabledComponents) {
    auto& scene = NewScene();
    AddRecorder(scene.CreateObject("A"), "a");
    AddRecorder(scene.CreateObject("B"), "b").SetEnabled(false);
    Run();
    Log().clear();
    // The event only waits in the input until the next frame delivers it. As focus is lost, a logs
    // Blur, while the disabled b logs nothing.
    engine.input().Push({.type = engine::InputEvent::Type::Focus, .focused = false});
    Frame();
    EXPECT_EQ(Only({"Blur", "Focus"}), (Strings{"a.Blur"}));
}

// The value tells one instance from another, so the test can see which one is found.
struct Counter : engine::Polymorphic {
    explicit Counter(int v) : value(v) {}
    int value;
};
struct Other : engine::Polymorphic {};

TEST_F(Lifecycle, AServiceFoundOnceIsFoundAgainAndAReplacementAtOnce) {
    // Asked for before it exists: the empty answer must not be remembered once a Counter is added.
    // Other is checked the same way below.
    EXPECT_EQ(engine.Find<Counter>(), nullptr);
    engine.Add(std::make_unique<Counter>(1));
    ASSERT_NE(engine.Find<Counter>(), nullptr);
    EXPECT_EQ(engine.Find<Counter>()->value, 1);
    engine.Add(std::make_unique<Counter>(2));  // replaces the first one, which is gone now
    EXPECT_EQ(engine.Find<Counter>()->value, 2);
    EXPECT_EQ(engine.Find<Other>(), nullptr);
    engine.Add(std::make_unique<Other>());
    EXPECT_NE(engine.Find<Other>(), nullptr);
    EXPECT_EQ(engine.Find<Counter>()->value, 2);
}

// Systems that override only some places in the frame: each is called in those, every frame, in the order
// the systems were added; a replaced system is called nowhere.
struct PhysicsAndRender : engine::System {
    explicit PhysicsAndRender(std::string n) : name(std::move(n)) {}
    void Physics(engine::Engine&) override { Log().push_back(name + ".Physics"); }
    void Render(engine::Engine&) override { Log().push_back(name + ".Render"); }
    std::string name;
};
struct InputAndRender : engine::System {
    void AfterInput(engine::Engine&) override { Log().push_back("B.AfterInput"); }
    void Render(engine::Engine&) override { Log().push_back("B.Render"); }
};

TEST_F(Lifecycle, SystemsTakePartOnlyWhereTheyOverrideInFrameOrderAndAddedOrder) {
    engine.Add(std::make_unique<PhysicsAndRender>("A"));
    engine.Add(std::make_unique<InputAndRender>());
    // The scene is empty, so the log holds entries from the systems alone.
    NewScene();
    Run();
    for (int i = 0; i < 2; ++i) {
        Log().clear();
        Frame();
        // The place in the frame comes first: B.AfterInput precedes A.Physics although A was added
        // earlier. Within Render, where both take part, the order of adding decides.
        EXPECT_EQ(Log(), (Strings{"B.AfterInput", "A.Physics", "A.Render", "B.Render"}));
    }
    engine.Add(std::make_unique<PhysicsAndRender>("A2"));  // replaces A, and joins after B
    Log().clear();
    Frame();
    EXPECT_EQ(Log(), (Strings{"B.AfterInput", "A2.Physics", "B.Render", "A2.Render"}));
}

}  // namespace

// Stands outside the unnamed namespace, like the other registrations, and names the base class
// along with the type.
KESTRUM_REGISTER(GreetingRecorder, test::Recorder, "Test.GreetingRecorder")
