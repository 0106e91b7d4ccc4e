#pragma once

#include "game/pieces/CellRectBasic.h"

#include <vector>

// The hexagonal cell: the square cell's look, hit-tested as a hexagon with
// vertical sides and pointed ends kSlant points deep.
class CellHexGround : public CellRectBasic {
public:
    static CellHexGround* create();

    bool init() override;
    // Even-odd test against the face outline (board coordinates).
    bool containsPoint(const pe::Vec2& point) const override;
    bool isContainsTouch(const pe::Touch* touch) const override;
    // Builds both outlines around the slot and moves the node there; once per cell.
    void setBoardPosition(const pe::Vec2& point) override;
    pe::Vec2 getCenterPos() const override;

    const std::vector<pe::Vec2>& getFaceOutline() const { return m_faceOutline; }
    const std::vector<pe::Vec2>& getTouchOutline() const { return m_touchOutline; }

    // Depth of the pointed top and bottom, in points.
    static constexpr float kSlant = 6.0f;

protected:
    CellHexGround() = default;

private:
    std::vector<pe::Vec2> m_faceOutline;
    std::vector<pe::Vec2> m_touchOutline;
};
