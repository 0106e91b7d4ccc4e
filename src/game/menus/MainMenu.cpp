/*
 * Makes the menu before the scene that will hold it, so a failure of either one gives null.
 */
#include "game/menus/MainMenu.h"

#include "engine/scene/Scene.h"
#include "game/menus/MainMenu_Impl.h"

pe::Scene* MainMenu::createScene(bool isFromSplash)
{
    MainMenu_Impl* menu = MainMenu_Impl::create();
    pe::Scene* scene = menu ? pe::Scene::create() : nullptr;
    if (!scene)
        return nullptr;
    menu->setIsFromSplash(isFromSplash);
    scene->setName("MainMenu");
    scene->addChild(menu);
    return scene;
}
