#pragma once

#include "engine/actions/ActionInterval.h"

namespace pe {

// Runs an action again and again until stopped. Time left over when one
// round ends starts the next round in the same step; a zero-length action
// runs once per step.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    bool isDone() const override { return false; }

    ActionInterval* getInnerAction() const { return m_inner.get(); }

private:
    explicit RepeatForever(ActionInterval* action) : Action(kForever), m_inner(action) {}

    RefPtr<ActionInterval> m_inner;
};

} // namespace pe
