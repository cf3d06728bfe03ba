/*
 * Keeps the last seen strength share and the running bounce between frames, so that Update can
 * detect a change and interrupt the earlier animation.
 */
#pragma once
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "framework/links/link.h"
#include "game/environment/health.h"

namespace Client::Ball {

// Scales the ball's visible body with its strength, with a short bounce at every change.
class BallViewBehaviour final : public engine::Component {
public:
    static constexpr float kBounceForce = 0.3f;
    static constexpr float kBounceDuration = 0.25f;

    engine::Ref<engine::SceneObject> _viewTransform;
    // Scale at zero strength; _maxScale applies at full strength, with linear blending between.
    float _minScale = 1;
    float _maxScale = 2;

    static void Reflect(engine::FieldList<BallViewBehaviour>& f) {
        f.Add("_viewTransform", &BallViewBehaviour::_viewTransform)
            .Add("_minScale", &BallViewBehaviour::_minScale)
            .Add("_maxScale", &BallViewBehaviour::_maxScale);
    }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Kestrum::Link<Health> _health;
    // Compared exactly with the current share, so even the smallest change starts a new bounce.
    float _cacheNormalized = 0;
    engine::RoutineHandle _tweemRoutine;
};

}  // namespace Client::Ball
