/*
 * Takes the program from a bare process to its first running scene. The launch works through the
 * view, the director, the asset folders, the data folder, the theme check and the splash in that
 * order, since later steps use what earlier ones set up; a false return abandons it. A demo run
 * may switch to a data folder of its own, which has to happen before the folder is locked. That
 * folder is deleted again with the delegate.
 */
#include "game/app/AppDelegate.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/SaveWriter.h"
#include "engine/platform/Application.h"
#include "game/app/Splash.h"
#include "game/drive/DemoWalkthrough.h"
#include "game/drive/StartupTiming.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FacebookManager.h"
#include "game/services/ThemeManager_impl.h"
#include "game/ui/CustomDirector.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// Rendering-context attributes, in bits.
constexpr int kColorBits = 8;
constexpr int kDepthBits = 24;
constexpr int kStencilBits = 8;

constexpr float kHighResolutionScale = 2.0f; // 640 / 320

} // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate()
{
    // The demo is destroyed before its folder is removed, so that it never outlives the files it
    // plays on.
    m_demo.reset();
    if (!m_demoDataFolder.empty()) {
        // With an error code remove_all reports a file system failure instead of throwing it,
        // which would end the program in a destructor.
        std::error_code error;
        std::filesystem::remove_all(m_demoDataFolder, error);
    }
}

void AppDelegate::useFreshDataFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "pelmora-demo-XXXXXX").string();
    // mkdtemp creates the folder and writes its real name over the six X in place. On failure
    // m_demoDataFolder stays empty, so the destructor removes nothing.
    if (!mkdtemp(pattern.data())) {
        pe::log("Error: %s from %s", "no fresh data folder for the demo", pattern.c_str());
        return;
    }
    m_demoDataFolder = pattern;
    // File names are appended directly to the writable path, as getAppInfoPath does, so the
    // closing slash is needed. The reload must follow the change of path to read from the new
    // folder.
    pe::FileUtils::getInstance().setWritablePath(m_demoDataFolder + "/");
    pe::KeyValueStore::getInstance().reload();
}

std::vector<std::string> AppDelegate::searchPathsForFrameWidth(float frameWidth, float& contentScaleFactor)
{
    std::vector<std::string> paths;
    contentScaleFactor = 1.0f;
    // A frame 640 pixels wide gives 2.0 with "hd" before "sd"; one of 639 gives 1.0 with "sd"
    // alone.
    if (frameWidth >= kHighResolutionWidth) {
        contentScaleFactor = kHighResolutionScale;
        paths.push_back("hd");
    }
    paths.push_back("sd");
    return paths;
}

void AppDelegate::initContextAttributes()
{
    // A missing application is passed over here; it is applicationDidFinishLaunching that fails
    // the launch for it.
    if (pe::Application* application = pe::Application::getInstance())
        application->setContextAttributes(kColorBits, kColorBits, kColorBits, kColorBits, kDepthBits, kStencilBits);
}

bool AppDelegate::applicationDidFinishLaunching()
{
    AnalyticsManager::getInstance();
    FacebookManager::getInstance();

    pe::Application* application = pe::Application::getInstance();
    if (!application)
        return false;
    // A view that is already there is kept; one is opened only when there is none.
    if (!application->hasView() && !application->openView(kViewName))
        return false;

    CustomDirector* director = CustomDirector::getInstance();
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);
    // Any window shape shows the whole design area, centred; the backdrops
    // cover the rest of the window.
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight, pe::ResolutionPolicy::FitInside);

    float scale = 1.0f;
    // The call also fills in scale, so the director's factor and the asset folders come from the
    // same choice.
    std::vector<std::string> paths = searchPathsForFrameWidth(director->getFrameSize().width, scale);
    director->setContentScaleFactor(scale);
    pe::FileUtils::getInstance().setSearchPaths(std::move(paths));

    const pe::RunOptions& options = application->getOptions();
    // True when the application is headless though nobody asked for it. With --headless given it
    // is false, and the demo then plays only with --demo.
    const bool unattended = application->isHeadless() && !options.headless;
    if (unattended || options.demo) {
        // Pictures are taken headless, or in a window when --out asks for them.
        std::string folder = options.outDir;
        if (folder.empty() && application->isHeadless())
            folder = kUnattendedScreensFolder;
        if (unattended)
            pe::notice("no display; running headless and playing the demo%s%s",
                       folder.empty() ? ""
                                      : ", a picture "
                                        "of every screen goes to ",
                       folder.empty() ? "" : (folder + "/").c_str());
        // Done before claimDataFolder below, so that the lock is taken on the folder this run will
        // use.
        if (options.dataDir.empty())
            useFreshDataFolder();
        m_demo = std::make_unique<DemoWalkthrough>(folder);
        m_demo->start();
    }
    // Must precede the splash: entering it creates the application manager, which may write
    // app.plist into this folder.
    if (!claimDataFolder())
        return false;
    // Made here rather than by the splash, so that a game without any theme
    // it can read says so and stops instead of showing an empty screen.
    if (!ThemeManager::getInstance()->hasUsableTheme()) {
        pe::notice("no usable theme: the theme list %s or every theme it names is missing or damaged in the asset "
                   "folders",
                   ThemeManager_impl::kThemeListFile);
        return false;
    }
    if (options.timing)
        m_startupTiming = std::make_unique<StartupTiming>();

    pe::Scene* splash = Splash::createScene();
    if (!splash) {
        pe::log("Error: the splash scene cannot be made");
        return false;
    }
    director->runWithScene(splash);
    return true;
}

bool AppDelegate::claimDataFolder()
{
    pe::FileUtils& files = pe::FileUtils::getInstance();
    std::string folder = files.getWritablePath();
    std::string why;
    switch (m_dataFolderLock.lock(folder, why)) {
    case pe::FolderLock::Result::Held:
        return true;
    case pe::FolderLock::Result::HeldByAnother:
        pe::notice("another game is running on the data folder %s; only one game at a time can use it (or give "
                   "this one --data-dir)",
                   folder.c_str());
        return false;
    // Leaves the switch for the run without saving below; the other two results have returned by
    // then.
    case pe::FolderLock::Result::Unavailable:
        break;
    }
    // Without the lock a second game could wipe this one's progress, or this
    // one the other's: nothing is saved this run.
    pe::KeyValueStore::getInstance().setSavingOff();
    pe::SaveWriter::getInstance().sayNotSaved("the data folder " + folder + " cannot be locked against a second game ("
                                              + why + ")");
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    // Only the animation stops. The data folder lock stays held, so a second game is still turned
    // away meanwhile.
    pe::Director::getInstance()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground()
{
    pe::Director::getInstance()->startAnimation();
}
