/*
 * Turns the command line into a RunOptions value, driven by one table that holds each option's
 * name, value name, help text and the function that stores its value. parse() looks up each
 * argument, finds its value, lets the table entry check and store it, and stops at the first
 * error. Rules that involve several options are checked after the loop, so that order on the
 * command line matters only for --screenshot and --at. usage() prints the same table, so a new
 * entry is both accepted and listed.
 */
#include "engine/platform/RunOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace pe {

namespace {

// Marks a --screenshot still waiting for its --at.
constexpr double kNoTimeYet = -1.0;

// Strips spaces and tabs only. The result points into the caller's text, so it must not outlive
// it.
std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Splits "--name=value" into name and value; a plain "--name" has no value.
std::pair<std::string_view, std::optional<std::string_view>> splitInlineValue(std::string_view arg)
{
    // With position 0, rfind only tests whether the text starts with the two dashes; anything
    // else, such as -h, is returned whole.
    if (arg.rfind("--", 0) != 0)
        return {arg, std::nullopt};
    // Only the first equals sign splits: "--out=a=b" gives the value "a=b". "--out=" gives an
    // empty value, which is not the same as none and leads to the option's own error.
    const auto eq = arg.find('=');
    if (eq == std::string_view::npos)
        return {arg, std::nullopt};
    return {arg.substr(0, eq), arg.substr(eq + 1)};
}

// The whole text has to be one number that fits an int: "12px", "1.5" and "99999999999" all give
// nothing, and so does "+5", as from_chars takes no plus sign.
std::optional<int> parseInt(std::string_view text)
{
    text = trimmed(text);
    int value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin == end)
        return std::nullopt;
    // from_chars accepts a leading '-', so a negative side reaches the range
    // check of the caller and gets the "must be positive" message.
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// Gives a finite time of 0 or more, or nothing. The result can therefore never equal kNoTimeYet,
// which is what lets that value mark a missing time.
std::optional<double> parseSeconds(std::string_view text)
{
    // strtod needs a terminating zero, which a view into a longer text does not promise, hence the
    // copy.
    const std::string copy(trimmed(text));
    if (copy.empty())
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // The end pointer catches trailing text, as in "2.5s". The finite check is there because
    // strtod also reads "inf" and "nan", and turns a value like 1e999 into infinity.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value) || value < 0.0)
        return std::nullopt;
    return value;
}

bool isAbsolute(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}

// One option of the table. apply gets the value (empty for a flag) and
// returns an error text, or nothing when the value was taken.
struct Option {
    const char* name;
    const char* valueName; // null for a flag
    const char* help;
    // A plain function pointer, so the lambdas in the table can capture nothing and work only on
    // the two arguments.
    std::string (*apply)(RunOptions& options, const std::string& value);
};

// Checks and stores a folder name; the target keeps its old value when the text is empty. Whether
// the folder exists is not looked at here.
std::string folderValue(std::string& target, const char* option, const std::string& value)
{
    if (value.empty())
        return std::string(option) + " needs a folder name, got an empty text";
    target = value;
    return {};
}

// Writes to out only on success, so a bad time leaves the caller's value as it was.
std::string secondsValue(const char* option, const std::string& value, double& out)
{
    const auto seconds = parseSeconds(value);
    if (!seconds)
        return std::string(option) + " needs a time in seconds, 0 or more, got \"" + value + "\"";
    out = *seconds;
    return {};
}

// The order of the entries is the order of the help text. The lambdas name no return type, so all
// returns within one must have the same type; that is why bare literals are wrapped in
// std::string. An option given twice simply overwrites its earlier value, except --screenshot,
// which adds an entry, and --at, which belongs to one.
const Option kOptions[] = {
    {"--headless", nullptr,
     "draw off-screen, without a window (the default when no display opens);\n"
     "the run ends after 10 s of game time unless --quit-after says otherwise",
     [](RunOptions& o, const std::string&) {
         o.headless = true;
         return std::string();
     }},
    {"--frame", "WxH", "frame size in pixels (default 640x960, at most 8192 a side)",
     [](RunOptions& o, const std::string& value) {
         std::string reason;
         const auto size = RunOptions::parseFrameSize(value, &reason);
         if (!size)
             return "--frame: " + reason;
         o.frameWidth = size->first;
         o.frameHeight = size->second;
         // Lets the default size be told from the same size asked for explicitly.
         o.frameSizeGiven = true;
         return std::string();
     }},
    {"--data-dir", "DIR", "writable directory for settings, the level database and pelmora.log",
     [](RunOptions& o, const std::string& value) { return folderValue(o.dataDir, "--data-dir", value); }},
    {"--assets", "DIR", "an existing asset folder, searched before the built-in ones",
     [](RunOptions& o, const std::string& value) { return folderValue(o.assetsDir, "--assets", value); }},
    {"--screenshot", "FILE", "with --at SECONDS: write a PNG of the frame shown at that time (repeatable)",
     [](RunOptions& o, const std::string& value) {
         // Catches "--screenshot a.png --screenshot b.png --at 1" at the second file, so the
         // message names a.png, the one without a time.
         if (!o.screenshots.empty() && o.screenshots.back().atSeconds == kNoTimeYet)
             return "--screenshot " + o.screenshots.back().file + " needs --at SECONDS";
         if (value.empty())
             return std::string("--screenshot needs a file name");
         // The mark stays until --at replaces it; parse() refuses a command line that ends with it
         // still set.
         o.screenshots.push_back({value, kNoTimeYet});
         return std::string();
     }},
    {"--at", "SECONDS", "the game time of the --screenshot before it",
     [](RunOptions& o, const std::string& value) {
         // Refused when there is no screenshot yet and also when the last one already has its
         // time, so a second --at cannot change the first.
         if (o.screenshots.empty() || o.screenshots.back().atSeconds != kNoTimeYet)
             return std::string("--at must follow --screenshot FILE");
         return secondsValue("--at", value, o.screenshots.back().atSeconds);
     }},
    {"--quit-after", "SECONDS", "stop after that much game time",
     [](RunOptions& o, const std::string& value) {
         // Read into a local first, so the option stays unset on an error. Zero is a valid time
         // and differs from unset.
         double seconds = 0.0;
         std::string error = secondsValue("--quit-after", value, seconds);
         if (error.empty())
             o.quitAfterSeconds = seconds;
         return error;
     }},
    {"--out", "DIR", "folder for screenshots given with relative names (created when missing)",
     [](RunOptions& o, const std::string& value) { return folderValue(o.outDir, "--out", value); }},
    {"--scene", "NAME", "open that scene after start-up (--scene help lists the names)",
     [](RunOptions& o, const std::string& value) {
         if (value.empty())
             return std::string("--scene needs a scene name (--scene help lists them)");
         // Only an empty name is refused at this point; the text, "help" included, is stored as
         // given.
         o.sceneName = value;
         return std::string();
     }},
    {"--demo", nullptr,
     "play a walkthrough of the whole game, the default without a display; headless, a\n"
     "picture of every screen and dialog goes to --out (pelmora-screens/); it plays in a\n"
     "fresh data folder unless --data-dir names one, and ends with the walkthrough",
     [](RunOptions& o, const std::string&) {
         o.demo = true;
         return std::string();
     }},
    {"--level", "N", "open level N after start-up",
     [](RunOptions& o, const std::string& value) {
         const auto number = parseInt(value);
         // Text that is no number, zero and negative numbers all get the same message.
         if (!number || *number <= 0)
             return "--level needs a level number, 1 or more, got \"" + value + "\"";
         o.level = *number;
         return std::string();
     }},
    {"--level-code", "CODE",
     "open the level a level code holds after start-up (the editor shows a level's code;\n"
     "pelmora-levels code encode DB N makes one); a code that cannot be read is said\n"
     "on screen over the main menu, and the run ends with status 1",
     [](RunOptions& o, const std::string& value) {
         if (trimmed(value).empty())
             return std::string("--level-code needs a level code, got an empty text");
         // Trimming serves the empty check only; the code is stored with the spaces it came with.
         o.levelCode = value;
         return std::string();
     }},
    {"--seed", "N", "seed the random generator (the same flags give the same run)",
     [](RunOptions& o, const std::string& value) {
         const std::string_view text = trimmed(value);
         long seed = 0;
         // Read as a long, so a seed may be negative and larger than an int. A number that does
         // not fit is refused, not cut down.
         const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
         if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
             return "--seed needs a whole number, got \"" + value + "\"";
         o.seed = seed;
         return std::string();
     }},
    {"--today", "YYYY-MM-DD", "take that day as today for the daily puzzles (the local date otherwise)",
     [](RunOptions& o, const std::string& value) {
         const std::string_view text = trimmed(value);
         // Reads a run of digits at a fixed place, or gives -1 when another character is among
         // them. A sign counts as such a character, so "+1" is not taken as a month.
         const auto digits = [&](std::size_t from, std::size_t count) {
             int number = 0;
             for (std::size_t i = from; i < from + count; ++i) {
                 if (text[i] < '0' || text[i] > '9')
                     return -1;
                 number = number * 10 + (text[i] - '0');
             }
             return number;
         };
         // The length is tested first, so the dashes and later the digits are read only from a
         // text of exactly ten characters. A wrong shape leaves all three parts at -1, which the
         // range check below refuses.
         const bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-';
         const int year = shaped ? digits(0, 4) : -1;
         const int month = shaped ? digits(5, 2) : -1;
         const int day = shaped ? digits(8, 2) : -1;
         // February is given 29 days here; the leap year test takes the last one away in other
         // years.
         static constexpr int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
         // Every fourth year, except full centuries not divisible by 400: 2024 and 2000 are leap
         // years, 2023 and 2100 are not.
         const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
         // The month's range is checked before it is used as an index. 2023-02-29 passes the
         // table's 29 days and is stopped by the last condition.
         if (year < 1970 || month < 1 || month > 12 || day < 1 || day > kMonthDays[month - 1]
             || (month == 2 && day == 29 && !leap))
             return "--today needs a date YYYY-MM-DD from 1970 on, got \"" + value + "\"";
         o.today = RunOptions::Date{year, month, day};
         return std::string();
     }},
    {"--autoplay", "MODE", "play the board through touches: hints (the stored solution) or random",
     [](RunOptions& o, const std::string& value) {
         if (value.empty())
             return std::string("--autoplay needs a mode (hints or random)");
         // Stored as given: a mode that is not one of those named in the help text gets past this
         // check.
         o.autoplay = value;
         return std::string();
     }},
    {"--autoplay-with", "INPUT", "the path --autoplay plays through: touch (default), keys or gamepad",
     [](RunOptions& o, const std::string& value) {
         if (value.empty())
             return std::string("--autoplay-with needs an input (touch, keys or gamepad)");
         o.autoplayWith = value;
         return std::string();
     }},
    {"--autoplay-steps", "K", "random actions per level before the next one (default 200)",
     [](RunOptions& o, const std::string& value) {
         const auto number = parseInt(value);
         // Zero is refused as well, so a stored count is at least 1.
         if (!number || *number <= 0)
             return "--autoplay-steps needs a number of actions, 1 or more, got \"" + value + "\"";
         o.autoplaySteps = *number;
         return std::string();
     }},
    {"--trace", "FILE", "write every board event to FILE as JSON lines",
     [](RunOptions& o, const std::string& value) {
         if (value.empty())
             return std::string("--trace needs a file name");
         o.traceFile = value;
         return std::string();
     }},
    {"--theme", "NAME", "show this theme, this run only (nothing is stored): classic or contrast, or its ID",
     [](RunOptions& o, const std::string& value) {
         if (value.empty())
             return std::string("--theme needs a theme name (classic or contrast) or ID");
         // Only an empty text is refused here, so a misspelt name is not noticed while the options
         // are parsed.
         o.themeName = value;
         return std::string();
     }},
    {"--language", "NAME", "show this language, this run only (nothing is stored): en, th, es or ja, or its ID",
     [](RunOptions& o, const std::string& value) {
         if (value.empty())
             return std::string("--language needs a language name (en, th, es or ja) or ID");
         o.languageName = value;
         return std::string();
     }},
    {"--input", "FILE",
     "play the taps, drags and keys of FILE at their game times, one JSON object a line:\n"
     "{\"t\": 2.5, \"tap\": [160, 240]}, {\"t\": 3, \"drag\": [[100, 200], [180, 200]]},\n"
     "{\"t\": 4, \"key\": \"back\"} (points in design points, y up)",
     [](RunOptions& o, const std::string& value) {
         if (value.empty())
             return std::string("--input needs a file name");
         // Just the name is kept; parsing the options does not open the script.
         o.inputFile = value;
         return std::string();
     }},
    {"--frame-times", "FILE",
     "write one CSV line per frame to FILE: the screen shown and the main thread's\n"
     "processor time for update, draw and present, and the frame's wall time, in ms",
     [](RunOptions& o, const std::string& value) {
         if (value.empty())
             return std::string("--frame-times needs a file name");
         o.frameTimesFile = value;
         return std::string();
     }},
    {"--verbose", nullptr, "echo the engine log (always kept in DATA-DIR/pelmora.log) on stderr",
     [](RunOptions& o, const std::string&) {
         o.verbose = true;
         return std::string();
     }},
    {"--timing", nullptr, "print when the first frame of the main menu was shown and how long shutdown took",
     [](RunOptions& o, const std::string&) {
         o.timing = true;
         return std::string();
     }},
    {"--audit", nullptr,
     "walk every screen in every theme and language, headless, at the --frame\n"
     "size (640x960 without it; only the --theme and --language given, when\n"
     "given), and list every theme or text lookup that finds nothing and every\n"
     "text or button off the screen or over another, untranslated text and\n"
     "screen the back key does not leave (status 1 if any)",
     [](RunOptions& o, const std::string&) {
         o.audit = true;
         // An audit implies --headless, which endSeconds() has to allow for.
         o.headless = true;
         return std::string();
     }},
    {"--help", nullptr, "show this text",
     [](RunOptions& o, const std::string&) {
         o.showHelp = true;
         return std::string();
     }},
    {"--version", nullptr, "show the version",
     [](RunOptions& o, const std::string&) {
         o.showVersion = true;
         return std::string();
     }},
};

// Names must match exactly, capitals included, and there are no shortened forms apart from -h.
// Gives null for an unknown name; otherwise the pointer is into the table and stays valid for the
// whole run.
const Option* findOption(std::string_view name)
{
    if (name == "-h")
        name = "--help";
    for (const Option& option : kOptions)
        if (name == option.name)
            return &option;
    return nullptr;
}

} // namespace

