/*
 * Tests the percentage text by a table, and the item screen by stepping frames and recording how
 * full its bars are. The ItemScreen fixture wires a hidden screen with two bars; its Show opens
 * the screen and starts a new record, and StepAndRecord appends one value per frame. ExpectFills
 * then compares the whole record with the expected curve. Frame times are large fractions of the
 * one-second fill, so each step can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "game/ui/ui_item_screen.h"
#include "tests/game/game_fixture.h"

namespace {

using Client::Ui::UiItemScreen;

struct PercentCase {
    float value;
    const char* text;
};

// GoogleTest prints the parameter through this operator; without it a failing case would be listed
// as raw bytes.
std::ostream& operator<<(std::ostream& o, const PercentCase& c) {
    return o << c.value;
}

class PercentLabel : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PercentLabel, RoundsUpToTheNextWholePercentage) {
    EXPECT_EQ(UiItemScreen::PercentText(GetParam().value), GetParam().text) << GetParam().value;
}

// The round values guard against float error: 0.3f is stored as about 0.300000012, so times 100 it
// lands just above 30 and a bare ceiling would give 31. The near misses set the other bound:
// 0.370001f is about 37.0001 percent and must still become 38.
INSTANTIATE_TEST_SUITE_P(Table, PercentLabel,
                         ::testing::Values(PercentCase{0, "0 %"}, PercentCase{0.371f, "38 %"},
                                           PercentCase{1, "100 %"}, PercentCase{0.5f, "50 %"},
                                           PercentCase{0.3f, "30 %"}, PercentCase{0.29f, "29 %"},
                                           PercentCase{0.57f, "57 %"}, PercentCase{0.07f, "7 %"},
                                           PercentCase{0.30001f, "31 %"}, PercentCase{0.999f, "100 %"},
                                           PercentCase{0.0001f, "1 %"}, PercentCase{0.37f, "37 %"},
                                           PercentCase{0.370001f, "38 %"}));

class ItemScreen : public test::GameFixture {
protected:
    ItemScreen() {
        StartScene("Level", [this](engine::Scene& s) {
            engine::SceneObject& object = s.CreateObject("ItemScreen");
            object.SetActive(false);
            screen_ = &object.AddComponent<UiItemScreen>();
            screen_->_itemNameLabel = &object.AddChild("Name").AddComponent<engine::TextLabel>();
            label_ = &object.AddChild("Percent").AddComponent<engine::TextLabel>();
            screen_->_progressLabel = label_;
            image_ = &object.AddChild("Picture").AddComponent<engine::UiImage>();
            screen_->_image = image_;
            bars_ = {&object.AddChild("Bar1").AddComponent<engine::UiImage>(),
                     &object.AddChild("Bar2").AddComponent<engine::UiImage>()};
            // Two bars, so that StepAndRecord can check that they move together.
            screen_->_progressImages = {bars_[0], bars_[1]};
            model_ = &object.AddChild("Model");
            screen_->_modelParent = model_;
        });
        screen_->onComplete.Subscribe([this] { ++completions_; });
    }
    // Shows, after one frame of `dt` so the first fill step sees that frame time.
    void Show(float start, float end, float dt, const std::string& sprite = "",
              const engine::Template* model = nullptr) {
        // Show on the screen takes its first fill step at once, with the time of the frame just
        // run. From 0.2 to 0.6 with 0.25 s it leaves the bar at 0.2 + 0.4 * 0.25 = 0.3.
        Step(1, dt);
        screen_->Show(start, end, "NEW ITEM", model, sprite);
        // Starts the record anew, so entry 0 is the fill right after Show and a second Show in one
        // test drops the earlier values.
        fills_ = {bars_[0]->fillAmount};
    }
    void StepAndRecord(int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            Step(1, dt);
            EXPECT_FLOAT_EQ(bars_[1]->fillAmount, bars_[0]->fillAmount) << "every bar shows the same fill";
            fills_.push_back(bars_[0]->fillAmount);
        }
    }

    UiItemScreen* screen_ = nullptr;
    engine::TextLabel* label_ = nullptr;
    engine::UiImage* image_ = nullptr;
    std::vector<engine::UiImage*> bars_;
    engine::SceneObject* model_ = nullptr;
    std::vector<float> fills_;
    int completions_ = 0;
};

void ExpectFills(const std::vector<float>& actual, const std::vector<float>& expected) {
    // Equal sizes are required first, as the loop indexes both vectors; a failed assertion leaves
    // this helper but not the calling test.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "step " << i;
}

TEST_F(ItemScreen, FillsLinearlyInOneSecondAndEndsExactlyAtTheEnd) {
    Show(0.2f, 0.6f, 0.25f);
    EXPECT_TRUE(screen_->sceneObject().activeSelf());
    EXPECT_EQ(screen_->_itemNameLabel->text, "NEW ITEM");
    // Show made the first of the four quarter steps, so the third of these five frames reaches 0.6
    // and the other two must hold it.
    StepAndRecord(5, 0.25f);
    ExpectFills(fills_, {0.3f, 0.4f, 0.5f, 0.6f, 0.6f, 0.6f});
    // Compared exactly, unlike the record: the last step has to set the end value itself, not a
    // sum of steps that may be slightly off.
    EXPECT_EQ(bars_[0]->fillAmount, 0.6f);
    EXPECT_EQ(label_->text, "60 %");
}

TEST_F(ItemScreen, FillsDownwardsAndHoldsAnUnchangedValue) {
    Show(0.8f, 0.4f, 0.5f);
    StepAndRecord(2, 0.5f);
    ExpectFills(fills_, {0.6f, 0.4f, 0.4f});
    Show(0.3f, 0.3f, 0.25f);
    StepAndRecord(4, 0.25f);
    ExpectFills(fills_, {0.3f, 0.3f, 0.3f, 0.3f, 0.3f});
}

TEST_F(ItemScreen, LongFrameCompletesOnTheFirstStep) {
    // The frame is longer than the whole fill. Unclamped progress of 1.5 would give 0.75 * 1.5 =
    // 1.125.
    Show(0, 0.75f, 1.5f);
    EXPECT_EQ(bars_[0]->fillAmount, 0.75f);
    EXPECT_EQ(label_->text, "75 %");
}

TEST_F(ItemScreen, PictureIsShownOnlyWithASprite) {
    Show(0, 1, 0.1f, "sprites/c.png");
    EXPECT_TRUE(image_->sceneObject().activeSelf());
    EXPECT_EQ(image_->sprite, "sprites/c.png");
    Show(0, 1, 0.1f);
    EXPECT_FALSE(image_->sceneObject().activeSelf());
    EXPECT_EQ(image_->sprite, "sprites/c.png");  // kept, but hidden
    EXPECT_TRUE(model_->children().empty());
}

TEST_F(ItemScreen, EachShowWithAModelAddsACopyInTheTemplatePose) {
    WriteContent("templates/Model.template.json",
                 R"({"name": "Putter", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]})");
    const engine::Template& model = content_->LoadTemplate("templates/Model.template.json");
    Show(0, 1, 0.1f, "", &model);
    Show(0, 1, 0.1f, "", &model);
    ASSERT_EQ(model_->children().size(), 2u);
    // The second child comes from the second Show, which adds its copy beside the first instead of
    // replacing it.
    const engine::Transform& copy = model_->children()[1]->transform();
    EXPECT_EQ(copy.localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(copy.localScale(), glm::vec3(2));
    EXPECT_NEAR(copy.localEulerAngles().y, 90, 1e-3f);
}

TEST_F(ItemScreen, ClickDuringTheFillStopsItHidesAndCompletesOnce) {
    Show(0, 1, 0.25f);
    StepAndRecord(1, 0.25f);
    // The fill stands at 0.5 here. Closing must freeze the bar and its text there rather than jump
    // to the end, and the later frames must not complete a second time.
    screen_->OnClick();
    EXPECT_FALSE(screen_->sceneObject().activeSelf());
    EXPECT_EQ(completions_, 1);
    StepAndRecord(4, 0.25f);
    ExpectFills(fills_, {0.25f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(label_->text, "50 %");
    EXPECT_EQ(completions_, 1);
}

TEST_F(ItemScreen, ButtonMessageClosesTheScreen) {
    Show(0, 1, 0.1f);
    // Reaches the handler by its name as a string, so renaming OnClick in the class alone would
    // break this path.
    screen_->sceneObject().SendMessage("OnClick");
    EXPECT_FALSE(screen_->sceneObject().activeSelf());
    EXPECT_EQ(completions_, 1);
}

}  // namespace
