#include "engine/platform/RunOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace pe {

namespace {

// Splits "--name=value" into name and value; a plain "--name" has no value.
std::pair<std::string_view, std::optional<std::string_view>> splitInlineValue(std::string_view arg)
{
    if (arg.rfind("--", 0) != 0) return {arg, std::nullopt};
    const auto eq = arg.find('=');
    if (eq == std::string_view::npos) return {arg, std::nullopt};
    return {arg.substr(0, eq), arg.substr(eq + 1)};
}

std::optional<int> parsePositiveInt(std::string_view text)
{
    int value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin == end) return std::nullopt;
    // from_chars accepts a leading '-', so a negative side reaches the range
    // check below and gets the "must be positive" message.
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<double> parseSeconds(std::string_view text)
{
    const std::string copy(text);
    if (copy.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value) || value < 0.0) return std::nullopt;
    return value;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

} // namespace

std::optional<std::pair<int, int>> RunOptions::parseFrameSize(std::string_view text, std::string* reason)
{
    auto fail = [&](std::string why) -> std::optional<std::pair<int, int>> {
        if (reason) *reason = std::move(why);
        return std::nullopt;
    };
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return fail("frame size must be WIDTHxHEIGHT, got \"" + std::string(text) + "\"");
    const auto width = parsePositiveInt(text.substr(0, x));
    const auto height = parsePositiveInt(text.substr(x + 1));
    if (!width || !height)
        return fail("frame size must be WIDTHxHEIGHT in whole pixels, got \"" + std::string(text) + "\"");
    if (*width <= 0 || *height <= 0)
        return fail("frame size must be positive in both directions, got " + std::to_string(*width) + "x"
                    + std::to_string(*height));
    if (*width > kMaxFrameSide || *height > kMaxFrameSide)
        return fail("frame size " + std::to_string(*width) + "x" + std::to_string(*height)
                    + " is larger than the limit of " + std::to_string(kMaxFrameSide) + " pixels a side");
    return std::pair{*width, *height};
}

RunOptions::ParseResult RunOptions::parse(int argc, const char* const* argv)
{
    ParseResult result;
    RunOptions& options = result.options;
    // A --screenshot waits for its --at before another one may start.
    bool screenshotWaitsForTime = false;

    for (int i = 1; i < argc && result.ok(); ++i) {
        const std::string_view arg = argv[i] ? argv[i] : "";
        const auto split = splitInlineValue(arg);
        const std::string_view name = split.first;
        const std::optional<std::string_view> inlineValue = split.second;

        auto takesValue = [&](std::string_view option) { return name == option; };
        // The option's value: after '=' or the next argument.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return std::string(*inlineValue);
            if (i + 1 < argc && argv[i + 1]) return std::string(argv[++i]);
            result.error = "option " + std::string(name) + " needs a value";
            return std::nullopt;
        };
        auto flag = [&](std::string_view option) {
            if (name != option) return false;
            if (inlineValue) result.error = "option " + std::string(option) + " takes no value";
            return true;
        };

        if (flag("--headless")) {
            options.headless = true;
        } else if (flag("--help") || flag("-h")) {
            options.showHelp = true;
        } else if (flag("--version")) {
            options.showVersion = true;
        } else if (takesValue("--frame")) {
            const auto text = value();
            if (!text) break;
            std::string reason;
            const auto size = parseFrameSize(*text, &reason);
            if (!size) {
                result.error = "--frame: " + reason;
                break;
            }
            options.frameWidth = size->first;
            options.frameHeight = size->second;
            options.frameSizeGiven = true;
        } else if (takesValue("--data-dir")) {
            const auto text = value();
            if (text) options.dataDir = *text;
        } else if (takesValue("--assets")) {
            const auto text = value();
            if (text) options.assetsDir = *text;
        } else if (takesValue("--out")) {
            const auto text = value();
            if (text) options.outDir = *text;
        } else if (takesValue("--screenshot")) {
            if (screenshotWaitsForTime) {
                result.error = "--screenshot " + options.screenshots.back().file + " needs --at SECONDS";
                break;
            }
            const auto text = value();
            if (!text) break;
            if (text->empty()) {
                result.error = "--screenshot needs a file name";
                break;
            }
            options.screenshots.push_back({*text, 0.0});
            screenshotWaitsForTime = true;
        } else if (takesValue("--at")) {
            if (!screenshotWaitsForTime) {
                result.error = "--at must follow --screenshot FILE";
                break;
            }
            const auto text = value();
            if (!text) break;
            const auto seconds = parseSeconds(*text);
            if (!seconds) {
                result.error = "--at needs a time in seconds, 0 or more, got \"" + *text + "\"";
                break;
            }
            options.screenshots.back().atSeconds = *seconds;
            screenshotWaitsForTime = false;
        } else if (takesValue("--scene")) {
            const auto text = value();
            if (!text) break;
            if (text->empty()) {
                result.error = "--scene needs a scene name (--scene help lists them)";
                break;
            }
            options.sceneName = *text;
        } else if (takesValue("--quit-after")) {
            const auto text = value();
            if (!text) break;
            const auto seconds = parseSeconds(*text);
            if (!seconds) {
                result.error = "--quit-after needs a time in seconds, 0 or more, got \"" + *text + "\"";
                break;
            }
            options.quitAfterSeconds = *seconds;
        } else {
            result.error = "unknown option \"" + std::string(arg) + "\"";
        }
    }

    if (result.ok() && screenshotWaitsForTime)
        result.error = "--screenshot " + options.screenshots.back().file + " needs --at SECONDS";

    if (result.ok() && !options.outDir.empty()) {
        std::string dir = options.outDir;
        if (dir.back() != '/') dir += '/';
        for (auto& shot : options.screenshots)
            if (!isAbsolute(shot.file)) shot.file = dir + shot.file;
    }
    return result;
}

std::string RunOptions::usage(std::string_view program)
{
    std::string text = "usage: " + std::string(program) + " [options]\n";
    text += "  --headless               draw off-screen, without a window (the default when no display opens)\n"
            "  --frame WxH              frame size in pixels (default 640x960)\n"
            "  --data-dir DIR           writable directory for settings and the level database\n"
            "  --assets DIR             asset root searched before the built-in ones\n"
            "  --screenshot FILE --at SECONDS\n"
            "                           write a PNG of the frame shown at that time (repeatable)\n"
            "  --quit-after SECONDS     stop after that much game time\n"
            "  --out DIR                folder for screenshots given with relative names\n"
            "  --scene NAME             open that scene after start-up (--scene help lists the names)\n"
            "  --help                   show this text\n"
            "  --version                show the version\n";
    return text;
}

} // namespace pe
