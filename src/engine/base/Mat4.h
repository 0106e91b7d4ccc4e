#pragma once

#include "engine/base/Geometry.h"

namespace pe {

// 4x4 float matrix, column-major (m[column * 4 + row]); points are column
// vectors, so `a * b` applies b first. Angles are in degrees.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 translation(float x, float y, float z = 0.0f);
    static Mat4 scaling(float x, float y, float z = 1.0f);
    // Right-handed rotations about one axis (counter-clockwise seen from +axis).
    static Mat4 rotationX(float degrees);
    static Mat4 rotationY(float degrees);
    static Mat4 rotationZ(float degrees);

    Mat4 operator*(const Mat4& other) const;
    // The same product for two matrices that only map the plane (x, y
    // scale/turn/shear and x, y translation; identity otherwise): 12 terms.
    static Mat4 multiplyPlanar(const Mat4& a, const Mat4& b);
    // True for matrices of that form.
    bool isPlanar() const;
    Mat4& operator*=(const Mat4& other) { return *this = *this * other; }
    bool operator==(const Mat4& other) const;

    // The inverse; identity when the matrix is singular (a node scaled to 0
    // has no inverse, and callers then treat every point as its origin).
    Mat4 inverse() const;
    bool isInvertible() const;

    Vec3 transformPoint(Vec3 p) const;
    // A point of the z = 0 plane; the resulting z is dropped.
    Vec2 transformPoint(Vec2 p) const;
    Vec3 transformVector(Vec3 v) const;

    // True when points of the z = 0 plane leave it at different depths, i.e.
    // perspective changes their shape (3-D rotation about x or y).
    bool hasDepth() const;
};

} // namespace pe
