/*
 * Small value types for positions, sizes, rectangles and colours, copied freely and owning
 * nothing. Rect is built from a Vec2 and a Size and derives its edges from them on request, so its
 * tests follow any change to either. Colours come as bytes or as floats, with a conversion from
 * the four-byte form to the float form.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace pe {

// A point or a vector in points (design units); y grows upward.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked: with ordinary IEEE floats, dividing by 0 gives infinities or NaN
    // rather than an error.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares the floats exactly, with no tolerance, so two values that reach the same point by
    // different arithmetic can differ.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    // Positive when the two vectors point broadly the same way, 0 when they are perpendicular: (1,
    // 0) and (0, 1) give 0.
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // The z part of the 3-D cross product. With y upward it is positive when o lies
    // counter-clockwise from this vector: (1, 0) with (0, 1) gives 1, and swapping them gives -1.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr bool operator==(const Vec3&) const = default;
};

// A width and height in points.
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
};

// Axis-aligned rectangle: origin is the lower-left corner.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    // Computed from origin and size, which are not normalised: a negative width puts this edge
    // left of getMinX, and containsPoint then accepts no point.
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    // Edges included.
    constexpr bool containsPoint(Vec2 p) const
    {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Looks for a gap on either axis and negates the result. The comparisons are strict, so
    // touching edges count: a rectangle spanning x 0..10 meets one starting at x 10 when their y
    // ranges also meet.
    constexpr bool intersectsRect(const Rect& r) const
    {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY()
                 || r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B&) const = default;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

// Defaults to opaque white, since alpha starts at 255 like the other components.
struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_)
    {
    }
    constexpr Color4B(Color3B c, std::uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B&) const = default;
};

// Colour with components in 0..1.
struct Color4F {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Maps 0 to 0.0 and 255 to exactly 1.0; 128 becomes about 0.502. Being explicit, it keeps byte
    // colours from turning into float colours unnoticed.
    constexpr explicit Color4F(Color4B c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    constexpr bool operator==(const Color4F&) const = default;
};

} // namespace pe
