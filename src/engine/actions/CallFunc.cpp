/*
 * Runs a stored function when progress reaches 1, at most once per start. Both factories end in
 * one node-taking callback, the plain form being wrapped in a lambda that drops the node.
 */
#include "engine/actions/CallFunc.h"

#include "engine/scene/Node.h"

namespace pe {

CallFunc* CallFunc::create(std::function<void()> callback)
{
    return createWithNode([callback = std::move(callback)](Node*) {
        if (callback) {
            callback();
        }
    });
}

CallFunc* CallFunc::createWithNode(std::function<void(Node*)> callback)
{
    auto* action = new CallFunc(std::move(callback));
    action->autorelease();
    return action;
}

CallFunc* CallFunc::clone() const
{
    return finishCopy(new CallFunc(m_callback));
}

CallFunc* CallFunc::reverse() const
{
    return clone();
}

void CallFunc::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Rearms the call, so a restarted action fires again.
    m_called = false;
}

void CallFunc::update(float t)
{
    if (m_called || t < 1.0f || !m_target || !m_callback) {
        return;
    }
    // Set before the call, so an update() arriving from inside the callback cannot fire it twice.
    m_called = true;
    // The callback may stop this action or drop the last other reference to it.
    RefPtr<CallFunc> keepAlive(this);
    Node* target = m_target;
    RefPtr<Node> keepTarget(target);
    auto callback = m_callback;
    callback(target);
}

} // namespace pe
