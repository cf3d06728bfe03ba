/*
 * Moves, turns and scales scene objects over many frames with coroutines that write one property
 * per step and then run a callback. Frame time is summed into progress, shaped by an ease curve,
 * and used to blend from a start value to the target. Most tweens only supply a start reader and a
 * writer to one shared loop; the path, bounce and gravity tweens run their own loops. The property
 * is read once at the start and not reread, so a change made to it from elsewhere during a tween
 * is overwritten by the next write.
 */
#include "framework/motion/tweener.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "framework/motion/ballistics_extension.h"

namespace Kestrum {

namespace {

using Object = engine::Ref<engine::SceneObject>;

float InOutQuadClamped(float time) {
    // The clamp bounds the blend factor but does not pin it to 1 at the end: at time 1.1 the curve
    // gives 1 - 0.5 * 0.04 = 0.98.
    return engine::Clamp01(Tweener::EaseFunction(Tweener::EaseMethod::InOutQuad, time));
}

// Normalised blend of two rotations along the shorter way round.
glm::quat Nlerp(const glm::quat& from, glm::quat to, float k) {
    // A quaternion and its negation are the same rotation, so flipping the sign on a negative dot
    // product changes only the route, not the end pose.
    if (glm::dot(from, to) < 0) to = -to;
    // A straight blend of two unit quaternions falls inside the unit sphere; normalising makes it
    // a valid rotation again.
    return glm::normalize(from * (1 - k) + to * k);
}

// The normalised-time loop shared by the fixed-end tweens: `begin(object)` reads the start value on the first
// step; `write(object, start, time)` writes the blend for the advanced time. The moved object is looked up
// once per step; its engine, and so the clock, stays the same for its life. No final snap: the last write is
// made on the step on which time first passes 1, and the callback follows one frame later.
template <class Begin, class Write>
engine::Routine Normalised(Object moved, float duration, Begin begin, Write write,
                           Tweener::Callback onComplete) {
    float time = 0;
    const auto start = begin(*moved);
    // Held by reference so that each step sees the current deltaTime; a copy would freeze the
    // first frame's value.
    const engine::Time& clock = moved->engine().time();
    // Time advances before the write, and exactly 1 still passes the test: with steps of 0.25 the
    // writes are at 0.25, 0.5, 0.75, 1 and 1.25.
    while (time <= 1) {
        engine::SceneObject& object = *moved;
        time += clock.deltaTime / duration;
        write(object, start, time);
        co_await engine::NextFrame{};
    }
    // Calling an empty std::function throws, and the callback is optional, so it is tested first.
    if (onComplete) onComplete();
}

float Arc(float time, float height) {
    return std::sin(std::numbers::pi_v<float> * time) * height;
}

}  // namespace

// Linear is handled by the default branch. For 0.25 the results are InQuad 0.0625, OutQuad 0.4375,
// InOutQuad 0.125 and Linear 0.25.
float Tweener::EaseFunction(EaseMethod method, float value) {
    switch (method) {
        case EaseMethod::InQuad:
            return InQuad(value);
        case EaseMethod::OutQuad:
            return OutQuad(value);
        case EaseMethod::InOutQuad:
            return InOutQuad(value);
        default:
            return value;
    }
}

glm::vec3 Tweener::LerpTrajectory(const glm::vec3& from, const glm::vec3& to, const glm::vec3& gravity,
                                  float duration, float t) {
    return BallisticsExtension::LerpTrajectory(from, to, gravity, duration, t);
}

// Not a coroutine itself: it returns the routine made by Normalised, and the lambdas capture by
// value because they run long after this call has returned.
engine::Routine Tweener::ScaleTo(engine::Transform& transform, glm::vec3 scale, float duration,
                                 Callback onComplete) {
    Object o(transform.sceneObject());
    return Normalised(
        o, duration, [](engine::SceneObject& m) { return m.transform().localScale(); },
        [scale](engine::SceneObject& m, const glm::vec3& from, float time) {
            m.transform().SetLocalScale(from + (scale - from) * InOutQuadClamped(time));
        },
        std::move(onComplete));
}

engine::Routine Tweener::RotateTo(engine::Transform& transform, glm::quat targetRotation, float duration,
                                  Callback onComplete) {
    Object o(transform.sceneObject());
    return Normalised(
        o, duration, [](engine::SceneObject& m) { return m.transform().rotation(); },
        [targetRotation](engine::SceneObject& m, const glm::quat& from, float time) {
            m.transform().SetRotation(Nlerp(from, targetRotation, InOutQuadClamped(time)));
        },
        std::move(onComplete));
}

// Works in the parent's space, so the object still follows a parent that turns during the tween,
// unlike RotateTo, which writes the world rotation.
engine::Routine Tweener::LocalRotateTo(engine::Transform& transform, glm::quat targetRotation, float duration,
                                       Callback onComplete) {
    Object o(transform.sceneObject());
    return Normalised(
        o, duration, [](engine::SceneObject& m) { return m.transform().localRotation(); },
        [targetRotation](engine::SceneObject& m, const glm::quat& from, float time) {
            m.transform().SetLocalRotation(Nlerp(from, targetRotation, InOutQuadClamped(time)));
        },
        std::move(onComplete));
}

engine::Routine Tweener::JumpToPointTween(engine::Transform& transform, glm::vec3 target, float height,
                                          float duration, Callback onComplete) {
    Object o(transform.sceneObject());
    return Normalised(
        o, duration, [](engine::SceneObject& m) { return m.transform().position(); },
        [target, height](engine::SceneObject& m, const glm::vec3& from, float time) {
            glm::vec3 p = from + (target - from) * InOutQuadClamped(time);
            // The arc takes raw time while the travel is eased; both are at their midpoint at 0.5,
            // so the peak is halfway along. From y 0 to y 1 with height 2, y there is 0.5 + 2 =
            // 2.5.
            p.y += Arc(time, height);
            m.transform().SetPosition(p);
        },
        std::move(onComplete));
}

engine::Routine Tweener::JumpToTransformTween(engine::Transform& transform, engine::Transform& target,
                                              glm::vec3 targetOffset, float height, float duration,
                                              Callback onComplete) {
    Object o(transform.sceneObject());
    Object t(target.sceneObject());
    return Normalised(
        o, duration, [](engine::SceneObject& m) { return m.transform().position(); },
        [t, targetOffset, height](engine::SceneObject& m, const glm::vec3& from, float time) {
            // Worked out again each step from the target's current transform, so the jump homes in
            // on a moving target while its start stays fixed.
            const glm::vec3 to = t->transform().TransformPoint(targetOffset);
            glm::vec3 p = from + (to - from) * InOutQuadClamped(time);
            p.y += Arc(time, height);
            m.transform().SetPosition(p);
        },
        std::move(onComplete));
}

engine::Routine Tweener::MoveToTransformTween(engine::Transform& transform, engine::Transform& target,
                                              glm::vec3 targetOffset, float duration, Callback onComplete) {
    Object o(transform.sceneObject());
    Object t(target.sceneObject());
    return Normalised(
        o, duration, [](engine::SceneObject& m) { return m.transform().position(); },
        [t, targetOffset](engine::SceneObject& m, const glm::vec3& from, float time) {
            const glm::vec3 to = t->transform().TransformPoint(targetOffset);
            m.transform().SetPosition(from + (to - from) * InOutQuadClamped(time));
        },
        std::move(onComplete));
}

engine::Routine Tweener::MoveToPoint(IPosition& position, glm::vec3 point, float duration,
                                     EaseMethod easeMethod, Callback onComplete) {
    // The owner serves only as the source of frame time; values are read and written through the
    // IPosition, which is why both lambdas ignore their object.
    Object clock(position.owner());
    IPosition* p = &position;
    return Normalised(
        clock, duration, [p](engine::SceneObject&) { return p->Get(); },
        [p, point, easeMethod](engine::SceneObject&, const glm::vec3& from, float time) {
            // Clamped after easing, so InQuad at time 1.2 gives 1.44, cut to 1, and lands exactly
            // on the point.
            const glm::vec3 value = from + (point - from) * engine::Clamp01(EaseFunction(easeMethod, time));
            p->Set(value);
        },
        std::move(onComplete));
}

engine::Routine Tweener::MoveWithPath(engine::Transform& transform, const std::vector<glm::vec3>& path,
                                      float speed, Callback onComplete) {
    Object o(transform.sceneObject());
    glm::vec3 position = o->transform().position();
    const engine::Time& clock = o->engine().time();
    size_t pointId = 0;
    // An empty path skips the loop, and the callback runs without a wait.
    while (pointId < path.size()) {
        engine::SceneObject& object = *o;
        // Each step heads for one point only; leftover travel is not carried over.
        position = engine::MoveTowards(position, path[pointId], clock.deltaTime * speed);
        object.transform().SetPosition(position);
        // Within 0.05 units counts as reached, without snapping to the point. At most one point is
        // passed per frame, so a repeated point costs a frame of standing still.
        if (glm::distance(position, path[pointId]) < 0.05f) ++pointId;
        co_await engine::NextFrame{};
    }
    if (onComplete) onComplete();
}

engine::Routine Tweener::Bounce(engine::Transform& transform, float toScale, float bounceForce,
                                float duration, EaseMethod easeMethod, Callback onComplete) {
    Object o(transform.sceneObject());
    float time = 0;
    const glm::vec3 startScale = o->transform().localScale();
    const glm::vec3 targetScale(toScale);
    const engine::Time& clock = o->engine().time();
    while (time <= 1) {
        engine::SceneObject& object = *o;
        time += clock.deltaTime / duration;
        const float v = EaseFunction(easeMethod, time);
        // The swell follows the eased value, so it peaks where the curve passes one half.
        const float swell = std::sin(std::numbers::pi_v<float> * v) * bounceForce;
        // Only the blend is clamped; the swell is added equally on all axes. From scale 1 to 2
        // with force 0.5, an eased value of 0.5 gives 1.5 + 0.5 = 2.
        object.transform().SetLocalScale(startScale + (targetScale - startScale) * engine::Clamp01(v) +
                                         glm::vec3(swell));
        co_await engine::NextFrame{};
    }
    // The last step overshoots time 1, where the swell need not be zero, so the exact target is
    // set before the callback.
    o->transform().SetLocalScale(targetScale);
    if (onComplete) onComplete();
}

engine::Routine Tweener::GravityTween(engine::Transform& transform, glm::vec3 targetPoint, glm::vec3 gravity,
                                      float duration, Callback onComplete) {
    Object o(transform.sceneObject());
    float time = 0;
    const glm::vec3 startPosition = o->transform().position();
    const engine::Time& clock = o->engine().time();
    while (true) {
        engine::SceneObject& object = *o;
        // Time here is in the same unit as duration, not normalised, because LerpTrajectory takes
        // both.
        time += clock.deltaTime;
        object.transform().SetPosition(LerpTrajectory(startPosition, targetPoint, gravity, duration, time));
        if (time > duration) break;
        co_await engine::NextFrame{};
    }
    // Called in the step of the last write, which lies just past the target along the parabola.
    if (onComplete) onComplete();
}

}  // namespace Kestrum
