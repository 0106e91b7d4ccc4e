#pragma once

#include "engine/actions/ActionInterval.h"

#include <initializer_list>
#include <vector>

namespace pe {

// Runs actions together; it lasts as long as the longest of them.
class Spawn : public ActionInterval {
public:
    // Null entries are skipped.
    static Spawn* create(std::initializer_list<ActionInterval*> actions);
    static Spawn* create(const std::vector<ActionInterval*>& actions);

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    explicit Spawn(const std::vector<ActionInterval*>& actions);

    std::vector<RefPtr<ActionInterval>> m_actions;
    std::vector<bool> m_ended;
};

} // namespace pe
