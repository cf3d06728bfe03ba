#include "game/environment/boss_spawner.h"

#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/settings/settings_store.h"
#include "game/services/milestones.h"

namespace Client::Environment {

int BossSpawner::index() const {
    return engine().Get<engine::SettingsStore>().GetInt(kIndexKey, 0);
}

void BossSpawner::SetIndex(int value) {
    engine().Get<engine::SettingsStore>().SetInt(kIndexKey, value);
}

void BossSpawner::OnEnable() {
    if (_bossTemplate.empty()) {
        engine::log::Error("BossSpawner on '{}' has no boss templates: no boss is created",
                           sceneObject().path());
        return;
    }
    const int i = index();
    const int n = static_cast<int>(_bossTemplate.size());
    // The remainder keeps the sign of i: a damaged negative index picks from the end rather than past it.
    const int picked = ((i % n) + n) % n;
    const engine::Template& original = *_bossTemplate[static_cast<size_t>(picked)];
    const int stored = index();  // read again just before writing
    // Wraps instead of overflowing when a damaged store holds the largest integer.
    SetIndex(stored == INT32_MAX ? 0 : stored + 1);
    engine::SceneObject* parent = sceneObject().parent();
    engine().Instantiate(original.root(), transform().position(), transform().rotation(), parent);
    RecordMilestone(engine(), "boss-spawn", {{"index", picked}, {"template", original.contentPath()}});
}

}  // namespace Client::Environment

KESTRUM_REGISTER(Client::Environment::BossSpawner, engine::Component, "BossSpawner")
