#pragma once

#include "engine/base/Geometry.h"

namespace pe {

// Perspective camera over the design area: the eye sits on the axis through
// the centre of the viewport, at the distance where the z = 0 plane maps onto
// itself one to one (vertical field of view of 60 degrees). Nodes without 3-D
// rotation therefore project exactly to their 2-D positions.
class Camera {
public:
    static constexpr float kFieldOfViewDegrees = 60.0f;

    Camera();
    explicit Camera(Size viewport);

    // The visible design area in points, with its origin at (0, 0).
    void setViewport(Size viewport);
    // The visible design area in points; the eye looks at its centre.
    void setViewport(const Rect& viewport);
    Size getViewport() const { return m_viewport; }
    // Distance of the eye from the z = 0 plane, in points.
    float getEyeDistance() const { return m_eyeDistance; }

    // Projects a world point to design points. Points at or behind the eye
    // are pushed to the near limit; callers that care test isVisible first.
    Vec2 project(Vec3 world) const;
    // True when the point lies in front of the eye (beyond the near limit).
    bool isVisible(Vec3 world) const;
    // The share s (0 at a, 1 at b) of the segment from a to b, both visible,
    // whose point projects to design x: the inverse of project along a
    // segment that is not seen end-on. NaN when no point of its line does.
    float shareAtX(Vec3 a, Vec3 b, float x) const;
    // The design point the eye looks at: the viewport's centre.
    Vec2 getCentre() const { return m_centre; }

private:
    Size m_viewport;
    Vec2 m_centre;
    float m_eyeDistance = 0.0f;
};

} // namespace pe
