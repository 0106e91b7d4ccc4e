#include "game/app/Splash_impl.h"

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/nodes/TransitionCrossFade.h"
#include "game/app/ApplicationManager.h"
#include "game/app/SceneRegistry.h"
#include "game/menus/MainMenu.h"

Splash_impl* Splash_impl::create()
{
    auto* layer = new Splash_impl();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void Splash_impl::onEnter()
{
    pe::Layer::onEnter();
    // Returns once every service is set up and the version check has run.
    ApplicationManager::getInstance();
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
    if (!application || application->getOptions().sceneName.empty())
        return nullptr;
    const std::string& name = application->getOptions().sceneName;
    const SceneRegistry::Entry* entry = SceneRegistry::find(name);
    pe::Scene* scene = entry ? entry->create() : nullptr;
    if (!scene)
        pe::log("Error: the scene \"%s\" cannot be made; opening the main menu", name.c_str());
    return scene;
}

void Splash_impl::endSplash()
{
    pe::Scene* next = askedScene();
    if (!next)
        next = MainMenu::createScene(true);
    if (!next)
        return;
    pe::Director::getInstance()->replaceScene(pe::TransitionCrossFade::create(kTransitionTime, next));
}
