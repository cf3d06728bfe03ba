/*
 * Provides the fixture the physics tests build on, and a component that turns contact callbacks
 * into lines of text. A test fills the scene through Object and the Add helpers, calls Start once
 * to hand it to the engine, then advances time with Run. Components made by Listen write into the
 * fixture's contacts, so a test can check what touched what, and in which order, after the objects
 * are gone.
 */
#pragma once
// A code-built scene with a physics world, and a component that writes the contacts it gets into a log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/colliders.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"

namespace test {

// Lines like "Ball.OnCollisionEnter(Floor)", kept outside the components so destroyed ones leave theirs.
class ContactLog : public engine::Component {
public:
    // Not owned, and written through on every contact, so it has to be set before the first one;
    // Listen does this.
    std::vector<std::string>* log = nullptr;
    // Holds the full details of collision enters only; exits and triggers leave just a line in the
    // log.
    std::vector<engine::Collision> collisions;

    void OnTriggerEnter(engine::Collider& other) override { Note("OnTriggerEnter", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("OnTriggerExit", other); }
    void OnCollisionEnter(const engine::Collision& c) override {
        collisions.push_back(c);
        Note("OnCollisionEnter", *c.collider);
    }
    void OnCollisionExit(const engine::Collision& c) override { Note("OnCollisionExit", *c.collider); }

private:
    void Note(const char* what, const engine::Collider& other) {
        log->push_back(sceneObject().name() + "." + what + "(" + other.sceneObject().name() + ")");
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    PhysicsScene() : world(engine.Add(std::make_unique<engine::PhysicsWorld>())) {}
    void SetUp() override {
        // The problem list outlives a single test, so it is cleared here; tests that count
        // warnings then see only their own.
        engine::log::SetQuiet(true);
        engine::log::ClearProblems();
    }

    // In the scene being built, or in the running one once started.
    engine::SceneObject& Object(const std::string& name, const glm::vec3& position = glm::vec3(0)) {
        engine::SceneObject& o = (scene ? *scene : *engine.activeScene()).CreateObject(name);
        o.transform().SetPosition(position);
        return o;
    }
    ContactLog& Listen(engine::SceneObject& o) {
        auto& l = o.AddComponent<ContactLog>();
        l.log = &contacts;
        return l;
    }
    // Moving the scene out leaves the pointer null, and that is how Object knows to create in the
    // running scene from then on.
    void Start() { engine.StartScene(std::move(scene)); }
    // Frames at 60 per second, for `seconds` of game time.
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so 0.05 s gives 3 frames and a product just
        // under a whole number does not lose one.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) engine.Step(1.f / 60);
    }

    // Declared before world, whose reference is bound to what engine.Add returns and so needs a
    // finished engine.
    engine::Engine engine;
    engine::PhysicsWorld& world;
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>("Physics");
    std::vector<std::string> contacts;
};

inline engine::BoxCollider& AddBox(engine::SceneObject& o, const glm::vec3& size, bool trigger = false) {
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return box;
}

inline engine::SphereCollider& AddSphere(engine::SceneObject& o, float radius, bool trigger = false) {
    auto& sphere = o.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(radius);
    sphere.SetTrigger(trigger);
    return sphere;
}

inline engine::PhysicsBody& AddBody(engine::SceneObject& o, bool kinematic = false, bool gravity = true) {
    auto& body = o.AddComponent<engine::PhysicsBody>();
    body.SetKinematic(kinematic);
    body.SetUseGravity(gravity);
    return body;
}

}  // namespace test
