/*
 * Turns argv into a filled Options: CLI11 parses the flags and makes the simple range checks, then
 * hand-written checks cover what it cannot express, such as NaN, paths of the wrong kind and flags
 * that need or exclude one another. ParseOptions is the entry point, and the helpers before it
 * convert text or test one value or path. --frames, --seed, --size and --theme are held as text
 * during the parse and converted after it. The first problem found is printed to standard error
 * and ends the run with an exit code, so Options may be only partly filled by then.
 */
#include "app/Options.h"

#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "shell/GameMode.h"
#include "shell/GlobalManager.h"

namespace letterlanes::app {

namespace {

// A year of game time. Anything longer is a typing mistake, and far longer overflows the count of
// frames the run is limited to.
constexpr double kMaxSeconds = 366.0 * 24 * 3600;

// The most frames a run may ask for: a year of game time at the highest --fps.
constexpr unsigned long long kMaxFrames = 31622400ULL * 1000;

// A whole decimal number from 0 to `max`, nothing else: CLI11 saturates numbers too large for the
// type and takes "-1" for an unsigned one as 2^64-1.
std::optional<unsigned long long> ParseCount(const std::string& text, unsigned long long max) {
    unsigned long long value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or plus sign and, for an unsigned type, no minus sign. It
    // stops at the first character that is not a digit, so "12x" leaves `stop` short of `end` and
    // is refused.
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end || value > max) return std::nullopt;
    return value;
}

// Checks CLI11 cannot make: its range checks let NaN through (every comparison with NaN is false),
// and its file check lets a FIFO through (reading one waits for a writer for ever).
const char* ValueProblem(const Options& o, bool dpiGiven) {
    if (!std::isfinite(o.fps)) return "--fps: expected a number from 1 to 1000";
    // Negative values were already refused by the check on the flag, so only NaN, infinity and the
    // upper limit are left to test. The same holds for --at and --from below.
    if (o.seconds && !(std::isfinite(*o.seconds) && *o.seconds <= kMaxSeconds))
        return "--seconds: expected a number of seconds from 0 to 31622400 (a year)";
    if (!(std::isfinite(o.screenshotAt) && o.screenshotAt <= kMaxSeconds))
        return "--at: expected a number of seconds from 0 to 31622400 (a year)";
    // The default dpi of 0 means "not given" and lies outside the range, so the range applies only
    // when the flag was used. Negating the whole condition makes NaN fail too.
    if (dpiGiven && !(o.dpi >= 1 && o.dpi <= 10000)) return "--dpi: expected a number from 1 to 10000";
    if (!(std::isfinite(o.framesFrom) && o.framesFrom <= kMaxSeconds))
        return "--from: expected a number of seconds from 0 to 31622400 (a year)";
    if (o.player != "bot" && o.player != "child") return "--player: expected bot or child";
    // The flag itself carries no CLI11 check, so both bounds are tested here.
    if (!(std::isfinite(o.reaction) && o.reaction >= 0 && o.reaction <= 5))
        return "--reaction: expected a number of seconds from 0 to 5";
    if (!o.steer.empty() && o.steer != "keys" && o.steer != "touch" && o.steer != "tilt")
        return "--steer: expected keys, touch or tilt";
    // The caller fills in the default steering before this check, so a bot without --steer arrives
    // as "tilt" and passes; only an explicit "keys" is refused.
    if (o.player == "bot" && o.steer == "keys") return "--steer keys: only the child player steers with the keys";
    return nullptr;
}

bool IsRegularFile(const std::string& path, const char* flag) {
    std::error_code ec;
    // An empty path means the flag was not given and passes. The error code overload returns false
    // instead of throwing, so a file that is missing or cannot be examined gets the message below.
    if (path.empty() || std::filesystem::is_regular_file(path, ec)) return true;
    std::fprintf(stderr, "%s: %s is not a regular file\n", flag, path.c_str());
    return false;
}

// A file the run creates or replaces: absent, a regular file, or (where `device` allows) a device
// such as /dev/null. A FIFO would block the run until something reads it, a folder cannot be
// written as a file. The preference database allows no device.
bool IsOutputFile(const std::string& path, const char* flag, bool device = true) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file passes. When stat fails for
    // whatever reason, the path passes as well, and a file that cannot be created is left to show
    // up when it is opened.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode) || (device && S_ISCHR(st.st_mode)))
        return true;
    std::fprintf(stderr, "%s: %s is not a regular file\n", flag, path.c_str());
    return false;
}

