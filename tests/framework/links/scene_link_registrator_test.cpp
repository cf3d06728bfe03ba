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
    SceneLinkRegistrator::AddLink(nullptr);
    SceneLinkRegistrator::AddLink(&first);
    SceneLinkRegistrator::AddLink(&second);
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Level>(), &first);
    EXPECT_EQ(SceneLinkRegistrator::GetLink<ILevel>(), static_cast<ILevel*>(&first));
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Money>(), nullptr);

    SceneLinkRegistrator::DelLink(&first);
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Level>(), &second);
    SceneLinkRegistrator::DelLink(&first);  // no longer there: nothing happens
    SceneLinkRegistrator::DelLink(&second);
    SceneLinkRegistrator::DelLink(nullptr);
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Level>(), nullptr);
}

TEST_F(RegistryTest, ByNameUnknownNamesFailAndWrongTypesYieldNothing) {
    Money money;
    SceneLinkRegistrator::AddNamedLink("money", &money);
    EXPECT_EQ(SceneLinkRegistrator::GetNamedLink<Money>("money"), &money);
    EXPECT_EQ(SceneLinkRegistrator::GetNamedLink<Level>("money"), nullptr);
    EXPECT_EQ(MessageOf([] { SceneLinkRegistrator::GetNamedLink<Money>("Money"); }),
              "No link is published under the name \"Money\"");

    Money other;
    EXPECT_EQ(MessageOf([&] { SceneLinkRegistrator::AddNamedLink("money", &other); }),
              "A link is already published under the name \"money\"");
    EXPECT_EQ(SceneLinkRegistrator::GetNamedLink<Money>("money"), &money);

    SceneLinkRegistrator::DelNamedLink("money");
    SceneLinkRegistrator::DelNamedLink("money");
    EXPECT_THROW(SceneLinkRegistrator::GetNamedLink<Money>("money"), Kestrum::KeyNotFoundError);
}

TEST_F(RegistryTest, ADestroyedEngineObjectIsNeverHandedOut) {
    auto& a = Create("A").AddComponent<Camera>();
    auto& b = Create("B").AddComponent<Camera>();
    Start();
    SceneLinkRegistrator::AddLink(&a);
    SceneLinkRegistrator::AddLink(&b);
    SceneLinkRegistrator::AddNamedLink("a-cam", &a);
    engine_.Destroy(a.sceneObject());
    Step();
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Camera>(), &b);
    EXPECT_EQ(SceneLinkRegistrator::GetNamedLink<Camera>("a-cam"), nullptr);
    SceneLinkRegistrator::DelLink(&b);
    SceneLinkRegistrator::DelNamedLink("a-cam");
}

class RegistryComponentTest : public test::SceneFixture {
protected:
    SceneLinkRegistrator& AddRegistry(engine::SceneObject& at, std::vector<std::string> names) {
        auto registry = std::make_unique<SceneLinkRegistrator>();
        registry->_typeLinks = {nullptr, &camera};
        for (auto& name : names) registry->_namedLinks.push_back({name, &camera});
        return static_cast<SceneLinkRegistrator&>(at.AddComponent(std::move(registry)));
    }
    Camera& camera = Create("Camera").AddComponent<Camera>();
};

TEST_F(RegistryComponentTest, PublishesOnCreationAndWithdrawsOnDestruction) {
    auto& holder = Create("Links");
    auto& registry = AddRegistry(holder, {"ball-vcam", "boss-vcam"});
    Start();
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Camera>(), &camera);
    EXPECT_EQ(SceneLinkRegistrator::GetNamedLink<Camera>("boss-vcam"), &camera);

    registry.SetEnabled(false);  // disabling changes nothing
    EXPECT_EQ(SceneLinkRegistrator::GetNamedLink<Camera>("ball-vcam"), &camera);

    engine_.Destroy(holder);
    Step();
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Camera>(), nullptr);
    EXPECT_THROW(SceneLinkRegistrator::GetNamedLink<Camera>("ball-vcam"), Kestrum::KeyNotFoundError);

    // The names are free again for the next registry.
    AddRegistry(Create("Next"), {"ball-vcam"});
    Step();
    EXPECT_EQ(SceneLinkRegistrator::GetNamedLink<Camera>("ball-vcam"), &camera);
    engine_.Destroy(*engine_.activeScene()->Find("Next"));
    Step();
}

TEST_F(RegistryComponentTest, ADuplicateNameEndsTheCreationOfTheSecondRegistryThere) {
    auto& first = Create("First");
    AddRegistry(first, {"boss-vcam"});
    Start();
    auto& second = Create("Second");
    auto late = std::make_unique<SceneLinkRegistrator>();
    late->_namedLinks = {{"early", &camera}, {"boss-vcam", &camera}, {"later", &camera}};
    second.AddComponent(std::move(late));  // the scene is running: its creation step runs now
    EXPECT_NO_THROW(SceneLinkRegistrator::GetNamedLink<Camera>("early"));
    EXPECT_THROW(SceneLinkRegistrator::GetNamedLink<Camera>("later"), Kestrum::KeyNotFoundError);
    ASSERT_FALSE(Problems().empty());
    EXPECT_NE(Problems().back().find("A link is already published under the name \"boss-vcam\""),
              std::string::npos);

    // Destroying the failed registry withdraws only what it published.
    engine_.Destroy(second);
    Step();
    EXPECT_THROW(SceneLinkRegistrator::GetNamedLink<Camera>("early"), Kestrum::KeyNotFoundError);
    EXPECT_EQ(SceneLinkRegistrator::GetNamedLink<Camera>("boss-vcam"), &camera);
    engine_.Destroy(first);
    Step();
}

// A component of priority 0 asks in its creation step; registries (-10000) and SharedObjects (-100) of the
// same scene have already run theirs, wherever they sit in the hierarchy.
class EarlyAsker : public engine::Component {
public:
    void Awake() override {
        auto& injector = Kestrum::InjectorOf(sceneObject());
        external = injector.GetExternalLink<Camera>().get();
        named = injector.GetExternalLink<Camera>("player-vcam").get();
        own = injector.GetInternalLink<Camera>().get();
    }
    Camera* external = nullptr;
    Camera* named = nullptr;
    Camera* own = nullptr;
};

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
    engine_.Destroy(links);
    Step();
}

}  // namespace
