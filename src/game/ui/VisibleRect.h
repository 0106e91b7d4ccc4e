#pragma once

#include "engine/base/Geometry.h"

// A screen or node area in points: lower-left origin and size.
struct VisibleRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr VisibleRect() = default;
    constexpr VisibleRect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_)
    {
    }

    // The part of the design area the screen shows.
    static VisibleRect screen();

    constexpr float getMidX() const { return x + width * 0.5f; }
    constexpr float getMidY() const { return y + height * 0.5f; }
    constexpr float getMaxX() const { return x + width; }
    constexpr float getMaxY() const { return y + height; }
    constexpr pe::Rect toRect() const { return {x, y, width, height}; }
    constexpr bool operator==(const VisibleRect&) const = default;
};
