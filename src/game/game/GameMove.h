#pragma once

#include "game/game/Game_Base.h"

namespace pe {
class Label;
}

// The move game's play scene, the only one the game makes: the base scene
// plus undo and redo buttons and a move counter, and buttons re-enabled on
// every refresh.
class GameMove : public Game_Base {
public:
    // A new play scene layer for the controller's current level, or null.
    static GameMove* create();

    void onEnter() override;
    void setupButtons() override;
    void setupLabels() override;
    // The base buttons, then undo (264) and redo (266): disabled := !enabled.
    void enableButtons(bool enabled) override;
    void refresh() override;
    // The move counter follows the model's count, turning when it changes.
    void movecountUpdate();

protected:
    GameMove() = default;

private:
    // Not owned: a child of the move counter node, or null.
    pe::Label* m_moveCountLabel = nullptr;
};
