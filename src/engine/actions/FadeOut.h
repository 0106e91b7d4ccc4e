#pragma once

#include "engine/actions/FadeTo.h"

namespace pe {

// Fades the node to full transparency.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    FadeTo* reverse() const override;

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

} // namespace pe
