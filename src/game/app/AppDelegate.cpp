#include "game/app/AppDelegate.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Application.h"
#include "game/app/CustomDirector.h"
#include "game/app/SceneScreenshots.h"
#include "game/app/Splash.h"
#include "game/app/StartupTiming.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FacebookManager.h"

#include <cstdio>

namespace {

// Rendering-context attributes, in bits.
constexpr int kColorBits = 8;
constexpr int kDepthBits = 24;
constexpr int kStencilBits = 8;

constexpr float kHighResolutionScale = 2.0f; // 640 / 320

} // namespace

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

std::vector<std::string> AppDelegate::searchPathsForFrameWidth(float frameWidth, float& contentScaleFactor)
{
    std::vector<std::string> paths;
    contentScaleFactor = 1.0f;
    if (frameWidth >= kHighResolutionWidth) {
        contentScaleFactor = kHighResolutionScale;
        paths.push_back("hd");
    }
    paths.push_back("sd");
    return paths;
}

void AppDelegate::initContextAttributes()
{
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
    if (!application->hasView() && !application->openView(kViewName))
        return false;

    CustomDirector* director = CustomDirector::getInstance();
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight, pe::ResolutionPolicy::FixedWidth);

    float scale = 1.0f;
    std::vector<std::string> paths = searchPathsForFrameWidth(director->getFrameSize().width, scale);
    director->setContentScaleFactor(scale);
    pe::FileUtils::getInstance().setSearchPaths(std::move(paths));

    const pe::RunOptions& options = application->getOptions();
    if (application->isHeadless() && !options.headless) {
        const std::string folder = options.outDir.empty() ? kUnattendedScreensFolder : options.outDir;
        pe::notice("no display; running headless for %g s of game time (--quit-after SECONDS to change), a "
                   "picture of every scene goes to %s/",
                   *options.endSeconds(true), folder.c_str());
        m_screenshots = std::make_unique<SceneScreenshots>(folder);
        m_screenshots->start();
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

void AppDelegate::applicationDidEnterBackground()
{
    pe::Director::getInstance()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground()
{
    pe::Director::getInstance()->startAnimation();
}
