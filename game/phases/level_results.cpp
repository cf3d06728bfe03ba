/*
 * Turns timeline events into one record per level played. Install subscribes Hear to the timeline
 * and adds the "levels" section, which calls ReportJson when the report asks for it. A "Lobby"
 * phase closes the last record and opens a new one, and the events that follow fill that record
 * until the next lobby. A level replayed after a fail therefore gets its own entry with the same
 * number.
 */
#include "game/phases/level_results.h"

#include "engine/report/run_report.h"
#include "game/characters/player_character.h"
#include "game/services/init_service.h"
#include "framework/links/scene_link_registrator.h"

namespace Client {
namespace {

// An unset value becomes null, so a meter stopped in zone 0 reads differently from one that never
// stopped.
engine::Json Optional(const std::optional<int>& value) { return value ? engine::Json(*value) : engine::Json(nullptr); }

}  // namespace

void LevelResults::Install(engine::Engine& engine) {
    // A second call stops here; otherwise every event would be heard twice and the section added
    // twice.
    if (engine.Find<LevelResults>()) return;
    auto* timeline = engine.Find<engine::Timeline>();
    auto* report = engine.Find<engine::RunReport>();
    if (!timeline || !report) return;
    auto& results = engine.Add(std::make_unique<LevelResults>(engine));
    // Both callbacks keep a reference to the object the engine owns, so it must live as long as
    // they can be called.
    timeline->Listen([&results](const engine::TimelineEvent& event) { results.Hear(event); });
    report->AddSection("levels", [&results] { return results.ReportJson(); });
}

void LevelResults::Hear(const engine::TimelineEvent& e) {
    const engine::Json& f = e.fields;
    if (e.event == "phase" && f.value("name", "") == "Lobby") {
        // An entry is closed only when the next lobby begins, so its moneyAfter is the balance at
        // that moment, not at the win or fail screen.
        if (open_) Close(levels_.back());
        Level& level = levels_.emplace_back();
        stayGates_.clear();
        const auto* loop = InitService::levelSystem(engine_);
        level.number = loop ? loop->currentNumber() : 0;
        if (const engine::Scene* scene = engine_.activeScene()) level.scene = scene->name();
        open_ = true;
        return;
    }
    // Events before the first lobby have no entry to go to; this also keeps back() from being
    // called on an empty list.
    if (!open_) return;
    Level& level = levels_.back();
    const double now = engine_.time().time;
    if (e.event == "phase") {
        const std::string name = f.value("name", "");
        if (name == "Run") {
            level.startTime = now;
            // Read at the start of the run; in a level without a character scoreMax stays 0.
            if (const auto* character = Kestrum::SceneLinkRegistrator::GetLink<Characters::PlayerCharacter>(engine_))
                level.scoreMax = character->scoreMax();
        }
        if (name == "Win" || name == "Fail") {
            level.result = name == "Win" ? "Complete" : "Fail";
            // Started at 12.0 and won at 40.5 gives 28.5 seconds; a result with no "Run" phase
            // before it gives 0.
            level.seconds = level.startTime ? now - *level.startTime : 0;
        }
    } else if (e.event == "pickup") {
        level.score = f.value("score", level.score);
    } else if (e.event == "evolve") {
        level.evolution = f.value("level", level.evolution);
    } else if (e.event == "meter-stop") {
        (level.meter1 ? level.meter2 : level.meter1) = f.value("zone", 0);
    } else if (e.event == "ball-strength") {
        // The end strength starts equal to the start, so a level without gates reports the same
        // number for both.
        level.strengthStart = level.strengthEnd = f.value("strength", 0);
    } else if (e.event == "gate") {
        // A gate that works while the ball stays in it reports its first act and every change; it counts once.
        const std::string gate = f.value("method", "") + std::to_string(f.value("value", 0));
        // A gate whose work is not "Stay" counts on every event and never enters the set, because
        // the first test already decides.
        if (f.value("work", "") != "Stay" || stayGates_.insert(gate).second) ++level.gates;
        level.strengthEnd = f.value("after", 0);
    } else if (e.event == "coin") {
        ++level.coins;
    } else if (e.event == "boss-fall") {
        level.force = f.value("force", 0);
    } else if (e.event == "boss-rest") {
        level.range = f.value("range", 0);
        level.reward = f.value("reward", 0);
    }
}

// Without a money service moneyAfter stays unset and is reported as null.
void LevelResults::Close(Level& level) const {
    if (const Money* money = InitService::money(engine_)) level.moneyAfter = money->amount();
}

engine::Json LevelResults::ReportJson() const {
    engine::Json out = engine::Json::array();
    for (size_t i = 0; i < levels_.size(); ++i) {
        // A copy, so that closing the level under way for this report leaves the stored entry open
        // for later events.
        Level level = levels_[i];
        if (i + 1 == levels_.size() && open_) Close(level);  // the level under way when the report is written
        out.push_back({{"number", level.number},
                       {"scene", level.scene},
                       {"result", level.result},
                       {"seconds", level.seconds},
                       {"score", level.score},
                       {"scoreMax", level.scoreMax},
                       {"evolution", level.evolution},
                       {"meter1", Optional(level.meter1)},
                       {"strengthStart", Optional(level.strengthStart)},
                       {"strengthEnd", Optional(level.strengthEnd)},
                       {"gates", level.gates},
                       {"coins", level.coins},
                       {"meter2", Optional(level.meter2)},
                       {"force", Optional(level.force)},
                       {"range", Optional(level.range)},
                       {"reward", level.reward},
                       {"moneyAfter", Optional(level.moneyAfter)}});
    }
    return out;
}

}  // namespace Client
