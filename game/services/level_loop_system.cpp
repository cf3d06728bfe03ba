#include "game/services/level_loop_system.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/settings/settings_store.h"

namespace Client::Services {

int LevelLoopSystem::ValidateLevel(int lvl, int count, int ignoreLoopLevelsCount) {
    if (lvl < count) return lvl;  // lvl + 1 <= count, without overflowing at the top
    const int loopCount = count - ignoreLoopLevelsCount;
    if (loopCount <= 0) return lvl;
    return ignoreLoopLevelsCount + (lvl - ignoreLoopLevelsCount) % loopCount;
}

void LevelLoopSystem::OnEnable() {
    _currentLevel = engine().Get<engine::SettingsStore>().GetInt(kLevelKey, 0);
}

bool LevelLoopSystem::LoadSceneOf(int id) {
    const int count = static_cast<int>(_levelsName.size());
    const int scene = ValidateLevel(id, count, _tutorialLevelsCount);
    if (scene < 0 || scene >= count) {
        engine::log::Error(
            "level index {} has no scene: {} scene names, {} of them tutorial levels; staying in the current "
            "scene",
            id, count, _tutorialLevelsCount);
        return false;
    }
    engine().LoadScene(_levelsName[static_cast<size_t>(scene)]);
    return true;
}

void LevelLoopSystem::Store() {
    engine().Get<engine::SettingsStore>().SetInt(kLevelKey, _currentLevel);
}

void LevelLoopSystem::LoadNext() {
    ++_loadNextCount;
    ++_currentLevel;
    if (LoadSceneOf(_currentLevel)) Store();
}

void LevelLoopSystem::Reload() {
    LoadSceneOf(_currentLevel);
}

void LevelLoopSystem::LoadLevel(int level) {
    _currentLevel = level;
    if (LoadSceneOf(level)) Store();
}

}  // namespace Client::Services

KESTRUM_REGISTER(Client::Services::LevelLoopSystem, engine::Component, "LevelLoopSystem")
