/*
 * Creates no scene: it logs an error and returns null, which callers must check for.
 */
#include "game/menus/PlayScene.h"

#include "engine/base/Log.h"

pe::Scene* PlayScene::create()
{
    pe::log("Error: %s from %s", "no play scene in this build", "PlayScene::create");
    return nullptr;
}
