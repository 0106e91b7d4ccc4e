#include "game/app/Splash_impl.h"

#include "engine/scene/Director.h"
#include "engine/nodes/TransitionCrossFade.h"
#include "game/app/ApplicationManager.h"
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

void Splash_impl::endSplash()
{
    pe::Scene* menu = MainMenu::createScene(true);
    if (!menu)
        return;
    pe::Director::getInstance()->replaceScene(pe::TransitionCrossFade::create(kTransitionTime, menu));
}
