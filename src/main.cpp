// The pelmora program: reads the command line, points the file utilities at
// the data and asset folders asked for, and runs the application.
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/LogFile.h"
#include "engine/io/PlistReader.h"
#include "engine/io/SaveWriter.h"
#include "engine/platform/Application.h"
#include "engine/platform/FrameRecorder.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/RunOptions.h"
#include "game/app/AppDelegate.h"
#include "game/app/ApplicationManager.h"
#include "game/app/Splash.h"
#include "game/board/BoardTrace.h"
#include "game/control/GeneratedLevels.h"
#include "game/control/UserLevels.h"
#include "game/data/DataLevel.h"
#include "game/drive/BoardAutoplay.h"
#include "game/drive/SceneRegistry.h"
#include "game/drive/ScreenAudit.h"
#include "game/drive/ScreenName.h"
#include "game/drive/SessionTrace.h"
#include "game/drive/StartupTiming.h"
#include "game/services/RunLook.h"
#include "game/ui/CustomDirector.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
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

// The asset folder an installed program reads, share/pelmora/assets beside
// its bin folder; empty for the program in the build tree it was built in,
// which reads that tree's asset folders. An installed program never falls
// back to a build tree: it may be gone, or hold another version.
std::string installedAssetFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const std::filesystem::path built = std::filesystem::weakly_canonical(PELMORA_BUILD_DIR, error);
    if (!error && std::filesystem::equivalent(program.parent_path(), built, error))
        return {};
    return (program.parent_path().parent_path() / "share" / "pelmora" / "assets").string();
}

// Empty when folder is an existing folder; otherwise what is wrong with it.
std::string folderProblem(const std::string& folder)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (!std::filesystem::exists(status))
        return "no such folder";
    return std::filesystem::is_directory(status) ? std::string() : "not a folder";
}

