// The menus open the play scene through this seam (declared with them), so
// that the menus never include the play scene while it includes the menus.
#include "game/menus/PlayScene.h"

#include "game/game/Game.h"

pe::Scene* PlayScene::create()
{
    return Game::createScene();
}
