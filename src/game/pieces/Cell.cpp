/*
 * Implements the behaviour common to board slots: choosing the concrete cell for a shape, holding
 * a coin, and answering whether the slot is free or filled. Placing a coin stores it in the grid
 * model first and then aligns the coin's node with the cell. The lock flag blocks placement and
 * sets the tint.
 */
#include "game/pieces/Cell.h"

#include "engine/input/Touch.h"
#include "game/pieces/CellHexGround.h"
#include "game/pieces/CellRectBasic.h"
#include "game/pieces/Coin.h"

namespace {
const pe::Color3B kLockedTint{166, 166, 166};
}

Cell* Cell::create(unsigned shape)
{
    Cell* cell = nullptr;
    if (shape == kShapeSquare)
        cell = CellRectBasic::create();
    else if (shape == kShapeHexagonal)
        cell = CellHexGround::create();
    if (cell)
        cell->value = static_cast<std::int32_t>(shape);
    return cell;
}

bool Cell::init()
{
    if (!CellBase::init())
        return false;
    m_groundHeight = 0.0f;
    m_locked = false;
    return ExtensionNode::init();
}

bool Cell::isCanBePlace() const
{
    return !isCoinPlaced() && !m_locked;
}

void Cell::setPlacedCoin(Coin* coin)
{
    CellBase::setPlacedCoin(coin);
    if (!coin)
        return;
    // With a centred anchor, the coin's middle lands on the cell's position, raised by
    // m_groundHeight. Position, grid position and cell are all set before onPlaced, so an override
    // can rely on them.
    coin->setAnchorPoint({0.5f, 0.5f});
    coin->setPosition(getPositionX(), getPositionY() + m_groundHeight);
    coin->setGridPos(static_cast<int>(m_gridPos.x), static_cast<int>(m_gridPos.y));
    coin->setAttachedCell(this);
    coin->onPlaced();
}

bool Cell::isCompleted() const
{
    // A placed piece that is not a Coin fails the cast and still counts as completed; only a
    // preview Coin is excluded.
    const auto* coin = dynamic_cast<const Coin*>(getPlacedCoin());
    return isCoinPlaced() && !(coin && coin->isPreview());
}

void Cell::setGridPos(int column, int row)
{
    CellBase::setGridPos(column, row);
    m_gridPos = {static_cast<float>(column), static_cast<float>(row)};
    // Column 3, row 2 gives 3 | 131072 = 131075. Columns must stay within 0 to 65535, or they
    // would run into the row bits.
    setTag(column | (row << kGridTagRowShift));
    setLocalZOrder(row);
}

bool Cell::containsPoint(const pe::Vec2& point) const
{
    return pe::Rect(0.0f, 0.0f, m_cellSize.width, m_cellSize.height).containsPoint(point);
}

bool Cell::isContainsTouch(const pe::Touch* touch) const
{
    const pe::Vec2 local = convertTouchToNodeSpace(touch);
    const pe::Size& size = getContentSize();
    return pe::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local);
}

void Cell::setBoardPosition(const pe::Vec2& point)
{
    setPosition(point);
}

pe::Vec2 Cell::getCenterPos() const
{
    return getPosition() + pe::Vec2{m_cellSize.width / 2.0f, -m_cellSize.height / 2.0f};
}

void Cell::setLocked(bool locked)
{
    m_locked = locked;
    setColor(locked ? kLockedTint : pe::Color3B::white());
}
