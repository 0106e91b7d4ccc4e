/*
 * Makes the play scene: the layer comes first, so no scene is created when the layer fails.
 */
#include "game/game/Game.h"

#include "engine/scene/Scene.h"
#include "game/game/GameMove.h"

pe::Scene* Game::createScene()
{
    Game* layer = create();
    if (!layer)
        return nullptr;
    pe::Scene* scene = pe::Scene::create();
    if (!scene)
        return nullptr;
    scene->setName(kSceneName);
    scene->addChild(layer);
    return scene;
}

Game* Game::create()
{
    return GameMove::create();
}
