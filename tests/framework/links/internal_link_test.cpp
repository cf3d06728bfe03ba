/*
 * Checks how SharedObject answers lookups by type and name. GetInternalLink picks the list to
 * search from the requested type: components, scene objects and transforms come from
 * _referenceVars, other types, interfaces among them, from _valueVars. The first fitting entry
 * wins, and a miss throws LinkNotFoundError. The later tests cover how long a fetched link stays
 * valid, the failing AddInterLink, and how an object's injector is found.
 */
#include <gtest/gtest.h>

#include "../scene_fixture.h"
#include "framework/links/shared_object.h"
#include "framework/variables/shared_variables.h"

namespace {

using SharedObjectNs::BaseVariables::FloatVariable;
using SharedObjectNs::BaseVariables::IntVariable;

// An interface a value var or a component can implement.
class ITargetFinder {
public:
    virtual ~ITargetFinder() = default;
    virtual bool hasTarget() const = 0;
};

// Derives from Polymorphic so that _valueVars can own it, and from the interface so that a lookup
// can find it by that.
class PlainFinder : public engine::Polymorphic, public ITargetFinder {
public:
    bool hasTarget() const override { return true; }
};

class FinderComponent : public engine::Component, public ITargetFinder {
public:
    // The opposite answer to PlainFinder, so the result tells which of the two was found.
    bool hasTarget() const override { return false; }
};

class Probe : public engine::Component {};

struct EvolutionData : engine::Polymorphic {};

std::unique_ptr<engine::Polymorphic> Int(int v) {
    auto i = std::make_unique<IntVariable>();
    i->value = v;
    return i;
}

class InternalLinkTest : public test::SceneFixture {
protected:
    InternalLinkTest() : host(Create("Host")), shared(host.AddComponent<SharedObject>()) {
        // An entry without a value stands first under the same name; a lookup has to pass over it
        // to reach the 1 in the next entry.
        shared._valueVars.push_back({"score", nullptr});
        shared._valueVars.push_back({"score", Int(1)});
        shared._valueVars.push_back({"score-max", Int(2)});
        shared._valueVars.push_back({"view-scale", std::make_unique<FloatVariable>()});
    }

    // Turns a lookup into its error text so that messages can be compared as strings. Only
    // LinkNotFoundError is caught; another exception would leave this function and fail the test.
    std::string ErrorOf(const std::function<void()>& lookup) {
        try {
            lookup();
        } catch (const Kestrum::LinkNotFoundError& e) {
            return e.what();
        }
        return "no error";
    }

