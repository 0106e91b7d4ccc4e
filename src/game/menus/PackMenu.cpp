/*
 * Builds the pack menu first and its scene second, so a menu that fails to initialise leaves no
 * empty scene behind.
 */
#include "game/menus/PackMenu.h"

#include "engine/scene/Scene.h"
#include "game/menus/PackMenu_Impl.h"

pe::Scene* PackMenu::createScene(bool backToMainMenu)
{
    PackMenu_Impl* menu = PackMenu_Impl::create();
    pe::Scene* scene = menu ? pe::Scene::create() : nullptr;
    if (!scene)
        return nullptr;
    menu->setBackToMainMenu(backToMainMenu);
    scene->setName("PackMenu");
    scene->addChild(menu);
    return scene;
}
