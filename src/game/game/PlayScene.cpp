// The menus open the play scene through this one function, so that they
// see a scene and not the Game class with its board and dialogs.
#include "game/game/PlayScene.h"

#include "game/game/Game.h"

pe::Scene* PlayScene::create()
{
    return Game::createScene();
}
