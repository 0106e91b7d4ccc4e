#pragma once

#include <cstdint>
#include <string>

// The arrow table of the real coins: a theme entry name ("Game:Arrow") for
// each direction mask that has its own arrow, searched in table order. The
// two-name entries combine straight directions (RightUp is right | up).
struct ArrowSet {
    const char* name;
    std::uint32_t mask;

    // The first entry whose mask equals `mask` exactly, or null.
    static const ArrowSet* find(std::uint32_t mask);

    // Which of the theme's four coin looks a mask takes.
    static int presentIndex(std::uint32_t mask);

    // The on-screen angle of one direction bit, in degrees counter-clockwise
    // from the right. Square boards use the compass; hexagonal boards turn the
    // up-right bit by upRightDegrees (from the cell layout) and mirror it for
    // the others. NaN for a bit without a direction on that board (U and D on
    // a hexagonal board).
    static float directionAngle(std::uint32_t bit, bool hexBoard, float upRightDegrees);

    // Name of the description of one ray ("Game:Arrow"), used for masks the
    // table does not list when the theme has it.
    static constexpr const char* kRayName = "Ray";
    // The square board's diagonal and the default for boards without layout.
    static constexpr float kSquareDiagonalDegrees = 45.0f;
};
