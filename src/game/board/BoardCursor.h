#pragma once

#include "engine/input/KeyCode.h"
#include "engine/nodes/DrawNode.h"

#include <optional>

class Board_prototype;
class Cell;

// The key cursor on a board: the cell the arrows point at, drawn as a ring
// from the theme ("Focus" "CursorColor") while keys are in use and the
// board has the key focus. An arrow goes to the nearest cell that way on
// screen, so holes, hexagonal rows and the board's scale need no rule of
// their own. A child of the board.
class BoardCursor : public pe::DrawNode {
public:
    static BoardCursor* create();

    // The cell one step from `from` in `direction` (an arrow), or null when
    // no cell lies that way.
    static Cell* neighbour(const Board_prototype& board, const Cell* from, pe::KeyNavigation direction);
    // Where the cursor starts: the top row's leftmost cell, or null.
    static Cell* firstCell(const Board_prototype& board);

    // The cell under the cursor, moved to the start cell when it has none
    // (a new board, a restart) ; null on a board without cells.
    Cell* getCell();
    void setCell(Cell* cell);
    bool step(pe::KeyNavigation direction);

    // The board has the key focus (the ring shows while keys are in use).
    void setFocused(bool focused) { m_focused = focused; }
    bool isFocused() const { return m_focused; }
    // Redraws the ring; once per frame.
    void refresh();

    static constexpr int kZOrder = 4;

private:
    BoardCursor() = default;
    Board_prototype* board() const;

    std::optional<pe::Vec2> m_grid;
    bool m_focused = false;
};
