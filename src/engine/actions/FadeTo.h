/*
 * Declares the opacity fade that FadeIn and FadeOut specialise by fixing the end value.
 */
#pragma once

#include "engine/actions/ActionInterval.h"

#include <cstdint>

namespace pe {

// Changes the node's opacity to a value (0..255).
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);

    FadeTo* clone() const override;
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration), m_end(opacity) {}

    std::uint8_t m_end;
    // Placeholder until startWithTarget() stores the node's real opacity; clones do not take it
    // over.
    std::uint8_t m_start = 255;
};

} // namespace pe
