#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pe {

// What the command line asks of one run of the program. Parsing never exits
// or prints: the caller decides what to do with help, version and errors.
//
// Every option is one row of the table in RunOptions.cpp (its name, the
// name of its value, its help text and how it is applied), so adding a flag
// is adding a row; the usage text is made from the same table.
struct RunOptions {
    // A PNG to write once the stepped clock reaches atSeconds.
    struct Screenshot {
        std::string file;
        double atSeconds = 0.0;
    };

    struct ParseResult;

    static constexpr int kDefaultFrameWidth = 640;
    static constexpr int kDefaultFrameHeight = 960;
    // Larger frames are refused: an off-screen surface of this size already
    // takes 256 MiB.
    static constexpr int kMaxFrameSide = 8192;
    // Exit status for a command line that cannot be understood.
    static constexpr int kUsageExitStatus = 2;
    // A headless run without --quit-after ends after this much game time.
    static constexpr double kDefaultHeadlessSeconds = 10.0;

    bool headless = false;
    int frameWidth = kDefaultFrameWidth;
    int frameHeight = kDefaultFrameHeight;
    // True when --frame was given (a window otherwise takes the display's size).
    bool frameSizeGiven = false;
    std::string dataDir;
    std::string assetsDir;
    // Folder for screenshots given with relative names; empty = working directory.
    std::string outDir;
    // In the order given on the command line.
    std::vector<Screenshot> screenshots;
    std::optional<double> quitAfterSeconds;
    // The scene to open once start-up has finished instead of the main menu;
    // empty for the usual start. The game knows the names ("help" lists them).
    std::string sceneName;
    // Play the walkthrough of the whole game through the real touch path (the
    // default without a display), in a fresh data folder unless --data-dir.
    bool demo = false;
    // Board play for players, testers and level designers: the level to open
    // after start-up, the random generator's seed (the time otherwise), an
    // autoplay mode ("hints" or "random", checked by the game) with the
    // number of random actions per level, and the board's event trace file.
    std::optional<int> level;
    // The text of --level-code as given: a level code, read by the game.
    std::string levelCode;
    std::optional<long> seed;
    // The calendar day the daily puzzles take as today (--today YYYY-MM-DD),
    // instead of the clock's local date: year, month 1..12, day 1..31, a
    // date that exists.
    struct Date {
        int year = 0;
        int month = 0;
        int day = 0;
    };
    std::optional<Date> today;
    std::string autoplay;
    // The path the autoplay plays through: "touch" (the default), "keys" or
    // "gamepad" (checked by the game).
    std::string autoplayWith = "touch";
    static constexpr int kDefaultAutoplaySteps = 200;
    int autoplaySteps = kDefaultAutoplaySteps;
    std::string traceFile;
    // The theme and language for this run only (their names or IDs, checked
    // by the game); empty for the stored ones.
    std::string themeName;
    std::string languageName;
    // Taps, drags and keys to play at given game times (InputScript); empty for none.
    std::string inputFile;
    // Every frame's times go to this CSV file (empty: none are recorded).
    std::string frameTimesFile;
    // The engine log is echoed to stderr as well as written to its file.
    bool verbose = false;
    // The start-up and shutdown times are printed on stderr.
    bool timing = false;
    // Walk every screen in every theme and language headless, report every
    // theme or text lookup that finds nothing, and exit non-zero if any did.
    // The walk ends the run itself.
    bool audit = false;
    bool showHelp = false;
    bool showVersion = false;

    // argv[0] is the program name and is skipped.
    static ParseResult parse(int argc, const char* const* argv);
    static std::string usage(std::string_view program);
    // "640x960" -> width and height; nullopt (and a reason) when the text is
    // not two positive integers no larger than kMaxFrameSide. Blanks around
    // the numbers are ignored, as in every number of the command line.
    static std::optional<std::pair<int, int>> parseFrameSize(std::string_view text, std::string* reason = nullptr);

    // The game time after which a run ends: --quit-after, else none for an
    // audit (it ends when its walk is done) or a demo (it ends with its
    // walkthrough; without --headless a headless run is the demo), else
    // kDefaultHeadlessSeconds for a headless run, else none.
    std::optional<double> endSeconds(bool runsHeadless) const;
};

struct RunOptions::ParseResult {
    RunOptions options;
    // Empty when the command line was understood; otherwise one line saying
    // what is wrong, to be printed before the usage text.
    std::string error;

    bool ok() const { return error.empty(); }
};

} // namespace pe
