#pragma once

#include "engine/actions/Action.h"

namespace pe {

// An action of fixed length whose effect is a function of its progress
// t in 0..1 (update). A zero-length action completes at its first step and
// hands back the whole step. Composites and easings drive their parts
// through update() directly.
class ActionInterval : public Action {
public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return m_done; }

    // Applies the state at progress t (0 start, 1 end value, exactly).
    virtual void update(float t) = 0;

    // Seconds consumed so far.
    float getElapsed() const { return m_elapsed; }

protected:
    explicit ActionInterval(float duration);

private:
    float m_elapsed = 0.0f;
    bool m_done = false;
};

} // namespace pe
