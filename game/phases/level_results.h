#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/report/timeline.h"

namespace Client {

// One entry per level played, whoever plays it (a person, a script, the autopilot), built from the run's
// timeline as the game records it: the report's "levels".
class LevelResults final : public engine::Polymorphic {
public:
    struct Level {
        int number = 0;
        std::string scene;
        std::string result = "Unfinished";  // Complete, Fail or Unfinished
        std::optional<double> startTime;    // game time at the start button
        double seconds = 0;                 // from the start button to the win or fail screen
        int score = 0, scoreMax = 0, evolution = 1;
        std::optional<int> meter1, meter2;
        std::optional<int> strengthStart, strengthEnd;
        int gates = 0, coins = 0;
        std::optional<int> force, range;
        int reward = 0;
        std::optional<int> moneyAfter;
    };

    // Installs the engine's results once and registers the report section; needs the engine's timeline
    // (absent in bare test engines: then nothing is installed).
    static void Install(engine::Engine& engine);

    explicit LevelResults(engine::Engine& engine) : engine_(engine) {}
    void Hear(const engine::TimelineEvent& event);
    const std::vector<Level>& levels() const { return levels_; }
    engine::Json ReportJson() const;

private:
    void Close(Level& level) const;

    engine::Engine& engine_;
    std::vector<Level> levels_;
    bool open_ = false;          // whether the last entry is still being played
    std::set<std::string> stayGates_;  // the level's staying gates by operation, so repeats count once
};

}  // namespace Client
