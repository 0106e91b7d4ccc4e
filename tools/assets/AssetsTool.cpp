/*
 * Dispatches the first argument to one command and turns the outcome into the process's exit
 * status. Each command receives the whole argument vector, so its own name is args[0] and its
 * operands begin at args[1]. Problems go to err, except the findings of a theme check, which are
 * that command's result and go to out. The merge, sound, music and icon commands finish reading
 * and computing before they create the output's folder and write, so bad input stops them before
 * the old output is touched.
 */
#include "AssetsTool.h"

#include "AudioFileWriter.h"
#include "ColourVision.h"
#include "PlistMerger.h"
#include "SoundScore.h"
#include "SpriteSheetBuilder.h"
#include "SvgRenderer.h"
#include "Synthesizer.h"
#include "ThemeChecker.h"

#include "engine/io/PlistWriter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace assets {

namespace {

constexpr const char* kUsage = "usage: pelmora-assets merge OUT.plist FRAGMENT.plist...\n"
                               "       pelmora-assets sheet NAME OUT_ROOT CACHE_DIR WHITE_FRAME SOURCE.svg...\n"
                               "       pelmora-assets sound OUT.wav SCORE.txt\n"
                               "       pelmora-assets music OUT.ogg SCORE.txt\n"
                               "       pelmora-assets check THEME.plist [ASSET_ROOT...] [--pending SCREEN]...\n"
                               "       pelmora-assets icon OUT.png ICON.svg SCALE\n";

// Returns the status as well as printing, so a command can leave with "return usage(err)".
int usage(std::ostream& err)
{
    err << kUsage;
    return 2;
}

// Judges success by the error code and not by what create_directories returns, since that is false
// also when the folder already exists. A bare file name such as "OUT.png" has an empty parent:
// nothing is created and the call succeeds.
bool makeParentFolder(const std::string& file, std::ostream& err)
{
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    if (ec) {
        err << "pelmora-assets: cannot create " << parent.string() << ": " << ec.message() << "\n";
        return false;
    }
    return true;
}

int merge(const std::vector<std::string>& args, std::ostream& err)
{
    // The command, the output and at least one fragment.
    if (args.size() < 3)
        return usage(err);
    const std::string& output = args[1];
    PlistMerger merger;
    for (std::size_t i = 2; i < args.size(); ++i)
        merger.addFragment(args[i]);
    // Looked at only after the last fragment has been added, so one run can report problems from
    // several fragments. Any error ends the command before the output is written.
    if (!merger.errors().empty()) {
        for (const std::string& e : merger.errors())
            err << "pelmora-assets: " << e << "\n";
        return 1;
    }
    if (!makeParentFolder(output, err))
        return 1;
    if (!pe::PlistWriter::writeFile(merger.result(), output)) {
        err << "pelmora-assets: cannot write " << output << "\n";
        return 1;
    }
    return 0;
}

int sheet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() < 5)
        return usage(err);
    SpriteSheetBuilder::Options options;
    options.name = args[1];
    options.outRoot = args[2];
    options.cacheDir = args[3];
    options.whiteFrameName = args[4];
    // The size check above guarantees that begin() + 5 does not pass the end.
    options.sources.assign(args.begin() + 5, args.end());
    std::vector<std::string> errors;
    if (!SpriteSheetBuilder::build(options, errors)) {
        for (const std::string& e : errors)
            err << "pelmora-assets: " << e << "\n";
        return 1;
    }
    out << "pelmora-assets: sheet " << options.name << ": " << options.sources.size() << " sprites, "
        << SpriteSheetBuilder::renderedCount() << " pictures drawn\n";
    return 0;
}

// sound (WAV) or music (Ogg Vorbis) from a score.
int synthesize(const std::vector<std::string>& args, bool music, std::ostream& err)
{
    if (args.size() != 3)
        return usage(err);
    const std::string& output = args[1];
    const std::string& source = args[2];
    // Binary mode hands the parser the file's bytes as they are, with no line-end translation by
    // the platform.
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        err << "pelmora-assets: cannot read " << source << "\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    SoundScore score;
    std::vector<std::string> errors;
    if (!SoundScore::parse(text.str(), score, errors)) {
        for (const std::string& e : errors)
            err << "pelmora-assets: " << source << ": " << e << "\n";
        return 1;
    }
    // Rendering comes before the folder is made, so a score that fails to parse leaves no empty
    // folder behind.
    const std::vector<float> samples = Synthesizer::render(score);
    if (!makeParentFolder(output, err))
        return 1;
    // Both writers must be told the rate the samples were rendered at; another number would change
    // the pitch and length of the sound.
    const bool written = music ? AudioFileWriter::writeOgg(output, samples, Synthesizer::kSampleRate)
                               : AudioFileWriter::writeWav(output, samples, Synthesizer::kSampleRate);
    if (!written) {
        err << "pelmora-assets: cannot write " << output << "\n";
        return 1;
    }
    return 0;
}

