#include "layout/IncludeLayers.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>

namespace pe::test {
namespace {

namespace fs = std::filesystem;

// Where a quoted include lands, relative to src/ when it is inside it, or
// relative to the root with a leading "../" path otherwise; empty when it
// names nothing on disk (a system header in quotes, a generated file).
std::optional<fs::path> resolve(const fs::path& root, const fs::path& includer, const std::string& name)
{
    const fs::path src = root / "src";
    for (const fs::path& base : {src, includer.parent_path(), root}) {
        const fs::path candidate = (base / name).lexically_normal();
        if (fs::is_regular_file(candidate)) {
            // Relative to src, root/src/engine/base/Ref.h becomes engine/base/Ref.h and
            // root/tools/levels/X.h becomes ../tools/levels/X.h; the leading .. is what marks a
            // file outside src to the caller.
            return candidate.lexically_relative(src);
        }
    }
    // A tools header resolves from the tools folder itself ("levels/X.h").
    const fs::path tool = (root / "tools" / name).lexically_normal();
    if (fs::is_regular_file(tool)) {
        return tool.lexically_relative(src);
    }
    return std::nullopt;
}

// The first path element ("engine", "game"), and the second one, the floor
// folder, for files below it.
std::string area(const fs::path& relative)
{
    auto it = relative.begin();
    return it == relative.end() ? std::string() : it->string();
}

std::string floorFolder(const fs::path& relative)
{
    auto it = relative.begin();
    if (it == relative.end()) {
        return {};
    }
    ++it;
    // A file directly in engine/ or game/ belongs to no floor.
    if (it == relative.end() || std::next(it) == relative.end()) {
        return {};
    }
    return it->string();
}

int floorOf(const std::vector<std::string>& floors, const std::string& folder)
{
    const auto found = std::find(floors.begin(), floors.end(), folder);
    return found == floors.end() ? -1 : static_cast<int>(found - floors.begin());
}

} // namespace

std::vector<IncludeFault> findIncludeFaults(const fs::path& root, const std::vector<std::string>& engineFloors,
                                            const std::vector<std::string>& gameFloors)
{
    std::vector<IncludeFault> faults;
    const fs::path src = root / "src";
    if (!fs::is_directory(src)) {
        faults.push_back({src.string(), 0, "", "no source folder"});
        return faults;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end()); // reports in a stable order

    const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const fs::path& file : files) {
        const fs::path relative = file.lexically_relative(src);
        const std::string shown = (fs::path("src") / relative).string();
        const std::string from = area(relative);
        const bool layered = from == "engine" || from == "game";
        const std::vector<std::string>& floors = from == "game" ? gameFloors : engineFloors;
        const std::string folder = layered ? floorFolder(relative) : std::string();
        const int floor = floorOf(floors, folder);
        if (!folder.empty() && floor < 0) {
            faults.push_back({shown, 0, "", "src/" + from + "/" + folder + " is not one of the " + from + "'s floors"});
        }
        std::ifstream in(file);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            std::smatch match;
            if (!std::regex_search(line, match, includeLine)) {
                continue;
            }
            const std::string name = match[1];
            const std::optional<fs::path> target = resolve(root, file, name);
            if (!target) {
                continue;
            }
            const std::string targetArea = area(*target);
            if (targetArea == "..") {
                faults.push_back({shown, number, name, "src includes a file outside src (tools or elsewhere)"});
                continue;
            }
            if (!layered) {
                continue;
            }
            if (from == "engine" && targetArea == "game") {
                faults.push_back({shown, number, name, "src/engine includes src/game"});
                continue;
            }
            if (targetArea != from) {
                continue; // the game on the engine: every game floor stands on the whole engine
            }
            const std::string targetFolder = floorFolder(*target);
            const int targetFloor = floorOf(floors, targetFolder);
            if (floor >= 0 && targetFloor > floor) {
                faults.push_back({shown, number, name,
                                  "src/" + from + "/" + folder + " includes src/" + from + "/" + targetFolder
                                      + ", a floor above it"});
            }
        }
    }
    return faults;
}

} // namespace pe::test
