// Bullet's blocks are kept and handed out again: a level built on recycled ones must play as on new ones.
#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstring>

#include "physics_scene.h"

namespace {

TEST(BulletMemory, AFreedBlockComesBackForItsSizeAndEveryBlockIsAligned) {
    struct Case {
        size_t size;
        int alignment;
    };
    for (const Case c : {Case{24, 16}, Case{300, 16}, Case{1024, 16}, Case{5000, 16}, Case{64, 64}}) {
        SCOPED_TRACE(c.size);
        void* first = btAlignedAlloc(c.size, c.alignment);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % c.alignment, 0u);
        std::memset(first, 0xAB, c.size);
        btAlignedFree(first);
        void* again = btAlignedAlloc(c.size, c.alignment);
        void* other = btAlignedAlloc(c.size, c.alignment);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(other) % c.alignment, 0u);
        // Small blocks are kept; a second one of the size is a new block.
        if (c.size <= 1024 && c.alignment <= 16) {
            EXPECT_EQ(again, first);
        }
        EXPECT_NE(other, again);
        std::memset(again, 0, c.size);
        std::memset(other, 0, c.size);
        btAlignedFree(other);
        btAlignedFree(again);
    }
    btAlignedFree(nullptr);
}

// A floor, a wall trigger, a stack of crates and a ball thrown at them.
class Replay : public test::PhysicsScene {
protected:
    struct Run {
        std::vector<glm::vec3> ball, crate;
        std::vector<std::string> contacts;
        bool operator==(const Run&) const = default;
    };
    Run Play() {
        Run run;
        engine::SceneObject& floor = Object("Floor", {0, -0.5f, 0});
        test::AddBox(floor, {20, 1, 20});
        engine::SceneObject& gate = Object("Gate", {0, 1, 3});
        test::AddBox(gate, {4, 2, 0.2f}, true);
        Listen(gate);
        engine::SceneObject* top = nullptr;
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& crate = Object("Crate", {0, 0.5f + i, 6});
            test::AddBox(crate, glm::vec3(1));
            test::AddBody(crate);
            top = &crate;
        }
        engine::SceneObject& ball = Object("Ball", {0, 1, 0});
        test::AddSphere(ball, 0.3f);
        auto& body = test::AddBody(ball);
        Listen(ball);
        Start();
        body.SetVelocity({0, 2, 9});
        contacts.clear();
        for (int frame = 0; frame < 120; ++frame) {
            engine.Step(1.f / 60);
            run.ball.push_back(ball.transform().position());
            run.crate.push_back(top->transform().position());
        }
        run.contacts = contacts;
        scene = std::make_unique<engine::Scene>("Physics");
        return run;
    }
};

TEST_F(Replay, ALevelBuiltAgainOnRecycledBlocksPlaysOutAsTheFirstTime) {
    const Run first = Play();
    ASSERT_FALSE(first.contacts.empty());
    ASSERT_NE(first.crate.front(), first.crate.back()) << "the ball never reached the crates";
    // Starting the same level again tears the first down: its colliders' blocks make the new ones.
    const Run second = Play();
    EXPECT_TRUE(second == first);
    EXPECT_EQ(second.contacts, first.contacts);
}

}  // namespace
