/*
 * Makes the main menu's scene around a new MainMenu_Impl, optionally with the level select already
 * open over it.
 */
#include "game/menus/MainMenu.h"

#include "engine/scene/Scene.h"
#include "game/menus/MainMenu_Impl.h"
#include "game/menus/PuzzleItem.h"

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

pe::Scene* MainMenu::createScene(bool isFromSplash, DialogBox::LevelSelectPage page)
{
    pe::Scene* scene = createScene(isFromSplash);
    // The menu is taken back as the scene's first child; if that is of another type, the scene is
    // returned without the dialog.
    auto* menu = scene ? dynamic_cast<MainMenu_Impl*>(scene->getChildren().front()) : nullptr;
    if (menu)
        DialogBox::LevelSelectDialog(MainMenu_Impl::kLevelSelectTag, menu, menu, getLevelItems(), 0, {}, page);
    return scene;
}
