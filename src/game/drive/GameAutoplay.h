#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "game/drive/BoardAutoplay.h"

namespace pe {
class Scene;
}

class BoardMove;
class Game_Base;

// Plays the play scene by itself through the real touch path (or keys, or
// the gamepad): the board's autoplay moves the coins, and the result dialog
// is answered on its next button once its stars are in (a touch, or the
// focus moved there and pressed), so play goes on level after level (the
// run ends after the last level). A level its hints leave unsolved is said
// on stderr and ends the run with status 1. A node beside the play scene's
// layer in its scene, stepping once per frame.
class GameAutoplay : public pe::Node {
public:
    static GameAutoplay* create(BoardAutoplay::Mode mode, int steps,
                                BoardAutoplay::Input input = BoardAutoplay::Input::Touch);
    // The play scene --level N opens (the last played level without it),
    // played by itself under --autoplay (through --autoplay-with's input);
    // null when that level cannot be opened.
    static pe::Scene* createSceneFromOptions();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    GameAutoplay(BoardAutoplay::Mode mode, int steps, BoardAutoplay::Input input);
    ~GameAutoplay() override;

private:
    Game_Base* game() const;
    // Touches the result dialog's next button (press this frame, release the
    // next); on the last level, where it has none, the run ends.
    void answerResult(pe::Node* dialog);
    void quit();
    // Ends the run with status 1.
    void fail();

    BoardAutoplay m_board;
    // The board being played, held so a new one is noticed.
    pe::RefPtr<BoardMove> m_playing;
    // A touch on the next button waiting for its release, and where.
    bool m_pressing = false;
    pe::Vec2 m_pressAt;
    // With keys: the key pressed last frame, released this one.
    pe::KeyCode m_keyDown = pe::KeyCode::None;
    // Keys the result dialog took without its focus reaching the next button.
    int m_resultKeys = 0;
    // The level change asked for by the autoplay itself (steps ran out).
    bool m_changing = false;
};
