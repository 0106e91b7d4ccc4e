#include "game/menus/MainMenu.h"

#include "engine/scene/Scene.h"

MainMenu* MainMenu::create()
{
    auto* menu = new MainMenu();
    if (!menu->init()) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

pe::Scene* MainMenu::createScene(bool isFromSplash)
{
    pe::Scene* scene = pe::Scene::create();
    MainMenu* menu = create();
    if (!scene || !menu)
        return nullptr;
    menu->setIsFromSplash(isFromSplash);
    scene->setName("MainMenu");
    scene->addChild(menu);
    return scene;
}
