/*
 * Wraps a theme select in a named scene; the select is made first, so its failure creates no
 * scene.
 */
#include "game/menus/ThemeSelectScene.h"

#include "engine/scene/Scene.h"
#include "game/menus/ThemeSelect.h"

pe::Scene* ThemeSelectScene::create()
{
    ThemeSelect* select = ThemeSelect::create();
    pe::Scene* scene = select ? pe::Scene::create() : nullptr;
    if (!scene)
        return nullptr;
    scene->setName("ThemeSelect");
    scene->addChild(select);
    return scene;
}
