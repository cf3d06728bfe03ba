#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace engine {

// Where the main camera should be. The camera brain lets the live virtual camera with the highest priority
// drive the main camera; of equal priorities the one that became live last wins.
class VirtualCamera : public Component {
public:
    int priority = 10;
    Ref<SceneObject> follow;  // the camera keeps followOffset (world space) from it
    Ref<SceneObject> lookAt;  // the camera turns to face it
    glm::vec3 followOffset{0, 5, -10};
    float damping = 0;  // seconds to close most of the gap to the followed position; 0 snaps
    float fieldOfView = 60;

    static void Reflect(FieldList<VirtualCamera>& f) {
        f.Add("priority", &VirtualCamera::priority)
            .Add("follow", &VirtualCamera::follow)
            .Add("lookAt", &VirtualCamera::lookAt)
            .Add("followOffset", &VirtualCamera::followOffset)
            .Add("damping", &VirtualCamera::damping)
            .Add("fieldOfView", &VirtualCamera::fieldOfView);
    }

    void OnEnable() override;
    void OnDisable() override;

    // Moves this camera's own transform after its targets; the brain calls it each frame this camera is live.
    void UpdatePose(float deltaTime);
    // A frame this camera is not live: its damped follow catches up on that time when it is next posed.
    void SkipPose(float deltaTime);
    // Counts enablings across the brain, so the latest live one wins a tie.
    uint64_t liveSince() const { return liveSince_; }

private:
    friend class CameraBrain;
    // What a pose read: when one that moved nothing read the same, the next moves nothing either.
    struct Inputs {
        uint64_t self = 0, follow = 0, lookAt = 0;  // transform versions
        const SceneObject* followed = nullptr;
        const SceneObject* lookedAt = nullptr;
        glm::vec3 followOffset{0};
        float damping = 0, deltaTime = 0;
        bool operator==(const Inputs&) const = default;
    };
    Inputs ReadInputs(float deltaTime) const;

    std::optional<Inputs> rest_;  // the inputs of the last pose, if it moved nothing
    uint64_t liveSince_ = 0;
    bool snapNext_ = true;
    float skippedSeconds_ = 0;
    // The last look direction and its rotation: a camera at rest looks the same way frame after frame.
    glm::vec3 lookedTowards_{std::numeric_limits<float>::quiet_NaN()};
    glm::quat lookRotation_{1, 0, 0, 0};
};

}  // namespace engine
