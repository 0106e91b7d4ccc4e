#pragma once

class Carousel;

// Hears what a carousel's player does: a turn begins, a turn settles on an
// item (index changed, move ended), or the front item is tapped (selected).
class CarouselDelegate {
public:
    // The front item was tapped without turning the carousel.
    virtual void carouselSelected(Carousel* carousel, unsigned index) = 0;
    // The carousel settled with the item at index in front.
    virtual void carouselIndexChanged(Carousel* carousel, unsigned index) = 0;
    // A drag has started to turn the carousel.
    virtual void carouselMoveBegan(Carousel* carousel) = 0;
    // Homing has finished, just before carouselIndexChanged.
    virtual void carouselMoveEnded(Carousel* /*carousel*/) {}

protected:
    ~CarouselDelegate() = default;
};
