/*
 * Forwards creation to Carousel_impl, so callers need only the Carousel header.
 */
#include "game/menus/Carousel.h"

#include "game/menus/Carousel_impl.h"

Carousel* Carousel::create(const std::vector<pe::Node*>& items, CarouselDelegate* delegate)
{
    return Carousel_impl::create(items, delegate);
}
