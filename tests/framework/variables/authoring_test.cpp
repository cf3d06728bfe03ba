/*
 * Loads SharedObject's variables from JSON text and checks what the typed lookups then return.
 * TestLoad stands in for a content loader: it resolves a reference by name from its `objects`
 * table and turns a failure into a std::runtime_error. Value vars are built from the type named in
 * "$type" and owned by the component, while reference vars only point at scene objects. A
 * reference must therefore be put into the table before Load runs.
 */
#include <gtest/gtest.h>

#include "../scene_fixture.h"
#include "../test_load.h"
#include "engine/core/reflect.h"
#include "framework/links/shared_object.h"
#include "framework/variables/shared_variables.h"

namespace {

using namespace SharedObjectNs::BaseVariables;

class AuthoringTest : public test::SceneFixture {
protected:
    void Load(engine::Polymorphic& object, const char* json) { load.Load(object, json); }
    test::TestLoad load;
    // Declared before `shared`, which is added to it during construction.
    engine::SceneObject& host = Create("Host");
    SharedObject& shared = host.AddComponent<SharedObject>();
};

TEST_F(AuthoringTest, ValueVarsNameTheirTypeAndReferenceVarsPointAtObjects) {
    load.objects["Host"] = &host;
    // A null "var" is accepted and does not get in the way of the lookups below.
    Load(shared, R"({
        "_valueVars": [
            {"name": "score", "var": {"$type": "IntVariable", "value": 12}},
            {"name": "view-scale", "var": {"$type": "FloatVariable", "value": 1.5}},
            {"name": "title", "var": {"$type": "StringVariable", "value": "boss"}},
            {"name": "won", "var": {"$type": "BoolVariable", "value": true}},
            {"name": "empty", "var": null}
        ],
        "_referenceVars": [{"name": "self", "var": "Host"}]
    })");
    EXPECT_EQ(shared.GetInternalLink<IntVariable>("score")->value, 12);
    // Without a name the lookup goes by type alone, which is clear here because each type occurs
    // once.
    EXPECT_EQ(shared.GetInternalLink<FloatVariable>()->value, 1.5f);
    EXPECT_EQ(shared.GetInternalLink<StringVariable>()->value, "boss");
    EXPECT_TRUE(shared.GetInternalLink<BoolVariable>()->value);
    EXPECT_EQ(shared.GetInternalLink<engine::SceneObject>("self").get(), &host);
}

TEST_F(AuthoringTest, BadValueVarsAreRejectedWithAMessage) {
    struct Case {
        const char* json;
        const char* message;
    };
    // In order: a type that is not registered, a value of the wrong kind, no type at all, and a
    // type that is known but is an engine object, which a value var may not hold.
    const Case cases[] = {
        {R"({"_valueVars": [{"name": "x", "var": {"$type": "NoSuchVariable"}}]})",
         "unknown type \"NoSuchVariable\""},
        {R"({"_valueVars": [{"name": "x", "var": {"$type": "IntVariable", "value": "ten"}}]})",
         "expected a whole number"},
        {R"({"_valueVars": [{"name": "x", "var": {"value": 1}}]})", "expected an object with a \"$type\""},
        {R"({"_valueVars": [{"name": "x", "var": {"$type": "SharedObject"}}]})",
         "a value var holds a plain value, but SharedObject is an engine object; use a reference var"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            Load(shared, c.json);
            // Reached only if Load did not throw; it records the failure and lets the other cases
            // run.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // Looks for the text anywhere in the message, so words around it may change without
            // breaking the test.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(AuthoringTest, CopiesOwnTheirValueVars) {
    Load(shared, R"({"_valueVars": [{"name": "score", "var": {"$type": "IntVariable", "value": 3}}]})");
    // Instantiate needs the running scene. `host` and `shared` stay valid, since only the pointer
    // that owns the scene moves into the engine.
    Start();
    engine::SceneObject& copy = engine_.Instantiate(host);
    auto* copied = copy.GetComponent<SharedObject>();
    ASSERT_NE(copied, nullptr);
    // If the copy pointed at the original's record, this write would turn the 3 checked below into
    // 99.
    copied->GetInternalLink<IntVariable>("score")->value = 99;
    EXPECT_EQ(shared.GetInternalLink<IntVariable>("score")->value, 3);
}

}  // namespace