    engine::SceneObject& host;
    SharedObject& shared;
};

struct NameCase {
    const char* name;
    int expected;
};

TEST_F(InternalLinkTest, NameSelectsAmongEntriesOfTheRightType) {
    for (const NameCase& c : {NameCase{"", 1}, NameCase{"score", 1}, NameCase{"score-max", 2}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shared.GetInternalLink<IntVariable>(c.name)->value, c.expected);
    }
    // Without a name the first IntVariable in the list is taken, so the answer is 1 and not 2.
    EXPECT_EQ(shared.GetInternalLink<IntVariable>()->value, 1);
}

// An entry that has the right name but another type gives the same error as a name that does not
// exist. The message carries the bare type name: IntVariable appears without its namespaces.
TEST_F(InternalLinkTest, FailedLookupsRaiseTheExactMessage) {
    struct Case {
        const char* what;
        std::function<void()> lookup;
        const char* message;
    };
    const Case cases[] = {
        {"letter case differs", [&] { shared.GetInternalLink<IntVariable>("Score"); },
         "SharedObject.GetInternalLink(NotFoundLink, Type=IntVariable, Name=Score)"},
        {"name held under another type", [&] { shared.GetInternalLink<IntVariable>("view-scale"); },
         "SharedObject.GetInternalLink(NotFoundLink, Type=IntVariable, Name=view-scale)"},
        {"nested registered type", [&] { shared.GetInternalLink<EvolutionData>("score"); },
         "SharedObject.GetInternalLink(NotFoundLink, Type=EvolutionData, Name=score)"},
        {"no name", [&] { shared.GetInternalLink<EvolutionData>(); },
         "SharedObject.GetInternalLink(NotFoundLink, Type=EvolutionData, Name=)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ErrorOf(c.lookup), c.message);
    }
}

// FinderComponent implements the interface too, but it sits among the references and is ignored
// there. Only after a PlainFinder joins the value list does the same type resolve, and its true
// shows where the answer came from.
TEST_F(InternalLinkTest, InterfacesAreSearchedOnlyAmongValueVars) {
    auto& finderOwner = Create("Finder");
    auto& component = finderOwner.AddComponent<FinderComponent>();
    shared._referenceVars.push_back({"finder", &component});
    EXPECT_EQ(ErrorOf([&] { shared.GetInternalLink<ITargetFinder>(); }),
              "SharedObject.GetInternalLink(NotFoundLink, Type=ITargetFinder, Name=)");

    shared._valueVars.push_back({"finder", std::make_unique<PlainFinder>()});
    EXPECT_TRUE(shared.GetInternalLink<ITargetFinder>("finder")->hasTarget());
}

// The reference list does hold a component here, yet asking for engine::Object does not look there
// and fails.
TEST_F(InternalLinkTest, EngineObjectBaseTypeIsSearchedAmongValueVars) {
    auto& probe = Create("Probe").AddComponent<Probe>();
    shared._referenceVars.push_back({"probe", &probe});
    EXPECT_EQ(ErrorOf([&] { shared.GetInternalLink<engine::Object>(); }),
              "SharedObject.GetInternalLink(NotFoundLink, Type=Object, Name=)");
}

TEST_F(InternalLinkTest, ComponentTypesAreSearchedOnlyAmongReferenceVars) {
    // A component instance held as a plain value is never found by its component type.
    shared._valueVars.push_back({"probe", std::make_unique<Probe>()});
    EXPECT_EQ(ErrorOf([&] { shared.GetInternalLink<Probe>(); }),
              "SharedObject.GetInternalLink(NotFoundLink, Type=Probe, Name=)");

    auto& probe = Create("Probe").AddComponent<Probe>();
    // An empty reference ahead of the real one must be skipped, not returned or dereferenced.
    shared._referenceVars.push_back({"", nullptr});
    shared._referenceVars.push_back({"probe", &probe});
    EXPECT_EQ(shared.GetInternalLink<Probe>().get(), &probe);
}

// Only an entry that refers to a scene object yields a transform. The unnamed lookup therefore
// passes over "probe", which refers to a component, and answers with that of target; asking for
// "probe" by name fails.
TEST_F(InternalLinkTest, TransformIsTheTransformOfAReferencedObject) {
    auto& probe = Create("Probe").AddComponent<Probe>();
    auto& target = Create("Target");
    shared._referenceVars.push_back({"probe", &probe});
    shared._referenceVars.push_back({"target", &target});
    EXPECT_EQ(shared.GetInternalLink<engine::Transform>().get(), &target.transform());
    EXPECT_EQ(ErrorOf([&] { shared.GetInternalLink<engine::Transform>("probe"); }),
              "SharedObject.GetInternalLink(NotFoundLink, Type=Transform, Name=probe)");
}

// score belongs to the SharedObject on host, object to another scene object, so each link ends
// with its own keeper: destroying other leaves score intact.
TEST_F(InternalLinkTest, FetchedLinksReadAbsentOnceTheirKeeperIsGone) {
    auto& other = Create("Other");
    shared._referenceVars.push_back({"other", &other});
    Start();
    Kestrum::Link<IntVariable> score = shared.GetInternalLink<IntVariable>("score");
    Kestrum::Link<engine::SceneObject> object = shared.GetInternalLink<engine::SceneObject>();
    ASSERT_TRUE(score && object);

    engine_.Destroy(other);
    Step();
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_TRUE(score);

    engine_.Destroy(host);
    Step();
    EXPECT_EQ(score.get(), nullptr);
    // Access through a dead link throws instead of reading released memory.
    EXPECT_THROW((void)score->value, engine::MissingReferenceError);
}

TEST_F(InternalLinkTest, AddInterLinkAlwaysFailsAndChangesNothing) {
    try {
        shared.AddInterLink(host.transform());
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "SharedObject.AddInterLink(NotImplemention)");
    }
    // The four entries are those added by the fixture's constructor.
    EXPECT_EQ(shared._valueVars.size(), 4u);
    EXPECT_TRUE(shared._referenceVars.empty());
}

// InjectorInParent climbs from the object and stops at the first injector, so the one on child
// hides the one on host. InjectorOf looks at the given object alone and fails for grandchild,
// although its ancestors have injectors.
TEST_F(InternalLinkTest, InjectorIsFoundOnTheObjectOrItsNearestAncestor) {
    auto& child = host.AddChild("Child");
    auto& grandchild = child.AddChild("Grandchild");
    auto& nearer = child.AddComponent<SharedObject>();
    // The functions return the interface, so the expected address is converted to the same type
    // before the comparison.
    EXPECT_EQ(&Kestrum::InjectorInParent(grandchild), static_cast<IInjector*>(&nearer));
    EXPECT_EQ(&Kestrum::InjectorOf(host), static_cast<IInjector*>(&shared));
    EXPECT_THROW(Kestrum::InjectorOf(grandchild), Kestrum::LinkNotFoundError);
    EXPECT_THROW(Kestrum::InjectorInParent(Create("Lonely")), Kestrum::LinkNotFoundError);
}

}  // namespace

// The dotted name given here does not show up in the lookup errors above, which say just
// EvolutionData.
KESTRUM_REGISTER(EvolutionData, EvolutionData, "TestHost.EvolutionData")
