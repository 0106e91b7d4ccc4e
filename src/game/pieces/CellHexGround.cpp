/*
 * Gives the square cell's look a hexagonal hit area. init() fixes the anchor and ground height,
 * setBoardPosition() builds the two outlines from them in board coordinates, and the hit tests
 * read those outlines, which are empty until then.
 */
#include "game/pieces/CellHexGround.h"

#include "engine/base/Factory.h"
#include "game/ui/Polygon.h"

CellHexGround* CellHexGround::create()
{
    return pe::makeAutoreleased(new CellHexGround(), &CellHexGround::init);
}

bool CellHexGround::init()
{
    if (!CellRectBasic::init())
        return false;
    // Replaces the top-left anchor set by the base, since setBoardPosition() places the node by
    // its bottom-left corner.
    setAnchorPoint({0.0f, 0.0f});
    m_groundHeight = getContentSize().height - m_cellSize.height;
    return true;
}

bool CellHexGround::containsPoint(const pe::Vec2& point) const
{
    return Polygon::pointInPoints(point, m_faceOutline);
}

bool CellHexGround::isContainsTouch(const pe::Touch* touch) const
{
    // The outlines are in board coordinates, so the node's position is added to the local touch
    // point.
    const pe::Vec2 point = convertTouchToNodeSpace(touch) + getPosition();
    return Polygon::pointInPoints(point, m_touchOutline);
}

void CellHexGround::setBoardPosition(const pe::Vec2& point)
{
    const float w = m_cellSize.width;
    const float h = m_cellSize.height;
    const float g = m_groundHeight;
    const float x0 = point.x;
    // The given point is the slot's top-left corner with y upwards: (100, 200) and a cell 57 high
    // put the bottom edge at 143.
    const float y0 = point.y - h;
    m_faceOutline.insert(m_faceOutline.end(), {{x0 + w / 2.0f, y0},
                                               {x0 + w, y0 + kSlant},
                                               {x0 + w, y0 + h - kSlant},
                                               {x0 + w / 2.0f, y0 + h},
                                               {x0, y0 + h - kSlant},
                                               {x0, y0 + kSlant}});
    m_touchOutline.insert(m_touchOutline.end(), {{x0 + w / 2.0f, y0},
                                                 {x0 + w, y0 + kSlant},
                                                 {x0 + w, y0 + h + g - kSlant},
                                                 {x0 + w / 2.0f, y0 + h + g},
                                                 {x0, y0 + h + g - kSlant},
                                                 {x0, y0 + kSlant}});
    setPosition(x0, y0);
}

pe::Vec2 CellHexGround::getCenterPos() const
{
    return getPosition() + pe::Vec2{m_cellSize.width / 2.0f, m_cellSize.height / 2.0f};
}
