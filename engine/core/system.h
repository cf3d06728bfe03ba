#pragma once
#include "engine/core/object.h"

namespace engine {

class Engine;
class Scene;

// An engine-wide service that takes part in the frame (physics, screen interface, cameras, rendering).
// The engine calls these at their places in the frame, in the order the systems were added.
class System : public Polymorphic {
public:
    virtual void AfterInput(Engine&) {}
    virtual void Physics(Engine&) {}
    virtual void AfterLateUpdate(Engine&) {}
    virtual void Render(Engine&) {}
    virtual void SceneStarted(Engine&, Scene&) {}
};

}  // namespace engine
