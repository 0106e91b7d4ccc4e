#pragma once

#include "game/data/LevelData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CellBase;
class CoinBase;

// The grid of one level and its powering rule, free of drawing. Positions in
// the width x height rectangle without a cell are holes; holes and the
// rectangle's edge stop power.
class BoardBase {
public:
    static constexpr std::int32_t kHexBoardType = 1;

    BoardBase();
    virtual ~BoardBase();
    BoardBase(const BoardBase&) = delete;
    BoardBase& operator=(const BoardBase&) = delete;

    // A plain cell with no coin, kept by this board. Boards that draw make
    // cell nodes instead, owned by the scene graph.
    virtual CellBase* createCell(const GridData_& data);
    // createCell for each entry in order; the cells join the cells vector.
    virtual void setGridsData(const std::vector<GridData_>& data);
    // Level-completed hooks; nothing happens here.
    virtual void checkLevelCompleted();
    virtual void onLevelCompleted();
    virtual bool isHexBoard() const;

    // The cell at (x, y); null outside the rectangle and on a hole.
    CellBase* getCell(int x, int y) const;
    // True for an empty cell or one whose coin lets power pass.
    bool isCellAvailable(int x, int y) const;
    std::vector<CellBase*> getPlacableCells() const;
    std::vector<CellBase*> getPlacedCells() const;
    // True when no cell can take a coin any more.
    bool isComplete() const;

    // The neighbours of position into which power can spread along the
    // requested direction bits, in the board's neighbour order. When blocked
    // is given it is set to whether a requested neighbour inside the
    // rectangle was a hole or held a coin that stops power.
    std::vector<_Powering_Direction_Data_> getPoweringDirection(const GridData_& position, std::uint32_t directions,
                                                                bool* blocked = nullptr) const;

    // The position one step from (x, y) along one direction bit, whether or
    // not a cell is there; none outside the rectangle or where the board's
    // shape has no such neighbour (U and D on a hexagonal board).
    std::optional<std::pair<int, int>> neighbour(int x, int y, std::uint32_t direction) const;

    // A plain copy that owns its cells and coins; null when width or height is 0.
    std::unique_ptr<BoardBase> clone() const;

    std::int32_t getWidth() const { return m_width; }
    std::int32_t getHeight() const { return m_height; }
    std::int32_t getBoardType() const { return m_boardType; }
    void setBoardSize(std::int32_t width, std::int32_t height);
    void setBoardType(std::int32_t boardType) { m_boardType = boardType; }
    // In creation order unless a drawing board reorders them; not owned.
    std::vector<CellBase*>& getCells() { return m_cells; }
    const std::vector<CellBase*>& getCells() const { return m_cells; }

private:
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::int32_t m_boardType = 0;
    std::vector<CellBase*> m_cells;
    // Only what this class created itself: plain cells and the coins of a clone.
    std::vector<std::unique_ptr<CellBase>> m_ownedCells;
    std::vector<std::unique_ptr<CoinBase>> m_ownedCoins;
};
