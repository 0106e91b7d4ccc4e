#pragma once

#include "game/data/LevelData.h"

#include <cstdint>

// The level being edited, as a plain record with the editing operations on
// it: board type and size (within the board limits), holes, coins of both
// kinds, their directions, moving and removing them. No drawing: the editor
// scene shows what this holds, and tests drive it directly.
//
// What stays true after every operation: every grid position inside the
// size is a cell or a hole; cells are listed row by row, left to right (the
// order the level text and the board number them in); every coin stands on
// a cell, no two on one; a coin's directions hold only bits the board type
// can show (no U or D on a hexagonal board). An operation that would break
// one of these does nothing and returns false. Every change clears the
// hints (they belonged to the level before it) and raises the revision.
class EditorLevel {
public:
    static constexpr std::uint32_t kSquare = 0;
    static constexpr std::uint32_t kHexagonal = 1;
    static constexpr std::uint32_t kOrdinaryCoin = 0;
    static constexpr std::uint32_t kForceTurnCoin = 2;
    // The board a new editor opens with.
    static constexpr int kStartColumns = 5;
    static constexpr int kStartRows = 5;
    // The direction a new coin powers in.
    static constexpr std::uint32_t kNewCoinDirections = DIRECTION_R;
    static constexpr std::uint32_t kSquareDirections = 0xFF;
    static constexpr std::uint32_t kHexDirections = 0xFF & ~(DIRECTION_U | DIRECTION_D);

    // A square kStartColumns x kStartRows board of cells and no coins.
    EditorLevel();

    const _Level_Data_& level() const { return m_level; }
    // Changes with every successful edit, so a proof can tell whom it answers.
    std::uint64_t revision() const { return m_revision; }

    // Takes a whole record (a pasted code, a saved level): false, and
    // nothing changes, when it breaks one of the rules above (a record the
    // board could not show). Its holes are the positions it lists no cell for.
    bool setLevel(const _Level_Data_& level);

    int columns() const { return static_cast<int>(m_level.size.width); }
    int rows() const { return static_cast<int>(m_level.size.height); }
    std::uint32_t boardType() const { return m_level.type; }
    // The direction bits a coin may have on this board.
    std::uint32_t allowedDirections() const;

    // Square or hexagonal; switching to hexagonal drops the U and D bits of
    // every coin.
    bool setBoardType(std::uint32_t type);
    // Grows or shrinks the board from its right and bottom edges, within
    // 1 x 1 and the board limits: new positions are cells, and the coins and
    // cells outside the new size go.
    bool resize(int columns, int rows);

    bool isInside(int x, int y) const;
    bool isCell(int x, int y) const;
    // A cell becomes a hole (its coin goes with it), a hole a cell.
    bool toggleHole(int x, int y);

    // The index of the coin on (x, y) in the record's coin list, or -1.
    int coinAt(int x, int y) const;
    // A new coin on a free cell; its index, or -1.
    int placeCoin(int x, int y, std::uint32_t type);
    bool removeCoin(int index);
    // Onto another free cell.
    bool moveCoin(int index, int x, int y);
    bool setCoinType(int index, std::uint32_t type);
    // The whole mask; bits the board cannot show are refused.
    bool setCoinDirections(int index, std::uint32_t mask);
    // Turns one direction bit of the coin on or off.
    bool toggleCoinDirection(int index, std::uint32_t bit);

private:
    int cellIndex(int x, int y) const;
    bool isValidCoin(int index) const;
    void changed();

    _Level_Data_ m_level;
    std::uint64_t m_revision = 0;
};
