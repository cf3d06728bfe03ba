/*
 * Checks a confetti burst from opening to expiry, through both the live piece count and the
 * vertices it draws. Make builds a closed screen with a one-second lifetime; a test then activates
 * the screen, which starts the burst, and advances game time through the fixture. DrawnVertices
 * runs the drawing step by itself, so no frame has to be rendered.
 */
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_resources.h"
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
            // The screen stays inactive while it is wired, because activation releases the burst
            // and must find the count and lifetime already set.
            screen.SetActive(false);
            screen.AddComponent<engine::RectTransform>();
            confetti = &screen.AddComponent<UiConfetti>();
            confetti->_count = count;
            confetti->_lifetime = 1;
        });
        return *confetti;
    }
};

// The vertices the confetti adds to a draw list: four a piece.
size_t DrawnVertices(UiConfetti& confetti) {
    // A fresh list for each call, so its size is this one drawing: 12 pieces give 48 vertices.
    engine::UiDrawList list;
    engine::UiResources resources;
    engine::UiGeometry geometry(list, resources);
    confetti.BuildGeometry(geometry);
    return list.vertices.size();
}

TEST_F(Confetti, BurstsWhenTheScreenOpensFallsAndIsGoneAfterItsLifetime) {
    UiConfetti& confetti = Make(12);
    engine::SceneObject& screen = confetti.sceneObject();
    screen.SetActive(true);
    ASSERT_EQ(confetti.pieceCount(), 12u);
    EXPECT_EQ(DrawnVertices(confetti), 12u * 4);
    const UiConfetti::Piece start = confetti.piece(0);
    StepSeconds(0.3f);
    const UiConfetti::Piece moved = confetti.piece(0);
    EXPECT_GT(moved.offset.y, start.offset.y + 100) << "thrown up";
    EXPECT_NE(moved.angle, start.angle) << "tumbling";
    // 0.3 + 0.8 = 1.1 seconds, just past the one-second lifetime.
    StepSeconds(0.8f);
    EXPECT_EQ(confetti.pieceCount(), 0u);
    EXPECT_EQ(DrawnVertices(confetti), 0u) << "nothing is drawn after the lifetime";

    screen.SetActive(false);
    screen.SetActive(true);
    EXPECT_EQ(confetti.pieceCount(), 12u) << "each opening bursts again";
    screen.SetActive(false);
    EXPECT_EQ(confetti.pieceCount(), 0u) << "closing the screen clears it";
}

TEST_F(Confetti, NoPiecesKeepTheScreenStill) {
    UiConfetti& confetti = Make(0);
    confetti.sceneObject().SetActive(true);
    EXPECT_EQ(confetti.pieceCount(), 0u);
    EXPECT_EQ(DrawnVertices(confetti), 0u);
}

}  // namespace
