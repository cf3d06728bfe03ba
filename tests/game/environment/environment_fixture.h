#pragma once
// The game fixture with a physics world and a timeline, and helpers to build track pieces in code.
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/colliders.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "engine/report/timeline.h"
#include "framework/links/scene_link_registrator.h"
#include "framework/links/shared_object.h"
#include "framework/motion/swipe_input.h"
#include "tests/game/game_fixture.h"

namespace test {

class EnvironmentFixture : public GameFixture {
protected:
    EnvironmentFixture()
        : physics_(engine_.Add(std::make_unique<engine::PhysicsWorld>())),
          timeline_(engine_.Add(std::make_unique<engine::Timeline>(engine_.time()))) {}

    // A static box, a wall on the layer "Default" unless it is a trigger.
    static engine::BoxCollider& AddBox(engine::SceneObject& o, const glm::vec3& size, bool trigger = false) {
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return box;
    }
    // The injector of an object whose internal links are its own transform and `values`.
    static SharedObject& AddInjector(engine::SceneObject& o,
                                     std::vector<std::unique_ptr<engine::Polymorphic>> values = {}) {
        auto& shared = o.AddComponent<SharedObject>();
        shared._referenceVars.push_back({"", &o});
        for (auto& v : values) shared._valueVars.push_back({"", std::move(v)});
        return shared;
    }

    // The events of one name, in order.
    std::vector<engine::Json> Timeline(const std::string& event) const {
        std::vector<engine::Json> out;
        for (const auto& e : timeline_.events())
            if (e.event == event) out.push_back(e.fields);
        return out;
    }

    engine::PhysicsWorld& physics_;
    engine::Timeline& timeline_;
};

}  // namespace test
