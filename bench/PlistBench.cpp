// Property-list reading speed on a generated 1 MB theme-like file.
//
//   PlistBench [--plist=FILE] [--write-plist=FILE] [benchmark flags]
//
// --write-plist writes the generated file and exits (bench/plist_side_by_side.py
// uses it so that Python's plistlib reads exactly the same bytes); --plist
// measures an existing file instead of generating one.

#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// A lower bound, not an exact size: themeLikePlist adds whole screens until the XML is at least
// this long.
constexpr std::size_t kTargetBytes = 1024 * 1024;

// Set by main before the benchmarks run; each of them takes its input from here.
std::string g_plistPath;

// printf-style text; keeps the generator free of long operator+ chains.
template <typename... Args>
std::string format(const char* pattern, Args... args)
{
    // snprintf cuts longer text to 127 characters and the terminator, so patterns used here must
    // stay short.
    char text[128];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

std::string hexColour(unsigned seed)
{
    char text[9];
    // Unsigned multiplication wraps, which spreads neighbouring seeds over the whole range: seed 1
    // gives 9E3779B1 and seed 2 gives 3C6EF362. Eight digits and the terminator fill the nine
    // bytes exactly.
    std::snprintf(text, sizeof text, "%08X", seed * 2654435761u);
    return text;
}

// Builds one node purely from its two numbers, with no random source, so every run generates the
// same tree. The differing moduli keep the fields from repeating in step.
pe::Value component(unsigned screen, unsigned index)
{
    // The caller keeps index below 40, less than the factor 131, so no two components share a seed
    // or a name: screen 0 ends at 39 and screen 1 starts at 131.
    const unsigned seed = screen * 131 + index;
    pe::ValueDictionary frames;
    frames.set("Normal", pe::Value(format("btn_%u_normal.png", index % 17)));
    frames.set("Selected", pe::Value(format("btn_%u_selected.png", index % 17)));
    frames.set("Disabled", pe::Value(format("btn_%u_disabled.png", index % 17)));

    pe::ValueDictionary label;
    // Every fifth text is Thai, so the reader and writer also meet multi-byte UTF-8.
    label.set("Text", pe::Value(index % 5 == 0 ? "เล่นอีกครั้ง" : format("LEVEL_%u", seed)));
    label.set("Font", pe::Value(index % 2 ? "fonts/Display.ttf" : "system:Sans"));
    label.set("FontSize", pe::Value::real(12.0 + index % 9 * 1.5));
    label.set("Color", pe::Value(hexColour(seed)));
    label.set("StrokeColor", pe::Value(hexColour(seed + 7)));
    label.set("StrokeSize", pe::Value::integer(index % 3));
    label.set("Shadow", pe::Value::boolean(index % 4 == 0));

    pe::ValueDictionary node;
    node.set("Name", pe::Value(format("component_%u", seed)));
    node.set("Type", pe::Value(index % 3 == 0 ? "Button" : index % 3 == 1 ? "Sprite" : "Label"));
    // For example, seed 131 gives {131,437}, since 917 % 480 is 437.
    node.set("Position", pe::Value(format("{%u,%u}", seed % 320, seed * 7 % 480)));
    node.set("AnchorPoint", pe::Value(index % 2 ? "{0.5,0.5}" : "bottom-left"));
    node.set("Scale", pe::Value::real(0.25 * (1 + index % 8)));
    node.set("Rotation", pe::Value::real(index % 7 * 15.0));
    // The cast to a signed type must come before the subtraction, because unsigned arithmetic
    // would wrap below zero. The result runs from -5 to 5.
    node.set("ZOrder", pe::Value::integer(static_cast<std::int64_t>(index % 11) - 5));
    node.set("Visible", pe::Value::boolean(index % 9 != 0));
    node.set("Opacity", pe::Value::integer(128 + index % 128));
    node.set("Color", pe::Value(hexColour(seed + 3)));
    node.set("Frames", pe::Value(std::move(frames)));
    node.set("Label", pe::Value(std::move(label)));
    return pe::Value(std::move(node));
}

// Screens of component trees, colours, sounds and texture lists, grown until
// the written file reaches about 1 MB.
std::string themeLikePlist()
{
    pe::ValueDictionary root;
    pe::Value::Array textures;
    for (int i = 0; i < 24; ++i) {
        textures.emplace_back(format("sheets/theme_sheet_%d", i));
    }
    root.set("Textures", pe::Value(std::move(textures)));
    pe::ValueDictionary sounds;
    for (int i = 0; i < 40; ++i) {
        sounds.set(format("SOUND_%d", i), pe::Value(format("sounds/effect_%d.ogg", i)));
    }
    root.set("Sounds", pe::Value(std::move(sounds)));

    pe::ValueDictionary screens;
    std::string xml;
    // Has no end condition of its own; the size check inside is the way out, with abort for a tree
    // that cannot be written.
    for (unsigned screen = 0;; ++screen) {
        pe::Value::Array components;
        for (unsigned index = 0; index < 40; ++index) {
            components.push_back(component(screen, index));
        }
        pe::ValueDictionary entry;
        entry.set("Background", pe::Value(hexColour(screen)));
        entry.set("Components", pe::Value(std::move(components)));
        screens.set("Screen" + std::to_string(screen), pe::Value(std::move(entry)));
        // Passes a copy, not a move, because screens keeps growing in later rounds.
        root.set("Screens", pe::Value(screens));
        // Writes the whole tree again after each screen, so the size tested is that of the
        // complete document. The repeated work happens before any benchmark is timed.
        if (!pe::PlistWriter::toXml(pe::Value(root), xml)) {
            std::abort();
        }
        if (xml.size() >= kTargetBytes) {
            return xml;
        }
    }
}

void BM_ReadPlistFile(benchmark::State& state)
{
    std::string contents;
    // This untimed read checks that the file can be opened and supplies the byte count for the
    // throughput. The timed loop goes back to the path, so file access is part of its result.
    if (!pe::FileUtils::getInstance().readFile(g_plistPath, contents)) {
        state.SkipWithError("cannot read the property list");
        return;
    }
    for (auto _ : state) {
        pe::Value value = pe::PlistReader::readFile(g_plistPath);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * contents.size()));
}
BENCHMARK(BM_ReadPlistFile)->Unit(benchmark::kMillisecond);

