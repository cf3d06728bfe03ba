/*
 * Checks how a local variable chooses between its own value and a record held by a SharedObject.
 * Awake looks up the record by type and name, and from then on value and SetValue go to that
 * record. With an empty name, before Awake or after a failed lookup they use _localValue instead.
 * The fixture provides an int "score" of 40 and a float "speed", so a test can see which side was
 * read or written.
 */
#include <gtest/gtest.h>

#include "../scene_fixture.h"
#include "framework/links/shared_object.h"
#include "framework/variables/local_variable.h"

namespace {

using namespace SharedObjectNs::BaseVariables;

class LocalVariableTest : public test::SceneFixture {
protected:
    LocalVariableTest() {
        auto score = std::make_unique<IntVariable>();
        score->value = 40;
        shared._valueVars.push_back({"score", std::move(score)});
        shared._valueVars.push_back({"speed", std::make_unique<FloatVariable>()});
    }
    // Returns a variable that is not yet bound; a test must call Awake to link it.
    static IntLocalVariable Local(std::string name, int localValue) {
        IntLocalVariable v;
        v._name = std::move(name);
        v._localValue = localValue;
        return v;
    }
    SharedObject& shared = Create("Host").AddComponent<SharedObject>();
};

TEST_F(LocalVariableTest, AnEmptyNameKeepsTheLocalValue) {
    IntLocalVariable v = Local("", 5);
    v.Awake(shared);
    EXPECT_EQ(v.value(), 5);
    v.SetValue(6);
    EXPECT_EQ(v._localValue, 6);
    // The record still holds 40, so the write of 6 did not leak into the only int there is to
    // find.
    EXPECT_EQ(shared.GetInternalLink<IntVariable>("score")->value, 40);
}

TEST_F(LocalVariableTest, BeforeAwakeTheLocalValueIsUsedWhateverTheName) {
    IntLocalVariable v = Local("score", 5);
    EXPECT_EQ(v.value(), 5);
    // The name alone does not bind: "score" exists, but no lookup has been made yet.
    v.SetValue(9);
    EXPECT_EQ(v._localValue, 9);
    EXPECT_EQ(shared.GetInternalLink<IntVariable>("score")->value, 40);
}

TEST_F(LocalVariableTest, ANamedVariableReadsAndWritesTheSharedRecord) {
    IntLocalVariable a = Local("score", 5);
    IntLocalVariable b = Local("score", 7);
    a.Awake(shared);
    b.Awake(shared);
    EXPECT_EQ(a.value(), 40);
    a.SetValue(41);
    // `b` sees the 41 written through `a` because both hold the same record, not copies of it.
    EXPECT_EQ(b.value(), 41);
    // Once bound, a write leaves the authored local value alone.
    EXPECT_EQ(a._localValue, 5);
    EXPECT_EQ(shared.GetInternalLink<IntVariable>("score")->value, 41);
}

TEST_F(LocalVariableTest, ANameHeldUnderAnotherTypeFailsAndLeavesTheVariableLocal) {
    // "speed" exists, but as a FloatVariable; the name matches and the type does not, so the
    // lookup fails.
    IntLocalVariable v = Local("speed", 3);
    try {
        v.Awake(shared);
        // Leaves the test at once if Awake did not throw, since the checks after the catch would
        // mean nothing.
        FAIL() << "no error";
    } catch (const Kestrum::LinkNotFoundError& e) {
        EXPECT_STREQ(e.what(), "SharedObject.GetInternalLink(NotFoundLink, Type=IntVariable, Name=speed)");
    }
    // The failed Awake sets no link, so the variable stays usable with its own value of 3.
    EXPECT_EQ(v._variable.get(), nullptr);
    EXPECT_EQ(v.value(), 3);
}

TEST_F(LocalVariableTest, EveryKindBindsToItsOwnRecordType) {
    auto text = std::make_unique<StringVariable>();
    text->value = "shared";
    // The value is set before the move, as `text` is null afterwards.
    shared._valueVars.push_back({"label", std::move(text)});
    shared._valueVars.push_back({"flag", std::make_unique<BoolVariable>()});

    StringLocalVariable s;
    s._name = "label";
    s.Awake(shared);
    EXPECT_EQ(s.value(), "shared");
    BoolLocalVariable b;
    b._name = "flag";
    b.Awake(shared);
    b.SetValue(true);
    EXPECT_TRUE(shared.GetInternalLink<BoolVariable>("flag")->value);
    FloatLocalVariable f;
    // The same name that fails for an int binds here, because the type asked for now matches.
    f._name = "speed";
    f.Awake(shared);
    f.SetValue(2.5f);
    EXPECT_EQ(shared.GetInternalLink<FloatVariable>()->value, 2.5f);
}

}  // namespace
