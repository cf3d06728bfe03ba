#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>

namespace app {

std::variant<Options, int> ParseOptions(int argc, char** argv) {
    Options o;
    CLI::App cli{"Kestrum: plays in a window when there is a display, or runs headless."};
    std::string window;
    cli.add_flag("--headless", o.headless, "Run without a window (the default when there is no display)");
    cli.add_option("--content", o.content, "Content folder")->check(CLI::ExistingDirectory);
    cli.add_option("--save", o.save, "Settings store file");
    cli.add_option("--analytics", o.analytics, "Analytics events file (JSON lines)");
    cli.add_option("--seed", o.seed, "Seed of the random source");
    cli.add_option("--dt", o.dt, "Fixed frame time in seconds for headless runs")->check(CLI::Range(1e-4f, 1.f));
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
    cli.add_option("--seconds", o.seconds, "Stop after this much game time")->check(CLI::PositiveNumber);
    cli.add_option("--levels", o.levels, "Stop once the Nth won level asks for the next one")
        ->check(CLI::PositiveNumber);
    cli.add_option("--input", o.input, "Scripted input file (JSON)")->check(CLI::ExistingFile);
    cli.add_flag("--autoplay", o.autoplay, "Let the built-in player play (not built yet: the run goes on without it)");
    cli.add_option("--report", o.report, "Write the run report (JSON) here at exit");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of one frame here");
    cli.add_option("--screenshot-frame", o.screenshotFrame, "The frame --screenshot captures")
        ->check(CLI::PositiveNumber);
    cli.add_option("--window", window, "Window size WxH, e.g. 540x960");
    cli.add_flag("--debug", o.debug, "Allow the debug window (F3)");
    std::string checkDir;
    auto* check = cli.add_option("--check-content", checkDir,
                                 "Load every scene, template and data asset of DIR (default: --content), print "
                                 "every error and exit non-zero if there is any")
                      ->expected(0, 1)
                      ->type_name("[DIR]");
    try {
        cli.parse(argc, argv);
        if (!window.empty()) {
            int w = 0, h = 0;
            char extra = 0;
            if (std::sscanf(window.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 64 || h < 64 || w > 8192 ||
                h > 8192)
                throw CLI::ValidationError("--window", "expected WxH with sides from 64 to 8192, got '" + window + "'");
            o.windowWidth = w;
            o.windowHeight = h;
        }
        if (check->count()) o.checkContent = checkDir.empty() ? o.content : checkDir;
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (!o.headless) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        o.headless = !(display && *display) && !(wayland && *wayland);
    }
    return o;
}

}  // namespace app
