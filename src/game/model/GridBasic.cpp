/*
 * Plain setters for a grid position; neither checks any bounds.
 */
#include "game/model/GridBasic.h"

void GridBasic::setGridData(const GridData_& data)
{
    x = data.x;
    y = data.y;
    value = data.value;
}

void GridBasic::setGridPos(int x_, int y_)
{
    x = x_;
    y = y_;
}
