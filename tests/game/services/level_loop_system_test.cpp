/*
 * Checks the level loop at two depths: the index arithmetic of ValidateLevel through a table, and
 * real loads through a LevelLoopSystem in a running scene. The running tests seed the "level" key
 * if they need it, call MakeLoop to start the Boot scene, where the key is read, and then request
 * loads. Three values are followed apart: the index the loop holds, the scene it leads to and the
 * number in the store. They can differ, since the index keeps growing past the list while the
 * scene wraps, and a failed load moves the index but not the store.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/services/level_loop_system.h"
#include "tests/game/game_fixture.h"

namespace {

using Client::Services::LevelLoopSystem;

// A row asks for level index `lvl` in a list of `count` scenes, the first `ignore` of which are
// left out when the list repeats.
struct ValidateCase {
    int lvl, count, ignore, expected;
};

// GoogleTest prints the row through this operator when a test fails; without it the struct would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& o, const ValidateCase& c) {
    return o << "lvl " << c.lvl << " of " << c.count << " (" << c.ignore << " tutorial)";
}

class ValidateLevelTable : public ::testing::TestWithParam<ValidateCase> {};

TEST_P(ValidateLevelTable, MapsTheLevelIndexToASceneIndex) {
    const ValidateCase& c = GetParam();
    EXPECT_EQ(LevelLoopSystem::ValidateLevel(c.lvl, c.count, c.ignore), c.expected)
        << "lvl " << c.lvl << ", count " << c.count << ", tutorial " << c.ignore;
}

// Past the end of the list the expected index is ignore + (lvl - ignore) % (count - ignore): 25
// with 10 scenes and 2 tutorials gives 2 + 23 % 8 = 9. If count - ignore is zero or less there is
// nothing to divide by, so the index comes back as it was. The last row expects 7 and needs
// arithmetic that holds at the largest int.
INSTANTIATE_TEST_SUITE_P(Table, ValidateLevelTable,
                         ::testing::Values(ValidateCase{0, 10, 2, 0}, ValidateCase{9, 10, 2, 9},
                                           ValidateCase{10, 10, 2,
                                                        2},  // first past the list: after the tutorial
                                           ValidateCase{11, 10, 2, 3}, ValidateCase{17, 10, 2, 9},
                                           ValidateCase{18, 10, 2, 2}, ValidateCase{25, 10, 2, 9},
                                           ValidateCase{13, 5, 0, 3},  // no tutorial: the whole list loops
                                           ValidateCase{3, 2, 2, 3},   // nothing to loop over: unchanged
                                           ValidateCase{5, 1, 2, 5}, ValidateCase{-1, 10, 2, -1},
                                           ValidateCase{2147483647, 10, 2, 2 + (2147483647 - 2) % 8}));

// The name carries the index, so "S9" in a row means scene index 9.
std::vector<std::string> SceneNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("S" + std::to_string(i));
    return names;
}

class LevelLoop : public test::GameFixture {
protected:
    // Seed the store before calling this, because "level" is read when the scene starts. The scene
    // list and tutorial count are set inside the builder so that they too are in place by then.
    LevelLoopSystem& MakeLoop(int scenes, int tutorial) {
        LevelLoopSystem* loop = nullptr;
        StartScene("Boot", [&](engine::Scene& s) {
            loop = &s.CreateObject("Loop").AddComponent<LevelLoopSystem>();
            loop->_levelsName = SceneNames(scenes);
            loop->_tutorialLevelsCount = tutorial;
        });
        // Without this the loop would be destroyed together with Boot, and the tests go on using
        // the reference after another scene has loaded.
        engine_.KeepAlive(loop->sceneObject());
        return *loop;
    }
};

enum class Op { LoadNext, Reload, DebugLoad };

// An empty `storedBefore` is a first run, an empty `loaded` expects a failed load with one
// problem, and an empty `storedAfter` expects the key to be absent. `what` becomes part of the
// test name, so it must be unique and hold only letters, digits and underscores.
struct LoopCase {
    const char* what;
    int scenes, tutorial;
    std::optional<int> storedBefore;
    Op op;
    int argument;  // the debug load's level
    std::optional<std::string> loaded;
    std::optional<int> storedAfter;
    int indexAfter;
};

std::ostream& operator<<(std::ostream& o, const LoopCase& c) {
    return o << c.what;
}

class LevelLoopTable : public LevelLoop, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LevelLoopTable, LoadsAndStoresAsOrdered) {
    const LoopCase& c = GetParam();
    if (c.storedBefore) store_->SetInt("level", *c.storedBefore);
    LevelLoopSystem& loop = MakeLoop(c.scenes, c.tutorial);
    // Starting Boot already counts as a load, so the result is measured against this number and
    // not against zero.
    const size_t loadsBefore = SceneLoads().size();
    switch (c.op) {
        case Op::LoadNext:
            loop.LoadNext();
            break;
        case Op::Reload:
            loop.Reload();
            break;
        case Op::DebugLoad:
            // The debug load takes the index as given: both 25 and -1 become the current index,
            // whether or not a scene is found.
            static_cast<Client::IDebugLevelLoader&>(loop).LoadLevel(c.argument);
            break;
    }
    // The requested load is carried out as the engine steps, so the loads are counted after this.
    Step();
    const std::vector<std::string> loads = SceneLoads();
    if (c.loaded) {
        ASSERT_EQ(loads.size(), loadsBefore + 1);
        EXPECT_EQ(loads.back(), *c.loaded);
        EXPECT_TRUE(Problems().empty());
    } else {
        EXPECT_EQ(loads.size(), loadsBefore);
        ASSERT_EQ(Problems().size(), 1u);
        // The message names the index the loop has moved to: "nothing_to_loop_over" expects "level
        // index 2" while the store still holds 1.
        EXPECT_NE(Problems()[0].find("level index " + std::to_string(loop.currentIndex()) + " has no scene"),
                  std::string::npos)
            << Problems()[0];
        EXPECT_EQ(engine_.activeScene()->name(), "Boot");  // still playing the current scene
    }
    // The fallback of -100 appears in no row, so a missing key cannot pass for an expected value.
    if (c.storedAfter)
        EXPECT_EQ(store_->GetInt("level", -100), *c.storedAfter);
    else
        EXPECT_FALSE(store_->HasKey("level"));
    EXPECT_EQ(loop.currentIndex(), c.indexAfter);
    EXPECT_EQ(loop.currentNumber(), c.indexAfter + 1);
}

// In "next_after_the_last_loops" 9 becomes 10, which is kept and stored unwrapped, while the scene
// is 2 + (10 - 2) % 8 = 2. Reload writes nothing, so on a first run the key stays absent. In the
// two failing rows the index changes and the stored level does not.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelLoopTable,
    ::testing::Values(LoopCase{"first_run_reload", 10, 2, std::nullopt, Op::Reload, 0, "S0", std::nullopt, 0},
                      LoopCase{"reload_stores_nothing", 10, 2, 4, Op::Reload, 0, "S4", 4, 4},
                      LoopCase{"next_after_the_last_loops", 10, 2, 9, Op::LoadNext, 0, "S2", 10, 10},
                      LoopCase{"next_inside_the_list", 10, 2, 3, Op::LoadNext, 0, "S4", 4, 4},
                      LoopCase{"debug_load_past_the_list", 10, 2, 3, Op::DebugLoad, 25, "S9", 25, 25},
                      LoopCase{"debug_load_negative", 10, 2, 3, Op::DebugLoad, -1, std::nullopt, 3, -1},
                      LoopCase{"nothing_to_loop_over", 2, 2, 1, Op::LoadNext, 0, std::nullopt, 1, 2},
                      LoopCase{"short_list_inside", 2, 2, std::nullopt, Op::DebugLoad, 1, "S1", 1, 1}),
    [](const auto& info) { return std::string(info.param.what); });

struct StoredLevelCase {
    const char* what;
    // Holds an int or a text in these rows, and the test writes it with the matching setter so
    // that the key has that type in the store.
    engine::SettingValue stored;
    int indexAfter;
    bool damaged;  // a warning naming "level" and the raw value kept under "level.unreadable"
};

std::ostream& operator<<(std::ostream& o, const StoredLevelCase& c) {
    return o << c.what;
}

class StoredLevelTable : public LevelLoop, public ::testing::WithParamInterface<StoredLevelCase> {};

// The largest int is refused because its number, index + 1, would overflow; 2147483646 is the last
// index that still has one. The text "3" is refused too and not converted.
TEST_P(StoredLevelTable, AStoredLevelThatCannotBeAnIndexIsDamageToThatKeyAndStartsAtTheFirst) {
    const StoredLevelCase& c = GetParam();
    if (const int* number = std::get_if<int>(&c.stored))
        store_->SetInt("level", *number);
    else
        store_->SetString("level", std::get<std::string>(c.stored));
    // A neighbouring key, there to show that damage to "level" leaves it alone.
    store_->SetInt("money", 12);
    LevelLoopSystem& loop = MakeLoop(10, 2);
    EXPECT_EQ(loop.currentIndex(), c.indexAfter);
    EXPECT_EQ(loop.currentNumber(), c.indexAfter + 1);
    EXPECT_EQ(store_->GetInt("money"), 12);
    if (c.damaged) {
        ASSERT_EQ(Problems().size(), 1u);
        EXPECT_NE(Problems()[0].find("stored \"level\" cannot be read"), std::string::npos) << Problems()[0];
        const int* number = std::get_if<int>(&c.stored);
        // The copy set aside is text whatever the type was, so -5 is expected back as "-5".
        const std::string raw = number ? std::to_string(*number) : std::get<std::string>(c.stored);
        EXPECT_EQ(store_->GetString("level.unreadable"), raw);
    } else {
        EXPECT_TRUE(Problems().empty());
        EXPECT_FALSE(store_->HasKey("level.unreadable"));
    }
    // Nothing overflows: the next level after the last index stays the last index.
    loop.Reload();
    loop.LoadNext();
    // At 2147483646 LoadNext stays where it is, hence "at least"; the other rows move on by one.
    // Had index + 1 wrapped, the number would be negative and the next check would fail.
    EXPECT_GE(loop.currentIndex(), c.indexAfter);
    EXPECT_GT(loop.currentNumber(), loop.currentIndex());
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoredLevelTable,
    ::testing::Values(StoredLevelCase{"negative", -5, 0, true},
                      StoredLevelCase{"largest_int", 2147483647, 0, true},
                      StoredLevelCase{"text", std::string("3"), 0, true},
                      StoredLevelCase{"past_the_list_keeps_the_loop_rule", 25, 25, false},
                      StoredLevelCase{"last_index", 2147483646, 2147483646, false}),
    [](const auto& info) { return std::string(info.param.what); });

// LoadNextLevel and LoadNext both count and Reload does not, giving 2 requests and index 2. No
// step runs in between, so count and index follow the calls and not the finished loads.
TEST_F(LevelLoop, CountsTheRequestsForTheNextLevel) {
    LevelLoopSystem& loop = MakeLoop(3, 1);
    EXPECT_EQ(loop.loadNextCount(), 0);
    loop.LoadNextLevel();
    loop.Reload();
    loop.LoadNext();
    EXPECT_EQ(loop.loadNextCount(), 2);
    EXPECT_EQ(loop.currentIndex(), 2);
}

// The failed debug load leaves the index at -3, and ReloadLevel tries that index again instead of
// the stored 6, which causes the second problem. A load that finds no scene writes nothing, so 6
// survives both.
TEST_F(LevelLoop, ReloadAfterAFailedLoadKeepsTheStoredLevel) {
    store_->SetInt("level", 6);
    LevelLoopSystem& loop = MakeLoop(10, 2);
    static_cast<Client::IDebugLevelLoader&>(loop).LoadLevel(-3);
    loop.ReloadLevel();
    Step();
    EXPECT_EQ(store_->GetInt("level"), 6);
    EXPECT_EQ(SceneLoads().back(), "Boot");  // neither load found a scene
    EXPECT_EQ(Problems().size(), 2u);
}

}  // namespace
