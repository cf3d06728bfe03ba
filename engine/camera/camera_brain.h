#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/system.h"

namespace engine {

class Camera;
class VirtualCamera;

// Drives the main camera from the live virtual camera with the highest priority, after late updates.
// When another virtual camera becomes the live one, the main camera eases over from where it was.
// Add it to the engine before scenes start, so cameras register as they are enabled.
class CameraBrain : public System {
public:
    float blendSeconds = 0.5f;

    void AfterLateUpdate(Engine& engine) override;

    Camera* mainCamera() const;
    VirtualCamera* liveCamera() const { return live_.get(); }
    bool blending() const { return blendElapsed_ < blendDuration_; }

    // Shakes the main camera sideways and up by up to `amplitude` world units, fading out over `seconds` of
    // game time. A stronger shake replaces a weaker one under way.
    void Shake(float amplitude, float seconds);
    bool shaking() const { return shakeElapsed_ < shakeSeconds_; }

    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);

private:
    // What the main camera's pose was worked out from, once a blend and a shake are over.
    struct Settled {
        const Camera* main = nullptr;
        const VirtualCamera* live = nullptr;
        uint64_t mainVersion = 0, liveVersion = 0;  // transform versions
        float mainFieldOfView = 0, liveFieldOfView = 0;
        bool operator==(const Settled&) const = default;
    };
    VirtualCamera* ChooseLive() const;
    Settled ReadSettled(const Camera& main, const VirtualCamera& live) const;

    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<VirtualCamera>> virtualCameras_;
    Ref<VirtualCamera> live_;
    uint64_t enablings_ = 0;
    // The pose the main camera blends from.
    glm::vec3 fromPosition_{0};
    glm::quat fromRotation_{1, 0, 0, 0};
    float fromFieldOfView_ = 60;
    // The last blended rotation, and what it was blended to and how far: once a blend ends (or while the
    // live camera rests) it is the same every frame.
    glm::quat blendedTo_{1, 0, 0, 0};
    float blendedAt_ = std::numeric_limits<float>::quiet_NaN();
    glm::quat blended_{1, 0, 0, 0};
    float blendElapsed_ = 0;
    float blendDuration_ = 0;
    bool driven_ = false;  // a virtual camera has driven the main camera
    // The inputs of the last settled frame that moved nothing: the same inputs would move nothing again.
    std::optional<Settled> rest_;
    float shakeAmplitude_ = 0;
    float shakeSeconds_ = 0;
    float shakeElapsed_ = 0;
};

}  // namespace engine
