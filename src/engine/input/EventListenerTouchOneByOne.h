#pragma once

#include "engine/input/EventListener.h"

#include <functional>

namespace pe {

class Touch;

// Hears touches one at a time. A listener claims a touch by returning true
// from onTouchBegan; only claimers hear that touch's moves and end. A
// swallowing claimer also hides the touch from every listener after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }
    bool isSwallowTouches() const { return m_swallowTouches; }

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    bool m_swallowTouches = false;
};

} // namespace pe
