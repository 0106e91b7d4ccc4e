/*
 * Builds, multiplies, inverts and applies 4x4 transforms stored column by column. The factories
 * start from the identity and overwrite just the entries they need, so their results can be
 * chained by multiplication. multiplyPlanar is a shortcut whose precondition isPlanar tests, while
 * inverse and isInvertible share one cofactor routine and one threshold, so they agree on what is
 * singular.
 */
#include "engine/base/Mat4.h"

#include <cmath>

namespace pe {

namespace {
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
// Below this a z coefficient counts as zero: float noise from cos(90 degrees).
constexpr float kDepthEpsilon = 1e-6f;
} // namespace

// The offset sits in the fourth column, so it moves points but has no effect in transformVector.
Mat4 Mat4::translation(float x, float y, float z)
{
    Mat4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Mat4 Mat4::scaling(float x, float y, float z)
{
    Mat4 r;
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

Mat4 Mat4::rotationX(float degrees)
{
    const float a = degrees * kDegreesToRadians;
    const float c = std::cos(a);
    const float s = std::sin(a);
    Mat4 r;
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    return r;
}

// The minus sign is on m[2], not m[8], which keeps the turn right-handed: 90 degrees takes (1, 0,
// 0) to (0, 0, -1).
Mat4 Mat4::rotationY(float degrees)
{
    const float a = degrees * kDegreesToRadians;
    const float c = std::cos(a);
    const float s = std::sin(a);
    Mat4 r;
    r.m[0] = c;
    r.m[2] = -s;
    r.m[8] = s;
    r.m[10] = c;
    return r;
}

// 90 degrees takes (1, 0) to (0, 1), up to float rounding.
Mat4 Mat4::rotationZ(float degrees)
{
    const float a = degrees * kDegreesToRadians;
    const float c = std::cos(a);
    const float s = std::sin(a);
    Mat4 r;
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const
{
    // Each result column is a combination of this matrix's columns; written
    // column by column so the compiler keeps four lanes busy.
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        const float b0 = o.m[c * 4 + 0];
        const float b1 = o.m[c * 4 + 1];
        const float b2 = o.m[c * 4 + 2];
        const float b3 = o.m[c * 4 + 3];
        for (int row = 0; row < 4; ++row) {
            r.m[c * 4 + row] = m[row] * b0 + m[4 + row] * b1 + m[8 + row] * b2 + m[12 + row] * b3;
        }
    }
    return r;
}

// Both inputs must satisfy isPlanar; any other entries are ignored and the result keeps the
// identity's values there. Scaling by 2 times a translation of (3, 0) gives m[12] = 2 * 3 + 0 = 6,
// while the reverse order leaves the offset at 3.
Mat4 Mat4::multiplyPlanar(const Mat4& a, const Mat4& b)
{
    Mat4 r;
    r.m[0] = a.m[0] * b.m[0] + a.m[4] * b.m[1];
    r.m[1] = a.m[1] * b.m[0] + a.m[5] * b.m[1];
    r.m[4] = a.m[0] * b.m[4] + a.m[4] * b.m[5];
    r.m[5] = a.m[1] * b.m[4] + a.m[5] * b.m[5];
    r.m[12] = a.m[0] * b.m[12] + a.m[4] * b.m[13] + a.m[12];
    r.m[13] = a.m[1] * b.m[12] + a.m[5] * b.m[13] + a.m[13];
    return r;
}

// The comparisons are exact, so even tiny rounding noise in these entries rules a matrix out.
// m[10] must be 1, since multiplyPlanar would lose a z scale, and m[14] must be 0, since it would
// lose a z offset.
bool Mat4::isPlanar() const
{
    return m[2] == 0.0f && m[3] == 0.0f && m[6] == 0.0f && m[7] == 0.0f && m[8] == 0.0f && m[9] == 0.0f && m[10] == 1.0f
           && m[11] == 0.0f && m[14] == 0.0f && m[15] == 1.0f;
}

bool Mat4::operator==(const Mat4& other) const
{
    for (int i = 0; i < 16; ++i) {
        if (m[i] != other.m[i]) {
            return false;
        }
    }
    return true;
}

namespace {
// Cofactor expansion of the 4x4 inverse; returns the determinant.
float invertInto(const float* a, float* inv)
{
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14]
             + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14]
             - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13]
             + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13]
              - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14]
             - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14]
             + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13]
             - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13]
              + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7]
             - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14]
             - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13]
              + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13]
              - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7]
             + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7]
             - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7]
              + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6]
              - a[8] * a[2] * a[5];
    // Reuses the first four cofactors already computed, so the determinant costs just four more
    // products.
    return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}

// Compared with the determinant, which shrinks with the product of the scales: scaling x and y by
// 0.001 gives about 1e-6 and is invertible, while 1e-7 on both gives about 1e-14 and counts as
// singular.
constexpr float kSingularEpsilon = 1e-12f;
} // namespace

Mat4 Mat4::inverse() const
{
    Mat4 r;
    float inv[16];
    const float det = invertInto(m, inv);
    if (std::fabs(det) < kSingularEpsilon) {
        // Still the identity here, and returning before the division avoids dividing by zero or
        // nearly zero.
        return r;
    }
    const float scale = 1.0f / det;
    for (int i = 0; i < 16; ++i) {
        r.m[i] = inv[i] * scale;
    }
    return r;
}

bool Mat4::isInvertible() const
{
    float inv[16];
    return std::fabs(invertInto(m, inv)) >= kSingularEpsilon;
}

// Treats the point as having w = 1 and computes no resulting w, so there is no perspective
// division; a projection matrix's bottom row would be ignored.
Vec3 Mat4::transformPoint(Vec3 p) const
{
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec2 Mat4::transformPoint(Vec2 p) const
{
    return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
}

// Leaves out the fourth column, so directions and offsets turn and scale without being moved.
Vec3 Mat4::transformVector(Vec3 v) const
{
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// For a point with z = 0 the new z is m[2] * x + m[6] * y + m[14]. m[14] shifts every such point
// equally, so it is not tested. A turn of 60 degrees about x sets m[6] to about 0.87 and gives
// true; a half turn leaves only rounding noise and gives false.
bool Mat4::hasDepth() const
{
    return std::fabs(m[2]) > kDepthEpsilon || std::fabs(m[6]) > kDepthEpsilon;
}

} // namespace pe