// Takes "800x600" or "800X600" and gives width and height, each from 1 to kMaxFrameSide. On
// failure it gives nothing and, if reason is not null, writes a text there that the caller can put
// its own prefix on.
std::optional<std::pair<int, int>> RunOptions::parseFrameSize(std::string_view text, std::string* reason)
{
    auto fail = [&](std::string why) -> std::optional<std::pair<int, int>> {
        if (reason)
            *reason = std::move(why);
        return std::nullopt;
    };
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return fail("frame size must be WIDTHxHEIGHT, got \"" + std::string(text) + "\"");
    // Splitting at the first x leaves "600x2" as the height of "800x600x2", which is no number and
    // fails. Spaces around either number are allowed, since parseInt() trims them.
    const auto width = parseInt(text.substr(0, x));
    const auto height = parseInt(text.substr(x + 1));
    if (!width || !height)
        return fail("frame size must be WIDTHxHEIGHT in whole pixels, got \"" + std::string(text) + "\"");
    // "-5x10" gets this far because parseInt() accepts the minus sign, so the message can show the
    // numbers as they were read.
    if (*width <= 0 || *height <= 0)
        return fail("frame size must be positive in both directions, got " + std::to_string(*width) + "x"
                    + std::to_string(*height));
    if (*width > kMaxFrameSide || *height > kMaxFrameSide)
        return fail("frame size " + std::to_string(*width) + "x" + std::to_string(*height)
                    + " is larger than the limit of " + std::to_string(kMaxFrameSide) + " pixels a side");
    return std::pair{*width, *height};
}

