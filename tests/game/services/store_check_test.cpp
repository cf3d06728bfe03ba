/*
 * Saves a small game, then spoils one side of the saved state at a time and expects the store
 * check to name just that disagreement. The fixture writes a skins asset, hands it to the service
 * component as the object to save, and keeps it linked for as long as the test lives. The test
 * alternates a save on lost focus, after which store and game must agree, with one fault from a
 * table. The faults pile up in the running game, so the order of the rows matters.
 */
#include "game/services/store_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/links/scene_link_registrator.h"
#include "game/services/init_service.h"
#include "game/services/player_skins_model.h"
#include "tests/game/game_fixture.h"

namespace {

using Client::InitService;

class StoreCheck : public test::GameFixture {
protected:
    StoreCheck() {
        // Two slots, the second with a price, so index 1 is a skin still to be bought and the
        // expected lists hold two flags.
        WriteContent(
            "assets/Skins.asset.json",
            R"({"$type": "PlayerSkinsModel", "_saveKey": "skins", "_slotModels": [{}, {"unlockMoney": 9}]})");
        skins_ = &content_->Load<Client::PlayerSkinsModel>("assets/Skins.asset.json");
        engine::Template& loop = LevelLoopTemplate({"L1", "L2"}, 1);
        StartScene("First", [&](engine::Scene& s) {
            auto& services = s.CreateObject("Services").AddComponent<InitService>();
            services._levelSystemTemplate = &loop;
            services._saveObjects = {skins_};
        });
        Kestrum::SceneLinkRegistrator::AddLink(engine_, skins_);
    }
    // The link is taken back here, while engine_ in the base fixture still exists.
    ~StoreCheck() override { Kestrum::SceneLinkRegistrator::DelLink(engine_, skins_); }

    Client::PlayerSkinsModel* skins_ = nullptr;
};

// Each fault is made after a save, which the next case's save mends (the level is stored only when a level
// loads, so its case comes last).
TEST_F(StoreCheck, NamesEachWayTheStoreCanDisagreeWithTheGame) {
    struct Case {
        const char* fault;
        // Runs when its row is reached, on the state the earlier rows left: the 12 added in the
        // first row is still the game's amount in the second.
        std::function<void()> make;
        const char* mismatch;
    };
    const Case cases[] = {
        {"the game earned after the save", [&] { InitService::money(engine_)->Add(12); },
         "money: stored 0, the game has 12"},
        {"the money stored as text", [&] { store_->SetString("money", "lots"); },
         "money: stored \"lots\", the game has 12"},
        {"a skin bought after the save", [&] { skins_->Get(1).isOpen = true; },
         "skins: stored open skins [false, false], the game has [false, true]"},
        {"a skin selected after the save", [&] { skins_->SetSelected(&skins_->Get(1)); },
         "skins: stored selection 0, the game has 1"},
        {"a damaged skins record", [&] { store_->SetString("skins", "{"); },
         "skins: stored \"{\", not a skins record"},
        {"another level stored", [&] { store_->SetInt("level", 1); }, "level: stored 1, the game has 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        engine_.DeliverFocus(false);  // the exit's save
        // Fatal, because a fault the save had not mended would add its own mismatch to the rows
        // after it.
        ASSERT_EQ(Client::CheckStore(engine_),
                  (engine::Json{{"consistent", true}, {"mismatches", engine::Json::array()}}));
        c.make();
        EXPECT_EQ(Client::CheckStore(engine_),
                  (engine::Json{{"consistent", false}, {"mismatches", {c.mismatch}}}));
    }
}

}  // namespace
