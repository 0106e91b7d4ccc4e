#include "engine/render/Camera.h"

#include <cmath>

namespace pe {

namespace {
constexpr Size kDefaultViewport{320.0f, 480.0f};
// Nearest depth before the eye that still projects, as a share of the eye
// distance; keeps the divisor positive for points swung towards the viewer.
constexpr float kNearShare = 0.01f;
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
} // namespace

Camera::Camera() : Camera(kDefaultViewport)
{
}

Camera::Camera(Size viewport)
{
    setViewport(viewport);
}

void Camera::setViewport(Size viewport)
{
    setViewport(Rect({0.0f, 0.0f}, viewport));
}

void Camera::setViewport(const Rect& viewport)
{
    m_viewport = viewport.size;
    m_centre = {viewport.origin.x + viewport.size.width * 0.5f, viewport.origin.y + viewport.size.height * 0.5f};
    m_eyeDistance = (viewport.size.height * 0.5f) / std::tan(kFieldOfViewDegrees * 0.5f * kDegreesToRadians);
}

Vec2 Camera::project(Vec3 world) const
{
    if (world.z == 0.0f) {
        return {world.x, world.y};
    }
    float depth = m_eyeDistance - world.z;
    const float nearLimit = m_eyeDistance * kNearShare;
    if (depth < nearLimit) {
        depth = nearLimit;
    }
    const float k = m_eyeDistance / depth;
    return {m_centre.x + (world.x - m_centre.x) * k, m_centre.y + (world.y - m_centre.y) * k};
}

bool Camera::isVisible(Vec3 world) const
{
    return m_eyeDistance - world.z > m_eyeDistance * kNearShare;
}

float Camera::shareAtX(Vec3 a, Vec3 b, float x) const
{
    // project gives x = c + (X - c) d / (d - Z); with X and Z linear in s
    // along the segment, x (d - Z(s)) = c (d - Z(s)) + d (X(s) - c) is
    // linear in s too.
    const float d = m_eyeDistance;
    const float offset = x - m_centre.x;
    const float across = a.x - m_centre.x;
    const float depth = d - a.z;
    const float denominator = offset * (a.z - b.z) - d * (b.x - a.x);
    if (denominator == 0.0f) {
        return std::nanf("");
    }
    return (d * across - offset * depth) / denominator;
}

} // namespace pe
