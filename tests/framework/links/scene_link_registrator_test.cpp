/*
 * Checks the registry through which a scene publishes links by type or by name and others fetch
 * them. RegistryTest calls the static functions directly. RegistryComponentTest uses the
 * component, which publishes its two lists when it is created and withdraws them when it is
 * destroyed. A lookup by type that finds nothing gives null, while a name that was never published
 * throws. The calls take the engine, because links are kept per engine.
 */
#include <gtest/gtest.h>

#include "../scene_fixture.h"
#include "framework/links/injector.h"
#include "framework/links/scene_link_registrator.h"
#include "framework/links/shared_object.h"

namespace {

using Kestrum::SceneLinkRegistrator;

class ILevel {
public:
    virtual ~ILevel() = default;
};
struct Level : engine::Polymorphic, ILevel {};
struct Money : engine::Polymorphic {};
class Camera : public engine::Component {};

// Gives the text of a standard exception thrown by f, or "no error", so that a missing exception
// shows up as a wrong message.
template <class F>
std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

class RegistryTest : public test::SceneFixture {};

TEST_F(RegistryTest, ByTypeTheFirstPublishedWinsUntilWithdrawn) {
    Level first, second;
    // Null goes in first, yet no lookup below may return it.
    SceneLinkRegistrator::AddLink(engine_, nullptr);
    SceneLinkRegistrator::AddLink(engine_, &first);
    SceneLinkRegistrator::AddLink(engine_, &second);
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Level>(engine_), &first);
    // The interface part can lie at another address within the object, hence the conversion before
    // comparing.
    EXPECT_EQ(SceneLinkRegistrator::GetLink<ILevel>(engine_), static_cast<ILevel*>(&first));
    // This miss must not be remembered, because a Money is published right after it.
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Money>(engine_), nullptr);
    Money money;
    SceneLinkRegistrator::AddLink(engine_, &money);
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Money>(engine_), &money) << "published after a miss";
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Level>(engine_), &first) << "asked again";

    SceneLinkRegistrator::DelLink(engine_, &first);
    // second has been waiting behind first and takes its place without being published again.
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Level>(engine_), &second);
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Money>(engine_), &money) << "where the entries before it moved up";
    SceneLinkRegistrator::DelLink(engine_, &first);  // no longer there: nothing happens
    SceneLinkRegistrator::DelLink(engine_, &second);
    SceneLinkRegistrator::DelLink(engine_, nullptr);
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Level>(engine_), nullptr);
}

// Names are compared with their letter case. A known name with the wrong type gives null, whereas
// an unknown name throws, so callers can tell the two apart. The refused second publication leaves
// the first one in place.
TEST_F(RegistryTest, ByNameUnknownNamesFailAndWrongTypesYieldNothing) {
    Money money;
    SceneLinkRegistrator::AddNamedLink(engine_, "money", &money);
    EXPECT_EQ(SceneLinkRegistrator::GetNamedLink<Money>(engine_, "money"), &money);
    EXPECT_EQ(SceneLinkRegistrator::GetNamedLink<Level>(engine_, "money"), nullptr);
    EXPECT_EQ(MessageOf([&] { SceneLinkRegistrator::GetNamedLink<Money>(engine_, "Money"); }),
              "No link is published under the name \"Money\"");

    Money other;
    EXPECT_EQ(MessageOf([&] { SceneLinkRegistrator::AddNamedLink(engine_, "money", &other); }),
              "A link is already published under the name \"money\"");
    EXPECT_EQ(SceneLinkRegistrator::GetNamedLink<Money>(engine_, "money"), &money);

    SceneLinkRegistrator::DelNamedLink(engine_, "money");
    // Withdrawing a name that is already gone has no effect.
    SceneLinkRegistrator::DelNamedLink(engine_, "money");
    EXPECT_THROW(SceneLinkRegistrator::GetNamedLink<Money>(engine_, "money"), Kestrum::KeyNotFoundError);
}

TEST_F(RegistryTest, ADestroyedEngineObjectIsNeverHandedOut) {
    auto& a = Create("A").AddComponent<Camera>();
    auto& b = Create("B").AddComponent<Camera>();
    Start();
    SceneLinkRegistrator::AddLink(engine_, &a);
    SceneLinkRegistrator::AddLink(engine_, &b);
    SceneLinkRegistrator::AddNamedLink(engine_, "a-cam", &a);
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Camera>(engine_), &a);
    engine_.Destroy(a.sceneObject());
    Step();
    // The destroyed component was never withdrawn, but the lookup passes over it to the next one
    // of that type.
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Camera>(engine_), &b);
    // The name itself is still published, so the result is null and not a KeyNotFoundError.
    EXPECT_EQ(SceneLinkRegistrator::GetNamedLink<Camera>(engine_, "a-cam"), nullptr);
}

class RegistryComponentTest : public test::SceneFixture {
protected:
    // The lists are filled before the component is added, because in a running scene AddComponent
    // runs the creation step, and that step publishes them.
    SceneLinkRegistrator& AddRegistry(engine::SceneObject& at, std::vector<std::string> names) {
        auto registry = std::make_unique<SceneLinkRegistrator>();
        // The empty entry must be tolerated; lookups by type still give the camera.
        registry->_typeLinks = {nullptr, &camera};
        for (auto& name : names) registry->_namedLinks.push_back({name, &camera});
        return static_cast<SceneLinkRegistrator&>(at.AddComponent(std::move(registry)));
    }
    Camera& camera = Create("Camera").AddComponent<Camera>();
};

