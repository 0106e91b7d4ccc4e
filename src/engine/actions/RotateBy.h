#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace pe {

// Turns the node by angles in degrees from its rotation when the action
// starts: 2-D (clockwise, the z angle) or 3-D (x, y, z).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    static RotateBy* create(float duration, const Vec3& degrees);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy(float duration, const Vec3& delta) : ActionInterval(duration), m_delta(delta) {}

    Vec3 m_delta;
    Vec3 m_start;
};

} // namespace pe
