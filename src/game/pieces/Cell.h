#pragma once

#include "game/model/CellBase.h"
#include "game/ui/ExtensionNode.h"

namespace pe {
class Touch;
}
class Coin;

// One slot of the board: a node that draws the slot and takes touches, and a
// grid-model cell that holds at most one coin. The shape (square or
// hexagonal) decides the anchor, the placement on the board and the hit test.
class Cell : public ExtensionNode, public CellBase {
public:
    static constexpr unsigned kShapeSquare = 0;
    static constexpr unsigned kShapeHexagonal = 1;

    // Shape 0 a CellRectBasic, shape 1 a CellHexGround, anything else null.
    // The shape goes into the grid record's value.
    static Cell* create(unsigned shape);

    // Both bases' init: the node initialisation of the concrete cell, with no
    // coin placed.
    bool init() override;

    virtual pe::Vec2 getGridPos() const { return m_gridPos; }
    virtual unsigned getType() const { return m_type; }
    virtual pe::Size getCellSize() const { return m_cellSize; }
    // How far a coin standing here is raised above the cell's position.
    virtual float getGroundHeight() const { return m_groundHeight; }
    virtual bool getLocked() const { return m_locked; }
    // Empty and not locked.
    bool isCanBePlace() const override;
    using CellBase::setPlacedCoin;
    // Puts the coin (or nothing) on the cell: the coin moves to the cell's
    // centre, takes its grid position and learns its cell.
    virtual void setPlacedCoin(Coin* coin);
    // Holds a coin that is not a preview.
    bool isCompleted() const override;
    // Grid position (both bases), tag column | row << 16 and z-order row
    // until the board gives its own.
    void setGridPos(int column, int row) override;
    // The point in the cell's local space lies on the face.
    virtual bool containsPoint(const pe::Vec2& point) const;
    virtual bool isContainsTouch(const pe::Touch* touch) const;
    virtual void setBoardPosition(const pe::Vec2& point);
    // Offset from the slot's top-left corner to where the node goes.
    virtual pe::Vec2 getCenterPos() const;

    // A locked cell takes no coin and shows grey. Nothing in the game locks one.
    void setLocked(bool locked);

    static constexpr int kGridTagRowShift = 16;

protected:
    Cell() = default;

    pe::Vec2 m_gridPos;
    unsigned m_type = 0;
    pe::Size m_cellSize;
    float m_groundHeight = 0.0f;
    bool m_locked = false;
};
