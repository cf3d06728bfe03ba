#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace Client::Environment {

// The rack at the end of the track: its trigger is what the ball detects; it holds the point the ball jumps
// onto and the character's two standing points for the second strike (placed at 0, walks to 1).
class BallFinish final : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _rackPoint;
    std::vector<engine::Ref<engine::SceneObject>> _points;

    static void Reflect(engine::FieldList<BallFinish>& f) {
        f.Add("_rackPoint", &BallFinish::_rackPoint).Add("_points", &BallFinish::_points);
    }

    engine::Transform& rackPoint() const { return _rackPoint->transform(); }
    engine::Transform& GetCharacterPoint(size_t i) const { return _points.at(i)->transform(); }
};

}  // namespace Client::Environment
