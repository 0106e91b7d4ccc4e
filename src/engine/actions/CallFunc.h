#pragma once

#include "engine/actions/ActionInterval.h"

#include <functional>

namespace pe {

// Calls a function once, taking no time. In a sequence it runs when the
// step before it has ended.
class CallFunc : public ActionInterval {
public:
    static CallFunc* create(std::function<void()> callback);
    // The callback receives the node the action runs on.
    static CallFunc* createWithNode(std::function<void(Node*)> callback);

    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    explicit CallFunc(std::function<void(Node*)> callback) : ActionInterval(0.0f), m_callback(std::move(callback)) {}

    std::function<void(Node*)> m_callback;
    bool m_called = false;
};

} // namespace pe