// The colour-vision check of a theme: the smallest difference it finds,
// and a problem line for each pair too close in colour without a mark.
// Returns the number of problems.
std::size_t checkColourVision(const std::string& theme, const std::vector<std::string>& roots, std::ostream& out)
{
    // A fault means that no pair was compared. It counts as one problem so that a theme which
    // could not be examined fails the check instead of passing with nothing found.
    const ColourVisionCheck::Report report = ColourVisionCheck::check(theme, roots);
    if (!report.fault.empty()) {
        out << theme << ": colour vision: " << report.fault << "\n";
        return 1;
    }
    std::size_t problems = 0;
    char line[256];
    for (const ColourVisionCheck::Pair& pair : report.pairs) {
        if (pair.passes())
            continue;
        std::snprintf(line, sizeof line,
                      "%s: colour vision: %s and %s differ by %.1f under %s (at least %.0f) and share their mark "
                      "(%.0f%% of it differs, at least %.0f%%)\n",
                      theme.c_str(), pair.first.c_str(), pair.second.c_str(), pair.difference,
                      colourvision::visionName(pair.vision), ColourVisionCheck::kMinDifference,
                      pair.markDifference * 100.0, ColourVisionCheck::kMinMarkDifference * 100.0);
        out << line;
        ++problems;
    }
    // Printed even when all pairs pass, to show how much room the theme has left; it adds nothing
    // to the count. There is no smallest pair when the report has no pairs.
    if (const ColourVisionCheck::Pair* smallest = report.smallest()) {
        std::snprintf(line, sizeof line,
                      "colour vision: %s: smallest difference %.1f (CIEDE2000), %s and %s under %s%s\n", theme.c_str(),
                      smallest->difference, smallest->first.c_str(), smallest->second.c_str(),
                      colourvision::visionName(smallest->vision), smallest->passes() ? "" : " (without a mark)");
        out << line;
    }
    return problems;
}

// Checks a built theme file; the asset roots default to the folder above
// the theme file's folder (where a build puts themes/).
int check(const std::vector<std::string>& args, std::ostream& out)
{
    // The dispatcher calls this only with two or more arguments, so args[1] exists.
    const std::string& theme = args[1];
    std::vector<std::string> roots, pending;
    for (std::size_t i = 2; i < args.size(); ++i) {
        // The inner ++i consumes the screen name, which would otherwise be taken for an asset root
        // on the next turn.
        if (args[i] == "--pending" && i + 1 < args.size())
            pending.push_back(args[++i]);
        else
            roots.push_back(args[i]);
    }
    // For example "out/themes/classic.plist" gives "out/themes" and then "out".
    if (roots.empty())
        roots.push_back(std::filesystem::path(theme).parent_path().parent_path().string());
    // The property-list reader takes relative names as names on its search paths.
    for (std::string& root : roots) {
        // The overload with an error code is chosen because it reports a failure there instead of
        // throwing a filesystem error.
        std::error_code ignored;
        root = std::filesystem::absolute(root, ignored).string();
    }
    std::size_t problems = 0, pendingCount = 0;
    for (const ThemeChecker::Finding& f : ThemeChecker::check(theme, roots, pending)) {
        out << theme << ":" << f.line << ": " << (f.pending ? "pending: " : "") << f.message << "\n";
        // The conditional picks one of the two counters itself, not a copy, so the increment lands
        // on it. Pending findings are printed and counted but leave the exit status alone.
        ++(f.pending ? pendingCount : problems);
    }
    problems += checkColourVision(theme, roots, out);
    out << "check: " << theme << ": " << problems << (problems == 1 ? " problem" : " problems");
    if (pendingCount > 0)
        out << ", " << pendingCount << " keys pending";
    out << "\n";
    return problems == 0 ? 0 : 1;
}

// One SVG drawn at a whole-number scale into a PNG: the desktop icons.
int icon(const std::vector<std::string>& args, std::ostream& err)
{
    constexpr int kMaxScale = 16;
    // A wrong number of arguments becomes scale 0, and atoi also gives 0 for text without a
    // leading number, so the range check below sends both cases to the usage text.
    const int scale = args.size() == 4 ? std::atoi(args[3].c_str()) : 0;
    if (scale < 1 || scale > kMaxScale)
        return usage(err);
    PixelImage image;
    std::string error;
    if (!SvgRenderer::render(args[2], scale, image, error)) {
        err << "pelmora-assets: " << args[2] << ": " << error << "\n";
        return 1;
    }
    if (!makeParentFolder(args[1], err))
        return 1;
    if (!image.writePng(args[1])) {
        err << "pelmora-assets: cannot write " << args[1] << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int runAssetsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.empty())
        return usage(err);
    if (args[0] == "merge")
        return merge(args, err);
    if (args[0] == "sheet")
        return sheet(args, out, err);
    // A check without a theme file matches no branch and reaches the usage text at the end.
    if (args[0] == "check" && args.size() >= 2)
        return check(args, out);
    // The two commands differ only in the file format written, so the flag is all that synthesize
    // needs to know.
    if (args[0] == "sound" || args[0] == "music")
        return synthesize(args, args[0] == "music", err);
    if (args[0] == "icon")
        return icon(args, err);
    return usage(err);
}

} // namespace assets
