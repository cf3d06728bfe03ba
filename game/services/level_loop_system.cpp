/*
 * Keeps the player's level index and turns it into a scene name. OnEnable reads the index from the
 * store; LoadNext and LoadLevel change it and write it back only when LoadSceneOf found a scene,
 * while Reload changes and stores nothing.
 */
#include "game/services/level_loop_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/settings/settings_store.h"

namespace Client::Services {

int LevelLoopSystem::ValidateLevel(int lvl, int count, int ignoreLoopLevelsCount) {
    if (lvl < count) return lvl;  // lvl + 1 <= count, without overflowing at the top
    const int loopCount = count - ignoreLoopLevelsCount;
    // With no scenes left to loop over, the modulo below would divide by zero. The index returned
    // is at or past count, so LoadSceneOf rejects it.
    if (loopCount <= 0) return lvl;
    // With 5 scenes and 2 tutorial levels, index 5 gives 2 + 3 % 3 = 2 and index 7 gives 2 + 5 % 3
    // = 4.
    return ignoreLoopLevelsCount + (lvl - ignoreLoopLevelsCount) % loopCount;
}

void LevelLoopSystem::OnEnable() {
    // A stored index past the last one is damage, like a negative one: the game starts at the first level.
    _currentLevel = engine::ReadStoredInt(engine().Get<engine::SettingsStore>(), kLevelKey, 0, 0, kLastLevel);
}

bool LevelLoopSystem::LoadSceneOf(int id) {
    const int count = static_cast<int>(_levelsName.size());
    const int scene = ValidateLevel(id, count, _tutorialLevelsCount);
    // A negative index passes through ValidateLevel unchanged and is caught here.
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
    // Sets the value without a flush; InitService flushes the store when focus is lost.
    engine().Get<engine::SettingsStore>().SetInt(kLevelKey, _currentLevel);
}

void LevelLoopSystem::LoadNext() {
    ++_loadNextCount;
    if (_currentLevel < kLastLevel) ++_currentLevel;
    if (LoadSceneOf(_currentLevel)) Store();
}

void LevelLoopSystem::Reload() {
    LoadSceneOf(_currentLevel);
}

void LevelLoopSystem::LoadLevel(int level) {
    _currentLevel = std::min(level, kLastLevel);
    if (LoadSceneOf(level)) Store();
}

}  // namespace Client::Services

KESTRUM_REGISTER(Client::Services::LevelLoopSystem, engine::Component, "LevelLoopSystem")
