#pragma once

#include "engine/actions/FadeTo.h"

namespace pe {

// Fades the node to full opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    FadeTo* reverse() const override;

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

} // namespace pe
