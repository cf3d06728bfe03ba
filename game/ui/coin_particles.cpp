/*
 * Flies coin icons from scattered starts to a target and reports their worth as they land. Play
 * splits the amount and queues one record per coin; LateUpdate advances each record, places its
 * icon along `_moveCurve` and, at time 1, destroys the icon and drops the record. The amount lives
 * in the record, so a coin whose icon has already gone still pays out.
 */
#include "game/ui/coin_particles.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "game/services/money.h"

namespace Client::Ui {

const glm::quat CoinPartilces::rotationIdentity{1, 0, 0, 0};

void CoinPartilces::Awake() {
    if (!_mainCamera) _mainCamera = engine::Camera::main(engine());
    _coinsMove.reserve(kInitialCapacity);
}

// `count` must not be 0. For 10 over 3 the share is 3 and the first coin gets 10 - 9 + 3 = 4, so 4
// + 3 + 3 gives back 10.
std::pair<int32_t, int32_t> CoinPartilces::SplitAmount(int32_t amount, int32_t count) {
    const int32_t share = amount / count;
    // In 64 bits: count × share stays within amount's magnitude, but the sum with share may not fit 32 bits.
    const int64_t first = static_cast<int64_t>(amount) - static_cast<int64_t>(count) * share + share;
    return {static_cast<int32_t>(std::clamp<int64_t>(first, 0, INT32_MAX)), share};
}

void CoinPartilces::Play(Space space, glm::vec3 position, int32_t amount, int32_t countCoins, int32_t id) {
    // At least one coin flies, which also keeps SplitAmount from dividing by zero.
    const int32_t count = std::max(1, countCoins);
    // Both lists are read before any coin is made, so a bad id makes nothing.
    const engine::Template& original = *_templates.at(static_cast<size_t>(id));
    const glm::vec3 target = _targetPositions.at(static_cast<size_t>(id))->transform().position();
    // A world position goes through the main camera to the screen and back out through the
    // interface camera; a CameraCanvas position is used as it is.
    if (space == Space::World)
        position = _uiCamera->ScreenToWorldPoint(_mainCamera->WorldToScreenPoint(position));
    const auto [firstShare, share] = SplitAmount(amount, count);
    for (int32_t i = 0; i < count; ++i) {
        const glm::vec2 r = engine().random().InsideUnitCircle();
        const glm::vec2 start{position.x + kScatterRadius * r.x, position.y + kScatterRadius * r.y};
        engine::SceneObject& copy =
            engine().Instantiate(original.root(), glm::vec3(start, 0), rotationIdentity, &sceneObject());
        // A later coin starts with a more negative time: the fifth, i = 4, starts at -0.1 and so
        // lands a tenth of a second after the first.
        _coinsMove.push_back(Coin{glm::vec2(target), copy, i == 0 ? firstShare : share,
                                  -kStagger * static_cast<float>(i), start, id});
    }
}

void CoinPartilces::LateUpdate() {
    const float dt = engine().time().deltaTime;
    int64_t arrived = 0;
    for (size_t i = 0; i < _coinsMove.size();) {
        Coin& coin = _coinsMove[i];
        const float t = coin.time + dt;
        // The clamp keeps the coin between start and target, whatever the curve returns for a time
        // below 0 or past 1.
        const float progress = std::clamp(_moveCurve.Evaluate(t), 0.f, 1.f);
        const glm::vec2 at = coin.startPosition + (coin.targetPosition - coin.startPosition) * progress;
        if (engine::SceneObject* icon = coin.transform.get())
            icon->transform().SetLocalPosition(glm::vec3(at, 0));
        coin.time = t;
        if (t < 1) {
            ++i;
            continue;
        }
        arrived += coin.amount;
        if (engine::SceneObject* icon = coin.transform.get()) engine().Destroy(*icon);
        coin = _coinsMove.back();  // the moved record is advanced at this same index, in this frame
        _coinsMove.pop_back();
    }
    // Invoked after the loop because a handler may call Play, whose push_back could reallocate the
    // list under the loop's reference.
    if (arrived > 0) onCoinsAdd.Invoke(Money::SaturatingSum(0, arrived));
}

}  // namespace Client::Ui

KESTRUM_REGISTER(Client::Ui::CoinPartilces, engine::Component, "CoinPartilces")