// Starts at 1 because argv[0] is the program's name. After an error the result still holds the
// options stored before it, so callers must look at ok() first.
RunOptions::ParseResult RunOptions::parse(int argc, const char* const* argv)
{
    ParseResult result;
    RunOptions& options = result.options;
    for (int i = 1; i < argc && result.ok(); ++i) {
        // A null entry is read as an empty text, which no option matches, so it ends in the
        // unknown option error.
        const std::string_view arg = argv[i] ? argv[i] : "";
        const auto [name, inlineValue] = splitInlineValue(arg);
        const Option* option = findOption(name);
        if (!option) {
            result.error = "unknown option \"" + std::string(arg) + "\"";
            break;
        }
        std::string value;
        if (!option->valueName) {
            // Even "--headless=" is refused, since an empty inline value is still a value.
            if (inlineValue) {
                result.error = "option " + std::string(option->name) + " takes no value";
                break;
            }
        } else if (inlineValue) {
            // The inline form takes any text, so a value that begins with two dashes has to be
            // given this way: "--out=--odd".
            value = std::string(*inlineValue);
        } else if (i + 1 < argc && argv[i + 1] && std::string_view(argv[i + 1]).rfind("--", 0) != 0) {
            // Moves the loop on as well, so the value is not read as the next option. One leading
            // dash is no hindrance: "--seed -5" reaches the option with "-5".
            value = argv[++i];
        } else {
            // A following option is never taken as the value: "--data-dir
            // --quit-after 1" is a mistake, not a folder named "--quit-after".
            result.error = "option " + std::string(option->name) + " needs a value (" + option->valueName + ")";
            // Says which option stood in the value's place; at the end of the command line there
            // is nothing to add.
            if (i + 1 < argc && argv[i + 1])
                result.error += ", got the option " + std::string(argv[i + 1]);
            break;
        }
        // An empty text from apply means the value was taken; any other text ends the loop.
        result.error = option->apply(options, value);
    }

    // Checked after the loop, so the clash is found in whichever order the two are given.
    if (result.ok() && options.level && !options.levelCode.empty())
        result.error = "--level and --level-code each open a level; give one of them";

    // Covers the last screenshot only, because an earlier one without a time was already refused
    // when the next --screenshot was read.
    if (result.ok() && !options.screenshots.empty() && options.screenshots.back().atSeconds == kNoTimeYet)
        result.error = "--screenshot " + options.screenshots.back().file + " needs --at SECONDS";

    // Done after the loop so that --out also applies to screenshots named before it. With "--out
    // shots", "a.png" becomes "shots/a.png" and "/tmp/a.png" stays as it is.
    if (result.ok() && !options.outDir.empty()) {
        std::string dir = options.outDir;
        if (dir.back() != '/')
            dir += '/';
        for (auto& shot : options.screenshots)
            if (!isAbsolute(shot.file))
                shot.file = dir + shot.file;
    }
    return result;
}

