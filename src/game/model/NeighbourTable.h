#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

// The one statement of which cell lies next to which, for both board models
// (BoardBase under the board node, RulesLevel under the solver and the
// tools). Positions are (column, row), row 0 at the top.
class NeighbourTable {
public:
    struct Step {
        std::uint32_t direction; // one DIRECTION_* bit
        int dx;
        int dy;
    };

    // The steps from a cell of row y on a board of `rows` rows, in the board's
    // neighbour order: on square boards all eight, clockwise from straight
    // up; on hexagonal boards (offset rows: the bottom row unshifted, every
    // other row above it half a cell to the right) the six from up-right, and
    // no U or D.
    static std::span<const Step> stepsFrom(bool hexBoard, int rows, int y);

    // The position one step from (x, y) along the direction bit, which may lie
    // off the board; none where the board's shape has no such neighbour (U and
    // D on a hexagonal board, a value that is not one bit).
    static std::optional<std::pair<int, int>> next(bool hexBoard, int rows, int x, int y, std::uint32_t direction);
};
