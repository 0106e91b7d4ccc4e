/*
 * Keeps a fixed end and a per-run start for a straight move.
 */
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace pe {

// Moves the node to a position.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);

    MoveTo* clone() const override;
    // A copy towards the same end, not a way back.
    MoveTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveTo(float duration, const Vec2& end) : ActionInterval(duration), m_end(end) {}

    Vec2 m_end;
    // Overwritten by each startWithTarget; copies do not carry it.
    Vec2 m_start;
};

} // namespace pe
