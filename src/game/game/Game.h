#pragma once

#include "game/control/GameEventDelegate.h"
#include "game/ui/KeyboardLayer.h"

namespace pe {
class Scene;
}

class Board;

// The play scene's layer: one level at a time, with its board, title,
// buttons and dialogs. The controller sends it the level events. The only
// concrete play scene is GameMove; the factories here make one.
class Game : public KeyboardLayer, public GameEventDelegate {
public:
    // A new scene holding one new GameMove as its only child; null when the
    // layer cannot be made.
    static pe::Scene* createScene();
    // A new GameMove, or null.
    static Game* create();

    // A flag for callers; the play scene itself does not consult it.
    virtual bool isReadyToPlay() const { return m_readyToPlay; }
    virtual void setReadyToPlay(bool ready) { m_readyToPlay = ready; }
    virtual bool toggleReadyToPlay() { return m_readyToPlay = !m_readyToPlay; }
    void onEvent(_GAME_EVENTS_ event) override = 0;
    // The board being played, a child of this layer; null before one is set.
    virtual Board* getBoard() const = 0;

    // The name the scene holding the layer carries (screenshots, audit).
    static constexpr const char* kSceneName = "Game";

protected:
    Game() = default;

private:
    bool m_readyToPlay = false;
};
