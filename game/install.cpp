#include "game/install.h"

#include "engine/report/run_report.h"
#include "game/characters/character_report.h"
#include "game/phases/debug_mode.h"
#include "game/phases/level_results.h"
#include "game/services/init_service.h"
#include "game/services/store_check.h"

namespace Client {

void Install(engine::Engine& engine, const InstallOptions& options) {
    if (options.debug) engine.Add(std::make_unique<DebugMode>());
    auto& report = engine.Get<engine::RunReport>();
    // Before the first InitService has run there is no money record and no level loop: the first-run values.
    report.AddSection("money", [&engine] {
        const Money* money = InitService::money(engine);
        return engine::Json(money ? money->amount() : 0);
    });
    report.AddSection("level", [&engine] {
        const auto* levels = InitService::levelSystem(engine);
        return engine::Json{{"index", levels ? levels->currentIndex() : 0},
                            {"number", levels ? levels->currentNumber() : 1}};
    });
    LevelResults::Install(engine);
    report.SetLevelsFinished([&engine] {
        const auto* levels = InitService::levelSystem(engine);
        return levels ? static_cast<uint64_t>(levels->loadNextCount()) : 0;
    });
    Characters::AddCharacterSection(engine, report);
    // Written after the exit's save: whether the store holds what the game has.
    report.AddSection("store", [&engine] { return CheckStore(engine); });
}

}  // namespace Client
