#include "game/board/BoardCursor.h"

#include "engine/base/Factory.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "game/board/Board_prototype.h"
#include "game/pieces/Cell.h"
#include "game/services/ThemeManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A cell off the arrow's line costs this much more per point than one
// straight along it, beyond the first half cell: the next hexagonal row sits
// half a cell aside and is still the cell straight that way.
constexpr float kSidewaysWeight = 3.0f;
constexpr float kFreeSideways = 0.5f; // of a cell's width
constexpr float kRingWidth = 2.5f;
constexpr float kRingInset = 2.0f;

} // namespace

BoardCursor* BoardCursor::create()
{
    return pe::makeAutoreleased(new BoardCursor(), &BoardCursor::initWithLineWidth, kRingWidth);
}

Cell* BoardCursor::neighbour(const Board_prototype& board, const Cell* from, pe::KeyNavigation direction)
{
    const pe::Vec2 axis = pe::axisOf(direction);
    if (axis.x == 0.0f && axis.y == 0.0f)
        return nullptr;
    if (!from)
        return nullptr;
    Cell* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    // Less than half a cell along the arrow is the same column or row.
    const float least = std::min(board.getCellSize().width, board.getCellSize().height) * 0.25f;
    for (CellBase* base : board.getCells()) {
        auto* cell = dynamic_cast<Cell*>(base);
        if (!cell || cell == from)
            continue;
        const pe::Vec2 offset = cell->getPosition() - from->getPosition();
        const float along = offset.x * axis.x + offset.y * axis.y;
        if (along < least)
            continue;
        const float sideways = std::fabs(offset.x * axis.y - offset.y * axis.x);
        const float free = kFreeSideways * board.getCellSize().width;
        const float cost = along + kSidewaysWeight * std::max(0.0f, sideways - free);
        // Ties go to the lower grid position, so the walk does not depend on
        // the cells' shuffled order.
        if (cost < bestCost - 0.01f
            || (std::fabs(cost - bestCost) <= 0.01f && best
                && (cell->y < best->y || (cell->y == best->y && cell->x < best->x)))) {
            bestCost = cost;
            best = cell;
        }
    }
    return best;
}

Cell* BoardCursor::firstCell(const Board_prototype& board)
{
    Cell* first = nullptr;
    for (CellBase* base : board.getCells()) {
        auto* cell = dynamic_cast<Cell*>(base);
        if (cell && (!first || cell->y < first->y || (cell->y == first->y && cell->x < first->x)))
            first = cell;
    }
    return first;
}

Board_prototype* BoardCursor::board() const
{
    return dynamic_cast<Board_prototype*>(getParent());
}

Cell* BoardCursor::getCell()
{
    Board_prototype* owner = board();
    if (!owner)
        return nullptr;
    Cell* cell = m_grid ? owner->getCellFromGrid(*m_grid) : nullptr;
    if (!cell) {
        cell = firstCell(*owner);
        if (cell)
            m_grid = cell->getGridPos();
    }
    return cell;
}

void BoardCursor::setCell(Cell* cell)
{
    if (cell)
        m_grid = cell->getGridPos();
}

bool BoardCursor::step(pe::KeyNavigation direction)
{
    Board_prototype* owner = board();
    Cell* next = owner ? neighbour(*owner, getCell(), direction) : nullptr;
    if (!next)
        return false;
    setCell(next);
    return true;
}

void BoardCursor::refresh()
{
    clear();
    const bool shown = m_focused && pe::Director::getInstance()->getEventDispatcher().isKeyInputActive();
    Cell* cell = shown ? getCell() : nullptr;
    if (!cell)
        return;
    // Around the cell's face: its content box centred on its position.
    const pe::Size size = cell->getContentSize();
    const pe::Vec2 centre = cell->getPosition();
    const float halfW = size.width / 2.0f - kRingInset;
    const float halfH = size.height / 2.0f - kRingInset;
    const pe::Vec2 corners[] = {{centre.x - halfW, centre.y - halfH},
                                {centre.x + halfW, centre.y - halfH},
                                {centre.x + halfW, centre.y + halfH},
                                {centre.x - halfW, centre.y + halfH}};
    ThemeManager* theme = ThemeManager::getInstance();
    const pe::Color4F clear(0.0f, 0.0f, 0.0f, 0.0f);
    drawPolygon(corners, 4, clear, kRingWidth + 2.0f, pe::Color4F(theme->getColor("Focus", "RingShadowColor")));
    drawPolygon(corners, 4, clear, kRingWidth, pe::Color4F(theme->getColor("Focus", "CursorColor")));
}
