#include "game/drive/PlaySceneAudit.h"

#include "engine/scene/Scene.h"
#include "game/board/Board.h"
#include "game/control/GameController.h"
#include "game/game/GameWinDialog.h"
#include "game/game/Game_Base.h"
#include "game/ui/ToggleButton.h"

void PlaySceneAudit::exercise(pe::Scene* scene)
{
    if (!scene)
        return;
    Game_Base* game = nullptr;
    for (pe::Node* child : scene->getChildren())
        if ((game = dynamic_cast<Game_Base*>(child)))
            break;
    if (!game)
        return;
    GameController* controller = GameController::getInstance();
    auto* hint = dynamic_cast<ToggleButton*>(game->getChildByTag(Game_Base::kHintButtonTag));

    // The texts of a question are looked up when it is asked, also when one
    // with the same tag is already up and the new one is not shown.
    if (hint) {
        hint->setSelectedIndex(Game_Base::kHintOn);
        game->hintActive(hint); // use a hint?
        controller->setMaxHint(0);
        hint->setSelectedIndex(Game_Base::kHintOn);
        game->hintActive(hint); // none left
        hint->setSelectedIndex(Game_Base::kHintOff);
        game->hintActive(hint); // stop the hint?
    }
    game->resetDidPressed(); // start over?
    controller->getModel().setMoveCount(1);
    game->usingHint(hint); // a hint restarts the level
    controller->getModel().setMoveCount(0);
    controller->initMaxHint();
    controller->usingHint(); // a hint is on: the questions that end it
    game->resetDidPressed();
    game->optionChosen(Game_Base::kOptionMainMenuItem);
    if (Board* board = game->getBoard())
        board->setReadyToPlay(true); // the hint guide
    game->gameOptionInvoke();
    GameWinDialog::resultDialog(game, Game_Base::kResultDialogTag, game);
}
