#pragma once

#include "engine/base/Ref.h"

namespace pe {

class Node;

// A timed change of a node. The action manager steps it with the frame's
// time; the action consumes what it needs and hands back the rest, so that
// composites carry leftover time into their next part and every action ends
// exactly on its end value whatever the frame length.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A fresh copy in its initial state (autoreleased).
    virtual Action* clone() const = 0;
    // The action that undoes this one (autoreleased). Absolute actions
    // ("to" a value) have no inverse; they log and return a clone.
    virtual Action* reverse() const = 0;

    // Binds the action to its node and captures start values.
    virtual void startWithTarget(Node* target);
    // Detaches from the node; a stopped action changes nothing any more.
    virtual void stop();
    // Advances by dt seconds; returns the seconds not used (0 while running).
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;

    // Total time in seconds; kForever for actions that never end.
    float getDuration() const { return m_duration; }
    static constexpr float kForever = -1.0f;

    Node* getTarget() const { return m_target; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }

protected:
    Action() = default;
    explicit Action(float duration) : m_duration(duration) {}

    Node* m_target = nullptr; // not owned; the node owns the running action
    float m_duration = 0.0f;

private:
    int m_tag = kInvalidTag;
};

} // namespace pe
