#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace pe {

// Turns the node to angles in degrees the short way round (at most 180
// degrees per axis) and ends exactly on the given angles. The 2-D form
// changes only the z angle; the 3-D form all three.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    static RotateTo* create(float duration, const Vec3& degrees);

    RotateTo* clone() const override;
    RotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo(float duration, const Vec3& end, bool only2D) : ActionInterval(duration), m_end(end), m_only2D(only2D) {}

    Vec3 m_end;
    bool m_only2D;
    Vec3 m_start;
    Vec3 m_delta;
};

} // namespace pe
