#include "app/program.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "app/content_check.h"
#include "app/input_script.h"
#include "app/run_report.h"
#include "app/services.h"
#include "app/stop_signals.h"
#include "engine/core/log.h"
#include "engine/report/frame_times.h"
#include "engine/report/run_report.h"
#include "engine/settings/settings_store.h"
#include "game/autoplay/autopilot.h"
#include "game/install.h"

namespace app {
namespace {
constexpr int kMaxFramesPerSecond = 120;
}  // namespace

Program::Program(Options options) : options_(std::move(options)) {}

Program::~Program() {
    engine_.reset();  // before the window its renderer draws into
}

int Program::Run() {
    if (options_.checkContent) return CheckContent(*options_.checkContent, std::cout);
    // First: the window's library then leaves its own handlers out, and a stop from here on saves.
    CatchStopSignals();
    try {
        // A window when there is a display; an offscreen one when a headless run takes a screenshot.
        if (!options_.headless || options_.screenshot)
            window_ = std::make_unique<engine::Window>(engine::WindowOptions{.width = options_.windowWidth,
                                                                             .height = options_.windowHeight,
                                                                             .offscreen = options_.headless,
                                                                             .vsync = !options_.headless});
        engine_ = std::make_unique<engine::Engine>(options_.seed);
        InstallServices(*engine_, options_, window_.get());
        Client::Install(*engine_, {.debug = options_.debug});
        if (options_.autoplay)
            engine_->Add(std::make_unique<Client::Autoplay::Autopilot>(options_.seed, options_.autoplaySkill));
        if (options_.input)
            lastScriptFrame_ = ScheduleInputScript(ReadInputScript(*options_.input), engine_->injector());
    } catch (const std::exception& e) {
        engine::log::Error("{}", e.what());
        return 2;
    }
    if (!LoadContent()) {
        Shutdown();
        return 1;
    }
    if (options_.headless && !options_.frames && !options_.seconds && !options_.levels) {
        // A run nobody can stop ends by itself: 600 frames, or 120 frames after the last scripted input.
        options_.frames = std::max<uint64_t>(600, lastScriptFrame_ + 120);
        engine::log::Info("headless run with no limit: stopping after {} frames", *options_.frames);
    }
    if (options_.headless)
        RunHeadless();
    else
        RunWindowed();
    if (const int signal = StopSignal())
        engine::log::Info("stopping on signal {} after frame {}", signal, engine_->time().frameCount);
    const bool stuck = SceneLoadStopsRun();
    if (stuck) engine::log::Info("stopping after frame {}: a scene failed to load", engine_->time().frameCount);
    Shutdown();
    return stuck ? 1 : 0;
}

// Headless, nobody can leave the scene that stays when the next fails to load: a run with --levels would go
// on for ever. A window stays open for the person playing it.
bool Program::SceneLoadStopsRun() const { return options_.headless && engine_->failedSceneLoads() > 0; }

bool Program::LoadContent() {
    std::string firstScene;
    try {
        firstScene = ReadFirstScene(options_.content);
    } catch (const std::exception& e) {
        engine::log::Error("{}", e.what());
        return false;
    }
    return engine_->LoadSceneNow(firstScene);
}

bool Program::Done() const {
    const engine::Time& t = engine_->time();
    if (options_.frames && t.frameCount >= *options_.frames) return true;
    if (options_.seconds && t.time + 1e-9 >= *options_.seconds) return true;
    if (options_.levels) {
        const auto finished = engine_->Get<engine::RunReport>().levelsFinished();
        if (finished && *finished >= static_cast<uint64_t>(*options_.levels)) return true;
    }
    return engine_->quitRequested() || StopSignal() != 0 || SceneLoadStopsRun();
}

void Program::RunHeadless() {
    while (!Done()) {
        engine_->Get<engine::FrameTimes>().Step(*engine_, options_.dt);
        if (window_) window_->Present();
    }
}

void Program::RunWindowed() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!Done()) {
        window_->PumpEvents(engine_->input());
        const auto now = Clock::now();
        // A long stall (a dragged window, a debugger) counts as one slow frame, not a jump.
        const float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        last = now;
        engine_->Get<engine::FrameTimes>().Step(*engine_, dt);
        window_->Present();
        // Where the display offers no vsync, this keeps an idle game from spinning a core.
        std::this_thread::sleep_until(now + std::chrono::microseconds(1'000'000 / kMaxFramesPerSecond));
    }
}

void Program::Shutdown() {
    engine_->DeliverFocus(false);
    engine_->Get<engine::SettingsStore>().Flush();
    engine::Json report = EngineReport(*engine_);
    engine_->Get<engine::RunReport>().WriteSections(report);
    if (options_.report) WriteReport(report, *options_.report);
}

}  // namespace app
