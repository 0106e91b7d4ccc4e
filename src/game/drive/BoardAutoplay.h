#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/KeyCode.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

class BoardMove;
class Cell;

// Plays a board through the real touch path, one touch event per frame: a
// press on a coin where it shows on screen, a few moves, a release over the
// target. "hints" plays the level's stored hint steps, waiting for the board
// to be ready between them: the step played is the one after the board's
// counted moves, so a rejected drop is played again (a few times at most);
// "random" drags random coins to random cells and
// random points of the screen (so many drops are rejected), with an undo or
// a restart now and then. With keys or the gamepad the same plays go
// through the board's cursor instead, as a player at a keyboard would: the
// cursor walks to the coin, picks it up, walks to the target and drops it
// (random drags end on random cells then, and a few are given back with
// the back key); those key events reach the board through the play scene.
class BoardAutoplay {
public:
    enum class Mode {
        Hints,
        Random
    };
    static std::optional<Mode> modeFromName(const std::string& name);
    enum class Input {
        Touch,
        Keys,
        Gamepad
    };
    static std::optional<Input> inputFromName(const std::string& name);

    static constexpr int kDefaultSteps = 200;
    // Touch moves between press and release.
    static constexpr int kMovesPerDrag = 4;
    // Hints: plays of one step the board may reject before the level is lost.
    static constexpr int kHintRetries = 3;

    BoardAutoplay(Mode mode, int steps, Input input = Input::Touch);

    // A new board to play; the counters start again.
    void setBoard(BoardMove* board);
    // One frame's worth: at most one touch event, or one undo or restart.
    void update();
    // Hints: every step counted by the board, or a step given up after
    // kHintRetries rejections. Random: the given number of actions made.
    bool isFinished() const;
    // Hints: a step was rejected kHintRetries times in a row.
    bool hasGivenUp() const { return m_givenUp; }
    int getActions() const { return m_actions; }
    Mode getMode() const { return m_mode; }
    Input getInput() const { return m_input; }

    // The arrows that walk the cursor from `from` to `to` on the board, in
    // order (none when they are the same cell or `to` cannot be reached).
    static std::vector<pe::KeyNavigation> cursorWalk(const BoardMove& board, const Cell* from, const Cell* to);
    // The key of `navigation` on this autoplay's device.
    pe::KeyCode keyFor(pe::KeyNavigation navigation) const;

private:
    struct TouchEvent {
        enum class Phase {
            Began,
            Moved,
            Ended,
            // A key pressed this frame and released the next.
            KeyPressed,
            KeyReleased
        } phase;
        pe::Vec2 location;
        pe::KeyCode key = pe::KeyCode::None;
    };

    // The board has no animation, timer or flight left that the next action
    // would disturb.
    bool isSettled() const;
    void queueDrag(pe::Vec2 from, pe::Vec2 to);
    // The cursor's walk to `coin`'s cell, a press, the walk to `target`, a
    // press (or, with `giveBack`, the back key).
    void queueKeyDrag(const Cell* coin, const Cell* target, bool giveBack = false);
    void queueKey(pe::KeyNavigation navigation);
    void planHint();
    // Hints: the step after the moves the board has counted since its start.
    std::size_t boardHintStep() const;
    void planRandom();

    Mode m_mode;
    int m_steps;
    Input m_input;
    pe::RefPtr<BoardMove> m_board;
    std::deque<TouchEvent> m_pending;
    // Hints: the step last played and how often it was played.
    std::optional<std::size_t> m_lastStep;
    int m_stepPlays = 0;
    bool m_givenUp = false;
    int m_actions = 0;
};
