#pragma once

#include "engine/scene/Action.h"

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

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

    // Applies the state at progress t: 0 is the start, exactly 1 the end
    // value; easings may pass values slightly outside 0..1 (overshoot).
    virtual void update(float t) = 0;

    // Seconds consumed so far.
    float getElapsed() const { return m_elapsed; }

protected:
    explicit ActionInterval(float duration);

    // Hands a new action to the autorelease pool, copying this one's tag.
    template <class T>
    T* finishCopy(T* copy) const
    {
        copy->setTag(getTag());
        copy->autorelease();
        return copy;
    }

private:
    float m_elapsed = 0.0f;
    bool m_done = false;
};

} // namespace pe
