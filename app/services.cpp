/*
 * Builds the services and connects them to each other, to the run report and to the renderer. The
 * engine takes ownership of each one and hands back a reference, which later lines and the stored
 * callbacks use. Order counts twice: a service must exist before another line fetches or captures
 * it, and the order of adding is the order within a frame. Without a window everything but the
 * renderer and its sources is still installed.
 */
#include "app/services.h"

#include "engine/analytics/analytics.h"
#include "engine/audio/audio.h"
#include "engine/audio/sdl_mixer_output.h"
#include "engine/camera/camera_brain.h"
#include "engine/content/content_database.h"
#include "engine/fx/fx_system.h"
#include "engine/gui/gui_pass.h"
#include "engine/gui/imgui_gui.h"
#include "engine/haptics/haptics.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/report/frame_times.h"
#include "engine/report/run_report.h"
#include "engine/report/timeline.h"
#include "engine/settings/sqlite_settings_store.h"
#include "engine/ui/ui_system.h"
#include "engine/visual/visuals.h"

namespace app {

void InstallServices(engine::Engine& engine, const Options& options, engine::Window* window) {
    engine::InstallContent(engine, options.content);
    // Registered under the interface type, so other code asks for SettingsStore and does not
    // depend on SQLite.
    engine.Add<engine::SettingsStore>(std::make_unique<engine::SqliteSettingsStore>(
        options.save ? std::filesystem::path(*options.save) : engine::DefaultSettingsPath()));
    // With --analytics the events go to that file; otherwise the game opens the default one when it starts.
    auto& analytics = engine.Add(std::make_unique<engine::Analytics>(engine.time()));
    if (options.analytics) analytics.Initialize(*options.analytics);
    // Added early because the services below register their sections with it as they are created.
    auto& report = engine.Add(std::make_unique<engine::RunReport>());
    // The section callbacks run when the report is written at exit, not here. They hold references
    // into services the engine owns, so the report must be written while the engine is alive, as
    // Shutdown does.
    report.AddSection("analytics", [&analytics] { return analytics.ReportJson(); });
    auto& timeline = engine.Add(std::make_unique<engine::Timeline>(engine.time()));
    report.AddSection("timeline", [&timeline] { return timeline.ReportJson(); });
    report.AddSection("timelineDropped", [&timeline] { return engine::Json(timeline.dropped()); });
    // The run loops step the engine through this service, so frames cannot run without it.
    auto& frameTimes = engine.Add(std::make_unique<engine::FrameTimes>());
    report.AddSection("frameTimes", [&frameTimes] { return frameTimes.ReportJson(); });
    // Written after the final flush, so it shows what the store holds at exit.
    auto& settings = engine.Get<engine::SettingsStore>();
    report.AddSection("settings", [&settings] { return engine::SettingsToJson(settings); });
    // Headless runs open no sound or haptic device, but count what would have played all the same.
    auto& audio = engine.Add(std::make_unique<engine::Audio>(
        engine.time(), options.content,
        options.headless ? std::make_unique<engine::SilentOutput>() : engine::OpenSoundOutput(engine::Audio::kDefaultVoices),
        options.seed));
    report.AddSection("sounds", [&audio] { return audio.ReportJson(); });
    // A null device stands for no hardware in a headless run.
    auto& haptics =
        engine.Add(std::make_unique<engine::Haptics>(options.headless ? nullptr : engine::OpenHapticDevice()));
    report.AddSection("vibrations", [&haptics] { return haptics.ReportJson(); });
    engine::UiSystem& ui = engine::AddScreenInterface(engine);
    // Sprites are looked up in the same content folder as the scenes.
    ui.resources().sprites().SetRoot(options.content);
    auto& physics = engine.Add(std::make_unique<engine::PhysicsWorld>());
    auto& navigation = engine.Add(std::make_unique<engine::NavSystem>(kNavigationSettings));
    engine.Add(std::make_unique<engine::CameraBrain>());
    engine.Add(std::make_unique<engine::FxSystem>());
    engine.Add(std::make_unique<engine::Visuals>());
    auto& guiPass = engine.Add(std::make_unique<engine::GuiPass>(std::make_unique<engine::ImGuiGui>()));
    // The cast is valid because the pass was given an ImGuiGui just above. Building the pass with
    // another GUI type means changing this line too, since the renderer needs the ImGui draw data
    // and font.
    auto& gui = static_cast<engine::ImGuiGui&>(guiPass.gui());
    // The window decides this, not the headless option: a headless run with --screenshot has an
    // offscreen window and goes on to get a renderer.
    if (!window) return;
    // Last, so it draws what every other system has prepared this frame.
    auto& renderer = engine.Add(std::make_unique<engine::Renderer>(*window));
    renderer.SetImGuiSource([&gui, &guiPass] {
        // When the GUI pass has not run, an empty frame is returned and the draw data is not
        // touched.
        if (!guiPass.passRan()) return engine::ImGuiFrame{};
        const auto font = gui.fontTexture();
        return engine::ImGuiFrame{gui.drawData(), font.pixels, font.width, font.height};
    });
    // Each source appends to the shared list and must not clear it, or the lines of the other
    // would be lost.
    renderer.AddDebugLineSource([&physics](std::vector<engine::DebugLine>& out) {
        const auto lines = physics.DebugLines();
        out.insert(out.end(), lines.begin(), lines.end());
    });
    renderer.AddDebugLineSource([&navigation](std::vector<engine::DebugLine>& out) {
        const auto lines = navigation.DebugLines();
        out.insert(out.end(), lines.begin(), lines.end());
    });
    // Only reached with a renderer, which is why the program opens a window whenever a screenshot
    // is asked for.
    if (options.screenshot) renderer.RequestScreenshot(options.screenshotFrame, *options.screenshot);
}

}  // namespace app