// Publishing is tied to the component's creation and destruction, not to whether it is enabled.
TEST_F(RegistryComponentTest, PublishesOnCreationAndWithdrawsOnDestruction) {
    auto& holder = Create("Links");
    auto& registry = AddRegistry(holder, {"ball-vcam", "boss-vcam"});
    Start();
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Camera>(engine_), &camera);
    EXPECT_EQ(SceneLinkRegistrator::GetNamedLink<Camera>(engine_, "boss-vcam"), &camera);

    registry.SetEnabled(false);  // disabling changes nothing
    EXPECT_EQ(SceneLinkRegistrator::GetNamedLink<Camera>(engine_, "ball-vcam"), &camera);

    // The camera lives on an object of its own and survives this, so the misses below come from
    // the withdrawal.
    engine_.Destroy(holder);
    Step();
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Camera>(engine_), nullptr);
    EXPECT_THROW(SceneLinkRegistrator::GetNamedLink<Camera>(engine_, "ball-vcam"), Kestrum::KeyNotFoundError);

    // The names are free again for the next registry.
    AddRegistry(Create("Next"), {"ball-vcam"});
    Step();
    EXPECT_EQ(SceneLinkRegistrator::GetNamedLink<Camera>(engine_, "ball-vcam"), &camera);
}

// Names are published in list order until one fails: "early" gets in, "boss-vcam" is refused, and
// "later" is never reached. The error ends up in the problem list and does not escape from
// AddComponent.
TEST_F(RegistryComponentTest, ADuplicateNameEndsTheCreationOfTheSecondRegistryThere) {
    auto& first = Create("First");
    AddRegistry(first, {"boss-vcam"});
    Start();
    auto& second = Create("Second");
    auto late = std::make_unique<SceneLinkRegistrator>();
    late->_namedLinks = {{"early", &camera}, {"boss-vcam", &camera}, {"later", &camera}};
    second.AddComponent(std::move(late));  // the scene is running: its creation step runs now
    EXPECT_NO_THROW(SceneLinkRegistrator::GetNamedLink<Camera>(engine_, "early"));
    EXPECT_THROW(SceneLinkRegistrator::GetNamedLink<Camera>(engine_, "later"), Kestrum::KeyNotFoundError);
    ASSERT_FALSE(Problems().empty());
    EXPECT_NE(Problems().back().find("A link is already published under the name \"boss-vcam\""),
              std::string::npos);

    // Destroying the failed registry withdraws only what it published.
    engine_.Destroy(second);
    Step();
    EXPECT_THROW(SceneLinkRegistrator::GetNamedLink<Camera>(engine_, "early"), Kestrum::KeyNotFoundError);
    // This name belongs to the first registry, so destroying the second must not take it away.
    EXPECT_EQ(SceneLinkRegistrator::GetNamedLink<Camera>(engine_, "boss-vcam"), &camera);
}

// A component of priority 0 asks in its creation step; registries (-10000) and SharedObjects (-100) of the
// same scene have already run theirs, wherever they sit in the hierarchy.
class EarlyAsker : public engine::Component {
public:
    void Awake() override {
        // InjectorOf looks only on this object, so a SharedObject has to sit beside the asker.
        auto& injector = Kestrum::InjectorOf(sceneObject());
        external = injector.GetExternalLink<Camera>().get();
        named = injector.GetExternalLink<Camera>("player-vcam").get();
        // This one comes from the SharedObject's own references, the two above from the engine's
        // registry.
        own = injector.GetInternalLink<Camera>().get();
    }
    Camera* external = nullptr;
    Camera* named = nullptr;
    Camera* own = nullptr;
};

// The asker is added before the SharedObject and before the registry's object, so order of
// addition alone would let it ask too early. Lower priority numbers are created first, and so all
// three lookups succeed.
TEST_F(RegistryComponentTest, CreationPrioritiesPublishBeforeOrdinaryComponentsAsk) {
    auto& asker = Create("Asker");
    auto& component = asker.AddComponent<EarlyAsker>();
    asker.AddComponent<SharedObject>()._referenceVars.push_back({"", &camera});
    auto& links = Create("Links");
    AddRegistry(links, {"player-vcam"});
    Start();
    EXPECT_EQ(component.external, &camera);
    EXPECT_EQ(component.named, &camera);
    EXPECT_EQ(component.own, &camera);
    EXPECT_EQ(SceneLinkRegistrator::kCreationPriority, -10000);
    EXPECT_EQ(SharedObject::kCreationPriority, -100);
}

// Each engine has its own links and external events: a second engine in the process sees none of the first's,
// and a name published in one is free in the other.
TEST_F(RegistryComponentTest, TwoEnginesShareNoLinksOrEvents) {
    AddRegistry(Create("Links"), {"player-vcam"});
    auto& injector = Create("Injector").AddComponent<SharedObject>();
    Start();
    auto& event = injector.GetExternalEvent<int>();

    engine::Engine other;
    auto scene = std::make_unique<engine::Scene>("Other");
    auto& otherInjector = scene->CreateObject("Injector").AddComponent<SharedObject>();
    // Has to come before otherInjector is asked for an external event, which belongs to the engine
    // it runs in. The reference stays valid, as only the pointer to the scene is moved.
    other.StartScene(std::move(scene));
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Camera>(other), nullptr);
    EXPECT_THROW(SceneLinkRegistrator::GetNamedLink<Camera>(other, "player-vcam"), Kestrum::KeyNotFoundError);
    // Would throw as a duplicate if the two engines shared their names.
    EXPECT_NO_THROW(SceneLinkRegistrator::AddNamedLink(other, "player-vcam", &camera));
    EXPECT_NE(&otherInjector.GetExternalEvent<int>(), &event);
    // Using the second engine must leave the first one's event and links as they were.
    EXPECT_EQ(&injector.GetExternalEvent<int>(), &event);
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Camera>(engine_), &camera);
}

}  // namespace
