#pragma once
#include <cstdint>
#include <memory>

#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/render/window.h"

namespace app {

// The kestrum program: builds the engine with its services, loads the first scene, runs frames until a limit
// or a quit, and on every exit delivers a focus loss, flushes the settings store and writes the report.
class Program {
public:
    explicit Program(Options options);
    ~Program();
    // Returns the process exit code.
    int Run();

    engine::Engine& engine() { return *engine_; }
    // Runs frames headless until a limit of the options is reached or the game asks to quit.
    void RunHeadless();
    // True once a limit of the options is reached.
    bool Done() const;

private:
    bool LoadContent();
    // Headless runs end when a scene fails to load (the run then exits 1).
    bool SceneLoadStopsRun() const;
    // Plays in the window at the display's pace until it closes or a limit is reached.
    void RunWindowed();
    void Shutdown();

    Options options_;
    std::unique_ptr<engine::Window> window_;  // outlives the engine, whose renderer draws into it
    std::unique_ptr<engine::Engine> engine_;
    uint64_t lastScriptFrame_ = 0;  // the last frame in which scripted input starts an action
};

}  // namespace app