void BM_ReadPlistBuffer(benchmark::State& state)
{
    std::string contents;
    if (!pe::FileUtils::getInstance().readFile(g_plistPath, contents)) {
        state.SkipWithError("cannot read the property list");
        return;
    }
    for (auto _ : state) {
        // Parses the text already in memory; the gap to BM_ReadPlistFile is the cost of getting at
        // the file.
        pe::Value value = pe::PlistReader::readBuffer(contents);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * contents.size()));
}
BENCHMARK(BM_ReadPlistBuffer)->Unit(benchmark::kMillisecond);

void BM_WritePlist(benchmark::State& state)
{
    // Parsed once outside the loop, so only the writing is timed.
    const pe::Value value = pe::PlistReader::readFile(g_plistPath);
    std::string xml;
    for (auto _ : state) {
        if (!pe::PlistWriter::toXml(value, xml)) {
            state.SkipWithError("the property list cannot be written");
            return;
        }
        benchmark::DoNotOptimize(xml.data());
    }
    // Counts the bytes of XML produced, taken from the last iteration, not the size of the input
    // file, which may be formatted differently.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_WritePlist)->Unit(benchmark::kMillisecond);

// Matches flag as a prefix, with its equals sign included, and stores what follows: "--plist=a"
// yields "a". An argument shorter than the flag simply fails to match, and value is then left
// untouched.
bool takeFlag(std::string_view argument, std::string_view flag, std::string& value)
{
    if (argument.substr(0, flag.size()) != flag) {
        return false;
    }
    value = std::string(argument.substr(flag.size()));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string writePath;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        // Our own flags are held back because the benchmark library would reject them as
        // unrecognised. argv[0] matches neither and so stays first in rest, where the library
        // expects the program name.
        if (!takeFlag(argv[i], "--plist=", g_plistPath) && !takeFlag(argv[i], "--write-plist=", writePath)) {
            rest.push_back(argv[i]);
        }
    }
    if (!writePath.empty()) {
        // Resolves a relative path against the current working directory before FileUtils sees it.
        const std::string target = std::filesystem::absolute(writePath).string();
        return pe::FileUtils::getInstance().writeStringToFile(themeLikePlist(), target) ? 0 : 1;
    }
    std::string temporaryFolder;
    if (g_plistPath.empty()) {
        temporaryFolder = (std::filesystem::temp_directory_path() / "pelmora-plistbench-XXXXXX").string();
        if (!::mkdtemp(temporaryFolder.data())) {
            std::perror("mkdtemp");
            return 1;
        }
        g_plistPath = temporaryFolder + "/theme.plist";
        if (!pe::FileUtils::getInstance().writeStringToFile(themeLikePlist(), g_plistPath)) {
            return 1;
        }
    } else {
        g_plistPath = std::filesystem::absolute(g_plistPath).string();
    }
    int restCount = static_cast<int>(rest.size());
    // Removes the flags the library knows from rest and lowers restCount, so whatever remains
    // after the program name is unknown and ends the run with status 1.
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The name is empty when --plist was given, so a file supplied by the user is not deleted.
    if (!temporaryFolder.empty()) {
        std::filesystem::remove_all(temporaryFolder);
    }
    return 0;
}
