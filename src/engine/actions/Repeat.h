#pragma once

#include "engine/actions/ActionInterval.h"

namespace pe {

// Runs an action a number of times in a row; relative actions add up (a
// move by 10 repeated three times moves by 30).
class Repeat : public ActionInterval {
public:
    static Repeat* create(ActionInterval* action, unsigned times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    ActionInterval* getInnerAction() const { return m_inner.get(); }

private:
    Repeat(ActionInterval* action, unsigned times);

    RefPtr<ActionInterval> m_inner;
    unsigned m_times;
    unsigned m_completed = 0;
    bool m_innerRunning = false;
};

} // namespace pe