// The game time at which the run stops by itself, or nothing when no limit applies. runsHeadless
// says how the run really goes, while the member headless says what was asked for; they differ
// when no display could be opened. The order of the checks decides which rule wins, and
// --quit-after comes before all others.
std::optional<double> RunOptions::endSeconds(bool runsHeadless) const
{
    if (quitAfterSeconds)
        return quitAfterSeconds;
    // Has to come before the headless rule: --audit sets headless too, and the default limit would
    // cut the walk short.
    if (audit)
        return std::nullopt;
    // A demo, asked for or the default without a display, ends with its walkthrough.
    if (demo || (runsHeadless && !headless))
        return std::nullopt;
    // Only a run with --headless given, and neither a demo nor an audit, gets this far and takes
    // the default limit.
    if (runsHeadless)
        return kDefaultHeadlessSeconds;
    // A run in a window goes on until something else ends it.
    return std::nullopt;
}

// Lays the table out in two columns, with the option and its value name on the left and the help
// text from a fixed column on.
std::string RunOptions::usage(std::string_view program)
{
    constexpr std::size_t kHelpColumn = 27;
    std::string text = "usage: " + std::string(program) + " [options]\n";
    for (const Option& option : kOptions) {
        // Built piece by piece: g++ 12 warns falsely (-Wrestrict) on "x" + text.
        std::string left = "  ";
        left += option.name;
        if (option.valueName) {
            left += ' ';
            left += option.valueName;
        }
        // A left part that fills the column would touch the help text, so the help then starts on
        // a line of its own.
        if (left.size() >= kHelpColumn)
            left += '\n';
        // "  --out DIR" is 11 characters long and gets 16 spaces to reach column 27; after a line
        // break the full 27 are added.
        left.append(left.size() < kHelpColumn ? kHelpColumn - left.size() : kHelpColumn, ' ');
        std::string help = option.help;
        // Indents the further lines of a help text to the same column. The search goes on behind
        // each line break, and the inserted spaces hold none, so the loop ends.
        for (std::size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1))
            help.insert(at + 1, std::string(kHelpColumn, ' '));
        text += left + help + "\n";
    }
    text += "An error in the command line ends the program with status 2; a screenshot that could not be\n"
            "written or was never taken, a trace that could not be written, a skipped demo step, a level\n"
            "code that cannot be read, another game on the data folder or no readable theme ends it with\n"
            "status 1; SIGTERM or SIGINT ends it after saving, with status 128 + the signal's number.\n";
    return text;
}

} // namespace pe
