#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "game/ui/ui_feel.h"
#include "tests/game/game_fixture.h"

namespace {

using Client::Ui::UiConfetti;

class Confetti : public test::GameFixture {
protected:
    UiConfetti& Make(int count) {
        UiConfetti* confetti = nullptr;
        StartScene("Win", [&](engine::Scene& s) {
            auto& screen = s.CreateObject("WinScreen");
            screen.SetActive(false);
            screen.AddComponent<engine::RectTransform>();
            confetti = &screen.AddComponent<UiConfetti>();
            confetti->_count = count;
            confetti->_lifetime = 1;
        });
        return *confetti;
    }
};

TEST_F(Confetti, BurstsWhenTheScreenOpensFallsAndIsGoneAfterItsLifetime) {
    UiConfetti& confetti = Make(12);
    engine::SceneObject& screen = confetti.sceneObject();
    screen.SetActive(true);
    ASSERT_EQ(confetti.pieceCount(), 12u);
    engine::SceneObject& piece = *screen.children().front();
    const float start = piece.GetComponent<engine::RectTransform>()->anchoredPosition.y;
    StepSeconds(0.3f);
    EXPECT_GT(piece.GetComponent<engine::RectTransform>()->anchoredPosition.y, start + 100) << "thrown up";
    StepSeconds(0.8f);
    EXPECT_EQ(confetti.pieceCount(), 0u);
    EXPECT_TRUE(screen.children().empty()) << "the pieces are destroyed";

    screen.SetActive(false);
    screen.SetActive(true);
    EXPECT_EQ(confetti.pieceCount(), 12u) << "each opening bursts again";
    screen.SetActive(false);
    Step();
    EXPECT_TRUE(screen.children().empty()) << "closing the screen clears it";
}

TEST_F(Confetti, NoPiecesKeepTheScreenStill) {
    UiConfetti& confetti = Make(0);
    confetti.sceneObject().SetActive(true);
    EXPECT_EQ(confetti.pieceCount(), 0u);
    EXPECT_TRUE(confetti.sceneObject().children().empty());
}

}  // namespace
