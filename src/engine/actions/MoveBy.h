#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace pe {

// Moves the node by a displacement from wherever it is when the action starts.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), m_delta(delta) {}

    Vec2 m_delta;
    Vec2 m_start;
};

} // namespace pe