// Why the data folder cannot be written, or empty when it can: the first
// component of its path that is a file or a link to nothing, or what the
// system says about the folder itself.
std::string dataFolderProblem(const std::string& folder)
{
    std::string prefix;
    std::size_t from = 0;
    while (from < folder.size()) {
        const std::size_t slash = folder.find('/', from + 1);
        prefix = folder.substr(0, slash == std::string::npos ? folder.size() : slash);
        from = slash == std::string::npos ? folder.size() : slash;
        if (prefix.empty() || prefix == "/")
            continue;
        struct stat entry {};
        if (::lstat(prefix.c_str(), &entry) != 0)
            return errno == ENOENT ? prefix + " does not exist and cannot be created"
                                   : prefix + ": " + std::strerror(errno);
        struct stat target {};
        if (S_ISLNK(entry.st_mode) && ::stat(prefix.c_str(), &target) != 0)
            return prefix + " is a symbolic link to something that does not exist";
        if (!S_ISLNK(entry.st_mode) && !S_ISDIR(entry.st_mode))
            return prefix + " is a file, not a folder";
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return std::strerror(errno);
    return {};
}

// Whether the level database (or the player's own levels) holds a level of
// that id that a board can lay out.
bool isPlayableLevel(int id)
{
    // Daily puzzles and endless levels are made at start-up when asked for.
    if (id > 0 && GeneratedLevels::isGeneratedId(static_cast<std::uint32_t>(id)))
        return true;
    // The player's own levels are read from their file.
    if (id > 0 && UserLevels::isUserId(static_cast<std::uint32_t>(id)))
        return UserLevels::getInstance().find(static_cast<std::uint32_t>(id)).has_value();
    _Level_Data_ level;
    if (!DataLevel().getLevelDataFromDB(id, level))
        return false;
    return DataLevel::isLevelDataPlayable(level);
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
    if (const std::string installed = installedAssetFolder(); !installed.empty()) {
        if (const std::string problem = folderProblem(installed); !problem.empty()) {
            std::fprintf(stderr, "%s: the game's asset folder %s: %s (reinstall the game)\n", program,
                         installed.c_str(), problem.c_str());
            return 1;
        }
        files.setResourceRoots({installed});
    }
    if (!options.assetsDir.empty()) {
        const std::string folder = absoluteFolder(options.assetsDir);
        if (const std::string problem = folderProblem(folder); !problem.empty()) {
            std::fprintf(stderr, "%s: --assets %s: %s\n", program, options.assetsDir.c_str(), problem.c_str());
            return pe::RunOptions::kUsageExitStatus;
        }
        std::vector<std::string> roots = files.getResourceRoots();
        roots.insert(roots.begin(), folder);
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

    // The engine log goes to a file in the writable directory (and, with
    // --verbose, to stderr as well); the terminal gets only the notices.
    pe::LogFile logFile;
    const bool verbose = options.verbose;
    pe::setLogSink([&logFile, verbose](const std::string& line) {
        logFile.write(line);
        if (verbose)
            std::fprintf(stderr, "%s\n", line.c_str());
    });
    if (!verbose)
        pe::setNoticeSink([](const std::string& line) { std::fprintf(stderr, "pelmora: %s\n", line.c_str()); });

    if (!options.dataDir.empty())
        files.setWritablePath(absoluteFolder(options.dataDir));
    const std::string auditFolder = options.audit && options.dataDir.empty() ? ScreenAudit::makeScratchFolder() : "";
    if (!auditFolder.empty())
        files.setWritablePath(auditFolder);
    if (!options.autoplay.empty() && !BoardAutoplay::modeFromName(options.autoplay)) {
        std::fprintf(stderr, "%s: unknown autoplay mode \"%s\" (hints or random)\n", program, options.autoplay.c_str());
        return pe::RunOptions::kUsageExitStatus;
    }
    if (!BoardAutoplay::inputFromName(options.autoplayWith)) {
        std::fprintf(stderr, "%s: unknown autoplay input \"%s\" (touch, keys or gamepad)\n", program,
                     options.autoplayWith.c_str());
        return pe::RunOptions::kUsageExitStatus;
    }
    // Said before anything reads or writes there.
    const std::string dataDir = files.getWritablePath();
    const std::string dataProblem = dataFolderProblem(dataDir);
    if (!dataProblem.empty())
        pe::SaveWriter::getInstance().sayNotSaved(dataDir + " is not writable (" + dataProblem + ")");
    if (options.level && !isPlayableLevel(*options.level)) {
        std::fprintf(stderr, "%s: level %d does not exist or cannot be read\n", program, *options.level);
        return pe::RunOptions::kUsageExitStatus;
    }
    if (std::string why; !options.traceFile.empty() && !BoardTrace::open(options.traceFile, &why)) {
        std::fprintf(stderr, "%s: cannot create the trace file %s: %s\n", program, options.traceFile.c_str(),
                     why.c_str());
        return pe::RunOptions::kUsageExitStatus;
    }

    if (!options.themeName.empty()) {
        std::string known;
        const std::optional<int> theme = RunLook::findTheme(options.themeName, &known);
        if (!theme) {
            std::fprintf(stderr, "%s: --theme: no theme named \"%s\" (themes: %s)\n", program,
                         options.themeName.c_str(), known.c_str());
            return pe::RunOptions::kUsageExitStatus;
        }
        RunLook::setTheme(theme);
    }
    if (!options.languageName.empty()) {
        std::string known;
        const std::optional<int> language = RunLook::findLanguage(options.languageName, &known);
        if (!language) {
            std::fprintf(stderr, "%s: --language: no language named \"%s\" (languages: %s)\n", program,
                         options.languageName.c_str(), known.c_str());
            return pe::RunOptions::kUsageExitStatus;
        }
        RunLook::setLanguage(language);
    }
    std::optional<pe::InputScript> input;
    if (!options.inputFile.empty()) {
        pe::InputScript::ParseResult script = pe::InputScript::load(options.inputFile);
        if (!script.ok()) {
            std::fprintf(stderr, "%s: --input %s\n", program, script.error.c_str());
            return pe::RunOptions::kUsageExitStatus;
        }
        input = std::move(script.script);
    }
    std::unique_ptr<pe::FrameRecorder> frameRecorder;
    if (!options.frameTimesFile.empty()) {
        frameRecorder = std::make_unique<pe::FrameRecorder>();
        if (!frameRecorder->open(options.frameTimesFile)) {
            std::fprintf(stderr, "%s: cannot create the frame-times file %s\n", program,
                         options.frameTimesFile.c_str());
            return pe::RunOptions::kUsageExitStatus;
        }
    }
    if (std::string why; dataProblem.empty() && !logFile.open(dataDir, &why))
        pe::notice("no log is kept this run: %s%s %s", dataDir.c_str(), pe::LogFile::kFileName, why.c_str());

    int status = 0;
    double shutdownBegan = 0.0;
    {
        // Installed before anything asks for the scene manager.
        CustomDirector::getInstance();
        if (BoardTrace::isOpen())
            SessionTrace::start();
        AppDelegate delegate;
        pe::Application application(delegate, options);
        if (input)
            application.setInputScript(std::move(*input));
        if (frameRecorder) {
            application.setFrameRecorder(std::move(frameRecorder));
            application.setScreenNamer(&ScreenName::current);
        }
        ScreenAudit audit(&Splash::createScene);
        if (options.audit)
            audit.start();
        status = application.run();
        // The exit path may have saved after the last frame.
        pe::SaveWriter::getInstance().flush();
        shutdownBegan = StartupTiming::millisecondsSinceStart();
    }
    SessionTrace::stop();
    pe::AudioEngine::end();
    BoardTrace::close();
    if (BoardTrace::hasFailed() && status == 0)
        status = 1;
    if (options.timing)
        StartupTiming::reportShutdown(shutdownBegan);
    pe::setNoticeSink(nullptr);
    pe::setLogSink(nullptr);
    return options.audit ? ScreenAudit::finish(status, auditFolder) : status;
}
