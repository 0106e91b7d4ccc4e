#pragma once

#include "engine/base/Ref.h"

namespace pe {

class Node;

// Base of input listeners. A listener belongs to at most one dispatcher; with
// a node it hears events only while that node is on the stage and not paused.
class EventListener : public Ref {
public:
    enum class Type {
        TouchOneByOne,
        Keyboard
    };

    Type getType() const { return m_type; }
    // A disabled listener stays registered but hears nothing.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    Node* getNode() const { return m_node; }
    // 0: ordered by the node's place in the scene graph; otherwise fixed.
    int getFixedPriority() const { return m_fixedPriority; }
    bool isRegistered() const { return m_registered; }

protected:
    explicit EventListener(Type type) : m_type(type) {}

private:
    friend class EventDispatcher;

    Type m_type;
    bool m_enabled = true;
    bool m_registered = false;
    Node* m_node = nullptr; // not owned; the node removes its listeners when it dies
    int m_fixedPriority = 0;
    unsigned long m_registrationOrder = 0;
};

} // namespace pe
