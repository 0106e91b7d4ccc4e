/*
 * Declares an action that only lets time pass.
 */
#pragma once

#include "engine/actions/ActionInterval.h"

namespace pe {

// Waits; changes nothing.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    // Empty because the waiting is done by the time count in ActionInterval::step().
    void update(float) override {}

private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

} // namespace pe
