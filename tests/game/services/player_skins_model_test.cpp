/*
 * Runs the slot models against an in-memory store and checks how levels open slots, how progress
 * towards the next slot is computed, and how records are saved and restored. AssetEngine writes a
 * minimal asset file and loads the model from it; the test then fills in the save key and slots by
 * hand. Load usually comes next, because without a stored record it sets the first-run state that
 * later calls build on. The problem log is shared by the process, so it is cleared before a test
 * relies on its count.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/content/content_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/settings/settings_store.h"
#include "game/services/player_skins_model.h"
#include "game/services/slots_model.h"

namespace {

// An engine with its settings store in memory and a scratch content folder: the models are loaded into its
// content, as the game's are, so they store themselves in that engine's store.
class AssetEngine {
public:
    AssetEngine() {
        auto store = std::make_unique<engine::MemorySettingsStore>();
        // The pointer is taken before the move: from then on the engine owns the store, and
        // `store` is empty.
        store_ = store.get();
        engine_.Add<engine::SettingsStore>(std::move(store));
        // Parent folders may be needed as well, because the names of parameterised tests contain
        // slashes, as in Table/SkinsProgress.
        std::filesystem::create_directories(root_);
        content_ = &engine::InstallContent(engine_, root_);
    }
    // Leaves no files behind for a later run of the same test, which would use the same folder
    // name.
    ~AssetEngine() { std::filesystem::remove_all(root_); }

    // A fresh asset of the content type `type` with its construction defaults.
    template <class T>
    T& Make(const std::string& type) {
        // The counter gives a new path on each call, so two models of one type come from separate
        // files and do not share their slots.
        const std::string path = type + std::to_string(made_++) + ".asset.json";
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before Load reads it. For "SlotsModel" it holds {"$type": "SlotsModel"}.
        std::ofstream(root_ / path) << R"({"$type": ")" << type << R"("})";
        return content_->Load<T>(path);
    }
    engine::MemorySettingsStore& store() { return *store_; }

private:
    // Naming the folder after the running test keeps tests from sharing files. current_test_info
    // returns null outside a test, so an AssetEngine must be created while one is running.
    static std::filesystem::path ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::filesystem::path(::testing::TempDir()) /
               (std::string("kestrum_assets_") + info->test_suite_name() + "_" + info->name());
    }
    const std::filesystem::path root_ = ScratchFolder();
    engine::Engine engine_;
    engine::MemorySettingsStore* store_ = nullptr;
    engine::ContentDatabase* content_ = nullptr;
    int made_ = 0;
};

using Client::PlayerSkinsModel;
using Client::SlotsModel;

// A zero means that the slot does not ask for that kind of unlock: {0, 500} is sold for money and
// has no level.
struct SlotSpec {
    int unlockLevel = 0;
    int unlockMoney = 0;
};

class SkinsModel : public ::testing::Test {
protected:
    SkinsModel() {
        // Problems logged by earlier tests would distort the counts checked later. The members are
        // built before this body runs, so anything logged while the model was loaded is cleared
        // too.
        engine::log::SetQuiet(true);
        engine::log::ClearProblems();
        // The asset file gives only the type, so the key for the record is set here, before any
        // Load or Save.
        model_._saveKey = "skins";
    }

    // Replaces the whole list, so slot addresses taken earlier no longer point at a slot. Call it
    // before Load, after which selected() may point into the list.
    void Slots(const std::vector<SlotSpec>& specs) {
        model_._slotModels.clear();
        for (const SlotSpec& s : specs) {
            PlayerSkinsModel::Slot slot;
            slot.unlockLevel = s.unlockLevel;
            slot.unlockMoney = s.unlockMoney;
            model_._slotModels.push_back(slot);
        }
    }
    // A, B (money), C, D: the example of the win screen's progress.
    void ExampleSlots() { Slots({{1, 0}, {0, 500}, {4, 0}, {8, 0}}); }
    std::vector<bool> OpenStates() const {
        std::vector<bool> out;
        for (const auto& s : model_._slotModels) out.push_back(s.isOpen);
        return out;
    }

    // The order of these members matters: store_ and model_ refer to things inside assets_, which
    // has to be built before them and destroyed after them.
    AssetEngine assets_;
    engine::MemorySettingsStore& store_ = assets_.store();
    PlayerSkinsModel& model_ = assets_.Make<PlayerSkinsModel>("PlayerSkinsModel");
};

struct ProgressCase {
    int level;
    int offset;
    float expected;
};

std::ostream& operator<<(std::ostream& o, const ProgressCase& c) {
    return o << "level " << c.level << " offset " << c.offset;
}

class SkinsProgress : public SkinsModel, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(SkinsProgress, FollowsTheWorkedExample) {
    const ProgressCase& c = GetParam();
    ExampleSlots();
    model_.Load();  // first run: everything closed
    // Levels are applied one at a time, so the slots due by c.level are open when the progress is
    // asked for. For level 0 the loop does not run and the slots stay closed.
    for (int level = 1; level <= c.level; ++level) model_.ApplyLevelForOpenState(level);
    EXPECT_FLOAT_EQ(model_.GetSlotExperienceForOpenNextElementNormalized(c.offset, c.level), c.expected)
        << "level " << c.level << ", offset " << c.offset;
}

// The expected values equal (level + offset) divided by the unlockLevel of the next closed level
// slot. At level 2 that slot is C: 2 / 4 = 0.5, and with offset 1, 3 / 4 = 0.75. At level 4 C is
// open and D counts: 4 / 8 = 0.5, then 5 / 8 = 0.625. B plays no part, as it has no unlock level.
INSTANTIATE_TEST_SUITE_P(Table, SkinsProgress,
                         ::testing::Values(ProgressCase{2, 0, 0.5f}, ProgressCase{2, 1, 0.75f},
                                           ProgressCase{3, 1, 1.0f}, ProgressCase{4, 0, 0.5f},
                                           ProgressCase{4, 1, 0.625f},
                                           ProgressCase{0, 0, 0.0f}));  // before A opens

// Ids are positions in the list; -1 means none, and the matching slot getter then returns null. A
// slot's experience is the sum of the unlock levels up to and including it: 1 + 0 + 4 = 5 for slot
// 2, and 8 more makes 13 for slot 3. The level queries pass over B, so the next id after level 4
// is 3, and after level 8 the experience slots count as open although B is closed.
TEST_F(SkinsModel, ExperienceQueriesOfTheExample) {
    ExampleSlots();
    model_.Load();
    EXPECT_EQ(model_.GetLastOpenSlotId(), -1);
    EXPECT_EQ(model_.GetNextOpenSlotId(), 0);
    EXPECT_EQ(model_.GetLastOpenSlot(), nullptr);
    model_.ApplyLevelForOpenState(4);
    EXPECT_EQ(OpenStates(), (std::vector<bool>{true, false, true, false}));  // B opens only by money
    EXPECT_EQ(model_.GetLastOpenSlotId(), 2);
    EXPECT_EQ(model_.GetNextOpenSlotId(), 3);
    EXPECT_EQ(model_.GetNextOpenSlot(), &model_.Get(3));
    EXPECT_EQ(model_.GetSlotExperience(-1), 0);
    EXPECT_EQ(model_.GetSlotExperience(2), 5);
    EXPECT_EQ(model_.GetSlotExperience(3), 13);
    EXPECT_FALSE(model_.IsAllExperienceSlotsOpen());
    model_.ApplyLevelForOpenState(2);  // a lower level closes nothing
    EXPECT_EQ(OpenStates(), (std::vector<bool>{true, false, true, false}));
    model_.ApplyLevelForOpenState(8);
    EXPECT_TRUE(model_.IsAllExperienceSlotsOpen());
    EXPECT_EQ(model_.GetNextOpenSlotId(), -1);
    EXPECT_EQ(model_.GetNextOpenSlot(), nullptr);
    // With no slot left to open, progress is 0 and not 1.
    EXPECT_FLOAT_EQ(model_.GetSlotExperienceForOpenNextElementNormalized(1, 9), 0);
}

// An unlockLevel of 0 takes a skin out of level unlocking even when it costs no money, so level 50
// opens neither slot. SlotsModel differs and opens such a free slot. With no level slots to wait
// for, the "all open" query is true while both slots are closed.
TEST_F(SkinsModel, NoLevelSlotsMeansAllOpenAndNoProgress) {
    Slots({{0, 100}, {0, 0}});
    model_.Load();
    EXPECT_TRUE(model_.IsAllExperienceSlotsOpen());
    EXPECT_FLOAT_EQ(model_.GetSlotExperienceForOpenNextElementNormalized(1, 5), 0);
    model_.ApplyLevelForOpenState(50);
    EXPECT_EQ(OpenStates(), (std::vector<bool>{false, false}));
}

// Without a stored record Load is a reset, which is why levels have to be applied after it: slots
// opened earlier would be closed again. Slot 0 is selected while still closed and opens when level
// 1 is applied.
TEST_F(SkinsModel, FirstRunSelectsSlotZeroAndClosesEverySlot) {
    Slots({{1, 0}, {2, 0}, {0, 300}});
    model_._slotModels[1].isOpen = true;  // authored open states are overwritten
    model_._slotModels[2].watchRvCount = 4;
    model_.Load();
    EXPECT_EQ(model_.selected(), &model_.Get(0));
    EXPECT_EQ(OpenStates(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(model_.Get(2).watchRvCount, 0);
    model_.ApplyLevelForOpenState(1);
    EXPECT_EQ(OpenStates(), (std::vector<bool>{true, false, false}));
}

// The record is compared as text, so field order and spacing are part of the check. selectedId is
// the position of the selected slot, or -1 for null, and a closed slot such as slot 1 can be
// selected. Applying a level leaves the stored experience at 0.
TEST_F(SkinsModel, SavesTheRecordInFieldOrder) {
    Slots({{1, 0}, {0, 0}, {3, 0}});
    model_.Load();
    model_.ApplyLevelForOpenState(1);
    model_.Get(2).watchRvCount = 2;
    model_.SetSelected(&model_.Get(1));
    model_.Save();
    EXPECT_EQ(store_.GetString("skins"),
              R"({"isOpenArray":[true,false,false],"watchRvCount":[0,0,2],"experience":0,"selectedId":1})");
    model_.SetSelected(nullptr);
    model_.Save();
    EXPECT_EQ(store_.GetString("skins"),
              R"({"isOpenArray":[true,false,false],"watchRvCount":[0,0,2],"experience":0,"selectedId":-1})");
}

struct LoadCase {
    const char* what;
    std::string stored;
    std::vector<bool> open;  // of the five slots after loading
    std::vector<int> watched;
    int selected;  // -1: none
    int experience;
    // Counts the problems logged by Load; a record that is shorter or longer than the slot list
    // adds none.
    size_t warnings;
};

std::ostream& operator<<(std::ostream& o, const LoadCase& c) {
    return o << c.what;
}

class SkinsLoad : public SkinsModel, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SkinsLoad, RestoresWhatTheRecordHolds) {
    const LoadCase& c = GetParam();
    Slots({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    model_._slotModels[4].isOpen = true;  // authored values stay where the record is short
    model_._slotModels[4].watchRvCount = 9;
    store_.SetString("skins", c.stored);
    model_.Load();
    EXPECT_EQ(OpenStates(), c.open);
    std::vector<int> watched;
    for (const auto& s : model_._slotModels) watched.push_back(s.watchRvCount);
    EXPECT_EQ(watched, c.watched);
    // The -1 is turned into null before Get is reached, so Get is not called with a negative
    // position.
    EXPECT_EQ(model_.selected(), c.selected < 0 ? nullptr : &model_.Get(c.selected));
    EXPECT_EQ(model_.experience(), c.experience);
    EXPECT_EQ(engine::log::Problems().size(), c.warnings);
}

// The short record ends at slot 2, so slot 4 keeps its authored open state and 9 watches; the long
// one has two entries too many, which are dropped. With five slots the last id is 4, so 5 selects
// nothing and warns, as -2 does, while the other fields still apply; -1 is a valid "none" without
// a warning. Numbers in isOpenArray reject the whole record, and the reset then clears slot 4's
// authored values as well.
INSTANTIATE_TEST_SUITE_P(
    Table, SkinsLoad,
    ::testing::Values(
        LoadCase{"short_record",
                 R"({"isOpenArray":[true,false,true],"watchRvCount":[1,2,3],"experience":7,"selectedId":2})",
                 {true, false, true, false, true},
                 {1, 2, 3, 0, 9},
                 2,
                 7,
                 0},
        LoadCase{
            "long_record",
            R"({"isOpenArray":[false,true,false,true,false,true,true],"watchRvCount":[1,1,1,1,1,5,5],"experience":0,"selectedId":4})",
            {false, true, false, true, false},
            {1, 1, 1, 1, 1},
            4,
            0,
            0},
        LoadCase{"no_selection",
                 R"({"isOpenArray":[],"watchRvCount":[],"experience":0,"selectedId":-1})",
                 {false, false, false, false, true},
                 {0, 0, 0, 0, 9},
                 -1,
                 0,
                 0},
        LoadCase{"selection_past_the_slots",
                 R"({"isOpenArray":[true],"watchRvCount":[],"experience":0,"selectedId":5})",
                 {true, false, false, false, true},
                 {0, 0, 0, 0, 9},
                 -1,
                 0,
                 1},
        LoadCase{"selection_below_minus_one",
                 R"({"isOpenArray":[],"watchRvCount":[],"experience":3,"selectedId":-2})",
                 {false, false, false, false, true},
                 {0, 0, 0, 0, 9},
                 -1,
                 3,
                 1},
        // Unreadable text: the first-run state, one warning.
        LoadCase{"not_json", "{oops", {false, false, false, false, false}, {0, 0, 0, 0, 0}, 0, 0, 1},
        LoadCase{"wrong_field_type",
                 R"({"isOpenArray":[1,0],"watchRvCount":[],"experience":0,"selectedId":0})",
                 {false, false, false, false, false},
                 {0, 0, 0, 0, 0},
                 0,
                 0,
                 1}),
    [](const auto& info) { return std::string(info.param.what); });

// Load copies the damaged text to "skins.unreadable" and falls back to the first-run state, so the
// Save that overwrites "skins" does not lose it. Save leaves the copy as it is.
TEST_F(SkinsModel, UnreadableRecordIsKeptAsideAndReplacedOnSave) {
    Slots({{1, 0}});
    store_.SetString("skins", "[broken");
    model_.Load();
    EXPECT_EQ(store_.GetString("skins.unreadable"), "[broken");
    ASSERT_EQ(engine::log::Problems().size(), 1u);
    EXPECT_NE(engine::log::Problems()[0].message.find("skins.unreadable"), std::string::npos);
    model_.Save();
    EXPECT_EQ(store_.GetString("skins"),
              R"({"isOpenArray":[false],"watchRvCount":[0],"experience":0,"selectedId":0})");
    EXPECT_EQ(store_.GetString("skins.unreadable"), "[broken");
}

// There is no slot 0 to select here, so the selection stays null and is saved as -1. The "all
// open" query is true because no slot is waiting for a level.
TEST_F(SkinsModel, EmptySlotListOnFirstRunSelectsNothing) {
    model_.Load();
    EXPECT_EQ(model_.selected(), nullptr);
    EXPECT_TRUE(model_.IsAllExperienceSlotsOpen());
    EXPECT_EQ(model_.GetNextOpenSlot(), nullptr);
    model_.Save();
    EXPECT_EQ(store_.GetString("skins"),
              R"({"isOpenArray":[],"watchRvCount":[],"experience":0,"selectedId":-1})");
}

// The limits are inclusive: level 3 meets an unlockLevel of 3, and 2 watches meet an unlockRvCount
// of 2 where 1 does not. An unlockMoney of 0 means that no money is needed, while 1 is enough to
// need it.
TEST_F(SkinsModel, SlotPredicates) {
    PlayerSkinsModel::Slot slot;
    slot.unlockLevel = 3;
    slot.unlockRvCount = 2;
    slot.watchRvCount = 1;
    EXPECT_TRUE(slot.CanOpenWithLevel(3));
    EXPECT_FALSE(slot.CanOpenWithLevel(2));
    EXPECT_FALSE(slot.CanOpenWithRv());
    EXPECT_TRUE(slot.NeedOpenWithRv());
    EXPECT_FALSE(slot.NeedOpenWithMoney());
    EXPECT_TRUE(slot.NeedOpenWithLevel());
    slot.watchRvCount = 2;
    slot.unlockMoney = 1;
    EXPECT_TRUE(slot.CanOpenWithRv());
    EXPECT_TRUE(slot.NeedOpenWithMoney());
}

TEST(SlotsModelStore, OpensFreeSlotsAndRoundTrips) {
    // A plain TEST has no fixture, so the log is reset here and the test makes its own
    // AssetEngine.
    engine::log::SetQuiet(true);
    engine::log::ClearProblems();
    AssetEngine assets;
    engine::MemorySettingsStore& store = assets.store();
    SlotsModel& model = assets.Make<SlotsModel>("SlotsModel");
    model._saveKey = "slots";
    model._slotModels.resize(3);
    model._slotModels[0].unlockLevel = 0;  // free at any level
    model._slotModels[1].unlockLevel = 2;
    model._slotModels[2].unlockLevel = 1;
    model._slotModels[2].unlockMoney = 50;  // sold: never opened by level
    model._slotModels[1].isOpen = true;
    model.Load();  // first run closes every slot
    EXPECT_FALSE(model.Get(1).isOpen);
    model.ApplyLevelForOpenState(1);
    EXPECT_TRUE(model.Get(0).isOpen);
    EXPECT_FALSE(model.Get(1).isOpen);
    model.ApplyLevelForOpenState(2);
    EXPECT_TRUE(model.Get(1).isOpen);
    EXPECT_FALSE(model.Get(2).isOpen);
    model.Save();
    // Unlike the skins record, this one has no experience and no selectedId.
    EXPECT_EQ(store.GetString("slots"), R"({"isOpenArray":[true,true,false],"watchRvCount":[0,0,0]})");

    // A second model under the same key reads the first one's record. It has two slots for three
    // entries, so the third entry is ignored.
    SlotsModel& reloaded = assets.Make<SlotsModel>("SlotsModel");
    reloaded._saveKey = "slots";
    reloaded._slotModels.resize(2);
    reloaded.Load();
    EXPECT_TRUE(reloaded.Get(0).isOpen && reloaded.Get(1).isOpen);

    store.SetString("slots", "not json");
    // Set to a nonzero value so that the reset to 0 after the failed read can be seen.
    reloaded.Get(0).watchRvCount = 3;
    reloaded.Load();
    EXPECT_FALSE(reloaded.Get(0).isOpen);
    EXPECT_EQ(reloaded.Get(0).watchRvCount, 0);
    EXPECT_EQ(store.GetString("slots.unreadable"), "not json");
    // The one problem is the unreadable text; the first run and the record longer than the slot
    // list logged nothing.
    EXPECT_EQ(engine::log::Problems().size(), 1u);
}

}  // namespace