// The theme flag takes a number or a member name.
std::optional<GlobalManager::Theme> ParseTheme(const std::string& text) {
    if (auto byName = ThemeFromName(text)) return byName;
    // The length test keeps out "10" and "-1"; a single digit such as "7" becomes theme number 7.
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return static_cast<GlobalManager::Theme>(text[0] - '0');
    return std::nullopt;
}

}  // namespace

// The exit code is CLI11's own when the parse stops the program, and 2 for a problem found by the
// checks after it.
std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Letter Lanes: steer the bus into the letters of the word, in order."};
    cli.set_version_flag("--version", "letterlanes 0.1");
    cli.add_flag("--headless", o.headless, "No window and no sound device; virtual clock at a fixed step");
    cli.add_option("--fps", o.fps, "Frames per second of the fixed step (headless)")->check(CLI::Range(1.0, 1000.0));
    cli.add_option("--seconds", o.seconds, "Stop after this many seconds (game time headless, real time in a window)")
        ->check(CLI::NonNegativeNumber);
    std::string frames, seedText;
    // The option pointers kept here and below are asked for count() after the parse, which tells a
    // flag that was given from one left at its default. The value alone cannot: --every 1 equals
    // the default, yet is refused without --frames-out.
    auto* framesFlag = cli.add_option("--frames", frames, "Stop after this many frames");
    auto* seed = cli.add_option("--seed", seedText, "Seed of every random draw, 0 to 18446744073709551615");
    cli.add_option("--prefs", o.prefsPath, "Preferences database (default: the user's data folder)");
    cli.add_option("--child", o.child, "Play as this child (added when there is none of that name)");
    // Both values land in one vector, so an exportRecord that is not empty holds a name and a
    // file. ExportRecord in Program.cpp reads elements 0 and 1 on that assumption.
    cli.add_option("--export-record", o.exportRecord, "Write the learning record of child NAME to FILE as CSV, and exit")
        ->expected(2)
        ->type_name("NAME FILE");
    cli.add_option("--input", o.inputPath, "Scripted input file")->check(CLI::ExistingFile);
    cli.add_option("--state-out", o.stateOutPath, "Write the final state as JSON here at exit");
    cli.add_option("--log", o.logPath,
                   "Write the debug log here, started afresh, one line a message (default: letterlanes.log in "
                   "$XDG_STATE_HOME/letterlanes, ~/.local/state/letterlanes, with the last 4 runs' logs beside it)");
    std::string size;
    cli.add_option("--size", size, "Screen size WxH (default 1280x800)");
    auto* dpi = cli.add_option("--dpi", o.dpi, "Screen density in dots per inch, 1 to 10000");
    cli.add_option("--start-scene", o.startScene, "Start in this scene (Title, Gameplay, LevelSelection, ...)");
    // Program.cpp dereferences the result of GameModeFromNumber without testing it, so this range
    // must not admit a number that has no mode.
    cli.add_option("--mode", o.mode,
                   "Game mode for --start-scene (or what --autoplay picks): -1 pre-school, 0-3, 4 Christmas, 5 themed")
        ->check(CLI::Range(ModeNumber(GameMode::PreSchool), ModeNumber(GameMode::Themed)));
    // Counted from 1 here; StartAt subtracts 1, so --level 1 sets currentLevel to 0.
    cli.add_option("--level", o.level, "Level for --start-scene, 1 to 9")->check(CLI::Range(1, 9));
    std::optional<std::string> themeText;
    cli.add_option("--theme", themeText,
                   "Theme for --start-scene (or what --autoplay picks): a number 0-7, 8 for My words, 9 for the "
                   "review, or a name (Countries, City, ..., MyWords, Review)");
    cli.add_flag("--autoplay", o.autoplay, "A bot plays: taps through the menus and steers into the right letters");
    cli.add_option("--screenshot", o.screenshotPath, "Write a PNG of the frame at --at seconds");
    cli.add_option("--at", o.screenshotAt, "Time of the screenshot in seconds")->check(CLI::NonNegativeNumber);
    auto* framesOut = cli.add_option(
        "--frames-out", o.framesOutDir,
        "Write frames as DIR/frame-NNNNNN.png (NNNNNN: the frame number) and list each with its time in "
        "DIR/frames.tsv; needs a window, whose clock then steps 1/--fps a frame however long a frame takes");
    auto* every = cli.add_option("--every", o.framesEvery, "With --frames-out: write every Nth frame (default 1)")
                      ->check(CLI::Range(1, 1000000));
    auto* from = cli.add_option("--from", o.framesFrom, "With --frames-out: start at this time in seconds (default 0)")
                     ->check(CLI::NonNegativeNumber);
    cli.add_option("--record-input", o.recordInputPath,
                   "Write the touches, keys and tilt the run received as an --input script (every finger as the "
                   "script's one pointer; the mouse is not written)");
    cli.add_option("--player", o.player,
                   "Who --autoplay plays the levels with: bot (default; knows where every letter is) or child (sees "
                   "only what the frame shows and reacts after --reaction seconds)");
    auto* reaction = cli.add_option("--reaction", o.reaction,
                                    "The child player's reaction time in seconds, 0 to 5 (default 0.8)");
    cli.add_option("--steer", o.steer,
                   "How the --autoplay player steers: keys (the child's default), touch (a finger held on a side) "
                   "or tilt (the bot's default)");
    cli.add_option("--sdk-config", o.sdkConfigPath, "Configuration of the services emulator")->check(CLI::ExistingFile);
    cli.add_option("--wav", o.wavPath, "Write the sound mix to this WAV file");
    cli.add_option("--assets", o.assetDir,
                   "Asset folder (default: the installed one beside the program, else the source tree's)");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles)");
    cli.add_flag("--virtual-clock", o.virtualClock,
                 "Game time at the fixed step (--fps) in a window too, however long a frame takes: two runs draw "
                 "the same frames");
    cli.add_flag("--unpaced", o.unpaced,
                 "Draw frames as fast as they can be drawn, without vsync or waiting for the display (to measure "
                 "frame rates)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version arrive here as exceptions too; exit() prints the text or the error
        // and returns the matching code, 0 for those two.
        return cli.exit(e);
    }
    // Lets Program::Start tell an explicit --seed 0, which is used as it stands, from the default
    // 0, which it replaces.
    o.seedGiven = seed->count() > 0;
    // Must come before ValueProblem, which judges the final pairing of player and steering. An
    // unknown player name gets "tilt" here and is refused there.
    if (o.steer.empty()) o.steer = o.player == "child" ? "keys" : "tilt";
    if (framesFlag->count() > 0) {
        const auto n = ParseCount(frames, kMaxFrames);
        if (!n) {
            std::fprintf(stderr, "--frames: expected a whole number of frames from 0 to %llu\n", kMaxFrames);
            return 2;
        }
        // The cast keeps the value: kMaxFrames is 31622400000, too large for 32 bits but well
        // within a long long.
        o.frames = static_cast<long long>(*n);
    }
    if (o.seedGiven) {
        // ~0ULL is the largest 64-bit value, so the limit excludes nothing; 18446744073709551616
        // already fails as out of range in from_chars.
        const auto n = ParseCount(seedText, ~0ULL);
        if (!n) {
            std::fprintf(stderr, "--seed: expected a whole number from 0 to 18446744073709551615\n");
            return 2;
        }
        o.seed = *n;
    }
    if (const char* problem = ValueProblem(o, dpi->count() > 0)) {
        std::fprintf(stderr, "%s\n", problem);
        return 2;
    }
    // The default of 0.8 is present for the bot as well, so the test asks whether the flag was
    // given, not what it holds.
    if (reaction->count() > 0 && o.player != "child") {
        std::fprintf(stderr, "--reaction goes with --player child\n");
        return 2;
    }
    // The chain stops at the first bad path, so one message is printed. For --frames-out the index
    // file inside the folder is tested; without a folder an empty path is passed, as "/frames.tsv"
    // would otherwise be looked up in the root.
    if (!IsRegularFile(o.inputPath, "--input") || !IsRegularFile(o.sdkConfigPath, "--sdk-config") ||
        !IsOutputFile(o.prefsPath, "--prefs", false) || !IsOutputFile(o.stateOutPath, "--state-out") ||
        !IsOutputFile(o.logPath, "--log") || !IsOutputFile(o.wavPath, "--wav") ||
        !IsOutputFile(o.recordInputPath, "--record-input") || !IsOutputFile(o.screenshotPath, "--screenshot") ||
        !IsOutputFile(o.framesOutDir.empty() ? "" : o.framesOutDir + "/frames.tsv", "--frames-out"))
        return 2;
    if (!size.empty()) {
        int w = 0, h = 0;
        char x = 0, extra = 0;
        // Exactly three conversions must succeed: "1280x800" gives three, "1280" gives one, and
        // "1280x800p" gives four because `extra` takes the trailing character.
        if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w <= 0 ||
            h <= 0 || w > 16384 || h > 16384) {
            std::fprintf(stderr, "--size: expected WxH with positive numbers, got '%s'\n", size.c_str());
            return 2;
        }
        o.width = w;
        o.height = h;
    }
    if (!o.screenshotPath.empty() && o.headless) {
        std::fprintf(stderr,
                     "--screenshot needs a window: run without --headless (under Xvfb where there is no display)\n");
        return 2;
    }
    if (!o.framesOutDir.empty() && o.headless) {
        std::fprintf(stderr,
                     "--frames-out needs a window: run without --headless (under Xvfb where there is no display)\n");
        return 2;
    }
    if (framesOut->count() == 0 && (every->count() > 0 || from->count() > 0)) {
        std::fprintf(stderr, "--every and --from go with --frames-out\n");
        return 2;
    }
    // Equal times are allowed: --at 5 with --seconds 5 passes, 5.1 does not. A run that ends early
    // for another reason, such as --frames, is reported by Program::Finish instead.
    if (!o.screenshotPath.empty() && o.seconds && o.screenshotAt > *o.seconds) {
        std::fprintf(stderr, "--screenshot: --at %g is after the end of the run (--seconds %g)\n", o.screenshotAt,
                     *o.seconds);
        return 2;
    }
    // Without a start scene, an autoplayed run picks --mode and --theme at the selection screens.
    if (o.startScene.empty() && (o.level || (!o.autoplay && (o.mode || themeText)))) {
        // With no start scene, --autoplay --mode 2 passes but --autoplay --level 3 ends here,
        // since autoplay makes no use of a level.
        std::fprintf(stderr, "--level goes with --start-scene; --mode and --theme with --start-scene or --autoplay\n");
        return 2;
    }
    if (themeText) {
        const std::optional<GlobalManager::Theme> theme = ParseTheme(*themeText);
        if (!theme) {
            std::fprintf(stderr, "letterlanes: unknown theme '%s'\n", themeText->c_str());
            return 2;
        }
        // Stored as a plain int so that Options.h does not need the GlobalManager header;
        // Program.cpp casts it back to a Theme.
        o.theme = static_cast<int>(*theme);
    }
    return std::nullopt;
}

}  // namespace letterlanes::app
