#pragma once

#include "game/data/LevelData.h"

#include <cstdint>

// Base of everything that sits on the board's grid: a column, a row and one
// extra value, as in GridData_.
class GridBasic {
public:
    virtual ~GridBasic() = default;

    // Copies all three fields.
    virtual void setGridData(const GridData_& data);
    // Sets the column and row; value stays.
    virtual void setGridPos(int x, int y);

    GridData_ getGridData() const { return GridData_{x, y, value}; }

    std::int32_t x = 0; // column from 0 at the left
    std::int32_t y = 0; // row from 0 at the top
    std::int32_t value = 0;
};
