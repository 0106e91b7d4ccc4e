#pragma once

#include "engine/scene/Node.h"

#include <vector>

class CarouselDelegate;

// A node that lays its children out on a flat ellipse, turns them with
// horizontal drags, settles on the item nearest the front and reports to a
// delegate. The instance is a Carousel_impl.
class Carousel : public pe::Node {
public:
    // A carousel holding the items (at least one; null for none), item 0 in
    // front; tells the delegate carouselIndexChanged(0) before returning.
    static Carousel* create(const std::vector<pe::Node*>& items, CarouselDelegate* delegate);

    // Not owned; may be null.
    virtual CarouselDelegate* getDelegate() const { return m_delegate; }
    virtual void setDelegate(CarouselDelegate* delegate) { m_delegate = delegate; }

protected:
    Carousel() = default;

    CarouselDelegate* m_delegate = nullptr;
};
