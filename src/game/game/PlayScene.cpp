// The application shell opens the play scene for the menus through this one
// function, so that it sees a scene and not the Game class.
#include "game/game/PlayScene.h"

#include "game/game/Game.h"

pe::Scene* PlayScene::create()
{
    return Game::createScene();
}
