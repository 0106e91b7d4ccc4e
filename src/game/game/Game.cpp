#include "game/game/Game.h"

#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "game/control/GameController.h"
#include "game/drive/BoardAutoplay.h"
#include "game/drive/GameAutoplay.h"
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

pe::Scene* Game::createSceneFromOptions()
{
    const pe::Application* application = pe::Application::getInstance();
    if (!application)
        return nullptr;
    const pe::RunOptions& options = application->getOptions();
    if (!GameController::getInstance()->selectRequestedLevel(options.level))
        return nullptr;
    pe::Scene* scene = createScene();
    if (!scene)
        return nullptr;
    if (const auto mode = BoardAutoplay::modeFromName(options.autoplay)) {
        const BoardAutoplay::Input input =
            BoardAutoplay::inputFromName(options.autoplayWith).value_or(BoardAutoplay::Input::Touch);
        if (GameAutoplay* autoplay = GameAutoplay::create(*mode, options.autoplaySteps, input))
            scene->addChild(autoplay);
    }
    return scene;
}
