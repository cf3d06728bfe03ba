#pragma once
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/transform.h"
#include "engine/routine/routine.h"

namespace engine {
class SceneObject;
}

namespace Kestrum {

// Tween routines: each call returns a routine that, once started on a component, moves one property of a
// transform from its value at the first step to a target and then calls `onComplete`. The frame time comes
// from the engine of the object being moved.
class Tweener {
public:
    enum class EaseMethod { Linear = 0, InOutQuad = 1, OutQuad = 2, InQuad = 3 };

    // A position to move: world or local, so one routine serves both.
    class IPosition {
    public:
        virtual ~IPosition() = default;
        virtual glm::vec3 Get() const = 0;
        virtual void Set(const glm::vec3& value) = 0;
        // The object whose engine supplies the frame time.
        virtual engine::SceneObject& owner() const = 0;
    };
    class TransformPosition final : public IPosition {
    public:
        explicit TransformPosition(engine::Transform& transform) : _transform(&transform) {}
        glm::vec3 Get() const override { return _transform->position(); }
        void Set(const glm::vec3& value) override { _transform->SetPosition(value); }
        engine::SceneObject& owner() const override { return _transform->sceneObject(); }

    private:
        engine::Transform* _transform;
    };
    class TransformLocalPosition final : public IPosition {
    public:
        explicit TransformLocalPosition(engine::Transform& transform) : _transform(&transform) {}
        glm::vec3 Get() const override { return _transform->localPosition(); }
        void Set(const glm::vec3& value) override { _transform->SetLocalPosition(value); }
        engine::SceneObject& owner() const override { return _transform->sceneObject(); }

    private:
        engine::Transform* _transform;
    };

    using Callback = std::function<void()>;

    // Not clamped: beyond 1 InQuad keeps rising while OutQuad and InOutQuad turn back down.
    static float EaseFunction(EaseMethod method, float value);
    static glm::vec3 LerpTrajectory(const glm::vec3& from, const glm::vec3& to, const glm::vec3& gravity,
                                    float duration, float t);

    static engine::Routine ScaleTo(engine::Transform& transform, glm::vec3 scale, float duration,
                                   Callback onComplete = {});
    static engine::Routine RotateTo(engine::Transform& transform, glm::quat targetRotation, float duration,
                                    Callback onComplete = {});
    static engine::Routine LocalRotateTo(engine::Transform& transform, glm::quat targetRotation,
                                         float duration, Callback onComplete = {});
    static engine::Routine JumpToPointTween(engine::Transform& transform, glm::vec3 target, float height,
                                            float duration, Callback onComplete = {});
    static engine::Routine JumpToTransformTween(engine::Transform& transform, engine::Transform& target,
                                                glm::vec3 targetOffset, float height, float duration,
                                                Callback onComplete = {});
    static engine::Routine MoveToTransformTween(engine::Transform& transform, engine::Transform& target,
                                                glm::vec3 targetOffset, float duration,
                                                Callback onComplete = {});
    // `position` must outlive the routine.
    static engine::Routine MoveToPoint(IPosition& position, glm::vec3 point, float duration,
                                       EaseMethod easeMethod, Callback onComplete = {});
    // `path` is read afresh every step, so points added meanwhile are visited; it must outlive the routine.
    static engine::Routine MoveWithPath(engine::Transform& transform, const std::vector<glm::vec3>& path,
                                        float speed, Callback onComplete = {});
    static engine::Routine Bounce(engine::Transform& transform, float toScale, float bounceForce,
                                  float duration, EaseMethod easeMethod, Callback onComplete = {});
    static engine::Routine GravityTween(engine::Transform& transform, glm::vec3 targetPoint,
                                        glm::vec3 gravity, float duration, Callback onComplete = {});

private:
    static float InQuad(float time) { return time * time; }
    static float OutQuad(float time) { return 1 - (1 - time) * (1 - time); }
    static float InOutQuad(float time) {
        return time < 0.5f ? 2 * time * time : 1 - 0.5f * (2 - 2 * time) * (2 - 2 * time);
    }
};

constexpr auto EnumNames(Tweener::EaseMethod) {
    using E = Tweener::EaseMethod;
    return std::array{std::pair{E::Linear, "Linear"}, std::pair{E::InOutQuad, "InOutQuad"},
                      std::pair{E::OutQuad, "OutQuad"}, std::pair{E::InQuad, "InQuad"}};
}

}  // namespace Kestrum
