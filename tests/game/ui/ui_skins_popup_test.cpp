// The skins popup from the real popup and slot templates over a character built in code.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/text_label.h"
#include "game/services/money.h"
#include "game/ui/ui_skins_popup.h"
#include "tests/game/characters/character_fixture.h"

namespace {

using Client::Controllers::UiSkinsPopup;
using Client::Controllers::UiSkinsPopupSlot;
using Look = UiSkinsPopupSlot::State;

// Reads a content file from the source tree. A file that cannot be opened yields an empty string
// rather than an error here.
std::string SourceFile(const std::string& path) {
    std::ifstream in(std::string(KESTRUM_SOURCE_DIR) + "/content/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The constructor prepares four model slots, Open builds the popup over them with a given balance,
// and Buy and Select press a slot's buttons. Model changes that should show at opening must come
// before Open.
class SkinsPopup : public test::CharacterFixture {
protected:
    SkinsPopup() {
        for (const char* path : {"templates/ui/SkinsPopup.template.json", "templates/ui/SkinSlot.template.json"})
            WriteContent(path, SourceFile(path));
        // Red (open, by level 1) and Blue (sold for 250) come with the fixture; Green opens at level 4,
        // Grey is closed with no price and no level.
        skinsModel_._slotModels[0].unlockLevel = 1;
        skinsModel_._slotModels[0].isOpen = true;
        skinsModel_._slotModels[1].unlockMoney = 250;
        for (const char* name : {"Green", "Grey"}) {
            // The model slot keeps a pointer to this skin, so the skin must stay at its address
            // while more are added.
            Client::PlayerSkin& skin = extraSkins_.emplace_back();
            skin._viewName = name;
            skin._sprite = std::string("sprites/") + name + ".png";
            skinsModel_._slotModels.emplace_back()._playerSkin = &skin;
        }
        skinsModel_._slotModels[2].unlockLevel = 4;
        // A price of zero means not for sale, so this slot falls through to the level look.
        skinsModel_._slotModels[2].unlockMoney = 0;
        skinsModel_._slotModels[3].unlockRvCount = 3;
        // A negative price also counts as none. With no unlock level either, the slot reads
        // "LOCKED" instead of a level number.
        skinsModel_._slotModels[3].unlockMoney = -5;
        // Selected once the list is complete, so the pointer is not taken before further slots are
        // appended.
        skinsModel_.SetSelected(&skinsModel_.Get(0));
        Kestrum::SceneLinkRegistrator::AddLink(engine_, &money_);
    }
    // money_ belongs to this class and is destroyed before the base fixture's engine, so its link
    // has to be removed first.
    ~SkinsPopup() override { Kestrum::SceneLinkRegistrator::DelLink(engine_, &money_); }

    void Open(int32_t money) {
        money_.SetAmount(money);
        Build([&](engine::Scene& s) {
            engine::SceneObject& holder = s.CreateObject("Interface");
            holder.AddComponent<SharedObject>();
            engine_.Instantiate(content_->LoadTemplate("templates/ui/SkinsPopup.template.json").root(), &holder);
        });
        popup_ = engine_.activeScene()->Find("Interface")->GetComponentInChildren<UiSkinsPopup>(true);
        ASSERT_TRUE(popup_);
        popup_->Show();
        // Lets one frame pass between showing the popup and reading its slots.
        Step();
    }
    // Finds a view by its place among the content's children, which matches the model index. The
    // at() call throws if there is no such child.
    UiSkinsPopupSlot& View(int i) {
        return *popup_->_content->children().at(static_cast<size_t>(i))->GetComponent<UiSkinsPopupSlot>();
    }
    std::vector<Look> Looks() {
        std::vector<Look> out;
        for (int i = 0; i < static_cast<int>(popup_->_content->children().size()); ++i) out.push_back(View(i).state());
        return out;
    }
    // Presses the buy button whatever look the slot has, even when that button is hidden, so the
    // handler itself must refuse a slot that cannot be bought.
    void Buy(int i) { View(i).closedMoney_Button().onClick().Invoke(View(i).closedMoney_Button()); }
    void Select(int i) { View(i).openState_Button().onClick().Invoke(View(i).openState_Button()); }
    std::string Worn() {
        // The first active variant counts as worn; an empty name means that none is active.
        for (const auto& variant : view_->_list)
            if (variant->activeSelf()) return variant->name();
        return "";
    }

    // A deque leaves existing elements in place when it grows at the end; a vector could move them
    // and break the pointers held by the model slots.
    std::deque<Client::PlayerSkin> extraSkins_;
    Client::Money money_;
    UiSkinsPopup* popup_ = nullptr;
};

TEST_F(SkinsPopup, OneSlotPerSkinInModelOrderWithTheFirstRuleThatAppliesAndItsIconAndPrice) {
    // Green is open although its level 4 is still set: the open flag is tested before price and
    // level.
    skinsModel_._slotModels[2].isOpen = true;
    Open(0);
    ASSERT_EQ(popup_->_content->children().size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(popup_->_content->children()[static_cast<size_t>(i)]->name(), "Slot" + std::to_string(i));
    EXPECT_EQ(Looks(), (std::vector{Look::Selected, Look::ClosedMoney, Look::Open, Look::ClosedLevel}))
        << "selected beats open; a closed slot without a price shows the level look";
    EXPECT_EQ(View(1)._closedMoney_CoinLabel->text, "250");
    EXPECT_EQ(View(2)._iconImages[0]->sprite, "sprites/Green.png");
    EXPECT_TRUE(View(0)._selectedState->activeSelf());
    EXPECT_FALSE(View(0)._openState->activeSelf());
    EXPECT_EQ(View(3)._closedLevel_Label->text, "LOCKED");
}

TEST_F(SkinsPopup, APriceIsWrittenAsAPlainDecimal) {
    skinsModel_._slotModels[1].unlockMoney = 12500;
    Open(0);
    EXPECT_EQ(View(1)._closedMoney_CoinLabel->text, "12500");
    EXPECT_EQ(View(2)._closedLevel_Label->text, "LEVEL 4");
}

TEST_F(SkinsPopup, OneCoinShortBuysNothing) {
    Open(249);
    Buy(1);
    EXPECT_EQ(money_.amount(), 249);
    EXPECT_FALSE(skinsModel_.Get(1).isOpen);
    EXPECT_EQ(View(1).state(), Look::ClosedMoney);
    EXPECT_TRUE(Events("skin-bought").empty());
}

TEST_F(SkinsPopup, BuyingWithExactlyThePriceOpensTheSkinWithoutSelectingIt) {
    // Exactly the price is enough: 250 - 250 leaves 0. The tests with 249 and 250 pin both sides
    // of the comparison.
    Open(250);
    Buy(1);
    EXPECT_EQ(money_.amount(), 0);
    EXPECT_TRUE(skinsModel_.Get(1).isOpen);
    EXPECT_EQ(skinsModel_.selected(), &skinsModel_.Get(0));
    EXPECT_EQ(View(1).state(), Look::Open);
    EXPECT_EQ(Worn(), "Red");
    EXPECT_EQ(Events("skin-bought"), (std::vector<std::string>{R"({"slot":1,"price":250,"balance":0})"}));
    Buy(1);
    EXPECT_EQ(Events("skin-bought").size(), 1u) << "an open slot is not sold again";
}

TEST_F(SkinsPopup, SelectingAnOpenSkinDressesTheCharacterAtOnceAndAClosedOneDoesNothing) {
    Open(250);
    // Green's open button is pressed while the slot is closed, so the selection has to stay on
    // Red.
    Select(2);
    EXPECT_EQ(skinsModel_.selected(), &skinsModel_.Get(0)) << "Green is closed";
    Buy(1);
    Select(1);
    EXPECT_EQ(skinsModel_.selected(), &skinsModel_.Get(1));
    EXPECT_EQ(Worn(), "Blue");
    // Red falls back to open when Blue takes the selection. The single event below also shows that
    // the refused click on Green reported nothing.
    EXPECT_EQ(Looks(), (std::vector{Look::Open, Look::Selected, Look::ClosedLevel, Look::ClosedLevel}));
    EXPECT_EQ(Events("skin-selected"), (std::vector<std::string>{R"({"slot":1,"skin":"Blue"})"}));
}

TEST_F(SkinsPopup, AViewWithNoModelSlotIgnoresItsClicksWithAWarning) {
    Open(1000);
    // Removes the model slot after the views were built, leaving four views over three slots, so
    // view 3 points past the end of the model.
    skinsModel_._slotModels.pop_back();
    // Drops earlier messages, so the count of two below comes from the two clicks alone.
    engine::log::ClearProblems();
    Buy(3);
    Select(3);
    ASSERT_EQ(engine::log::Problems().size(), 2u);
    EXPECT_NE(engine::log::Problems()[0].message.find("no skin in the model"), std::string::npos);
    EXPECT_EQ(money_.amount(), 1000);
}

}  // namespace
