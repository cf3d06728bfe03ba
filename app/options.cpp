/*
 * Turns the command line into an Options value or an exit code. Validators check the text of
 * single options while the library parses it; whatever depends on several options or on two
 * numbers in one text is settled after the parse, still inside the same try block, so its errors
 * are reported in the same way. Last, the environment decides whether a run that did not ask to be
 * headless has a display to open a window on.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <unistd.h>

namespace app {
namespace {

// The checks below parse the text themselves: the library's conversions let NaN through every range check
// and saturate a whole number too large for its type.

CLI::Validator WholeNumber(uint64_t min, uint64_t max) {
    // A validator answers with an empty string to accept the text and with a message to refuse it.
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            uint64_t value = 0;
            // from_chars takes no leading space or sign for an unsigned type, and reports overflow
            // as an error. It stops quietly at the first character it cannot use, so the end must
            // be compared too: "10x" parses as 10 but leaves the x.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc() || end != text.data() + text.size() || value < min || value > max)
                return "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                       ", got '" + text + "'";
            return {};
        },
        "WHOLE");
}

// A finite number from `low` (or above it, when `lowExcluded`) to `high`.
CLI::Validator FiniteNumber(double low, double high, bool lowExcluded = false) {
    return CLI::Validator(
        [low, high, lowExcluded](std::string& text) -> std::string {
            double value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars accepts "nan" and "inf", which isfinite turns away. With lowExcluded a
            // value equal to low is refused, so --seconds 0 is an error while --autoplay-skill 0
            // is fine. A high equal to the largest double means no upper bound, and the message
            // then leaves it out.
            if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
                (lowExcluded ? !(value > low) : !(value >= low)) || !(value <= high))
                return std::string("expected a finite number ") + (lowExcluded ? "above " : "from ") +
                       CLI::detail::to_string(low) +
                       (high < std::numeric_limits<double>::max() ? " to " + CLI::detail::to_string(high) : "") +
                       ", got '" + text + "'";
            return {};
        },
        "NUMBER");
}

// A settings file the program can make or open: not a folder, in a folder that exists and can be written.
// The store itself would take a folder it cannot open for a damaged file.
CLI::Validator SettingsFile() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            namespace fs = std::filesystem;
            // With an error_code the folder tests return false on failure instead of throwing out
            // of the parser.
            std::error_code error;
            if (fs::is_directory(text, error)) return "'" + text + "' is a folder, not a settings file";
            // A bare name such as "save.db" has no parent path and belongs to the current folder.
            // The file itself need not exist yet.
            const fs::path folder = fs::path(text).has_parent_path() ? fs::path(text).parent_path() : ".";
            if (!fs::is_directory(folder, error)) return "the folder '" + folder.string() + "' does not exist";
            if (access(folder.c_str(), W_OK) != 0) return "the folder '" + folder.string() + "' cannot be written";
            return {};
        },
        "FILE");
}

}  // namespace

std::variant<Options, int> ParseOptions(int argc, char** argv) {
    Options o;
    CLI::App cli{"Kestrum: plays in a window when there is a display, or runs headless."};
    // Kept as text because it holds two numbers; it is split once parsing is done.
    std::string window;
    cli.add_flag("--headless", o.headless, "Run without a window (the default when there is no display)");
    cli.add_option("--content", o.content, "Content folder")->check(CLI::ExistingDirectory);
    cli.add_option("--save", o.save, "Settings store file")->check(SettingsFile());
    cli.add_option("--analytics", o.analytics, "Analytics events file (JSON lines)");
    constexpr uint64_t kLargest = std::numeric_limits<uint64_t>::max();
    cli.add_option("--seed", o.seed, "Seed of the random source")->check(WholeNumber(0, kLargest));
    cli.add_option("--dt", o.dt, "Fixed frame time in seconds for headless runs")
        ->check(FiniteNumber(1e-4, 1.0));
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(WholeNumber(1, kLargest));
    cli.add_option("--seconds", o.seconds, "Stop after this much game time")
        ->check(FiniteNumber(0, std::numeric_limits<double>::max(), true));
    // The upper bound is that of int, the type the option is stored in.
    cli.add_option("--levels", o.levels, "Stop once the Nth won level asks for the next one")
        ->check(WholeNumber(1, std::numeric_limits<int>::max()));
    cli.add_option("--input", o.input, "Scripted input file (JSON)")->check(CLI::ExistingFile);
    cli.add_flag("--autoplay", o.autoplay, "Let the built-in player play");
    cli.add_option("--autoplay-skill", o.autoplaySkill,
                   "How well the built-in player plays, 0 to 1 (1 unless given; its slips follow --seed)")
        ->check(FiniteNumber(0, 1));
    cli.add_option("--report", o.report, "Write the run report (JSON) here at exit");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of one frame here");
    cli.add_option("--screenshot-frame", o.screenshotFrame, "The frame --screenshot captures")
        ->check(WholeNumber(1, kLargest));
    cli.add_option("--window", window,
                   "Window size WxH (" + std::to_string(o.windowWidth) + "x" + std::to_string(o.windowHeight) +
                       " unless given)");
    cli.add_flag("--debug", o.debug, "Allow the debug window (F3)");
    std::string checkDir;
    // The value is optional, so whether the option was given must be asked with count() and not
    // read from checkDir.
    auto* check = cli.add_option("--check-content", checkDir,
                                 "Load every scene, template and data asset of DIR (default: --content), print "
                                 "every error and exit non-zero if there is any")
                      ->expected(0, 1)
                      ->type_name("[DIR]");
    // One line for a refused option.
    cli.failure_message([](const CLI::App*, const CLI::Error& e) {
        return std::string(e.what()) + " (kestrum --help lists the options)\n";
    });
    try {
        cli.parse(argc, argv);
        if (!window.empty()) {
            int w = 0, h = 0;
            char extra = 0;
            // The extra %c catches trailing text: "800x600" converts two fields, "800x600p" three
            // and "800" one, and only two is accepted. Both sides must also lie within 64 to 8192.
            if (std::sscanf(window.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 64 || h < 64 || w > 8192 ||
                h > 8192)
                throw CLI::ValidationError("--window", "expected WxH with sides from 64 to 8192, got '" + window + "'");
            o.windowWidth = w;
            o.windowHeight = h;
        }
        // Done after the parse so that --content counts wherever it stands on the command line.
        // Without a DIR, checkDir is empty and the content folder is checked.
        if (check->count()) o.checkContent = checkDir.empty() ? o.content : checkDir;
    } catch (const CLI::ParseError& e) {
        // A request for --help arrives here as an exception too. exit() prints the fitting text
        // and returns the code, 0 for help.
        return cli.exit(e);
    }
    // An explicit --headless wins, whatever the environment says.
    if (!o.headless) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        // A variable that is set but empty counts as no display. With DISPLAY="" and no
        // WAYLAND_DISPLAY the run is headless.
        o.headless = !(display && *display) && !(wayland && *wayland);
    }
    return o;
}

}  // namespace app
