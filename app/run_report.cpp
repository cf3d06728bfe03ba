/*
 * Builds the engine's part of the exit report as JSON and writes a finished report to disk.
 * Between the two calls the program lets the services add their own sections to the same object.
 */
#include "app/run_report.h"

#include <fstream>

#include "engine/core/log.h"

namespace app {

engine::Json EngineReport(const engine::Engine& engine) {
    engine::Json report = engine::Json::object();
    report["frames"] = engine.time().frameCount;
    report["seconds"] = engine.time().time;
    engine::Json scenes = engine::Json::array();
    for (const auto& load : engine.sceneLoads()) scenes.push_back({{"frame", load.frame}, {"name", load.name}});
    report["scenes"] = std::move(scenes);
    engine::Json errors = engine::Json::array();
    // These come from the log, which is shared by the whole process, and not from the engine
    // passed in.
    for (const auto& e : engine::log::Problems()) errors.push_back({{"frame", e.frame}, {"message", e.message}});
    report["errors"] = std::move(errors);
    return report;
}

bool WriteReport(const engine::Json& report, const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    // Stored text, paths and messages may hold bytes that are not UTF-8: written as U+FFFD, never thrown.
    out << report.dump(2, ' ', false, engine::Json::error_handler_t::replace) << '\n';
    // Closing flushes the buffer, so a failure that shows only then, such as a full disk, is seen
    // by the test below.
    out.close();
    if (!out) {
        engine::log::Error("cannot write the report to {}", path);
        return false;
    }
    return true;
}

}  // namespace app
