#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/services/level_interfaces.h"

namespace Client::Services {

// The player's progress through the levels: the level index, stored under "level", and its scene. Past the
// end of the list the scenes after the tutorial ones loop, so the tutorial is played once.
class LevelLoopSystem final : public engine::Component,
                              public IGameLevel,
                              public ILevelLoader,
                              public IDebugLevelLoader {
public:
    static constexpr const char* kLevelKey = "level";
    // The last level index: its number (index + 1) is the largest an int holds, so nothing overflows.
    static constexpr int kLastLevel = std::numeric_limits<int>::max() - 1;

    int32_t _tutorialLevelsCount = 2;
    std::vector<std::string> _levelsName;

    static void Reflect(engine::FieldList<LevelLoopSystem>& f) {
        f.Add("_tutorialLevelsCount", &LevelLoopSystem::_tutorialLevelsCount)
            .Add("_levelsName", &LevelLoopSystem::_levelsName);
    }

    int currentIndex() const override { return _currentLevel; }
    int currentNumber() const override { return _currentLevel + 1; }
    void LoadNext() override;
    void Reload() override;
    void LoadLevel(int level) override;
    void LoadNextLevel() { LoadNext(); }
    void ReloadLevel() { Reload(); }

    // How many times the next level was asked for in this run (the program stops a run on it).
    int loadNextCount() const { return _loadNextCount; }

    // The scene index of a level index; past the list it loops over the entries after the first
    // `ignoreLoopLevelsCount`. With nothing to loop over the index is returned unchanged (and lies outside).
    static int ValidateLevel(int lvl, int count, int ignoreLoopLevelsCount);

    void OnEnable() override;

private:
    // Asks for the level's scene; false, with the error logged, when the index has no scene.
    bool LoadSceneOf(int id);
    void Store();

    int32_t _currentLevel = 0;
    int _loadNextCount = 0;
};

}  // namespace Client::Services
