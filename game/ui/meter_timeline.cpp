/*
 * Writes meter events to the engine's timeline under the name of the meter's scene object; the
 * timeline is looked up on each call, so none needs to exist beforehand.
 */
#include "game/ui/meter_timeline.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/report/timeline.h"

namespace Client {

void RecordMeterShow(const engine::Component& meter) {
    if (auto* timeline = meter.engine().Find<engine::Timeline>())
        timeline->Record("meter-show", {{"meter", meter.sceneObject().name()}});
}

void RecordMeterStop(const engine::Component& meter, int32_t zone) {
    if (auto* timeline = meter.engine().Find<engine::Timeline>())
        timeline->Record("meter-stop", {{"meter", meter.sceneObject().name()}, {"zone", zone}});
}

}  // namespace Client
