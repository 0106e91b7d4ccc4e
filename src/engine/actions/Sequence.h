#pragma once

#include "engine/actions/ActionInterval.h"

#include <initializer_list>
#include <vector>

namespace pe {

// Runs actions one after the other; time left over when one ends goes to the
// next in the same step, so zero-length steps all complete within one frame.
class Sequence : public ActionInterval {
public:
    // Null entries are skipped.
    static Sequence* create(std::initializer_list<ActionInterval*> actions);
    static Sequence* create(const std::vector<ActionInterval*>& actions);

    Sequence* clone() const override;
    // The reversed steps in reverse order.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    explicit Sequence(const std::vector<ActionInterval*>& actions);

    std::vector<RefPtr<ActionInterval>> m_actions;
    std::vector<float> m_startTimes; // of each step, in seconds from the start
    std::size_t m_current = 0;
    bool m_started = false;
    bool m_finished = false;
};

} // namespace pe
