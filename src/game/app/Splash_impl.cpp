#include "game/app/Splash_impl.h"

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionCrossFade.h"
#include "engine/platform/Application.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/app/ApplicationManager.h"
#include "game/drive/LevelCodeLaunch.h"
#include "game/drive/SceneRegistry.h"
#include "game/menus/MainMenu.h"
#include "game/services/BackgroundMusic.h"

Splash_impl* Splash_impl::create()
{
    return pe::makeAutoreleased(new Splash_impl(), &Splash_impl::init);
}

namespace {

// The application sheet's logo and name, and the backdrop behind them.
constexpr const char* kLogoFrame = "app_logo.png";
constexpr const char* kTitleFrame = "app_title.png";
// One colour, not a gradient: a gradient over the whole screen costs the
// software renderer (headless runs) about 4.5 ms a frame, which was a third
// of the time to the first menu frame.
const pe::Color4B kBackdrop{14, 62, 64, 255};
constexpr float kLogoAbove = 40.0f;  // points above the middle of the screen
constexpr float kTitleBelow = 50.0f; // points below it

} // namespace

void Splash_impl::showLogo()
{
    const pe::Director* director = pe::Director::getInstance();
    const pe::Size screen = director->getVisibleSize();
    // The middle of the visible area.
    const pe::Vec2 middle = director->getVisibleOrigin() + pe::Vec2(screen.width / 2, screen.height / 2);
    if (pe::LayerColor* backdrop = pe::LayerColor::create(kBackdrop))
        addChild(backdrop);
    // The frames come with the application sheet, which the manager has
    // just loaded; a missing one leaves the backdrop alone.
    const pe::SpriteFrameCache& frames = pe::SpriteFrameCache::getInstance();
    if (frames.hasSpriteFrame(kLogoFrame)) {
        pe::Sprite* logo = pe::Sprite::createWithSpriteFrameName(kLogoFrame);
        logo->setPosition(middle.x, middle.y + kLogoAbove);
        addChild(logo);
    }
    if (frames.hasSpriteFrame(kTitleFrame)) {
        pe::Sprite* title = pe::Sprite::createWithSpriteFrameName(kTitleFrame);
        title->setPosition(middle.x, middle.y - kTitleBelow);
        addChild(title);
    }
}

void Splash_impl::onEnter()
{
    pe::Layer::onEnter();
    // Returns once every service is set up and the version check has run.
    ApplicationManager::getInstance();
    // The menus' music starts with the splash and goes on under the menu.
    BackgroundMusic::play("Menu");
    // Drawn from the first frame: the application sheet is loaded by now.
    showLogo();
    schedule([this](float elapsed) { checkCompleteActoin(elapsed); }, kCheckInterval, kCheckKey);
}

void Splash_impl::checkCompleteActoin(float)
{
    if (!ApplicationManager::getInstance()->isInitailzed())
        return;
    unschedule(kCheckKey);
    endSplash();
}

pe::Scene* Splash_impl::askedScene()
{
    const pe::Application* application = pe::Application::getInstance();
    if (!application)
        return nullptr;
    // --level N or --level-code CODE alone opens that level in the play scene.
    const pe::RunOptions& options = application->getOptions();
    const bool playsALevel = options.level || !options.levelCode.empty();
    const std::string name = options.sceneName.empty() && playsALevel ? "game" : options.sceneName;
    if (name.empty())
        return nullptr;
    const SceneRegistry::Entry* entry = SceneRegistry::find(name);
    pe::Scene* scene = entry ? entry->create() : nullptr;
    if (!scene)
        pe::log("Error: the scene \"%s\" cannot be made; opening the main menu", name.c_str());
    return scene;
}

void Splash_impl::endSplash()
{
    pe::Scene* next = askedScene();
    if (!next) {
        next = MainMenu::createScene(true);
        // A level code that could not be read says why over the menu.
        LevelCodeLaunch::tellWaiting(next);
    }
    if (!next)
        return;
    pe::Director::getInstance()->replaceScene(pe::TransitionCrossFade::create(kTransitionTime, next));
}
