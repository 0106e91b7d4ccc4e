// The pelmora program: reads the command line, points the file utilities at
// the data and asset folders asked for, and runs the application.
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/platform/Application.h"
#include "engine/platform/RunOptions.h"
#include "game/app/AppDelegate.h"
#include "game/app/ApplicationManager.h"
#include "game/app/CustomDirector.h"
#include "game/app/SceneRegistry.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// File utilities take a relative name as one to look up below their folders,
// so folders given on the command line are made absolute first.
std::string absoluteFolder(const std::string& folder)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    return error ? folder : absolute.lexically_normal().string();
}

// An installed program reads its assets from share/pelmora/assets beside its
// bin folder; a program run from the build tree has none there and keeps the
// build's own asset folders. Empty when not installed.
std::string installedAssetFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const std::filesystem::path assets = program.parent_path().parent_path() / "share" / "pelmora" / "assets";
    return std::filesystem::is_directory(assets, error) ? assets.string() : std::string();
}

// The version text of the shipped application description.
std::string shippedVersionText()
{
    const pe::Value description = pe::PlistReader::readFile(ApplicationManager::kApplicationFile);
    return versionInfoText(description["AppInfos"]);
}

} // namespace

int main(int argc, char** argv)
{
    const char* program = argc > 0 ? argv[0] : "pelmora";
    const pe::RunOptions::ParseResult parsed = pe::RunOptions::parse(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s: %s\n%s", program, parsed.error.c_str(), pe::RunOptions::usage(program).c_str());
        return pe::RunOptions::kUsageExitStatus;
    }
    const pe::RunOptions& options = parsed.options;
    if (options.showHelp) {
        std::fputs(pe::RunOptions::usage(program).c_str(), stdout);
        return 0;
    }

    pe::FileUtils& files = pe::FileUtils::getInstance();
    if (const std::string installed = installedAssetFolder(); !installed.empty())
        files.setResourceRoots({installed});
    if (!options.assetsDir.empty()) {
        std::vector<std::string> roots = files.getResourceRoots();
        roots.insert(roots.begin(), absoluteFolder(options.assetsDir));
        files.setResourceRoots(std::move(roots));
    }
    if (options.showVersion) {
        std::printf("%s\n", shippedVersionText().c_str());
        return 0;
    }
    if (options.sceneName == "help") {
        std::fputs(SceneRegistry::listText().c_str(), stdout);
        return 0;
    }
    if (!options.sceneName.empty() && !SceneRegistry::find(options.sceneName)) {
        std::fprintf(stderr, "%s: no scene named \"%s\"\n%s", program, options.sceneName.c_str(),
                     SceneRegistry::listText().c_str());
        return pe::RunOptions::kUsageExitStatus;
    }
    if (!options.dataDir.empty())
        files.setWritablePath(absoluteFolder(options.dataDir));

    // Installed before anything asks for the scene manager.
    CustomDirector::getInstance();
    AppDelegate delegate;
    pe::Application application(delegate, options);
    return application.run();
}
